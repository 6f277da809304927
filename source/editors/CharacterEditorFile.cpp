// The character file the editor writes, in the member order the game's files use, and the save dialog it
// goes through. The user picks the folder; the editor itself writes nothing under mods/ or assets/.
#include "editors/CharacterEditorState.h"
#include "platform/util/Json.h"
#include "platform/util/StringTools.h"

namespace {

template <typename T> Dynamic list(const std::vector<T>& values) {
    Dynamic out = Dynamic::array();
    for (const T& v : values)
        out.push(v);
    return out;
}

Dynamic entryRecord(const CharacterAnimation& a) {
    return Dynamic::record({{"offsets", list(a.offsets)},
                            {"indices", list(a.indices)},
                            {"fps", a.fps},
                            {"anim", a.anim},
                            {"loop", a.loop},
                            {"name", a.name}});
}

} // namespace

std::string CharacterEditorState::characterFileText(const Character& c) {
    Dynamic anims = Dynamic::array();
    for (auto& a : c.animationsArray)
        anims.push(entryRecord(a));
    Dynamic file = Dynamic::record({{"animations", anims},
                                    {"no_antialiasing", c.noAntialiasing},
                                    {"image", c.imageFile},
                                    {"position", list(c.positionArray)},
                                    {"healthicon", c.healthIcon},
                                    {"flip_x", c.originalFlipX},
                                    {"healthbar_colors", list(c.healthColorArray)},
                                    {"camera_position", list(c.cameraPosition)},
                                    {"sing_duration", c.singDuration},
                                    {"scale", c.jsonScale}});
    return StringTools::trim(Json::stringify(file, Json::Layout::Pretty));
}

void CharacterEditorState::saveCharacter() {
    if (!char_) return;
    std::string text = characterFileText(*char_);
    if (text.empty()) return;
    _file = std::make_shared<FileReference>();
    std::weak_ptr<CharacterEditorState> self =
        std::static_pointer_cast<CharacterEditorState>(shared_from_this());
    _file->addEventListener(Event::COMPLETE, [self](const Event& e) {
        if (auto s = self.lock()) s->onSaveComplete(e);
    });
    _file->addEventListener(Event::CANCEL, [self](const Event& e) {
        if (auto s = self.lock()) s->onSaveCancel(e);
    });
    _file->addEventListener(IOErrorEvent::IO_ERROR, [self](const Event& e) {
        if (auto s = self.lock()) s->onSaveError(e);
    });
    // A save that fails at once calls a handler, which drops _file: keep the object alive through save().
    auto file = _file;
    file->save(text, daAnim + ".json");
}

void CharacterEditorState::onSaveComplete(const Event&) {
    FileReference::release(_file);
}
void CharacterEditorState::onSaveCancel(const Event&) {
    FileReference::release(_file);
}
void CharacterEditorState::onSaveError(const Event&) {
    FileReference::release(_file);
}
