// The editors' scrolling drop-down list, driven by an injected pointer, wheel and keys.
#include "../ui/UiFixture.h"

#include <string>
#include <vector>

#include "editors/FlxUIDropDownMenuCustom.h"
#include "platform/input/FlxKey.h"
#include "platform/ui/FlxButton.h"

namespace {

using Menu = FlxUIDropDownMenuCustom;
using Dir = FlxUIDropDownMenuDropDirection;

// Entries are numbered from zero, so names(3) gives item0, item1 and item2, and a count of 0 gives
// an empty vector.
std::vector<std::string> names(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("item" + std::to_string(i));
    return v;
}

struct DropDownTest : UiTest {
    // With indices as ids, the first entry has id "0" and label "item0". The screen and the caller
    // both hold the menu, and one frame runs before it is returned, so the tests below start from
    // a menu that has already been updated once.
    std::shared_ptr<Menu> make(int n, double x = 10, double y = 10, Menu::Callback cb = nullptr) {
        auto m = std::make_shared<Menu>(x, y, Menu::makeStrIdLabelArray(names(n), true), std::move(cb));
        screen->add(m);
        frame();
        return m;
    }
    // Aims inside the header: a menu at (10, 10) is clicked at (50, 20), while its first item only
    // starts at y 30. The header toggles, so the same call also closes a list that is open.
    void openByClick(const Menu& m) { click(m.x + 40, m.y + 10); }
    static std::vector<double> itemYs(const Menu& m) {
        std::vector<double> ys;
        for (auto& b : m.list)
            ys.push_back(b->y);
        return ys;
    }
    // Reads the panel's own flag and not the menu's, so a hidden menu can still count as open.
    static bool isOpen(const Menu& m) { return m.dropPanel->visible; }
};

TEST(DropDownData, IdsAreTheStringsOrTheirIndices) {
    auto indexed = Menu::makeStrIdLabelArray({"bf", "gf"}, true);
    ASSERT_EQ(indexed.size(), 2u);
    EXPECT_EQ(indexed[0].name, "0");
    EXPECT_EQ(indexed[1].name, "1");
    EXPECT_EQ(indexed[1].label, "gf");
    // Without the second argument the strings themselves serve as ids, so name and label are
    // equal.
    auto plain = Menu::makeStrIdLabelArray({"bf", "gf"});
    EXPECT_EQ(plain[0].name, "bf");
    EXPECT_EQ(plain[1].name, "gf");
}

TEST_F(DropDownTest, BuildsWithTheFirstEntryChosenAndTheListClosed) {
    auto m = make(3);
    EXPECT_EQ(m->selectedId(), "0");
    EXPECT_EQ(m->selectedLabel(), "item0");
    EXPECT_EQ(m->header->text->text, "item0");
    EXPECT_FALSE(isOpen(*m));
    // Three rows of 20 pixels each.
    EXPECT_EQ(m->getPanelHeight(), 60);
    EXPECT_EQ(m->header->button->width, 120) << "the whole header is clickable";
    // An item is 2 pixels narrower than the 120 pixel header and starts 1 pixel further right. Its
    // height of 19 leaves one pixel free in each 20 pixel row.
    EXPECT_EQ(m->list[0]->width, 118);
    EXPECT_EQ(m->list[0]->height, 19);
    EXPECT_EQ(m->list[0]->x, 11);
    EXPECT_EQ(itemYs(*m), (std::vector<double>{30, 50, 70})) << "stacked under the header";
    // A closed list must have its items inactive as well as invisible, otherwise they could still
    // react to the pointer.
    for (auto& b : m->list)
        EXPECT_FALSE(b->visible || b->active);
    openByClick(*m);
    EXPECT_TRUE(isOpen(*m));
    for (auto& b : m->list)
        EXPECT_TRUE(b->visible && b->active);
    openByClick(*m);
    EXPECT_FALSE(isOpen(*m)) << "the header toggles";
}

TEST_F(DropDownTest, ScrollsOneItemAtATimeWhileOpen) {
    auto m = make(5);
    openByClick(*m);
    // The position given to items scrolled off the top. The lists are compared for exact equality,
    // so this has to be the very value that the menu assigns.
    const double off = -99999;
    // The steps share one menu, and each starts from the scroll the previous one left, so their
    // order matters. With scroll 2, items 0 and 1 are parked and item 2 takes the first row at y
    // 30, followed by 50 and 70.
    struct Step {
        int key; // 0: mouse wheel by `wheel`
        int wheel;
        int scroll;
        std::vector<double> ys;
    } steps[] = {
        {FlxKey::DOWN, 0, 1, {off, 30, 50, 70, 90}},
        {FlxKey::DOWN, 0, 2, {off, off, 30, 50, 70}},
        {0, -3, 3, {off, off, off, 30, 50}}, // only the wheel's sign counts
        {FlxKey::DOWN, 0, 4, {off, off, off, off, 30}},
        {FlxKey::DOWN, 0, 4, {off, off, off, off, 30}}, // at the end
        {0, 1, 3, {off, off, off, 30, 50}},
        {FlxKey::UP, 0, 2, {off, off, 30, 50, 70}},
        {FlxKey::UP, 0, 1, {off, 30, 50, 70, 90}},
        {FlxKey::UP, 0, 0, {30, 50, 70, 90, 110}},
        {FlxKey::UP, 0, 0, {30, 50, 70, 90, 110}}, // at the top
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        auto& s = steps[i];
        if (s.key)
            tap(s.key);
        else
            wheel(s.wheel);
        EXPECT_EQ(m->currentScroll, s.scroll) << "step " << i;
        EXPECT_EQ(itemYs(*m), s.ys) << "step " << i;
    }
    EXPECT_EQ(m->dropPanel->y, 30) << "the panel keeps its place";
    // Five rows of 20 pixels. Scrolling moves the items only, so the panel does not shrink when
    // fewer of them remain in view.
    EXPECT_EQ(m->dropPanel->height, 100) << "and the height of the whole list";

    // Scrolled, closed and opened again: from the first item.
    tap(FlxKey::DOWN);
    // The table ended at scroll 0, so these two taps bring it to 2. The click that follows closes
    // the list, and the scroll is back at 0 before the list is opened again.
    tap(FlxKey::DOWN);
    openByClick(*m);
    EXPECT_EQ(m->currentScroll, 0);
    openByClick(*m);
    EXPECT_EQ(itemYs(*m), (std::vector<double>{30, 50, 70, 90, 110}));

    // A closed list does not scroll.
    openByClick(*m);
    tap(FlxKey::DOWN);
    EXPECT_EQ(m->currentScroll, 0);
}

TEST_F(DropDownTest, ListsThatNeverScroll) {
    // A single entry has nowhere to scroll, as the last entry may at most move up to the first
    // row. The second menu has four entries and is held still by its flag alone.
    auto one = make(1, 10, 10);
    auto fixed = make(4, 300, 10);
    fixed->canScroll = false;
    for (auto* m : {one.get(), fixed.get()}) {
        openByClick(*m);
        tap(FlxKey::DOWN);
        // A negative wheel value scrolls towards the end of the list, so this would show a change
        // if scrolling were possible.
        wheel(-1);
        EXPECT_EQ(m->currentScroll, 0);
        // Closes this menu before the next one is opened, so the keys and wheel only meet one open
        // list at a time.
        openByClick(*m);
    }
}

TEST_F(DropDownTest, DropDirection) {
    struct Case {
        Dir dir;
        double y;
        double panelY;
        const char* what;
    } cases[] = {
        {Dir::Down, 10, 30, "down"},
        {Dir::Down, 650, 670, "down even past the bottom of the screen"},
        {Dir::Automatic, 10, 30, "automatic with room below"},
        {Dir::Automatic, 650, 550, "automatic without room below: above the header"},
        {Dir::Up, 300, 200, "up"},
    };
    // Five items make a 100 pixel panel. Below the header it starts 20 pixels under the menu's y,
    // so 650 gives 670 and an end at 770. Above the header it starts a panel height higher, so 650
    // gives 550 and 300 gives 200.
    for (auto& c : cases) {
        auto m = make(5, 10, c.y);
        m->setDropDirection(c.dir);
        EXPECT_EQ(m->dropPanel->y, c.panelY) << c.what;
        EXPECT_EQ(m->list[0]->y, c.panelY) << c.what;
        // The fifth item lies four rows of 20 pixels below the first, whichever way the list
        // drops.
        EXPECT_EQ(m->list[4]->y, c.panelY + 80) << c.what;
        // Taken off the screen before it is destroyed, so the screen is not left holding a
        // destroyed menu and the next case starts without it.
        screen->remove(m);
        m->destroy();
    }
}

TEST_F(DropDownTest, SelectionSetters) {
    auto m = make(3);
    // Either setter has to bring id, label and header text along together, which is why each call
    // is checked through the value it did not set.
    m->setSelectedLabel("item2");
    EXPECT_EQ(m->selectedId(), "2");
    EXPECT_EQ(m->header->text->text, "item2");
    m->setSelectedId("1");
    EXPECT_EQ(m->selectedLabel(), "item1");
    EXPECT_EQ(m->header->text->text, "item1");
    m->setSelectedId("nope");
    m->setSelectedLabel("nope");
    EXPECT_EQ(m->selectedId(), "1") << "no match changes nothing";
    // The same label again does nothing, even after the header text was changed by hand.
    m->header->text->setText("edited");
    m->setSelectedLabel("item1");
    EXPECT_EQ(m->header->text->text, "edited");
    m->changeLabelByIndex(0, "renamed");
    m->changeLabelById("2", "other");
    // Neither index 9 nor id "9" exists among the three entries. Both calls are ignored and must
    // not throw or add anything.
    m->changeLabelByIndex(9, "x");
    m->changeLabelById("9", "x");
    EXPECT_EQ(m->list[0]->label->text, "renamed");
    EXPECT_EQ(m->list[2]->label->text, "other");
    EXPECT_EQ(m->selectedLabel(), "item1") << "renaming leaves the choice";
    EXPECT_EQ(m->getBtnById("2"), m->list[2]);
    EXPECT_EQ(m->getBtnById("x"), nullptr);
    // Both sides of the valid range 0 to 2 give null, so a caller has to check the result before
    // using it.
    EXPECT_EQ(m->getBtnByIndex(-1), nullptr);
    EXPECT_EQ(m->getBtnByIndex(3), nullptr);
}

TEST_F(DropDownTest, ChoosingCallsBackThenBroadcastsWithTheNewLabelShown) {
    std::vector<std::string> log;
    // Declared ahead of the assignment because the callback captures it by reference. It is null
    // until make returns, so the callback would fail if the menu already called it while being
    // built or during its first frame.
    std::shared_ptr<Menu> m;
    m = make(4, 10, 10, [&](const std::string& id) {
        // Records what is visible at the moment of the call. The expected "callback 2 item2 events
        // 0" proves the order: the header text is changed first, then the callback runs, and the
        // event is broadcast last.
        log.push_back("callback " + id + " " + m->header->text->text + " events " +
                      std::to_string(screen->events.size()));
    });
    m->params = {Dynamic("p")};
    openByClick(*m);
    click(40, 75); // the third item, at y 70..89
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "callback 2 item2 events 0");
    ASSERT_EQ(screen->events.size(), 1u);
    EXPECT_EQ(screen->events[0].id, Menu::CLICK_EVENT);
    EXPECT_EQ(screen->events[0].sender, m.get());
    EXPECT_EQ(screen->events[0].data.asString(), "2");
    EXPECT_EQ(m->selectedLabel(), "item2");
    EXPECT_FALSE(isOpen(*m)) << "closed after the choice";
    // Without broadcasting only the callback runs.
    m->broadcastToFlxUI = false;
    openByClick(*m);
    // Picks the first item, which occupies the row from y 30. The log grows to two while the event
    // count stays at one.
    click(40, 35);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(screen->events.size(), 1u);
}

