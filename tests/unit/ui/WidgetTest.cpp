// The editor widgets driven by an injected pointer, keys and typed text.
#include "UiFixture.h"

#include <string>

#include "platform/input/FlxKey.h"
#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUICheckBox.h"
#include "platform/ui/FlxUIInputText.h"
#include "platform/ui/FlxUINumericStepper.h"
#include "platform/ui/FlxUITabMenu.h"

namespace {

// An 80 x 20 button at (100, 100) covers x 100 to 179 and y 100 to 119, with the right and bottom
// edges left out. Each case is one drag, which puts the press and the release in separate frames,
// so the widget sees both positions.
TEST_F(UiTest, ButtonFiresOnlyForAPressAndReleaseOverIt) {
    int clicks = 0;
    auto b = std::make_shared<FlxButton>(100, 100, "Go", [&] { ++clicks; });
    screen->add(b);
    frame();
    EXPECT_EQ(b->width, 80);
    EXPECT_EQ(b->height, 20);
    struct Case {
        double x0, y0, x1, y1;
        int clicks;
        const char* what;
    } cases[] = {
        {110, 110, 170, 115, 1, "inside, inside"},
        {110, 110, 300, 300, 0, "inside, released outside"},
        {300, 300, 110, 110, 0, "outside, released inside"},
        {300, 300, 310, 310, 0, "outside, outside"},
        {179, 119, 179, 119, 1, "the last pixel"},
        {180, 110, 180, 110, 0, "one past the right edge"},
    };
    for (auto& c : cases) {
        // The callback captures this counter by reference, so it is cleared before each case.
        clicks = 0;
        drag(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    moveTo(120, 110);
    frame();
    EXPECT_EQ(b->status, FlxTypedButton::HIGHLIGHT);
    mouseButton(true);
    frame();
    EXPECT_EQ(b->status, FlxTypedButton::PRESSED);
    // The status value doubles as the index of the frame shown.
    EXPECT_EQ(b->frameIndex(), FlxTypedButton::PRESSED);
    mouseButton(false);
    frame();
    // The last case left the counter at 0, so this click comes from the press and release just
    // above.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(screen->events.empty()) << "plain buttons do not broadcast";
}

TEST_F(UiTest, PointerHitsGoThroughTheCameraZoomAndScrollFactor) {
    // A menu camera zoomed 2x about its centre: world (640, 360) stays at the centre, and a button at
    // world (600, 340) of 80 x 20 covers screen (560..720, 320..360).
    auto menu = std::make_shared<FlxCamera>();
    menu->zoom = 2;
    menu->scroll.set(0, 500); // ignored by a fixed button
    FlxG::cameras.add(menu);
    int clicks = 0;
    auto b = std::make_shared<FlxButton>(600, 340, "Zoomed", [&] { ++clicks; });
    b->setCameras({menu});
    b->scrollFactor.set(0, 0);
    screen->add(b);
    frame();
    // Screen (565, 325) is world ((565 - 640) / 2 + 640, (325 - 360) / 2 + 360) = (602.5, 342.5),
    // just inside the button. The same numbers taken as world coordinates would miss it, so the
    // hit proves that the zoom is undone.
    click(565, 325);
    EXPECT_EQ(clicks, 1);
    click(715, 355);
    EXPECT_EQ(clicks, 2);
    click(600, 340); // inside the unzoomed box as well
    EXPECT_EQ(clicks, 3);
    click(555, 325); // world x (555 - 640) / 2 + 640 = 597.5: left of the button
    EXPECT_EQ(clicks, 3);
    // With a scroll factor of 1 the camera's scroll counts.
    b->scrollFactor.set(1, 1);
    // The scroll of 500 now moves the pointer to world y 842.5, far below the button. With the
    // scroll back at 0 the same click lands again.
    click(565, 325);
    EXPECT_EQ(clicks, 3);
    menu->scroll.set(0, 0);
    click(565, 325);
    EXPECT_EQ(clicks, 4);
}

TEST_F(UiTest, InputTextTypingEditingAndFocus) {
    auto field = std::make_shared<FlxUIInputText>(10, 10, 150, "", 8);
    field->name = "song";
    screen->add(field);
    frame();
    type("abc");
    EXPECT_EQ(field->text, "") << "no focus, no typing";

    click(20, 14);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_TRUE(FlxG::keys.textInputActive());
    type("Héllo");
    EXPECT_EQ(field->text, "Héllo");
    // The caret counts characters, not bytes: this text is five characters but six bytes in UTF-8.
    EXPECT_EQ(field->caretIndex, 5);
    EXPECT_EQ(screen->count(FlxUIInputText::CHANGE_EVENT), 5) << "one event per typed character";
    EXPECT_EQ(screen->events.back().sender, field.get());
    EXPECT_EQ(screen->events.back().data.asString(), "Héllo");

    // The steps run in order on one field, each starting from the text and caret the one before it
    // left. RIGHT passes the accented letter in one move, so the DELETE after it removes the first
    // "l". Keys with nothing to do, such as BACKSPACE at 0 or DELETE at the end, must not
    // broadcast.
    struct Step {
        int key;
        const char* text;
        int caret;
        int newEvents;
    } steps[] = {
        {FlxKey::BACKSPACE, "Héll", 4, 1}, {FlxKey::HOME, "Héll", 0, 0}, {FlxKey::BACKSPACE, "Héll", 0, 0},
        {FlxKey::DELETE, "éll", 0, 1},     {FlxKey::RIGHT, "éll", 1, 0}, {FlxKey::DELETE, "él", 1, 1},
        {FlxKey::END, "él", 2, 0},         {FlxKey::DELETE, "él", 2, 0}, {FlxKey::LEFT, "él", 1, 0},
    };
    for (auto& s : steps) {
        // Events pile up over the whole test, so each step compares the count with the one taken
        // just before its key.
        int before = screen->count(FlxUIInputText::CHANGE_EVENT);
        tap(s.key);
        EXPECT_EQ(field->text, s.text) << s.key;
        EXPECT_EQ(field->caretIndex, s.caret) << s.key;
        EXPECT_EQ(screen->count(FlxUIInputText::CHANGE_EVENT) - before, s.newEvents) << s.key;
    }
    type("x");
    EXPECT_EQ(field->text, "éxl") << "typing goes in at the caret";

    // A write from code is silent and pulls the caret back inside the text.
    int before = screen->count(FlxUIInputText::CHANGE_EVENT);
    // Position 3 is the end of the present text and lies past the end of the one-character text
    // written next.
    field->caretIndex = 3;
    field->text = "a";
    frame();
    EXPECT_EQ(field->caretIndex, 1);
    EXPECT_EQ(screen->count(FlxUIInputText::CHANGE_EVENT), before);

    // A press elsewhere takes the focus away.
    click(600, 600);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(FlxG::keys.textInputActive());
    // The count is shared by all input fields, so it shows that no field at all still holds the
    // focus.
    EXPECT_EQ(FlxUIInputText::focusedCount(), 0);
}

TEST_F(UiTest, InputTextPasteIsOneLineOfBoundedLength) {
    auto field = std::make_shared<FlxUIInputText>(10, 10, 150, "ab", 8);
    screen->add(field);
    frame();
    field->setHasFocus(true);
    field->caretIndex = 1;
    // CONTROL goes down before V so that the modifier is already held when V arrives. Both come up
    // again in a second frame, which makes the next call a new press and not a held key.
    auto paste = [&] {
        keyEvent(true, FlxKey::CONTROL);
        keyEvent(true, FlxKey::V);
        frame();
        keyEvent(false, FlxKey::V);
        keyEvent(false, FlxKey::CONTROL);
        frame();
    };
    // The six characters "x y z!" survive from this. Put in at caret 1 they move it to 7. The pair
    // C2 85 is the control character U+0085, which shows that controls outside ASCII are dropped
    // as well.
    clipboard->content = std::string("x\ny\tz\x01\x7F") + "\xC2\x85" + "!";
    paste();
    EXPECT_EQ(field->text, "ax y z!b") << "line breaks and tabs as spaces, other controls dropped";
    EXPECT_EQ(field->caretIndex, 7);
    // A paste counts as one change however long it is, whereas typed text sends an event per
    // character.
    EXPECT_EQ(screen->count(FlxUIInputText::CHANGE_EVENT), 1);

    clipboard->content = std::string(100000, 'q');
    paste();
    // The field held 8 single-byte characters and the pasted letters are single bytes too, so the
    // byte size equals the character count.
    EXPECT_EQ(field->text.size(), 8u + FlxUIInputText::PASTE_LIMIT);

    field->text = "";
    field->maxLength = 3;
    // Five characters meet room for three, so the paste is cut to fit and not refused. An empty
    // clipboard, set next, leaves the text alone.
    clipboard->content = "12345";
    paste();
    EXPECT_EQ(field->text, "123");
    clipboard->content = std::nullopt;
    paste();
    EXPECT_EQ(field->text, "123");
    type("9");
    EXPECT_EQ(field->text, "123") << "full";

    // A screen that pastes by itself switches the widget's paste off.
    field->maxLength = 0;
    field->pasteOnControlV = false;
    clipboard->content = "zz";
    paste();
    EXPECT_EQ(field->text, "123");
}

// The limits apply after each step: twelve steps of 0.1 down from 1 would reach -0.2 and stop at
// 0.1, and 1498 + 5 stops at 1500. The decimals shape only the shown text, so 2.345 reads "2.35"
// while the value stays 2.345, and 1500 shows no trailing ".0".
TEST_F(UiTest, NumericStepperStepsClampsAndShowsItsDecimals) {
    struct Case {
        double step, start, min, max;
        int decimals;
        int plus, minus;
        double value;
        const char* shown;
    } cases[] = {
        {1, 0, -999, 999, 0, 3, 0, 3, "3"},
        {0.1, 1, 0.1, 10, 1, 1, 0, 1.1, "1.1"},
        {0.1, 1, 0.1, 10, 1, 0, 12, 0.1, "0.1"}, // clamped at the minimum
        {4, 16, 0, 999, 0, 0, 5, 0, "0"},
        {5, 1498, 1, 1500, 1, 2, 0, 1500, "1500"},   // clamped at the maximum
        {75, 2.345, 0, 999, 2, 0, 0, 2.345, "2.35"}, // shown rounded, kept as set
        {1, 150, 1, 339, 1, 0, 1, 149, "149"},
    };
    for (auto& c : cases) {
        auto s = std::make_shared<FlxUINumericStepper>(10, 100, c.step, c.start, c.min, c.max, c.decimals);
        s->name = "probe";
        screen->add(s);
        frame();
        // Cleared after the first frame so that only events caused by the clicks are counted.
        screen->events.clear();
        for (int i = 0; i < c.plus; ++i)
            click(s->button_plus->x + 4, s->button_plus->y + 4);
        for (int i = 0; i < c.minus; ++i)
            click(s->button_minus->x + 4, s->button_minus->y + 4);
        // Repeated steps of 0.1 gather rounding error, hence the tolerance.
        EXPECT_NEAR(s->value(), c.value, 1e-9) << c.shown;
        EXPECT_EQ(s->text_field->text, c.shown);
        // Every click broadcasts, including one at a limit that leaves the value where it was: the
        // second plus at 1500 still counts.
        EXPECT_EQ(screen->count(FlxUINumericStepper::CHANGE_EVENT), c.plus + c.minus) << c.shown;
        if (!screen->events.empty()) {
            EXPECT_EQ(screen->events.back().sender, s.get());
            EXPECT_NEAR(screen->events.back().data.asFloat(), c.value, 1e-9);
        }
        // Each stepper sits at the same place, so one left on the screen would take the next
        // case's clicks and add its own events.
        screen->remove(s);
        s->destroy();
    }
    auto s = std::make_shared<FlxUINumericStepper>(0, 0, 1, 0, 0, 10, 0);
    screen->add(s);
    screen->events.clear();
    s->setValue(42);
    EXPECT_EQ(s->value(), 10);
    s->setValue(-3);
    EXPECT_EQ(s->value(), 0);
    frame();
    EXPECT_TRUE(screen->events.empty()) << "a value set from code is silent";
}

TEST_F(UiTest, CheckBoxTogglesOnBoxOrCaptionCallbackFirst) {
    auto box = std::make_shared<FlxUICheckBox>(10, 200, "", "", "Must hit section", 100);
    std::vector<std::string> order;
    // The callback sees the new state before the screen hears of it.
    box->callback = [&] {
        // The number of events already received is stored with the state, so "on after 0" proves
        // both that the box had changed and that the broadcast had not yet gone out.
        order.push_back(std::string(box->checked ? "on" : "off") + " after " +
                        std::to_string(screen->events.size()));
    };
    screen->add(box);
    frame();
    EXPECT_EQ(box->getLabel()->text, "Must hit section");
    click(15, 205); // the box
    EXPECT_TRUE(box->checked);
    ASSERT_EQ(screen->count(FlxUICheckBox::CLICK_EVENT), 1);
    EXPECT_TRUE(screen->events.back().data.asBool());
    EXPECT_EQ(order, std::vector<std::string>{"on after 0"});
    click(60, 205); // the caption
    EXPECT_FALSE(box->checked);
    EXPECT_FALSE(screen->events.back().data.asBool());
    drag(15, 205, 400, 400);
    EXPECT_FALSE(box->checked) << "released elsewhere";
    box->checked = true;
    frame();
    // The two are the clicks on the box and on the caption. Neither the drag that ended elsewhere
    // nor the write from code added one.
    EXPECT_EQ(screen->count(FlxUICheckBox::CLICK_EVENT), 2) << "a write from code is silent";
    EXPECT_TRUE(box->mark->visible);
}

TEST_F(UiTest, TabMenuSortsByNameAndShowsTheSelectedGroup) {
    auto menu = std::make_shared<FlxUITabMenu>(nullptr, std::vector<std::shared_ptr<FlxUIButton>>{},
                                               std::vector<StrNameLabel>{{"Song", "Song"},
                                                                         {"Section", "Section"},
                                                                         {"Note", "Note"},
                                                                         {"Events", "Events"},
                                                                         {"Charting", "Charting"}});
    menu->resize(300, 400);
    menu->setPosition(660, 25);
    screen->add(menu);
    std::vector<std::string> names;
    for (auto& t : menu->tabs())
        names.push_back(t->name);
    // Tab numbers follow this sorted order and not the order given to the constructor, so 0 is
    // "Charting" and 4 is "Song" in the selections below.
    EXPECT_EQ(names, (std::vector<std::string>{"Charting", "Events", "Note", "Section", "Song"}));
    // Five tabs share the width of 300 equally, 60 px each, which puts the fifth 4 x 60 = 240 px
    // from the menu's left edge.
    EXPECT_EQ(menu->tabs()[0]->width, 60);
    EXPECT_EQ(menu->tabs()[4]->x, 660 + 240);
    EXPECT_EQ(menu->height, 400 + FlxUITabMenu::TAB_HEIGHT);

    std::vector<std::shared_ptr<FlxUI>> groups;
    for (const char* n : {"Song", "Section", "Note", "Events", "Charting"}) {
        auto g = std::make_shared<FlxUI>(nullptr, menu.get());
        // A group is matched to its tab by name, so the groups may be added in any order.
        g->name = n;
        auto b = std::make_shared<FlxButton>(10, 10, n);
        g->add(b);
        menu->addGroup(g);
        groups.push_back(g);
    }
    // Content sits at the body's top-left, under the tab row.
    EXPECT_EQ(groups[0]->members[0]->x, 670);
    EXPECT_EQ(groups[0]->members[0]->y, 25 + FlxUITabMenu::TAB_HEIGHT + 10);

    // Lists every group that is both visible and active, so a result with a single name also
    // proves that the others are hidden.
    auto shown = [&] {
        std::string s;
        for (auto& g : groups)
            if (g->visible && g->active) s += g->name + " ";
        return s;
    };
    menu->set_selected_tab(4);
    EXPECT_EQ(menu->selected_tab_id(), "Song");
    EXPECT_EQ(shown(), "Song ");
    // An index or a name that matches no tab leaves the selection as it was.
    menu->set_selected_tab(7);
    EXPECT_EQ(menu->selected_tab(), 4) << "no such tab";
    menu->set_selected_tab_id("Charting");
    EXPECT_EQ(menu->selected_tab(), 0);
    EXPECT_EQ(shown(), "Charting ");
    menu->set_selected_tab_id("Nothing");
    EXPECT_EQ(menu->selected_tab(), 0);
    frame();
    // The third tab spans x 780 to 839, and 810 is its middle.
    click(660 + 60 * 2 + 30, 35); // the third tab
    EXPECT_EQ(menu->selected_tab_id(), "Note");
    EXPECT_EQ(shown(), "Note ");
    // Hiding and showing the menu keeps one group showing.
    menu->setVisible(false);
    EXPECT_EQ(shown(), "");
    menu->setVisible(true);
    EXPECT_EQ(shown(), "Note ");
}

TEST_F(UiTest, ForcedFocusKeepsThePointerFromWidgetsBeneath) {
    // A stand-in for an open list: a widget over a button that takes the focus.
    struct Cover : FlxUIGroup {
        // The hit area is the first member alone, so the panel must be added before the pointer is
        // tested.
        bool containsPointer() const override { return FlxUIPointer::overlaps(*members[0]); }
    };
    int clicks = 0;
    auto under = std::make_shared<FlxButton>(100, 100, "Under", [&] { ++clicks; });
    auto cover = std::make_shared<Cover>();
    auto panel = std::make_shared<FlxSprite>(90, 90);
    panel->makeGraphic(50, 50);
    cover->add(panel);
    screen->add(under);
    screen->add(cover);
    frame();
    // The panel covers 90 to 139 both ways and the button runs from x 100 to 179. So (110, 110)
    // lies on both, while (170, 110) lies on the button only. The holder of the focus blocks the
    // pointer just where it contains it.
    FlxUI::forceFocus(true, cover.get());
    click(110, 110);
    EXPECT_EQ(clicks, 0) << "covered";
    click(170, 110);
    EXPECT_EQ(clicks, 1) << "the part of the button outside the cover";
    FlxUI::forceFocus(false, cover.get());
    click(110, 110);
    EXPECT_EQ(clicks, 2);
}

} // namespace
