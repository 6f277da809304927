// The character editor opened from a song on the asset pack: an offset nudged with the keys, the scale, the
// health colour and an animation changed through the panels with the pointer and typed text, the file
// saved through the save overlay into a throw-away folder, and the game's reader building the same
// character from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "GameplayHarness.h"
#include "editors/CharacterEditorState.h"
#include "platform/app/Events.h"
#include "platform/input/MouseManager.h"
#include "platform/ui/FileSaveDialog.h"
#include "platform/util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Drives the editor the way a user does, with key presses, pointer clicks and injected text,
// running frames in between so the screen can react. The helpers find a widget on the visible tab,
// click its centre and step number fields. The single test chains them: edits change the live
// character, the save overlay writes it to a file, and a second character built from a copy of
// that file is compared with the first. Order matters, because later steps rely on earlier edits
// and the open tab decides which buttons can be found.
class CharacterEditorPanels : public GameplayHarness {
protected:
    std::shared_ptr<CharacterEditorState> ed;
    std::vector<std::string> madeFiles;

    // A failed ASSERT leaves the test body at once, perhaps with SHIFT or the pointer button still
    // down. Input state is global, so it is cleared here.
    void TearDown() override {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        FlxG::mouse.releaseButton(MouseManager::LEFT);
        std::error_code ec;
        // The error_code overload does not throw on a failed removal, so the base teardown is
        // still reached.
        for (auto& f : madeFiles)
            fs::remove(f, ec);
        ed.reset();
        GameplayHarness::TearDown();
    }
    // Press and release get a frame apiece so the widget sees both. The object's coordinates go to
    // the pointer unchanged, with no allowance for camera scroll or zoom.
    void clickOn(const FlxObject& o) {
        FlxG::mouse.moveTo(o.x + o.width / 2, o.y + o.height / 2);
        FlxG::mouse.pressButton(MouseManager::LEFT);
        frames(1);
        FlxG::mouse.releaseButton(MouseManager::LEFT);
        frames(1);
    }
    // The sign picks the button and the size the number of clicks: -1 is one click on minus, 0
    // does nothing.
    void step(FlxUINumericStepper& s, int times) {
        for (int i = 0; i < std::abs(times); ++i)
            clickOn(times > 0 ? *s.button_plus : *s.button_minus);
    }
    // The old text is emptied first so the new text replaces it. The click must precede the event,
    // since it gives the field focus, and ENTER ends the entry.
    void typeInto(FlxUIInputText& field, const std::string& text) {
        field.text.clear();
        clickOn(field);
        PlatformEvent e;
        e.type = PlatformEvent::Type::TextInput;
        e.text = text;
        main->game->injectEvent(e);
        frames(1);
        press({FlxKey::ENTER});
    }
    // Searches the direct members of visible tabs, so call showTab first. Gives null when no label
    // matches; the pointer is borrowed from the tab.
    FlxButton* button(FlxUITabMenu& menu, const std::string& label) {
        for (auto& m : menu.group.members)
            if (auto tab = std::dynamic_pointer_cast<FlxUI>(m); tab && tab->visible)
                for (auto& w : tab->group.members)
                    if (auto b = std::dynamic_pointer_cast<FlxButton>(w); b && b->label->text == label)
                        return b.get();
        return nullptr;
    }
    void showTab(FlxUITabMenu& menu, const std::string& name) {
        for (auto& t : menu.tabs())
            if (t->label->text == name) clickOn(*t);
    }
};

