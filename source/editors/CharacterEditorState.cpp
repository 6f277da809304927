// The character editor's screen: cameras, layers, the character, both backdrops, the cross-hair, the offsets
// list and the frame loop with its keys.
#include "editors/CharacterEditorState.h"

#include "core/Discord.h"
#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/BitmapData.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Builder.h"
#include "platform/reflect/Reflect.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/ui/Clipboard.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringForm.h"
#include "sprites/BGSprite.h"

// Sets up the character editor's cameras, layers and widgets once in create, then update turns
// each frame's keys into camera moves, animation steps and offset nudges on char_. loadChar swaps
// that character and afterwards refreshes what is derived from it: the option widgets, the
// backdrop, the cross-hair and, on request, the offsets list. It first runs in the middle of
// create, so the functions it calls must cope with widgets that are still null. A focused text
// field or an open character list keeps the shortcut keys from acting.
const char* const CharacterEditorState::HELP_TEXT = "ESC - Go back to the Game\r\n\t\t\t\n"
                                                    "E/Q - Camera Zoom In/Out\r\n\t\t\t\n"
                                                    "JKLI - Move Camera\r\n\t\t\t\r\n\t\t\t\n"
                                                    "W/S - Previous/Next Animation\r\n\t\t\t\n"
                                                    "Space - Play Animation\r\n\t\t\t\n"
                                                    "Arrow Keys - Move Character Offset\r\n\t\t\t\n"
                                                    "Hold Shift to Move 10x faster\n";

namespace {

// A character file that exists (looked up as the character does: mods/ first) but is not a JSON object.
bool characterFileUnreadable(const std::string& name) {
    // The first root that holds the file decides, so a broken file in mods counts as unreadable
    // even when assets has a good one. A name found in neither root returns false: missing is not
    // the same as unreadable.
    for (const char* root : {"mods", "assets"}) {
        SafePath p(root, "characters/" + name, ".json");
        if (!p || !FileSystem::exists(p.path()) || FileSystem::isDirectory(p.path())) continue;
        try {
            // Valid JSON that is not an object, such as [1,2], is as unreadable as text that fails
            // to parse.
            return !Json::parse(File::getContent(p.path()), p.path()).isRecord();
        } catch (const std::exception&) {
            return true;
        }
    }
    return false;
}

// A white cross with a dark rim, so it shows on the sky and on the stage floor alike.
std::shared_ptr<FlxGraphic> crossHairGraphic() {
    // Both black bars go down before the white ones. The white bars are inset by one pixel (18..21
    // inside 17..22), which leaves the rim, and drawing them last keeps the centre free of black
    // lines.
    auto bmp = std::make_shared<BitmapData>(40, 40, true, 0);
    bmp->fillRect(17, 0, 6, 40, 0xFF000000);
    bmp->fillRect(0, 17, 40, 6, 0xFF000000);
    bmp->fillRect(18, 1, 4, 38, 0xFFFFFFFF);
    bmp->fillRect(1, 18, 38, 4, 0xFFFFFFFF);
    return FlxGraphic::fromBitmapData(bmp, false, "characterEditorCrossHair");
}

// Anything but an array gives an empty list.
std::vector<int> intList(const Dynamic& v) {
    std::vector<int> out;
    if (v.isArray())
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(v.at(i).asInt());
    return out;
}

// Lets a position array with fewer than two elements be read as if padded with zeros.
double elementOr0(const std::vector<double>& v, size_t i) {
    return i < v.size() ? v[i] : 0;
}

// Searching backwards from index 0 can match only at the start: "bf-car" passes, "mybf" does not.
bool startsWithBf(const std::string& name) {
    return name.rfind("bf", 0) == 0;
}

} // namespace

// Only the name is kept here; the character itself is built in create.
CharacterEditorState::CharacterEditorState(const std::optional<std::string>& name)
    : daAnim(name.value_or("spooky")) {}

