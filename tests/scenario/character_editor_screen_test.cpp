// The character editor's screen on the asset pack: opened from a song with EIGHT and left with ESCAPE, its
// keys (animation stepping, offset nudges, zoom, panning), the text-field guard, both backdrops, and
// characters whose files or pictures are broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameplayHarness.h"
#include "ScreenText.h"
#include "editors/CharacterEditorState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/MouseManager.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/ui/Clipboard.h"
#include "platform/util/StringForm.h"

namespace {

// Feeds keys to a running editor and compares its state, such as selection, offsets, zoom and
// drawn texts, before and after. All tests but the first start through open, which boots the
// editor as the first screen; that one arrives from a song. The fixture keeps the editor under
// test in ed, while current() looks up the screen now running, so comparing the two shows whether
// a key left the editor. Clipboard text lives in an in-memory backend where an empty optional
// means no text, and character files made for a test are listed for removal.
class TestClipboard : public ClipboardBackend {
public:
    std::optional<std::string> content;
    std::optional<std::string> getText() override { return content; }
    void setText(const std::string& t) override { content = t; }
};

class CharacterEditorScreen : public GameplayHarness {
protected:
    std::shared_ptr<CharacterEditorState> ed;
    std::vector<std::string> madeFiles;
    std::shared_ptr<TestClipboard> clipboard = std::make_shared<TestClipboard>();

    void SetUp() override {
        GameplayHarness::SetUp();
        // A skip in the base set-up returns from that function alone, so it has to be checked
        // again before going on.
        if (IsSkipped()) return;
        Clipboard::setBackend(clipboard);
    }
    void TearDown() override {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        // Removing a file that is already gone is no error here, which matters because one test
        // deletes some of its own files.
        for (auto& f : madeFiles)
            std::filesystem::remove(f);
        // Unhooks the fixture's clipboard so that later tests do not read from it.
        Clipboard::setBackend(nullptr);
        ed.reset();
        GameplayHarness::TearDown();
    }

