// The character editor's panels on a headless game in a throw-away folder: every edit made through the
// widgets with the pointer and typed text, the character file written through the save overlay and read
// back by the game's own reader, the character list, and the input that must not stop the editor.
#include "../paths/TempTree.h"
#include "../ui/UiFixture.h"

#include <filesystem>
#include <set>

#include "editors/CharacterEditorState.h"
#include "platform/app/FlxTransitionableState.h"
#include "platform/ui/FileSaveDialog.h"
#include "platform/util/Json.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

namespace {

// Frames 0..5 of "dance" and two of "idle" are in the fixture sheet; "up" has one; nothing is named "nope".
const char* const TESTER = R"({
  "animations": [
    {"anim": "idle", "name": "idle", "fps": 24, "loop": false, "indices": [], "offsets": [3, -2]},
    {"anim": "singLEFT", "name": "left", "fps": 24, "loop": false, "indices": [], "offsets": [10, 5]},
    {"anim": "danceLeft", "name": "dance", "fps": 12, "loop": false, "indices": [0, 1, 2], "offsets": [0, 0]},
    {"anim": "singUP", "name": "up", "fps": 24, "loop": true, "indices": [], "offsets": [-4, 8]}
  ],
  "no_antialiasing": false, "image": "characters/test", "position": [10, 20], "healthicon": "test",
  "flip_x": false, "healthbar_colors": [1, 2, 3], "camera_position": [-5, 7], "sing_duration": 4,
  "scale": 1
})";

// Joins the entries' anim names with single spaces in list order, so one string compare checks
// order, count and names together. An empty list gives an empty string, and no space comes before
// the first name.
std::string names(const std::vector<CharacterAnimation>& entries) {
    std::string out;
    for (auto& a : entries)
        out += (out.empty() ? "" : " ") + a.anim;
    return out;
}

// Common ground for the panel tests: SetUp fills the folder, open() starts a game on the editor,
// and the helpers below act on its widgets. The test and the game share the same editor through
// ed, so a test can act with the pointer and then read the editor's fields directly.
struct CharacterPanelsTest : UiTest {
    TempTree tree;
    std::shared_ptr<CharacterEditorState> ed;
    std::vector<std::string> traces;

    void SetUp() override {
        UiTest::SetUp();
        // Drops the game the base fixture holds. open() makes a new one later, when the files are
        // in place and the editor can be its state.
        game.reset();
        tree.copyFixture("../sprites/sheet.png", "assets/images/characters/test.png");
        tree.copyFixture("../sprites/character.xml", "assets/images/characters/test.xml");
        // Both characters have the same content, so any difference between them in a test comes
        // from the name alone.
        tree.write("assets/characters/tester.json", TESTER);
        tree.write("assets/characters/bf.json", TESTER);
        Assets::init();
        // The sink stores a pointer to this fixture and adds each line to traces, which traced()
        // searches.
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // Clears the sink while traces still exists; a line traced after the fixture is gone would
        // otherwise be written into a dead vector.
        setTraceSink(nullptr);
        UiTest::TearDown();
    }

