// Every editor widget on one screen, drawn by the real renderer with the pack's skins: a grid, a tab menu
// with a text field, check boxes, steppers and buttons, and a drop-down list open and scrolled; then the
// save overlay over it. Set MORRIK_SHOT_DIR to keep the screenshots for a look.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <memory>

#include "editors/FlxUIDropDownMenuCustom.h"
#include "platform/app/FlxGame.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/FlxKey.h"
#include "platform/ui/FileReference.h"
#include "platform/ui/FileSaveDialog.h"
#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxGridOverlay.h"
#include "platform/ui/FlxUICheckBox.h"
#include "platform/ui/FlxUIInputText.h"
#include "platform/ui/FlxUINumericStepper.h"
#include "platform/ui/FlxUITabMenu.h"

namespace {

constexpr uint32_t BACKGROUND = 0x222222;

// Only the widgets the test reads back are kept as fields; the others live on through the groups
// they are added to.
class WidgetScreen : public FlxUIState {
public:
    std::shared_ptr<FlxUITabMenu> menu;
    std::shared_ptr<FlxUIDropDownMenuCustom> drop;
    std::shared_ptr<FlxUIInputText> field;
    std::shared_ptr<FlxSprite> grid;

    void create() override {
        FlxG::camera->bgColor = 0xFF000000 | BACKGROUND;
        // Cells of 40 in a 360 by 720 area give 9 columns and 18 rows, so the pixels sampled at x
        // 20 and x 60 fall in the middle of the first two cells.
        grid = FlxGridOverlay::create(40, 40, 360, 720);
        add(grid);
        menu = std::make_shared<FlxUITabMenu>(nullptr, std::vector<std::shared_ptr<FlxUIButton>>{},
                                              std::vector<StrNameLabel>{{"Song", "Song"},
                                                                        {"Section", "Section"},
                                                                        {"Note", "Note"},
                                                                        {"Events", "Events"},
                                                                        {"Charting", "Charting"}});
        menu->resize(300, 400);
        menu->setPosition(660, 25);
        add(menu);
        // The group's name has to equal a tab id, because the menu uses it to pair the group with
        // the tab selected below.
        auto tab = std::make_shared<FlxUI>(nullptr, menu.get());
        tab->name = "Song";
        field = std::make_shared<FlxUIInputText>(10, 10, 70, "Test", 8);
        auto voices = std::make_shared<FlxUICheckBox>(10, 25, "", "", "Has voice track", 100);
        voices->checked = true;
        auto other = std::make_shared<FlxUICheckBox>(10, 45, "", "", "Unticked", 100);
        auto save = std::make_shared<FlxButton>(110, 8, "Save");
        // After the position come step, start value, minimum, maximum and decimals: this one
        // starts at 150 and moves by 1 between 1 and 339.
        auto bpm = std::make_shared<FlxUINumericStepper>(10, 70, 1, 150, 1, 339, 1);
        auto speed = std::make_shared<FlxUINumericStepper>(10, 105, 0.1, 1.2, 0.1, 10, 1);
        auto label = std::make_shared<FlxText>(10, 135, 0, "Boyfriend:");
        drop = std::make_shared<FlxUIDropDownMenuCustom>(
            10, 150,
            FlxUIDropDownMenuCustom::makeStrIdLabelArray(
                {"bf", "dad", "gf", "pico", "mom", "spooky", "soul2"}, true));
        // Adding order is drawing order, so drop goes last to open over its neighbours. The list
        // type is spelled out because the pointers have different widget types.
        for (std::shared_ptr<FlxSprite> w : std::initializer_list<std::shared_ptr<FlxSprite>>{
                 field, voices, other, save, bpm, speed, label, drop})
            tab->add(w);
        menu->addGroup(tab);
        menu->set_selected_tab_id("Song");
        auto free = std::make_shared<FlxButton>(400, 650, "Free button");
        add(free);
    }
};

} // namespace

TEST(WidgetWindow, EveryWidgetAndAnOpenScrolledList) {
    PackWindow window("widgets");
    if (!window.open()) GTEST_SKIP() << "no display";
    auto screen = std::make_shared<WidgetScreen>();
    {
        FlxGame game(1280, 720, [screen] { return screen; });
        game.step(1.0 / 60, 2);
        // Open the list through its header and scroll it two items with the Down key.
        auto press = [&](PlatformEvent::Type t, int key) {
            // Each event gets a frame of its own, so a press is seen before its release is sent.
            PlatformEvent e;
            e.type = t;
            e.key = key;
            game.injectEvent(e);
            game.step(1.0 / 60, 1);
        };
        screen->drop->showList(true);
        // A release must come between the presses for the second to count as a new one; two full
        // strokes take the scroll from 0 to 2.
        press(PlatformEvent::Type::KeyDown, FlxKey::DOWN);
        press(PlatformEvent::Type::KeyUp, FlxKey::DOWN);
        press(PlatformEvent::Type::KeyDown, FlxKey::DOWN);
        press(PlatformEvent::Type::KeyUp, FlxKey::DOWN);
        ASSERT_EQ(screen->drop->currentScroll, 2);
        // Focus is given only after scrolling, so the field is not focused while the Down keys
        // arrive; the extra frame draws it focused.
        screen->field->setHasFocus(true);
        game.step(1.0 / 60, 1);
        Shot s = Shot::take();
        ASSERT_EQ(s.w, 1280);
        // The grid's two colours, the tab body, the open panel and the chosen header.
        EXPECT_TRUE(nearRgb(s.at(20, 20), 0xE7E6E6, 4));
        EXPECT_TRUE(nearRgb(s.at(60, 20), 0xD9D5D5, 4));
        // The box leaves out the menu's top 20 pixels and holds 300 * 380 = 114000, so nearly all
        // of it must differ from the background.
        EXPECT_GT(s.differing(660, 45, 960, 425, BACKGROUND, 30), 100000) << "tab body";
        // The panel's position is read back, since it depends on where the menu and tab have
        // placed the list.
        double px = screen->drop->dropPanel->x, py = screen->drop->dropPanel->y;
        EXPECT_GT(s.differing(px, py, px + 120, py + 100, BACKGROUND, 60), 10000) << "the open list";
        EXPECT_GT(s.differing(px, py + 120, px + 120, py + 140, BACKGROUND, 60), 1500)
            << "panel below the last item";
        EXPECT_GT(s.differing(400, 650, 480, 670, BACKGROUND, 60), 1000) << "free button";

        // The save overlay over the screen.
        auto file = std::make_shared<FileReference>();
        file->save("{}", "chart.json");
        game.step(1.0 / 60, 2);
        // Stops here if no dialog came up, since cancel() is called through this pointer later.
        ASSERT_TRUE(file->dialog());
        Shot d = Shot::take();
        // 620 * 160 = 99200 pixels lie in this box; over half must stand well apart from black.
        EXPECT_GT(d.differing(330, 280, 950, 440, 0x000000, 200), 50000) << "the dialog's panel";
        file->dialog()->cancel();
        game.step(1.0 / 60, 2);
    }
}
