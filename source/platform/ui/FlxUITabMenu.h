#pragma once
// A box with a row of tabs over a body. Tabs are ordered by name, ascending, and tab indices count in that
// order. Each tab shows the content group (FlxUI) of the same name, placed at the body's top-left; only the
// selected tab's group is visible and active. A click on a tab selects it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUI.h"
#include "platform/ui/FlxUI9SliceSprite.h"

class FlxUITabMenu : public FlxUIGroup {
public:
    static constexpr int TAB_HEIGHT = 20;

    // back and tabs are accepted for the framework's signature (null and empty: the default look).
    FlxUITabMenu(std::shared_ptr<FlxSprite> back = nullptr,
                 std::vector<std::shared_ptr<FlxUIButton>> tabs = {},
                 std::vector<StrNameLabel> tabNamesAndLabels = {}, const FlxPoint* tabOffset = nullptr,
                 bool stretchTabs = true);
    const char* className() const override { return "flixel.addons.ui.FlxUITabMenu"; }

    // The body becomes w x h; the tabs sit above it, so the whole menu is h + TAB_HEIGHT tall.
    void resize(double w, double h);
    // Shows the group when its tab is selected.
    void addGroup(const std::shared_ptr<FlxUI>& group);

    int selected_tab() const { return selected_; }
    // An index without a tab changes nothing.
    void set_selected_tab(int index);
    std::string selected_tab_id() const;
    // A name without a tab changes nothing.
    void set_selected_tab_id(const std::string& name);

    // In tab order.
    const std::vector<std::shared_ptr<FlxUIButton>>& tabs() const { return tabs_; }
    const std::vector<StrNameLabel>& tabInfo() const { return info_; }

    std::shared_ptr<FlxUI9SliceSprite> back;

    // Showing the menu shows only the selected tab's group.
    void setVisible(bool v) override;
    void setActive(bool v) override;

private:
    void layoutTabs();
    void showSelected();
    std::vector<StrNameLabel> info_;
    std::vector<std::shared_ptr<FlxUIButton>> tabs_;
    std::vector<std::shared_ptr<FlxUI>> groups_;
    bool stretch_ = true;
    int selected_ = -1;
    double bodyW_ = 200, bodyH_ = 200;
};