    void open(const std::string& name) {
        FlxTransitionableState::skipNextTransOut = true;
        // The editor is made before the game and the factory hands out this same object. Were it
        // made inside the factory, the test would have no handle on the state the game runs.
        ed = std::make_shared<CharacterEditorState>(name);
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return ed; }, 1, 60, 60, true, false);
        // One frame must run before the test looks at widgets or the character, since the tests
        // read them straight after open().
        frame();
    }
    // Looks up char_ on each call, so a test that loads another character through the panels reads
    // the one in place at that moment. Take care when keeping the reference across such a load.
    Character& ch() { return *ed->char_; }

    // The panel widgets sit on a camera without zoom or scroll, so their world place is their screen place.
    void clickOn(const FlxObject& o) { click(o.x + o.width / 2, o.y + o.height / 2); }
    // The sign picks the button and the size gives the number of clicks: -3 clicks minus three
    // times, and 0 does nothing. Clicks go to a screen place, so the stepper's tab must be the one
    // in front.
    void step(FlxUINumericStepper& s, int times) {
        for (int i = 0; i < std::abs(times); ++i)
            clickOn(times > 0 ? *s.button_plus : *s.button_minus);
    }
    // Replaces a field's text the way a user would: empty it, click into it, type.
    void typeInto(FlxUIInputText& field, const std::string& text) {
        // A direct write, not key presses. Without it the typed characters would be added to the
        // old text.
        field.text.clear();
        clickOn(field);
        type(text);
        tap(FlxKey::ENTER);
    }
    void showTab(FlxUITabMenu& menu, const std::string& name) {
        for (auto& t : menu.tabs())
            if (t->label->text == name) clickOn(*t);
        // A name that fits no tab clicks nothing and fails here. ASSERT leaves only this helper,
        // so the calling test goes on with its next line.
        ASSERT_EQ(menu.selected_tab_id(), name);
    }
    // Opens a drop-down from its header and picks the item with that label.
    void choose(FlxUIDropDownMenuCustom& drop, const std::string& label) {
        clickOn(*drop.header->background);
        ASSERT_TRUE(drop.dropPanel->visible);
        for (auto& b : drop.list)
            if (b->label->text == label) {
                clickOn(*b);
                // Stops at the first match. The click may make the editor refill this very list,
                // so the loop must not go on over it.
                return;
            }
        FAIL() << "no item " << label;
    }
    // Searches both menus for a button by its label, but only in visible tabs. A test therefore
    // has to call showTab() first for a button on another tab, and the button it gets is one the
    // pointer can reach.
    FlxButton& button(const std::string& label) {
        for (auto* menu : {ed->UI_box.get(), ed->UI_characterbox.get()})
            for (auto& m : menu->group.members)
                if (auto tab = std::dynamic_pointer_cast<FlxUI>(m); tab && tab->visible)
                    for (auto& w : tab->group.members)
                        if (auto b = std::dynamic_pointer_cast<FlxButton>(w); b && b->label->text == label)
                            return *b;
        // ADD_FAILURE marks the test as failed without returning, which lets this function still
        // hand back a reference. The static button outlives the call, so the caller's click has a
        // real object to work on.
        ADD_FAILURE() << "no button " << label;
        static FlxButton none;
        return none;
    }
    // Works like button() but does not ask whether the tab is visible, so a box's state can be
    // read while another tab is in front. Clicking the box still needs its tab in front.
    FlxUICheckBox& checkBox(const std::string& caption) {
        for (auto* menu : {ed->UI_box.get(), ed->UI_characterbox.get()})
            for (auto& m : menu->group.members)
                if (auto tab = std::dynamic_pointer_cast<FlxUI>(m))
                    for (auto& w : tab->group.members)
                        if (auto c = std::dynamic_pointer_cast<FlxUICheckBox>(w);
                            c && c->getLabel()->text == caption)
                            return *c;
        ADD_FAILURE() << "no check box " << caption;
        static FlxUICheckBox none;
        return none;
    }
    // Saves through the overlay to path; returns the dialog's last stage.
    FileSaveDialog::Stage saveTo(const std::string& path) {
        // button() finds only buttons in visible tabs, so the tab is brought forward first,
        // whichever one the test was using.
        showTab(*ed->UI_characterbox, "Character");
        clickOn(button("Save Character"));
        frame();
        EXPECT_TRUE(ed->_file);
        // The failed EXPECT above has already marked the test, so this value only ends the helper
        // before a null is followed.
        if (!ed->_file) return FileSaveDialog::Stage::Done;
        // Kept in a local because the editor lets go of _file when the save ends, while the stage
        // is still read from the dialog after that.
        auto d = ed->_file->dialog();
        EXPECT_TRUE(d);
        if (!d) return FileSaveDialog::Stage::Done;
        d->pathField->text = path;
        d->confirm();
        // Says yes to replacing a file, so the same helper serves for new paths and for ones
        // already written.
        if (d->stage() == FileSaveDialog::Stage::AskOverwrite) d->answerOverwrite(true);
        // Gives the editor time to react to the end of the save; callers check right afterwards
        // that _file is gone.
        frame(2);
        return d->stage();
    }
    // The save overlay while it is open on the editor.
    std::shared_ptr<FileSaveDialog> screenDialog() const {
        // The cast gives null both when no overlay is open and when another kind of state is, so
        // tests use the result as a yes or no too.
        return std::dynamic_pointer_cast<FileSaveDialog>(ed->subState);
    }
    // Matches part of a line among all those gathered since SetUp. Nothing clears them between
    // steps, so an earlier step's line counts as well.
    bool traced(const std::string& part) const {
        for (auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

// Without a comma the text gives no indices, so "3" means none. With one, each piece is read by
// itself: empty and negative pieces are dropped, trailing letters are ignored, and a word counts
// as 0. Thus "1,,-2,7" gives 1 and 7, and "a,5" gives 0 and 5.
TEST(CharacterIndices, AListIsReadOnlyWhenTheTextHoldsAComma) {
    struct Case {
        const char* text;
        std::vector<int> want;
    } cases[] = {
        {"3", {}},
        {" 3 ", {}},
        {"", {}},
        {"3,4", {3, 4}},
        {"a,5", {0, 5}},
        {"1,,-2,7", {1, 7}},
        {"  1, 7  ", {1, 7}},
        {"0x10,2", {16, 2}},
        {"4,", {4}},
        {",", {}},
        {"2x,9", {2, 9}},
        {"-1,-3", {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(CharacterEditorState::parseIndices(c.text), c.want) << '"' << c.text << '"';
}

TEST(CharacterList, ModsComeFirstAndEachNameOnce) {
    TempTree tree;
    EXPECT_TRUE(CharacterEditorState::readCharacterList().empty()) << "neither folder exists";
    tree.write("assets/characters/shared.json", "{}");
    tree.write("assets/characters/a.json", "{}");
    tree.write("assets/characters/c.json", "{}");
    tree.write("assets/characters/readme.txt");
    tree.write("assets/characters/LOUD.JSON", "{}");
    // The files were written as shared, a, c but come back sorted. The text file is left out, and
    // so is LOUD.JSON, because the ending is matched with its case.
    EXPECT_EQ(CharacterEditorState::readCharacterList(), (std::vector<std::string>{"a", "c", "shared"}))
        << "only assets/";
    tree.write("mods/characters/zed.json", "{}");
    tree.write("mods/characters/shared.json", "{}");
    tree.write("mods/characters/b.json", "{}");
    // A folder whose name ends in .json is no character and must not be listed.
    fs::create_directories("mods/characters/folder.json");
    // The earlier calls ran before mods/ existed; clearing the cache keeps anything remembered
    // from then out of the next result.
    FileSystem::clearCache();
    // Each folder is sorted by itself, mods before assets. "shared" is in both and keeps its place
    // among the mods, so only a and c follow from assets.
    EXPECT_EQ(CharacterEditorState::readCharacterList(),
              (std::vector<std::string>{"b", "shared", "zed", "a", "c"}));
}

TEST_F(CharacterPanelsTest, EditsMadeThroughThePanelsAreSavedAndReadBackByTheGame) {
    open("tester");
    ASSERT_TRUE(ed->char_ && ed->UI_characterbox);
    EXPECT_EQ(ed->imageInputText->text, "characters/test");
    EXPECT_EQ(ed->healthIconInputText->text, "test");
    EXPECT_EQ(ed->positionXStepper->value(), 10);
    EXPECT_EQ(ed->positionCameraYStepper->value(), 7);
    EXPECT_EQ(ed->healthColorStepperB->value(), 3);

    // Character panel.
    step(*ed->positionXStepper, 2);
    step(*ed->positionYStepper, -1);
    step(*ed->positionCameraXStepper, 3);
    // Each click moves a position by 10: x goes from 10 to 30, y from 20 to 10, and the camera's x
    // from -5 to 25.
    EXPECT_EQ(ch().positionArray, (std::vector<double>{30, 10}));
    // The sprite follows the file's position at once. Its x has the editor's offset and 100 added,
    // while its y is the position alone.
    EXPECT_EQ(ch().x, 30 + ed->OFFSET_X + 100);
    EXPECT_EQ(ch().y, 10);
    EXPECT_EQ(ch().cameraPosition, (std::vector<double>{25, 7}));
    step(*ed->healthColorStepperR, 2);
    step(*ed->healthColorStepperG, -1);
    // Colour steps are 20 wide and stop at 0: red goes 1 + 40 = 41, green would be 2 - 20 and
    // becomes 0, blue stays 3. The bar's colour below is the same triple, 41 being 0x29.
    EXPECT_EQ(ch().healthColorArray, (std::vector<int>{41, 0, 3}));
    EXPECT_EQ(ed->healthBarBG->color, 0xFF290003u);
    step(*ed->singDurationStepper, 3);
    // Three steps of 0.1 on top of 4. The compare allows a tiny difference because tenths have no
    // exact binary form.
    EXPECT_NEAR(ch().singDuration, 4.3, 1e-9);
    step(*ed->scaleStepper, 5);
    EXPECT_NEAR(ch().jsonScale, 1.5, 1e-9);
    typeInto(*ed->healthIconInputText, "newface");
    EXPECT_EQ(ch().healthIcon, "newface");
    EXPECT_EQ(ed->leHealthIcon->getCharacter(), "newface");
    clickOn(checkBox("Flip X"));
    clickOn(checkBox("No Antialiasing"));
    // This character faces as an opponent, so the file's flip and the sprite's flip agree. The
    // test with bf-small shows them apart.
    EXPECT_TRUE(ch().originalFlipX && ch().flipX);
    EXPECT_TRUE(ch().noAntialiasing);
    EXPECT_FALSE(ch().antialiasing);

    // Animations panel: an existing entry replaced, a new index entry, one removed.
    showTab(*ed->UI_characterbox, "Animations");
    typeInto(*ed->animationInputText, "singLEFT");
    typeInto(*ed->animationNameInputText, "right");
    clickOn(button("Add/Update"));
    typeInto(*ed->animationInputText, "hey");
    typeInto(*ed->animationNameInputText, "dance");
    // Indices out of order on purpose: the list must be kept as typed, not sorted, through the
    // save and the reading back.
    typeInto(*ed->animationIndicesInputText, "5,3,1");
    step(*ed->animationNameFramerate, 6);
    clickOn(*ed->animationLoopCheckBox);
    clickOn(button("Add/Update"));
    typeInto(*ed->animationInputText, "singUP");
    clickOn(button("Remove"));
    // A replaced entry moves to the end: singLEFT leaves the second place and lands after singUP,
    // then "hey" follows it. With singUP removed, singLEFT stands at index 2 and "hey" at index 3,
    // the places used below.
    EXPECT_EQ(names(ch().animationsArray), "idle danceLeft singLEFT hey");
    EXPECT_EQ(ch().animOffsets.count("singUP"), 0u);

    // The offsets of the replaced entry stay; the new one starts at [0, 0].
    EXPECT_EQ(ch().animationsArray[2].offsets, (std::vector<double>{10, 5}));
    EXPECT_EQ(ch().animOffsets["hey"], (std::vector<double>{0, 0}));

    // Saving into a folder that does not exist fails, as a later test shows, so the folder is made
    // first.
    fs::create_directories("saved/characters");
    std::string path = (fs::current_path() / "saved/characters/tester.json").string();
    EXPECT_EQ(saveTo(path), FileSaveDialog::Stage::Done);
    EXPECT_FALSE(ed->_file) << "the handler drops the dialog";

    // The game's reader builds the same character from the written file.
    fs::create_directories("mods/characters");
    // A copy under mods/ is taken before the one in assets/, which still holds the unedited text.
    // The cache is cleared so that the reader sees the new file.
    fs::copy_file(path, "mods/characters/tester.json");
    FileSystem::clearCache();
    Character back(0, 0, "tester");
    const Character& edited = ch();
    EXPECT_EQ(back.imageFile, edited.imageFile);
    EXPECT_EQ(back.healthIcon, "newface");
    EXPECT_EQ(back.positionArray, edited.positionArray);
    EXPECT_EQ(back.cameraPosition, edited.cameraPosition);
    EXPECT_EQ(back.healthColorArray, edited.healthColorArray);
    EXPECT_NEAR(back.singDuration, 4.3, 1e-9);
    EXPECT_NEAR(back.jsonScale, 1.5, 1e-9);
    EXPECT_EQ(back.originalFlipX, true);
    EXPECT_EQ(back.noAntialiasing, true);
    EXPECT_EQ(back.animOffsets, edited.animOffsets);
    // Has to be an ASSERT: the loop indexes both lists by the first one's size, and places 2 and 3
    // are read without a further check.
    ASSERT_EQ(back.animationsArray.size(), edited.animationsArray.size());
    for (size_t i = 0; i < back.animationsArray.size(); ++i) {
        const auto &a = back.animationsArray[i], &b = edited.animationsArray[i];
        EXPECT_EQ(std::tie(a.anim, a.name, a.fps, a.loop, a.indices, a.offsets),
                  std::tie(b.anim, b.name, b.fps, b.loop, b.indices, b.offsets))
            << a.anim;
    }
    EXPECT_EQ(back.animationsArray[3].indices, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(back.animationsArray[3].fps, 30);
    EXPECT_TRUE(back.animationsArray[3].loop);
    // Three indices give three frames, although the sheet has six frames named "dance".
    EXPECT_EQ(back.animation.getByName("hey")->numFrames(), 3);

    // Members in the order the game's files keep.
    Dynamic json = Json::parse(File::getContent(path));
    EXPECT_EQ(json.recordPtr()->keys(),
              (std::vector<std::string>{"animations", "no_antialiasing", "image", "position", "healthicon",
                                        "flip_x", "healthbar_colors", "camera_position", "sing_duration",
                                        "scale"}));
    EXPECT_EQ(json.get("animations").at(3).recordPtr()->keys(),
              (std::vector<std::string>{"offsets", "indices", "fps", "anim", "loop", "name"}));
}

TEST_F(CharacterPanelsTest, TheFileIsTabIndentedAndKeepsTheFilesFlipWhateverTheSide) {
    // The file leaves out "no_antialiasing" and the entry's "indices". The text expected below has
    // both, filled in with false and an empty list.
    tree.write("assets/characters/bf-small.json",
               R"({"animations": [{"anim": "idle", "name": "idle", "fps": 24, "loop": false,
                   "offsets": [-3, 0.5]}], "image": "characters/test", "position": [0, -350.5],
                   "healthicon": "bf", "flip_x": true, "healthbar_colors": [49, 176, 209],
                   "camera_position": [0, 0], "sing_duration": 6.1, "scale": 1})");
    open("bf-small");
    ASSERT_TRUE(ch().isPlayer) << "a name starting with bf is shown player-side";
    // The sprite is flipped when the file's flip and the player side differ. Here both are true,
    // so the sprite is not flipped, yet the "Flip X" box shows the file's true.
    EXPECT_FALSE(ch().flipX);
    EXPECT_TRUE(checkBox("Playable Character").checked);
    EXPECT_TRUE(ed->flipXCheckBox->checked);
    // Compares the whole text, so it also fixes the number style (whole values without a point),
    // the empty list on one line and the missing line break at the end.
    EXPECT_EQ(CharacterEditorState::characterFileText(ch()), "{\n"
                                                             "\t\"animations\": [\n"
                                                             "\t\t{\n"
                                                             "\t\t\t\"offsets\": [\n"
                                                             "\t\t\t\t-3,\n"
                                                             "\t\t\t\t0.5\n"
                                                             "\t\t\t],\n"
                                                             "\t\t\t\"indices\": [],\n"
                                                             "\t\t\t\"fps\": 24,\n"
                                                             "\t\t\t\"anim\": \"idle\",\n"
                                                             "\t\t\t\"loop\": false,\n"
                                                             "\t\t\t\"name\": \"idle\"\n"
                                                             "\t\t}\n"
                                                             "\t],\n"
                                                             "\t\"no_antialiasing\": false,\n"
                                                             "\t\"image\": \"characters/test\",\n"
                                                             "\t\"position\": [\n"
                                                             "\t\t0,\n"
                                                             "\t\t-350.5\n"
                                                             "\t],\n"
                                                             "\t\"healthicon\": \"bf\",\n"
                                                             "\t\"flip_x\": true,\n"
                                                             "\t\"healthbar_colors\": [\n"
                                                             "\t\t49,\n"
                                                             "\t\t176,\n"
                                                             "\t\t209\n"
                                                             "\t],\n"
                                                             "\t\"camera_position\": [\n"
                                                             "\t\t0,\n"
                                                             "\t\t0\n"
                                                             "\t],\n"
                                                             "\t\"sing_duration\": 6.1,\n"
                                                             "\t\"scale\": 1\n"
                                                             "}");

    // "Playable Character" mirrors the sprite only; "Flip X" changes the file's flip.
    clickOn(checkBox("Playable Character"));
    // Same rule, step by step: off the player side with flip true the sprite is flipped; "Flip X"
    // makes both false and it is not; back on the player side the file says false and the sprite
    // is flipped again.
    EXPECT_FALSE(ch().isPlayer);
    EXPECT_TRUE(ch().flipX);
    EXPECT_TRUE(ch().originalFlipX);
    clickOn(checkBox("Flip X"));
    EXPECT_FALSE(ch().originalFlipX);
    EXPECT_FALSE(ch().flipX);
    clickOn(checkBox("Playable Character"));
    EXPECT_TRUE(ch().flipX);
    EXPECT_FALSE(ch().originalFlipX);
    EXPECT_NE(CharacterEditorState::characterFileText(ch()).find("\"flip_x\": false"), std::string::npos);
}

TEST_F(CharacterPanelsTest, ScaleIsAppliedToTheUnscaledPictureEachTime) {
    open("tester");
    const double unscaled = ch().width;
    ASSERT_EQ(unscaled, 301);
    // Ten steps of 0.1 bring the scale from 1 to 2, so 301 becomes 602. The next step must give
    // 301 x 2.1 = 632.1, cut to 632; scaling the already doubled picture would give 1264.
    step(*ed->scaleStepper, 10);
    EXPECT_EQ(ch().width, 602);
    EXPECT_EQ(ch().height, 400);
    step(*ed->scaleStepper, 1);
    EXPECT_EQ(ch().width, 632) << "the integer part of 301 x 2.1";
    step(*ed->scaleStepper, -11);
    EXPECT_EQ(ch().width, unscaled);
    // An exact compare: going up eleven steps and down eleven must leave no rounding remainder in
    // the scale.
    EXPECT_EQ(ch().scale.x, 1);
    EXPECT_EQ(ch().animation.getNameList().size(), 4u) << "the animations come back with the picture";
}

TEST_F(CharacterPanelsTest, AddUpdateReplacesByNameAndRemoveRestartsTheFirstEntry) {
    // Two entries of one name, as a hand-edited file may have: both give way to the new entry.
    tree.write("assets/characters/twice.json",
               R"({"animations": [
                   {"anim": "singLEFT", "name": "left", "fps": 24, "offsets": [1, 1]},
                   {"anim": "singLEFT", "name": "left", "fps": 24, "offsets": [7, 8]},
                   {"anim": "idle", "name": "idle", "fps": 24, "offsets": [0, 0]}],
                   "image": "characters/test", "healthicon": "x"})");
    open("twice");
    showTab(*ed->UI_characterbox, "Animations");
    ch().playAnim("singLEFT", true);
    frame(3);
    int before = ch().animation.curAnim->curFrame;
    // Makes the later check for frame 0 mean something, since the animation has to have moved on
    // before it can restart.
    EXPECT_GT(before, 0);
    typeInto(*ed->animationInputText, "singLEFT");
    typeInto(*ed->animationNameInputText, "LOOP");
    clickOn(button("Add/Update"));
    EXPECT_EQ(names(ch().animationsArray), "idle singLEFT");
    // Of the two old entries the later one's offsets, [7, 8], pass to the new entry; [1, 1] is
    // dropped.
    EXPECT_EQ(ch().animationsArray[1].offsets, (std::vector<double>{7, 8}));
    EXPECT_EQ(ch().animOffsets["singLEFT"], (std::vector<double>{7, 8}));
    ASSERT_TRUE(ch().animation.curAnim);
    EXPECT_EQ(ch().animation.name(), "singLEFT");
    EXPECT_EQ(ch().animation.curAnim->curFrame, 0) << "the playing animation restarts";
    EXPECT_TRUE(traced("Added/Updated animation: singLEFT"));
    EXPECT_EQ(ed->animationDropDown->list.size(), 2u);

    // The list's entry fills the fields without playing it.
    typeInto(*ed->animationInputText, "junk");
    choose(*ed->animationDropDown, "idle");
    EXPECT_EQ(ed->animationInputText->text, "idle");
    EXPECT_EQ(ed->animationNameInputText->text, "idle");
    EXPECT_EQ(ed->animationIndicesInputText->text, "");
    EXPECT_EQ(ch().animation.name(), "singLEFT");

    // Removing the playing one starts the first that remains; removing the last leaves an empty list.
    typeInto(*ed->animationInputText, "singLEFT");
    clickOn(button("Remove"));
    EXPECT_EQ(names(ch().animationsArray), "idle");
    EXPECT_EQ(ch().animation.name(), "idle");
    EXPECT_FALSE(ch().animation.exists("singLEFT"));
    typeInto(*ed->animationInputText, "idle");
    clickOn(button("Remove"));
    EXPECT_TRUE(ch().animationsArray.empty());
    // With no animations left the drop-down still holds one item, with an empty label.
    ASSERT_EQ(ed->animationDropDown->list.size(), 1u);
    EXPECT_EQ(ed->animationDropDown->list[0]->label->text, "");
    // The field still says "idle" but no entry is left; the click has to pass without stopping the
    // editor.
    clickOn(button("Remove"));
    EXPECT_TRUE(traced("Removed animation: idle"));
}

TEST_F(CharacterPanelsTest, ChoosingAnIndexEntryShowsItsIndices) {
    open("tester");
    showTab(*ed->UI_characterbox, "Animations");
    choose(*ed->animationDropDown, "danceLeft");
    EXPECT_EQ(ed->animationIndicesInputText->text, "0,1,2");
    EXPECT_EQ(ed->animationNameFramerate->value(), 12);
    choose(*ed->animationDropDown, "singUP");
    EXPECT_TRUE(ed->animationLoopCheckBox->checked);
    // Choosing an entry without indices must empty the field, or the "0,1,2" from danceLeft would
    // be added to the next entry made from it.
    EXPECT_EQ(ed->animationIndicesInputText->text, "");
}

TEST_F(CharacterPanelsTest, TheListShowsACharacterInBothFoldersOnceAndLoadsTheModsOne) {
    // The quotes are part of the searched text, so the match is the healthicon value and not the
    // end of "characters/test". The 6 is the length of the word with both quotes.
    tree.write("mods/characters/tester.json",
               std::string(TESTER).replace(std::string(TESTER).find("\"test\""), 6, "\"modded\""));
    tree.write("assets/characters/other.json", TESTER);
    open("tester");
    std::vector<std::string> labels;
    for (auto& b : ed->charDropDown->list)
        labels.push_back(b->label->text);
    // "tester" comes first as the mods entry and is not repeated among the assets, which add bf
    // and other.
    EXPECT_EQ(labels, (std::vector<std::string>{"tester", "bf", "other"}));
    EXPECT_EQ(ed->charDropDown->selectedLabel(), "tester");
    EXPECT_EQ(ch().healthIcon, "modded");

    choose(*ed->charDropDown, "bf");
    EXPECT_EQ(ed->daAnim, "bf");
    EXPECT_TRUE(ch().isPlayer);
    EXPECT_TRUE(checkBox("Playable Character").checked);
    EXPECT_EQ(ed->charDropDown->selectedLabel(), "bf");
    choose(*ed->charDropDown, "tester");
    EXPECT_FALSE(ch().isPlayer);
    EXPECT_EQ(ch().healthIcon, "modded");

    // "Reload Char" discards unsaved edits.
    step(*ed->positionXStepper, 1);
    clickOn(button("Reload Char"));
    // The step had made it 20; both the character and the stepper must be back at the file's 10.
    EXPECT_EQ(ch().positionArray[0], 10);
    EXPECT_EQ(ed->positionXStepper->value(), 10);
}

TEST_F(CharacterPanelsTest, BadInputKeepsTheEditorAndTheCharacter) {
    open("tester");
    // Kept to compare with later: equal frames mean that the picture was not swapped.
    const auto frames = ch().frames();

    // An image that does not exist: the name is kept as typed, the picture and animations stay.
    typeInto(*ed->imageInputText, "characters/missing");
    EXPECT_EQ(ch().imageFile, "characters/missing");
    EXPECT_EQ(ch().frames(), frames) << "typing alone does not reload";
    clickOn(button("Reload Image"));
    EXPECT_EQ(ch().frames(), frames);
    EXPECT_EQ(ch().animation.getNameList().size(), 4u);
    EXPECT_TRUE(traced("characters/missing"));
    step(*ed->scaleStepper, 10);
    EXPECT_EQ(ch().width, 602) << "scaling still starts from the unscaled picture";
    typeInto(*ed->imageInputText, "../../outside");
    clickOn(button("Reload Image"));
    // A name that climbs out of the image folder leaves the picture as it was, just like a missing
    // one.
    EXPECT_EQ(ch().frames(), frames);

    // A prefix the sheet lacks: the entry is kept, nothing plays, the editor goes on.
    showTab(*ed->UI_characterbox, "Animations");
    typeInto(*ed->animationInputText, "ghost");
    typeInto(*ed->animationNameInputText, "nope");
    clickOn(button("Add/Update"));
    EXPECT_EQ(ch().animationsArray.back().anim, "ghost");
    EXPECT_FALSE(ch().animation.exists("ghost"));
    EXPECT_TRUE(traced("nope"));
    // Playing a name that is in the list but has no animation, then running a frame, must be
    // harmless.
    ch().playAnim("ghost", true);
    frame();

    // A save that cannot be written: the overlay says why and stays until dismissed; the character and
    // the editor carry on, and a second save works.
    std::string before = CharacterEditorState::characterFileText(ch());
    auto stage = saveTo((fs::current_path() / "no-such-folder/tester.json").string());
    EXPECT_EQ(stage, FileSaveDialog::Stage::Failed);
    // The editor drops its handler even though the save failed, while the overlay stays up as the
    // editor's substate until it is dismissed.
    EXPECT_FALSE(ed->_file);
    ASSERT_TRUE(screenDialog());
    EXPECT_FALSE(screenDialog()->message->text.empty());
    screenDialog()->dismiss();
    frame(2);
    EXPECT_FALSE(screenDialog());
    EXPECT_EQ(CharacterEditorState::characterFileText(ch()), before);
    EXPECT_EQ(saveTo((fs::current_path() / "tester.json").string()), FileSaveDialog::Stage::Done);
    // The saved file must match, byte for byte, the text taken before the failed attempt,
    // including the ghost entry and the odd image name.
    EXPECT_EQ(File::getContent("tester.json"), before);
}

} // namespace