TEST_F(CharacterEditorPanels, EditsMadeFromASongAreSavedAndReadBackByTheGame) {
    enterSong("the-vornhallow");
    press({FlxKey::EIGHT});
    frames(120);
    ed = std::dynamic_pointer_cast<CharacterEditorState>(FlxG::state);
    ASSERT_TRUE(ed) << "EIGHT did not open the character editor";
    Character& ch = *ed->char_;
    ASSERT_FALSE(ch.animationsArray.empty());

    // The first entry's offsets, nudged with the keys.
    const std::string first = ch.animationsArray[0].anim;
    // A copy, because the nudges below change the entry's own offsets.
    const std::vector<double> was = ch.animationsArray[0].offsets;
    press({FlxKey::SPACE});
    FlxG::keys.pressKey(FlxKey::SHIFT);
    press({FlxKey::RIGHT});
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    press({FlxKey::UP});
    EXPECT_EQ(ch.animOffsets[first], (std::vector<double>{was.at(0) - 10, was.at(1) + 1}));

    // Scale and colour through the Character panel.
    const int wasRed = ch.healthColorArray.at(0);
    step(*ed->scaleStepper, 3);
    // The direction keeps a step of 20 inside the colour range: 240 goes down to 220, 200 goes up
    // to 220.
    step(*ed->healthColorStepperR, wasRed > 200 ? -1 : 1);
    EXPECT_NEAR(ch.jsonScale, 1.3, 1e-9);
    EXPECT_EQ(ch.healthColorArray.at(0), wasRed + (wasRed > 200 ? -20 : 20));

    // A new animation by indices on the first entry's frames.
    showTab(*ed->UI_characterbox, "Animations");
    ASSERT_EQ(ed->UI_characterbox->selected_tab_id(), "Animations");
    typeInto(*ed->animationInputText, "editorMade");
    // Borrowing an existing entry's name means the new animation has frames to pick from. The
    // descending indices 1,0 then show that the typed order is kept.
    typeInto(*ed->animationNameInputText, ch.animationsArray[0].name);
    typeInto(*ed->animationIndicesInputText, "1,0");
    FlxButton* add = button(*ed->UI_characterbox, "Add/Update");
    ASSERT_TRUE(add);
    clickOn(*add);
    ASSERT_EQ(ch.animationsArray.back().anim, "editorMade");
    EXPECT_EQ(ch.animationsArray.back().indices, (std::vector<int>{1, 0}));
    EXPECT_TRUE(ch.animation.exists("editorMade"));

    // Saved through the overlay into a folder of the test's own.
    fs::path folder = saveHome / "saved";
    fs::create_directories(folder);
    showTab(*ed->UI_characterbox, "Character");
    FlxButton* save = button(*ed->UI_characterbox, "Save Character");
    ASSERT_TRUE(save);
    clickOn(*save);
    frames(1);
    ASSERT_TRUE(ed->_file && ed->_file->dialog());
    auto dialog = ed->_file->dialog();
    // This is a reference to the field's text, so the suggestion has to be checked before the path
    // is overwritten below.
    const std::string& suggested = dialog->pathField->text;
    EXPECT_EQ(fs::path(suggested).filename(), ed->daAnim + ".json");
    dialog->pathField->text = (folder / (ed->daAnim + ".json")).string();
    dialog->confirm();
    frames(2);
    EXPECT_FALSE(ed->_file);
    ASSERT_TRUE(fs::exists(folder / (ed->daAnim + ".json")));

    // Read back by the game as a character of another name.
    fs::create_directories("mods/characters");
    // The process id keeps test processes running side by side from sharing a file.
    std::string name = "zz-panels-" + std::to_string(getpid());
    std::string path = "mods/characters/" + name + ".json";
    fs::copy_file(folder / (ed->daAnim + ".json"), path, fs::copy_options::overwrite_existing);
    madeFiles.push_back(path);
    // Without this, a lookup cached before the copy could hide the new file from the reader.
    FileSystem::clearCache();
    Character back(0, 0, name);
    EXPECT_EQ(back.imageFile, ch.imageFile);
    EXPECT_EQ(back.healthIcon, ch.healthIcon);
    EXPECT_NEAR(back.jsonScale, 1.3, 1e-9);
    EXPECT_EQ(back.width, ch.width) << "scaled the same";
    EXPECT_EQ(back.healthColorArray, ch.healthColorArray);
    EXPECT_EQ(back.positionArray, ch.positionArray);
    EXPECT_EQ(back.cameraPosition, ch.cameraPosition);
    EXPECT_EQ(back.originalFlipX, ch.originalFlipX);
    EXPECT_NEAR(back.singDuration, ch.singDuration, 1e-9) << "numbers are written to 15 digits";
    EXPECT_EQ(back.animOffsets, ch.animOffsets);
    ASSERT_EQ(back.animationsArray.size(), ch.animationsArray.size());
    for (size_t i = 0; i < back.animationsArray.size(); ++i) {
        const auto &a = back.animationsArray[i], &b = ch.animationsArray[i];
        EXPECT_EQ(std::tie(a.anim, a.name, a.fps, a.loop, a.indices, a.offsets),
                  std::tie(b.anim, b.name, b.fps, b.loop, b.indices, b.offsets))
            << a.anim;
    }
    // Compares the animations actually registered for playing, editorMade included, and not just
    // the data they were built from.
    EXPECT_EQ(back.animation.getNameList(), ch.animation.getNameList());
}

} // namespace