TEST_F(DropDownTest, AnOpenListClosesOnAPressOutsideAndCoversWhatIsBeneath) {
    int clicks = 0;
    // Added to the screen before the menu, so the menu lies on top and gets the first chance at a
    // click.
    auto under = std::make_shared<FlxButton>(10, 40, "Beneath", [&] { ++clicks; });
    screen->add(under);
    auto m = make(5);
    openByClick(*m);
    click(40, 55); // over the button and the second item
    EXPECT_EQ(clicks, 0) << "the open list takes the click";
    EXPECT_EQ(m->selectedId(), "1");
    // The same point as before. The choice has closed the list, so nothing covers the button any
    // more.
    click(40, 55);
    EXPECT_EQ(clicks, 1) << "closed, the button is reachable again";
    openByClick(*m);
    click(600, 600);
    EXPECT_FALSE(isOpen(*m));
    EXPECT_EQ(m->selectedId(), "1");
}

TEST_F(DropDownTest, SetDataReusesButtonsAndDestroysTheSurplusFromTheEnd) {
    auto m = make(5);
    // These pointers keep the buttons alive after the menu drops them, so that their identity and
    // destroyed state can still be checked.
    auto first = m->list[0];
    auto last = m->list[4];
    auto fourth = m->list[3];
    // Chooses an entry that the shorter data no longer has, so the choice must fall back to the
    // first entry.
    m->setSelectedId("3");
    m->setData(Menu::makeStrIdLabelArray({"a", "b", "c"}, true));
    ASSERT_EQ(m->list.size(), 3u);
    EXPECT_EQ(m->list[0], first) << "reused";
    EXPECT_EQ(m->list[0]->label->text, "a");
    EXPECT_TRUE(last->destroyed());
    EXPECT_TRUE(fourth->destroyed());
    // The surplus button must leave the group's members as well as the list, or the group would go
    // on handling a destroyed object.
    EXPECT_EQ(std::count(m->members.begin(), m->members.end(), last), 0);
    EXPECT_EQ(m->selectedId(), "0");
    EXPECT_EQ(m->selectedLabel(), "a");
    EXPECT_EQ(m->header->text->text, "a");
    EXPECT_EQ(m->dropPanel->height, 60);
    // Longer again: new buttons, hidden while the list is closed.
    m->setData(Menu::makeStrIdLabelArray(names(4), false));
    ASSERT_EQ(m->list.size(), 4u);
    EXPECT_FALSE(m->list[3]->visible);
    // This data uses the strings as ids, so the buttons carry "item3" and not "3", and the first
    // id becomes "item0".
    EXPECT_EQ(m->list[3]->name, "item3");
    EXPECT_EQ(m->selectedId(), "item0");
}

