/*
 * Sorts the tabs by name, builds a button for each, and switches content groups by matching their
 * names to the selected tab. Valid selections, new groups and changes of visibility or activity
 * all end in showSelected(), which recomputes button looks and group flags from selected_. info_
 * and tabs_ must stay parallel, as one index serves both.
 */
#include "platform/ui/FlxUITabMenu.h"

#include <algorithm>

FlxUITabMenu::FlxUITabMenu(std::shared_ptr<FlxSprite>, std::vector<std::shared_ptr<FlxUIButton>>,
                           std::vector<StrNameLabel> tabNamesAndLabels, const FlxPoint*, bool stretchTabs)
    : info_(std::move(tabNamesAndLabels)), stretch_(stretchTabs) {
    // Must run before the buttons are made, because the index each one captures is a place in this
    // order. Tabs with equal names keep the order given.
    std::stable_sort(info_.begin(), info_.end(),
                     [](const StrNameLabel& a, const StrNameLabel& b) { return a.name < b.name; });
    back =
        std::make_shared<FlxUI9SliceSprite>(0, TAB_HEIGHT, FlxUIAssets::IMG_BOX(),
                                            FlxRect(0, 0, bodyW_, bodyH_), std::array<int, 4>{1, 1, 14, 14});
    // Dim the light skin so the editors' white captions read on it.
    back->color = 0xFF6A6A78;
    add(back);
    for (size_t i = 0; i < info_.size(); ++i) {
        int index = static_cast<int>(i);
        auto b =
            std::make_shared<FlxUIButton>(0, 0, info_[i].label, [this, index] { set_selected_tab(index); });
        b->name = info_[i].name;
        b->broadcastToFlxUI = false;
        b->uiOwner = this;
        tabs_.push_back(b);
        add(b);
    }
    layoutTabs();
    // Without tabs selected_ stays -1 and selected_tab_id() returns an empty name.
    if (!info_.empty()) set_selected_tab(0);
}

void FlxUITabMenu::layoutTabs() {
    if (tabs_.empty()) return;
    // Three stretched tabs on a 200 px body start about 66.67 px apart, while each button is cut
    // to 66 whole pixels.
    double w = stretch_ ? bodyW_ / static_cast<double>(tabs_.size()) : 80;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        auto& b = tabs_[i];
        b->resize(std::max(1, static_cast<int>(w)), TAB_HEIGHT);
        b->autoCenterLabel();
        b->x = x + static_cast<double>(i) * w;
        b->y = y;
    }
}

void FlxUITabMenu::resize(double w, double h) {
    sync();
    bodyW_ = std::max(1.0, w);
    bodyH_ = std::max(1.0, h);
    back->resize(bodyW_, bodyH_);
    layoutTabs();
    sync();
}

void FlxUITabMenu::addGroup(const std::shared_ptr<FlxUI>& group) {
    if (!group) return;
    sync();
    group->setPosition(0, TAB_HEIGHT);
    groups_.push_back(group);
    add(group);
    // Hides the new group at once unless its tab is selected.
    showSelected();
}

void FlxUITabMenu::set_selected_tab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
    selected_ = index;
    showSelected();
}

std::string FlxUITabMenu::selected_tab_id() const {
    return selected_ >= 0 && selected_ < static_cast<int>(info_.size())
               ? info_[static_cast<size_t>(selected_)].name
               : "";
}

void FlxUITabMenu::set_selected_tab_id(const std::string& name) {
    for (size_t i = 0; i < info_.size(); ++i)
        if (info_[i].name == name) {
            set_selected_tab(static_cast<int>(i));
            return;
        }
}

void FlxUITabMenu::showSelected() {
    std::string id = selected_tab_id();
    for (size_t i = 0; i < tabs_.size(); ++i) {
        bool on = static_cast<int>(i) == selected_;
        // The selected tab stands out in the pressed look and takes no clicks.
        tabs_[i]->skipButtonUpdate = on;
        // Deselecting undoes just the pressed look; another status on the button is left as it is.
        if (on)
            tabs_[i]->status = FlxTypedButton::PRESSED;
        else if (tabs_[i]->status == FlxTypedButton::PRESSED)
            tabs_[i]->status = FlxTypedButton::NORMAL;
    }
    for (auto& g : groups_) {
        bool on = g->name == id;
        // Combined with the menu's own flag, so selecting a tab on a hidden menu doesn't reveal
        // its group.
        g->setVisible(visible && on);
        g->setActive(active && on);
    }
}

void FlxUITabMenu::setVisible(bool v) {
    // The base call comes first so that the group flags set by showSelected() have the last word.
    FlxUIGroup::setVisible(v);
    showSelected();
}

void FlxUITabMenu::setActive(bool v) {
    FlxUIGroup::setActive(v);
    showSelected();
}