void CharacterEditorState::create() {
    if (FlxG::sound.music) FlxG::sound.music->stop();

    camEditor = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    // The HUD and menu cameras lie over camEditor, so their backgrounds must be fully transparent
    // for the stage to show through.
    camHUD->bgColor = 0x00000000;
    camMenu = std::make_shared<FlxCamera>();
    camMenu->bgColor = 0x00000000;
    FlxG::cameras.reset(camEditor);
    FlxG::cameras.add(camHUD);
    FlxG::cameras.add(camMenu);
    // Sprites given no camera of their own are drawn by camEditor, which is why HUD and menu items
    // below call setCameras.
    FlxCamera::defaultCameras = {camEditor};
    const std::vector<std::shared_ptr<FlxCamera>> hud = {camHUD}, menu = {camMenu};

    // Kept as copies because update empties the live key lists while a text field has focus and
    // needs these to restore them.
    titleMuteKeys_ = intList(Reflect::getStatic("TitleState", "muteKeys"));
    titleVolumeDownKeys_ = intList(Reflect::getStatic("TitleState", "volumeDownKeys"));
    titleVolumeUpKeys_ = intList(Reflect::getStatic("TitleState", "volumeUpKeys"));

    // The order of the add calls is the drawing order: backdrop, character, then the cross-hair on
    // top.
    bgLayer = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(bgLayer);
    charLayer = std::make_shared<FlxTypedGroup<Character>>();
    add(charLayer);

    cameraFollowPointer = std::make_shared<FlxSprite>();
    cameraFollowPointer->loadGraphic(crossHairGraphic());
    cameraFollowPointer->setGraphicSize(40, 40);
    cameraFollowPointer->updateHitbox();
    cameraFollowPointer->setColor(0xFFFFFFFF);
    add(cameraFollowPointer);

    // Built before loadChar, whose reloadBGs sets the label, but added to the screen only after
    // the tab boxes.
    changeBGbutton = std::make_shared<FlxButton>(FlxG::width - 360, 25, "", [this] {
        onPixelBG = !onPixelBG;
        reloadBGs();
    });
    changeBGbutton->setCameras(menu);

    // Names starting with "bf" open on the player's side. The offsets list is not asked for
    // because dumbTexts does not exist yet; genBoyOffsets is called further down instead.
    loadChar(!startsWithBf(daAnim), false);

    healthBarBG = std::make_shared<FlxSprite>(30, FlxG::height - 75);
    healthBarBG->loadGraphic(Paths::image("healthBar"));
    healthBarBG->setScrollFactor(0, 0);
    add(healthBarBG);
    healthBarBG->setCameras(hud);

    // Needs char_, so it has to follow loadChar.
    leHealthIcon = std::make_shared<HealthIcon>(char_->healthIcon, false);
    leHealthIcon->setY(FlxG::height - 150);
    add(leHealthIcon);
    leHealthIcon->setCameras(hud);

    dumbTexts = std::make_shared<FlxTypedGroup<FlxText>>();
    add(dumbTexts);
    dumbTexts->setCameras(hud);

    textAnim = std::make_shared<FlxText>(300, 16);
    textAnim->setFormat(Paths::font("vcr.ttf"), 32, FlxColor::WHITE, FlxTextAlign::RIGHT,
                        FlxTextBorderStyle::OUTLINE, 0xFF000000);
    textAnim->setBorderSize(1);
    textAnim->setScrollFactor(0, 0);
    textAnim->setCameras(hud);
    add(textAnim);

    // Comes after both dumbTexts and textAnim, since it fills the first and switches the
    // visibility of the second.
    genBoyOffsets();

    // A small target for the camera to follow. The JKLI keys set its velocity, and it is added to
    // the state so that the velocity moves it each frame.
    camFollow = std::make_shared<FlxObject>(0, 0, 2, 2);
    camFollow->screenCenter();
    add(camFollow);

    auto tipText = std::make_shared<FlxText>(FlxG::width - 20, FlxG::height - 5, 0, HELP_TEXT, 15);
    tipText->setCameras(hud);
    tipText->setScrollFactor(0, 0);
    tipText->setColor(0xFFFF0000);
    // The text must be laid out before its size is used to shift it left and up, which puts its
    // bottom-right corner 20 and 5 pixels from the screen's edges.
    tipText->updateText();
    tipText->setX(tipText->x - tipText->width);
    tipText->setY(tipText->y - tipText->height);
    add(tipText);

    FlxG::camera->follow(camFollow);

    UI_box =
        std::make_shared<FlxUITabMenu>(nullptr, std::vector<std::shared_ptr<FlxUIButton>>{},
                                       std::vector<StrNameLabel>{{"Settings", "Settings"}}, nullptr, true);
    UI_box->setCameras(menu);
    UI_box->resize(250, 120);
    UI_box->setPosition(FlxG::width - 275, 25);
    UI_box->setScrollFactor(0, 0);

    UI_characterbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<std::shared_ptr<FlxUIButton>>{},
        std::vector<StrNameLabel>{{"Character", "Character"}, {"Animations", "Animations"}}, nullptr, true);
    UI_characterbox->setCameras(menu);
    UI_characterbox->resize(350, 250);
    // Reads UI_box's place and height, so that box is sized and positioned first. The right edges
    // line up: -275 + 250 and -375 + 350 are both 25 pixels from the screen's edge.
    UI_characterbox->setPosition(UI_box->x - 100, UI_box->y + UI_box->height);
    UI_characterbox->setScrollFactor(0, 0);

    add(UI_characterbox);
    add(UI_box);
    add(changeBGbutton);

    addSettingsUI();
    addCharacterUI();
    addAnimationsUI();
    UI_characterbox->set_selected_tab_id("Character");
    // The frame loop pastes itself, so that a paste reaches getEvent like typing does.
    for (auto* field : {&animationInputText, &imageInputText, &healthIconInputText, &animationNameInputText,
                        &animationIndicesInputText})
        if (*field) (*field)->pasteOnControlV = false;

    FlxG::mouse.visible = true;
    // The call inside loadChar came before UI_characterbox existed and copied nothing, so the
    // widgets get the character's values here.
    reloadCharacterOptions();

    MusicBeatState::create();
}