    // The editor as the first screen, past its fade-in.
    void open(const std::string& name) {
        Paths::setCurrentLevel("week1"); // as the song it is opened from leaves it
        // The factory hands out the same instance that ed holds, so tests inspect the very object
        // on screen. Tests that open several characters reset main->game before the next call.
        auto e = std::make_shared<CharacterEditorState>(name);
        ed = e;
        boot([e] { return e; });
        frames(75);
    }
    // Null when the running screen is of another kind, for example after returning to play.
    std::shared_ptr<CharacterEditorState> current() const {
        return std::dynamic_pointer_cast<CharacterEditorState>(FlxG::state);
    }
    // The keys are down together for the whole time. The extra frame after release lets the editor
    // notice they are up before the caller reads its state.
    void hold(const std::vector<int>& keys, double seconds) {
        for (int k : keys)
            FlxG::keys.pressKey(k);
        GameHarness::seconds(seconds);
        for (int k : keys)
            FlxG::keys.releaseKey(k);
        frames(1);
    }
    // A character file under mods/characters/ for this test only; returns its name.
    std::string modCharacter(const std::string& tag, const std::string& text) {
        std::filesystem::create_directories("mods/characters");
        std::string name = "zz-" + tag + "-" + std::to_string(getpid());
        std::string path = "mods/characters/" + name + ".json";
        std::ofstream(path) << text;
        madeFiles.push_back(path);
        return name;
    }
    // Empty slots in the group are skipped, so an index here need not match one in members.
    std::vector<std::string> offsetLines() const {
        std::vector<std::string> out;
        for (auto& t : ed->dumbTexts->members)
            if (t) out.push_back(t->text);
        return out;
    }
    // Looks the entry up anew at each call, so it follows curAnim. It throws when the character
    // has no animations, so use it just where entries are known to exist.
    const CharacterAnimation& entry() const { return ed->char_->animationsArray.at(ed->curAnim); }
};

TEST_F(CharacterEditorScreen, EightOpensTheOpponentAndEscapeGoesBackToPlay) {
    enterSong("the-vornhallow");
    // Read before leaving the song, as the name the editor is expected to open.
    const std::string opponent = PlayState::SONG.get("player2").asString();
    press({FlxKey::EIGHT});
    frames(120);
    ed = current();
    ASSERT_TRUE(ed) << "EIGHT did not open the character editor";
    EXPECT_EQ(ed->daAnim, opponent);
    EXPECT_FALSE(ed->char_->isPlayer);
    EXPECT_TRUE(ed->char_->debugMode);
    EXPECT_TRUE(FlxG::mouse.visible);
    // An ASSERT, because the next line reads the first camera.
    ASSERT_EQ(FlxG::cameras.list.size(), 3u);
    EXPECT_EQ(FlxG::cameras.list[0], ed->camEditor);
    EXPECT_EQ(FlxG::camera, ed->camEditor);

    press({FlxKey::ESCAPE});
    frames(60);
    EXPECT_TRUE(std::dynamic_pointer_cast<PlayState>(FlxG::state)) << "ESCAPE did not return to play";
    EXPECT_FALSE(FlxG::mouse.visible);
}

TEST_F(CharacterEditorScreen, WAndSStepThroughTheEntriesAndWrap) {
    open("dad");
    const int n = static_cast<int>(ed->char_->animationsArray.size());
    // With two entries, stepping back from 0 and stepping forward from 0 would both land on 1, and
    // a wrong direction would go unnoticed.
    ASSERT_GE(n, 3);
    struct Step {
        std::vector<int> keys;
        int curAnim;
    };
    // The rows build on one another: each starts from the selection the row before it left.
    const Step steps[] = {
        {{FlxKey::W}, n - 1},        // first to last
        {{FlxKey::S}, 0},            // last to first
        {{FlxKey::S}, 1},            //
        {{FlxKey::W, FlxKey::S}, 1}, // both cancel out
        {{FlxKey::SPACE}, 1},        // replays only
    };
    for (auto& s : steps) {
        frames(10); // the playing animation moves on, so a restart shows
        for (int k : s.keys)
            FlxG::keys.pressKey(k);
        frames(1);
        for (int k : s.keys)
            FlxG::keys.releaseKey(k);
        EXPECT_EQ(ed->curAnim, s.curAnim);
        EXPECT_EQ(ed->char_->animation.name(), entry().anim) << "the selected entry is not playing";
        ASSERT_TRUE(ed->char_->animation.curAnim);
        EXPECT_EQ(ed->char_->animation.curAnim->curFrame, 0) << "the entry was not played from its start";
        // The label gets one more frame to catch up with the selection.
        frames(1);
        EXPECT_EQ(ed->textAnim->text, entry().anim);
    }
}

TEST_F(CharacterEditorScreen, ArrowsNudgeTheSelectedOffsetsAndTheListFollows) {
    open("dad");
    press({FlxKey::S});
    const std::string anim = entry().anim;
    // Copied by value, since the nudges change the entry in place.
    const std::vector<double> start = {entry().offsets.at(0), entry().offsets.at(1)};
    struct Nudge {
        std::vector<int> keys;
        double dx, dy;
    };
    // LEFT raises x because a sprite's offset is subtracted from its position when drawn, so a
    // larger offset moves the picture left. The rows add up: at the end x is 9 below its start and
    // y is 11 above it.
    const Nudge nudges[] = {
        {{FlxKey::LEFT}, 1, 0},
        {{FlxKey::RIGHT}, -1, 0},
        {{FlxKey::UP}, 0, 1},
        {{FlxKey::DOWN}, 0, -1},
        {{FlxKey::SHIFT, FlxKey::RIGHT}, -10, 0},
        {{FlxKey::SHIFT, FlxKey::UP}, 0, 10},
        {{FlxKey::LEFT, FlxKey::UP}, 1, 1}, // several in one frame all apply
    };
    double x = start[0], y = start[1];
    for (auto& n : nudges) {
        press(n.keys);
        x += n.dx;
        y += n.dy;
        // If a nudge also moved the selection, the checks below would compare another entry's
        // offsets.
        ASSERT_EQ(entry().anim, anim);
        EXPECT_EQ(entry().offsets[0], x);
        EXPECT_EQ(entry().offsets[1], y);
        // A nudge has to reach three places: the entry, the character's offset table and the
        // offset of the sprite being drawn.
        EXPECT_EQ(ed->char_->animOffsets.at(anim), (std::vector<double>{x, y}));
        EXPECT_EQ(ed->char_->offset.x, x) << "the drawn character did not move";
        EXPECT_EQ(ed->char_->offset.y, y);
        const std::string line = anim + ": [" + floatToString(x) + "," + floatToString(y) + "]";
        auto lines = offsetLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(CharacterEditorScreen, ZoomStopsAtItsLimitsAndTheMenuFollows) {
    open("dad");
    // A short hold must land between the start and the limit, which shows that zoom moves
    // gradually and does not jump.
    hold({FlxKey::E}, 0.5);
    EXPECT_GT(ed->camEditor->zoom, 1.3);
    EXPECT_LT(ed->camEditor->zoom, 5);
    hold({FlxKey::E}, 10);
    // Exact equality is meant: the zoom has to be set to the limit itself, not merely stop near
    // it. The hold down to 0.1 is longer because it starts from 5, not from 1.
    EXPECT_EQ(ed->camEditor->zoom, 5);
    EXPECT_EQ(ed->camMenu->zoom, 5);
    EXPECT_EQ(ed->camHUD->zoom, 1);
    hold({FlxKey::Q}, 30);
    EXPECT_EQ(ed->camEditor->zoom, 0.1);
    EXPECT_EQ(ed->camMenu->zoom, 0.1);
}

TEST_F(CharacterEditorScreen, IJKLPanTheCameraAndShiftSpeedsItUp) {
    open("dad");
    struct Pan {
        std::vector<int> keys;
        double vx, vy;
    };
    // Opposite keys do not cancel here, unlike W and S: with the four keys held the result is up
    // and left. SHIFT multiplies the speed by four, from 90 to 360.
    const Pan pans[] = {
        {{FlxKey::L}, 90, 0},
        {{FlxKey::J}, -90, 0},
        {{FlxKey::I}, 0, -90},
        {{FlxKey::K}, 0, 90},
        {{FlxKey::I, FlxKey::K, FlxKey::J, FlxKey::L}, -90, -90}, // I and J win
        {{FlxKey::SHIFT, FlxKey::L, FlxKey::K}, 360, 360},
    };
    for (auto& p : pans) {
        const double x0 = ed->camFollow->x, y0 = ed->camFollow->y;
        for (int k : p.keys)
            FlxG::keys.pressKey(k);
        frames(60);
        EXPECT_EQ(ed->camFollow->velocity.x, p.vx);
        EXPECT_EQ(ed->camFollow->velocity.y, p.vy);
        for (int k : p.keys)
            FlxG::keys.releaseKey(k);
        frames(1);
        EXPECT_EQ(ed->camFollow->velocity.x, 0) << "panning did not stop with the keys";
        EXPECT_EQ(ed->camFollow->velocity.y, 0);
        // Sixty frames should cover about one second of travel. The margin is five percent plus
        // 0.01, so at 90 a distance from 85.49 to 94.51 passes, while an axis at rest may drift by
        // 0.01 at most.
        EXPECT_NEAR(ed->camFollow->x - x0, p.vx, std::abs(p.vx) * 0.05 + 0.01);
        EXPECT_NEAR(ed->camFollow->y - y0, p.vy, std::abs(p.vy) * 0.05 + 0.01);
    }
}

TEST_F(CharacterEditorScreen, AFocusedFieldTakesTheKeysAndPastesOnOneLine) {
    open("dad");
    // Supplies a field when the editor has none. Its own paste is switched off, so text arriving
    // on CONTROL+V has to come from the editor.
    if (!ed->imageInputText) {
        ed->imageInputText = std::make_shared<FlxUIInputText>(15, 30, 200, "");
        ed->imageInputText->pasteOnControlV = false;
        ed->add(ed->imageInputText);
    }
    auto field = ed->imageInputText;
    field->text = "chars/Dev";
    field->setHasFocus(true);
    frames(1);
    ASSERT_TRUE(field->hasFocus());
    // The keys pressed next would otherwise change the selection, an offset and the zoom, and
    // leave the screen; these are the values they must not touch.
    const int anim = ed->curAnim;
    const double zoom = ed->camEditor->zoom;
    const std::vector<double> offsets = entry().offsets;
    press({FlxKey::S});
    press({FlxKey::LEFT});
    hold({FlxKey::E}, 0.3);
    press({FlxKey::ESCAPE});
    // As long as the wait in the test where ESCAPE does leave, so a delayed switch would show up.
    frames(60);
    EXPECT_EQ(current(), ed) << "ESCAPE left the editor while a field had focus";
    EXPECT_EQ(ed->curAnim, anim);
    EXPECT_EQ(ed->camEditor->zoom, zoom);
    EXPECT_EQ(entry().offsets, offsets);
    // Empty lists mean that a typed character cannot mute the sound or change its volume.
    EXPECT_TRUE(FlxG::sound.muteKeys.empty());
    EXPECT_TRUE(FlxG::sound.volumeUpKeys.empty());
    EXPECT_TRUE(FlxG::sound.volumeDownKeys.empty());

    clipboard->content = std::nullopt;
    press({FlxKey::CONTROL, FlxKey::V});
    EXPECT_EQ(field->text, "chars/Dev") << "an empty clipboard changed the field";
    clipboard->content = "il\nBoss\r\n";
    press({FlxKey::CONTROL, FlxKey::V});
    // Nothing typed by CONTROL+V reaches the field, so its own last letter stays. Line feeds go; the
    // field's own filter turns the carriage return into a space, so the text stays on its one line.
    EXPECT_EQ(field->text, "chars/DevilBoss ");
    EXPECT_EQ(field->caretIndex, static_cast<int>(field->text.size()));
    EXPECT_EQ(ed->char_->imageFile, field->text) << "a paste must reach the panels as typing does";
    // A huge clipboard with control characters: the field's paste limit and filter hold.
    field->text = "";
    // The last paste left the caret at 16, past the end of the emptied text, so it is put back by
    // hand.
    field->caretIndex = 0;
    // The expected start "a bx" shows the filter at work: the control character is dropped, the
    // tab becomes a space, then b and the first x follow. The 10004 characters given are cut to
    // the limit.
    clipboard->content = "a\x01\tb" + std::string(10000, 'x');
    press({FlxKey::CONTROL, FlxKey::V});
    EXPECT_EQ(field->text.size(), static_cast<size_t>(FlxUIInputText::PASTE_LIMIT));
    EXPECT_EQ(field->text.substr(0, 4), "a bx");
    EXPECT_EQ(ed->char_->imageFile, field->text);

    press({FlxKey::ENTER});
    EXPECT_FALSE(field->hasFocus());
    frames(1);
    EXPECT_FALSE(FlxG::sound.muteKeys.empty()) << "the sound keys did not come back";
    // Shows that the guard ends with the focus: the same key that was ignored above now moves the
    // selection.
    press({FlxKey::S});
    EXPECT_NE(ed->curAnim, anim);
}

TEST_F(CharacterEditorScreen, AnOpenCharacterListStopsTheKeysButTheMenuZoomFollows) {
    open("dad");
    ASSERT_TRUE(ed->charDropDown);
    ed->charDropDown->showList(true);
    const int anim = ed->curAnim;
    press({FlxKey::S});
    hold({FlxKey::E}, 0.3);
    press({FlxKey::ESCAPE});
    frames(60);
    EXPECT_EQ(current(), ed);
    EXPECT_EQ(ed->curAnim, anim);
    EXPECT_EQ(ed->camEditor->zoom, 1);
    // Set directly because the keys are blocked. The menu camera must still copy it, so that
    // copying cannot sit behind the check that stops the keys.
    ed->camEditor->zoom = 2.5;
    frames(1);
    EXPECT_EQ(ed->camMenu->zoom, 2.5);
    ed->charDropDown->showList(false);
    press({FlxKey::S});
    EXPECT_NE(ed->curAnim, anim);
}

TEST_F(CharacterEditorScreen, ChoosingACharacterRebuildsTheListOnlyAfterTheChoiceReturns) {
    std::vector<std::string> mine;
    for (int i = 0; i < 4; ++i)
        mine.push_back(modCharacter("list" + std::to_string(i), R"({"image": "characters/DADDY_DEAREST"})"));
    open("dad");
    ASSERT_TRUE(ed->charDropDown);
    const size_t listed = ed->charDropDown->list.size();
    // The widget's items and the name list run in parallel, which is what lets the last item be
    // matched with the last name below.
    ASSERT_EQ(listed, ed->characterList.size());
    // Two files go while the editor is open; the list still shows them until it is rebuilt.
    for (int i = 0; i < 2; ++i)
        std::filesystem::remove("mods/characters/" + mine[static_cast<size_t>(i)] + ".json");
    auto chosen = ed->charDropDown->list.back();
    const std::string name = ed->characterList.back();
    ed->charDropDown->showList(true);
    // Calling the handler directly runs no frame, so the state between the choice and the rebuild
    // can be seen. The character changes at once, while the list is replaced in the next frame;
    // destroying the item earlier would pull it away from under its running handler.
    chosen->onUp();
    EXPECT_FALSE(chosen->destroyed()) << "the chosen item was destroyed inside its own handler";
    EXPECT_EQ(ed->daAnim, name);
    frames(1);
    // Other tests may add their own files meanwhile: the list is the folders' as they are now.
    EXPECT_EQ(ed->characterList, CharacterEditorState::readCharacterList());
    EXPECT_EQ(ed->charDropDown->list.size(), ed->characterList.size());
    EXPECT_EQ(ed->charDropDown->selectedLabel(), name);
    EXPECT_EQ(current(), ed);
}

TEST_F(CharacterEditorScreen, BackdropsAndPointerFollowTheSide) {
    struct Case {
        std::string character;
        bool pixel;
        double firstX, firstY;
        size_t props;
        const char* label;
    };
    // Regular: the back at OFFSET_X - 600 (670 further left on the player side); pixel: the sky at
    // OFFSET_X - 300 (435 further left and 220 higher).
    const Case cases[] = {
        {"dad", false, -300, -300, 2, "Pixel BG"},
        {"bf", false, -970, -300, 2, "Pixel BG"},
        {"dad", true, 0, 0, 4, "Regular BG"},
        {"bf", true, -435, -220, 4, "Regular BG"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.character + (c.pixel ? " pixel" : " regular"));
        open(c.character);
        EXPECT_EQ(ed->char_->isPlayer, c.character == "bf");
        // The editor opens on the regular backdrop, so one press reaches the pixel one. The
        // button's label names the backdrop it would switch to, not the one on show.
        if (c.pixel) ed->changeBGbutton->onUp();
        EXPECT_EQ(ed->onPixelBG, c.pixel);
        ASSERT_EQ(ed->bgLayer->length(), static_cast<int>(c.props));
        EXPECT_EQ(ed->bgLayer->members[0]->x, c.firstX);
        EXPECT_EQ(ed->bgLayer->members[0]->y, c.firstY);
        EXPECT_EQ(ed->changeBGbutton->label->text, c.label);

        auto mid = ed->char_->getMidpoint();
        auto& cp = ed->char_->cameraPosition;
        const double px = ed->cameraFollowPointer->x + ed->cameraFollowPointer->width / 2;
        const double py = ed->cameraFollowPointer->y + ed->cameraFollowPointer->height / 2;
        // The horizontal camera position is mirrored for the player side. With a midpoint of 500
        // and a camera position of 20, the pointer's centre is at 670 for an opponent and at 380
        // for a player.
        EXPECT_DOUBLE_EQ(px, ed->char_->isPlayer ? mid.x - 100 - cp.at(0) : mid.x + 150 + cp.at(0));
        EXPECT_DOUBLE_EQ(py, mid.y - 100 + cp.at(1));
        EXPECT_EQ(ed->char_->x, ed->char_->positionArray.at(0) + 400);
        // Ends this run so that the next case boots a new one.
        main->game.reset();
    }
}

TEST_F(CharacterEditorScreen, BackdropZoomAndSelectionSurviveAReload) {
    open("dad");
    ed->changeBGbutton->onUp();
    // Wraps from the first entry to the last, which also puts the selection out of range for the
    // one-entry character loaded below.
    press({FlxKey::W});
    hold({FlxKey::E}, 0.3);
    const double zoom = ed->camEditor->zoom;
    const int anim = ed->curAnim;
    ed->loadChar(true);
    frames(1);
    EXPECT_TRUE(ed->onPixelBG);
    EXPECT_EQ(ed->bgLayer->length(), 4);
    EXPECT_EQ(ed->camEditor->zoom, zoom);
    EXPECT_EQ(ed->curAnim, anim);

    // A character with fewer entries: the selection is brought back into range.
    ed->daAnim = modCharacter("one", R"({"image": "characters/DADDY_DEAREST", "animations": [
        {"anim": "idle", "name": "DAD idle dance", "fps": 24, "loop": false, "indices": [], "offsets": [0, 0]}]})");
    ed->loadChar(true);
    frames(1);
    EXPECT_EQ(ed->curAnim, 0);
    // With a single entry, stepping forward wraps back onto it.
    press({FlxKey::S});
    EXPECT_EQ(ed->curAnim, 0);
}

TEST_F(CharacterEditorScreen, BrokenCharactersKeepTheEditorRunning) {
    struct Case {
        const char* tag;
        const char* file; // null: no file at all
        bool hasEntries;
        bool unreadable = false; // the default character opens, under its own name, and the editor says so
    };
    // The rows break a character at different depths: a picture that does not exist, a prefix that
    // matches no frames, an empty list, too few offsets or positions, members of the wrong type,
    // and text that is no usable record. The unreadable rows have entries because the default
    // character stands in. A missing file also yields entries but keeps the requested name, so it
    // is told apart from a broken one.
    const Case cases[] = {
        {"noimage", R"({"image": "characters/no-such-picture", "animations": [
            {"anim": "idle", "name": "idle", "fps": 24, "loop": false, "indices": [], "offsets": [3, 4]},
            {"anim": "singUP", "name": "up", "fps": 24, "loop": false, "indices": [0, 1], "offsets": [1]}]})",
         true},
        {"noprefix", R"({"image": "characters/DADDY_DEAREST", "animations": [
            {"anim": "idle", "name": "no such prefix", "fps": 24, "loop": true, "indices": [], "offsets": []}]})",
         true},
        {"noanims", R"({"image": "characters/DADDY_DEAREST", "animations": [], "position": [5]})", false},
        {"array", "[1, 2, 3]", true, true},
        {"notjson", "{\"image\": ", true, true},
        {"badmembers", R"({"animations": 7, "position": "x", "camera_position": null, "scale": "big"})",
         false},
        {"missing", nullptr, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.tag);
        std::string name = c.file ? modCharacter(c.tag, c.file) : std::string("zz-none-at-all");
        open(name);
        ASSERT_EQ(current(), ed);
        if (c.unreadable) {
            EXPECT_EQ(ed->daAnim, Character::DEFAULT_CHARACTER) << "a save must not propose the broken file";
            EXPECT_EQ(ed->char_->curCharacter, Character::DEFAULT_CHARACTER);
            auto line = textShown(*ed, "characters/" + name + ".json cannot be read");
            // Stops here on null, since the next line reads the text's cameras. The HUD camera
            // keeps the message at its size while the editor camera zooms.
            ASSERT_TRUE(line);
            EXPECT_EQ(line->cameras, std::vector<std::shared_ptr<FlxCamera>>{ed->camHUD});
        } else {
            EXPECT_EQ(ed->daAnim, name) << "the requested name must stay, so a save writes that file";
        }
        EXPECT_EQ(!ed->char_->animationsArray.empty(), c.hasEntries);
        // Judged by the loaded offsets and not by the row. The list then holds a single line in
        // opaque red, and the animation label is hidden.
        if (ed->char_->animOffsets.empty()) {
            EXPECT_EQ(offsetLines(), std::vector<std::string>{"ERROR! No animations found."});
            EXPECT_EQ(ed->dumbTexts->members[0]->color, 0xFFFF0000u);
            EXPECT_FALSE(ed->textAnim->visible);
        }
        // These keys step, replay and nudge, so they reach for entries and offsets that some rows
        // lack or hold in part. The editor has to ignore or absorb them and stay on screen.
        for (int k : {FlxKey::S, FlxKey::SPACE, FlxKey::RIGHT, FlxKey::UP, FlxKey::W})
            press({k});
        hold({FlxKey::E, FlxKey::L}, 0.2);
        ed->changeBGbutton->onUp();
        frames(5);
        EXPECT_EQ(current(), ed);
        main->game.reset();
    }
}

} // namespace