TEST_F(DropDownTest, ShrinkingOrEmptyingAnOpenListStaysConsistent) {
    auto m = make(6);
    openByClick(*m);
    // Five steps bring the last of six items to the top row, which is the furthest scroll
    // possible.
    for (int i = 0; i < 5; ++i)
        tap(FlxKey::DOWN);
    ASSERT_EQ(m->currentScroll, 5);
    m->setData(Menu::makeStrIdLabelArray({"x", "y"}, true));
    // Scroll 5 lies beyond the two new entries and is cut to the last index, 1. Item 1 therefore
    // sits in the first row at y 30.
    EXPECT_EQ(m->currentScroll, 1) << "still within the list";
    EXPECT_EQ(m->list[1]->y, 30);
    EXPECT_TRUE(isOpen(*m));
    m->setData(Menu::makeStrIdLabelArray(names(3), true));
    EXPECT_TRUE(m->list[2]->visible) << "an item added to an open list shows";

    m->setData(std::vector<StrNameLabel>{});
    EXPECT_TRUE(m->list.empty());
    EXPECT_FALSE(isOpen(*m)) << "nothing left to show";
    EXPECT_EQ(m->selectedId(), "");
    EXPECT_EQ(m->selectedLabel(), "");
    EXPECT_EQ(m->getPanelHeight(), 0);
    openByClick(*m);
    EXPECT_FALSE(isOpen(*m)) << "an empty list does not open";
    // With no entries left, a key, a press outside and a label lookup all have to pass without
    // touching an item.
    tap(FlxKey::DOWN);
    click(600, 600);
    m->setSelectedLabel("x");
    EXPECT_EQ(m->selectedId(), "");

    auto empty = std::make_shared<Menu>(300, 10, std::vector<StrNameLabel>{});
    screen->add(empty);
    frame();
    EXPECT_EQ(empty->selectedId(), "");
    openByClick(*empty);
    EXPECT_FALSE(isOpen(*empty));
    // Leaves out the data argument altogether, where the menu before it was given an empty vector.
    auto none = std::make_shared<Menu>(500, 10);
    screen->add(none);
    frame();
    EXPECT_TRUE(none->list.empty());
}