void CharacterEditorState::update(double elapsed) {
    if (characterListStale_) {
        characterListStale_ = false;
        reloadCharacterDropDown();
    }
    // Points into the current animation, so it is used at once, before anything below can change
    // what is playing.
    const std::string* playing =
        char_ && char_->animation.curAnim ? &char_->animation.curAnim->name : nullptr;
    if (textAnim) {
        if (!playing)
            textAnim->text.clear();
        else if (textAnim->text != *playing)
            textAnim->text = *playing;
    }

    auto& keys = FlxG::keys;
    for (auto* field : {&animationInputText, &imageInputText, &healthIconInputText, &animationNameInputText,
                        &animationIndicesInputText}) {
        auto& input = *field;
        // Fields the panels have not built are skipped. The first focused one handles the frame
        // and returns.
        if (!input || !input->hasFocus()) continue;
        if (keys.pressed.CONTROL && keys.justPressed.V) {
            auto clip = Clipboard::text();
            if (clip && !clip->empty()) {
                // Through the field's own insert at its end, so its filter and length limit hold as for
                // any paste; the insert reports the change as typing does.
                input->caretIndex = static_cast<int>(input->text.size());
                // With no prefix this is the clipboard text without its line feeds, so "a\nb" is
                // inserted as "ab".
                input->insertText(ClipboardAdd());
            }
        }
        // The return below still ends this frame, so ENTER only leaves the field and the shortcuts
        // resume on the next one.
        if (keys.justPressed.ENTER) input->setHasFocus(false);
        // Typing a character that is also a volume or mute key must not change the sound.
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        // The base update still runs so the widgets keep working; returning after it stops a typed
        // "w" from changing the animation or "q" from zooming.
        MusicBeatState::update(elapsed);
        return;
    }
    // Restored on every frame without focus, so no code has to notice the moment a field loses it.
    FlxG::sound.muteKeys = titleMuteKeys_;
    FlxG::sound.volumeDownKeys = titleVolumeDownKeys_;
    FlxG::sound.volumeUpKeys = titleVolumeUpKeys_;

    // A drop-down that is not built counts as closed.
    if (!charDropDown || !charDropDown->dropPanel || !charDropDown->dropPanel->visible) {
        if (keys.justPressed.ESCAPE) {
            MusicBeatState::switchState(std::make_shared<PlayState>());
            FlxG::mouse.visible = false;
            return;
        }

        auto& cam = *FlxG::camera;
        // The step is proportional to the zoom, so zooming feels equally fast at any scale. From
        // 4.9, a frame of 0.05 s gives 5.145, which is cut to 5.
        if (keys.pressed.E && cam.zoom < 5) {
            cam.zoom += elapsed * cam.zoom;
            if (cam.zoom > 5) cam.zoom = 5;
        }
        if (keys.pressed.Q && cam.zoom > 0.1) {
            cam.zoom -= elapsed * cam.zoom;
            // The floor also catches a very long frame: at zoom 1, an elapsed of 1.5 would give
            // -0.5.
            if (cam.zoom < 0.1) cam.zoom = 0.1;
        }

        if (keys.pressed.I || keys.pressed.J || keys.pressed.K || keys.pressed.L) {
            double speed = keys.pressed.SHIFT ? 90 * 4 : 90;
            camFollow->velocity.y = keys.pressed.I ? -speed : keys.pressed.K ? speed : 0;
            camFollow->velocity.x = keys.pressed.J ? -speed : keys.pressed.L ? speed : 0;
        } else {
            // Velocity lasts until it is changed, so releasing the keys has to zero it.
            camFollow->velocity.set(0, 0);
        }

        auto& entries = char_->animationsArray;
        if (!entries.empty()) {
            if (keys.justPressed.W) --curAnim;
            if (keys.justPressed.S) ++curAnim;
            // Wraps both ways: with five entries, W at 0 gives -1 and then 4, S at 4 gives 5 and
            // then 0. As curAnim outlives a change of character, this also pulls an index too
            // large for the new list back to 0 before it is used.
            if (curAnim < 0) curAnim = static_cast<int>(entries.size()) - 1;
            if (curAnim >= static_cast<int>(entries.size())) curAnim = 0;

            if (keys.justPressed.W || keys.justPressed.S || keys.justPressed.SPACE) {
                // Forced, so that SPACE restarts an animation that is already playing.
                char_->playAnim(entries[static_cast<size_t>(curAnim)].anim, true);
                genBoyOffsets();
            }

            const int step = keys.pressed.SHIFT ? 10 : 1;
            // Each row is a key, the offset's index (0 for x, 1 for y) and the change. LEFT and UP
            // add because a sprite's offset is subtracted from its position when drawn.
            const std::pair<bool, std::pair<size_t, int>> nudges[] = {{keys.justPressed.LEFT, {0, step}},
                                                                      {keys.justPressed.RIGHT, {0, -step}},
                                                                      {keys.justPressed.UP, {1, step}},
                                                                      {keys.justPressed.DOWN, {1, -step}}};
            for (auto& [pressed, nudge] : nudges) {
                if (!pressed) continue;
                auto& entry = entries[static_cast<size_t>(curAnim)];
                // An entry read with fewer than two offsets gets the missing ones as 0.
                if (entry.offsets.size() < 2) entry.offsets.resize(2, 0);
                entry.offsets[nudge.first] += nudge.second;
                // The nudged entry alone would not show: addOffset passes the pair to the
                // character, playAnim is asked for the same animation without a forced restart,
                // and the list is then redrawn.
                char_->addOffset(entry.anim, entry.offsets[0], entry.offsets[1]);
                char_->playAnim(entry.anim, false);
                genBoyOffsets();
            }
        }
    }

    // Copied after the zoom keys are handled, so the menu camera matches the editor camera within
    // the same frame.
    camMenu->zoom = FlxG::camera->zoom;
    MusicBeatState::update(elapsed);
}

void CharacterEditorState::loadChar(bool isOpponent, bool refreshOffsets) {
    if (characterFileUnreadable(daAnim)) {
        // The character shown is the default one, so it carries the default's name: a save then proposes
        // the default's file, never the broken one it would overwrite.
        showNotice("characters/" + daAnim + ".json cannot be read; " + Character::DEFAULT_CHARACTER +
                   " is open instead.");
        daAnim = Character::DEFAULT_CHARACTER;
    }
    // Emptied first, so that the layer holds just the new character.
    charLayer->clear();
    char_ = std::make_shared<Character>(0, 0, daAnim, !isOpponent);
    char_->debugMode = true;
    charLayer->add(char_);
    // With OFFSET_X at 300, a position of [-50, 20] puts the character at x 350, y 20.
    char_->setPosition(elementOr0(char_->positionArray, 0) + OFFSET_X + 100,
                       elementOr0(char_->positionArray, 1));
    if (refreshOffsets) genBoyOffsets();
    reloadCharacterOptions();
    // The backdrop depends on the new character's side and the cross-hair on its midpoint, so both
    // wait until char_ is replaced and placed.
    reloadBGs();
    updatePointerPos();
}

void CharacterEditorState::reloadBGs() {
    if (!bgLayer) return;
    bgLayer->clear();
    // Becomes 1 for a player-side character and shifts the whole backdrop. The stage's back piece,
    // for example, starts at x -300 for an opponent and at -970 for a player.
    const int s = char_ && char_->isPlayer ? 1 : 0;
    if (!onPixelBG) {
        const double d = 670.0 * s;
        auto back = std::make_shared<BGSprite>("stageback", OFFSET_X - 600 - d, -300, 0.9, 0.9);
        bgLayer->add(back);
        auto front = std::make_shared<BGSprite>("stagefront", OFFSET_X - 650 - d, 500, 0.9, 0.9);
        front->setGraphicSize(static_cast<int>(front->width * 1.1));
        // Recomputed after scaling, so that the width and offset match the enlarged picture.
        front->updateHitbox();
        bgLayer->add(front);
        // The label names the backdrop a click would switch to, not the one on show.
        if (changeBGbutton) changeBGbutton->label->setText("Pixel BG");
        return;
    }
    // At the default OFFSET_X, r is 100 for an opponent and -770 for a player. The sky moves by
    // only half of d.
    const double d = 870.0 * s, e = 220.0 * s, r = OFFSET_X - 200 - d;
    auto sky = std::make_shared<BGSprite>("weeb/weebSky", OFFSET_X - d / 2 - 300, -e, 0.1, 0.1);
    bgLayer->add(sky);
    auto school = std::make_shared<BGSprite>("weeb/weebSchool", r, 6 - e, 0.6, 0.9);
    bgLayer->add(school);
    auto street = std::make_shared<BGSprite>("weeb/weebStreet", r, -e, 0.95, 0.95);
    bgLayer->add(street);
    auto trees = std::make_shared<FlxSprite>(r - 380, -800 - e);
    trees->setFrames(Paths::getPackerAtlas("weeb/weebTrees"));
    std::vector<int> treeFrames;
    // Frames 0 to 18 inclusive make 19, about 1.6 seconds a loop at 12 frames a second.
    for (int i = 0; i <= 18; ++i)
        treeFrames.push_back(i);
    trees->animation.add("treeLoop", treeFrames, 12, true);
    trees->animation.play("treeLoop");
    bgLayer->add(trees);

    // Taken before any resizing, as the loops below change the sky's own width. A sky 300 pixels
    // wide gives 1800, shared by sky, school and street.
    const int w = static_cast<int>(sky->width * 6);
    for (auto* prop : {static_cast<FlxSprite*>(sky.get()), static_cast<FlxSprite*>(school.get()),
                       static_cast<FlxSprite*>(street.get())})
        prop->setGraphicSize(w);
    trees->setGraphicSize(static_cast<int>(w * 1.4));
    for (auto* prop : {static_cast<FlxSprite*>(sky.get()), static_cast<FlxSprite*>(school.get()),
                       static_cast<FlxSprite*>(street.get()), trees.get()}) {
        // Smoothing would blur the enlarged pixel art.
        prop->antialiasing = false;
        prop->updateHitbox();
    }
    if (changeBGbutton) changeBGbutton->label->setText("Regular BG");
}