TEST_F(DropDownTest, HidingAndShowingKeepsTheListOpenOrClosed) {
    auto m = make(3);
    openByClick(*m);
    m->setVisible(false);
    EXPECT_FALSE(m->visible);
    EXPECT_TRUE(isOpen(*m));
    m->setVisible(true);
    EXPECT_TRUE(isOpen(*m));
    // Showing the menu again must restore the items of an open list, but must not reveal those of
    // a closed one, which the second half checks.
    for (auto& b : m->list)
        EXPECT_TRUE(b->visible);
    openByClick(*m);
    m->setVisible(false);
    m->setVisible(true);
    EXPECT_FALSE(isOpen(*m));
    for (auto& b : m->list)
        EXPECT_FALSE(b->visible);
    EXPECT_TRUE(m->header->visible);
}

TEST_F(DropDownTest, ReadyMadeButtonsWithoutData) {
    // The buttons are made at (0, 0), and the menu has to place and size them itself. No frame is
    // run here, so the layout is in place without an update.
    std::vector<std::shared_ptr<FlxUIButton>> buttons{std::make_shared<FlxUIButton>(0, 0, "one"),
                                                      std::make_shared<FlxUIButton>(0, 0, "two")};
    auto m = std::make_shared<Menu>(10, 10, std::nullopt, nullptr, nullptr, nullptr, buttons);
    screen->add(m);
    ASSERT_EQ(m->list.size(), 2u);
    // Two pixels wider than the items built from data, though placed at the same x.
    EXPECT_EQ(m->list[1]->width, 120);
    EXPECT_EQ(m->list[1]->x, 11);
    EXPECT_EQ(m->selectedId(), "") << "no data, no choice";
}

} // namespace