void CharacterEditorState::genBoyOffsets() {
    if (!dumbTexts || !char_) return;
    // Clearing a group only drops its members, so the old texts are destroyed first.
    dumbTexts->forEach([](const std::shared_ptr<FlxText>& t) {
        if (t) t->destroy();
    });
    dumbTexts->clear();
    int i = 0;
    for (const auto& [name, pair] : char_->animOffsets) {
        std::string line = name + ": [";
        for (size_t k = 0; k < pair.size(); ++k) {
            if (k) line += ",";
            line += floatToString(pair[k]);
        }
        line += "]";
        // Lines are 18 pixels apart from y 20, which puts the third at 56.
        auto text = std::make_shared<FlxText>(10, 20 + 18 * i, 0, line, 15);
        text->setScrollFactor(0, 0);
        text->setColor(0xFF0000FF);
        dumbTexts->add(text);
        // Set on each text, because the group was still empty when create gave it the HUD camera.
        text->setCameras({camHUD});
        ++i;
    }
    // Shown again first, so that the name returns when a character without animations is followed
    // by one that has some.
    if (textAnim) textAnim->visible = true;
    if (dumbTexts->length() == 0) {
        auto text = std::make_shared<FlxText>(10, 38, 0, "ERROR! No animations found.", 15);
        text->setScrollFactor(0, 0);
        text->setColor(0xFFFF0000);
        dumbTexts->add(text);
        text->setCameras({camHUD});
        if (textAnim) textAnim->visible = false;
    }
}

void CharacterEditorState::updatePointerPos() {
    if (!char_ || !cameraFollowPointer) return;
    const FlxPoint mid = char_->getMidpoint();
    const double c0 = elementOr0(char_->cameraPosition, 0), c1 = elementOr0(char_->cameraPosition, 1);
    // The camera point is mirrored for the player's side. With a midpoint of (500, 400) and a
    // camera position of [20, 10], x is 670 for an opponent and 380 for a player; y is 310 for
    // both.
    const double x = char_->isPlayer ? mid.x - 100 - c0 : mid.x + 150 + c0;
    const double y = mid.y - 100 + c1;
    // Half the size is taken off so that the centre of the cross, not its corner, marks the point.
    cameraFollowPointer->setPosition(x - cameraFollowPointer->width / 2, y - cameraFollowPointer->height / 2);
}

// The notice is made on first use and reused, so a failure during create can already be reported.
void CharacterEditorState::showNotice(const std::string& text) {
    if (!notice) {
        notice = std::make_shared<EditorNotice>(240, 70, 640, FlxTextAlign::CENTER);
        if (camHUD) notice->setCameras({camHUD});
        add(notice);
    }
    notice->show(text);
}

void CharacterEditorState::updatePresence() {
    DiscordClient::changePresence("Character Editor", "Character: " + daAnim,
                                  leHealthIcon ? leHealthIcon->getCharacter() : std::string());
}

// The field never receives the "v" of CONTROL+V (typed text is dropped while CONTROL is held), so the
// text is kept whole.
std::string CharacterEditorState::ClipboardAdd(const std::string& prefix) {
    // A clipboard with no text leaves the prefix unchanged.
    std::string out = prefix;
    if (auto clip = Clipboard::text())
        for (char c : *clip)
            if (c != '\n') out += c;
    return out;
}

// The strings are the names used for lookup at run time, so renaming a C++ member must leave them
// alone; char_ is listed as "char", which C++ reserves.
void reflectCharacterEditorState() {
    REFLECT_CLASS(CharacterEditorState, "CharacterEditorState", MusicBeatState)
        .field("char", &CharacterEditorState::char_)
        .field("textAnim", &CharacterEditorState::textAnim)
        .field("bgLayer", &CharacterEditorState::bgLayer)
        .field("charLayer", &CharacterEditorState::charLayer)
        .field("dumbTexts", &CharacterEditorState::dumbTexts)
        .field("curAnim", &CharacterEditorState::curAnim)
        .field("daAnim", &CharacterEditorState::daAnim)
        .field("camFollow", &CharacterEditorState::camFollow)
        .field("camEditor", &CharacterEditorState::camEditor)
        .field("camHUD", &CharacterEditorState::camHUD)
        .field("camMenu", &CharacterEditorState::camMenu)
        .field("leHealthIcon", &CharacterEditorState::leHealthIcon)
        .field("characterList", &CharacterEditorState::characterList)
        .field("cameraFollowPointer", &CharacterEditorState::cameraFollowPointer)
        .field("healthBarBG", &CharacterEditorState::healthBarBG)
        .field("onPixelBG", &CharacterEditorState::onPixelBG)
        .field("OFFSET_X", &CharacterEditorState::OFFSET_X)
        .method("loadChar", &CharacterEditorState::loadChar)
        .method("reloadBGs", &CharacterEditorState::reloadBGs)
        .method("genBoyOffsets", &CharacterEditorState::genBoyOffsets)
        .method("updatePointerPos", &CharacterEditorState::updatePointerPos)
        .staticMethod("ClipboardAdd", &CharacterEditorState::ClipboardAdd);
}
