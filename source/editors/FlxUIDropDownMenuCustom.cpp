/*
 * Builds one button per entry over a shared panel and keeps the buttons, the selected id and
 * label, and the layout in step. A release on the header runs onDropdown, which toggles showList;
 * a release on an item runs onClickItem, which selects, closes and then reports.
 * dropPanel->visible is the open flag that update, setData and setVisible read. After a change to
 * the entries, currentScroll or the direction, updateButtonPositions has to run, since it places
 * the buttons vertically.
 */
#include "editors/FlxUIDropDownMenuCustom.h"

#include <algorithm>

#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Builder.h"

FlxUIDropDownHeader::FlxUIDropDownHeader(int Width, std::shared_ptr<FlxSprite> Background,
                                         std::shared_ptr<FlxUIText> Text,
                                         std::shared_ptr<FlxUISpriteButton> Button)
    : background(std::move(Background)), text(std::move(Text)), button(std::move(Button)) {
    if (!background)
        background = std::make_shared<FlxUI9SliceSprite>(
            0, 0, FlxUIAssets::IMG_BOX(), FlxRect(0, 0, Width, 20), std::array<int, 4>{1, 1, 14, 14});
    if (!button) {
        auto mark = std::make_shared<FlxSprite>();
        mark->loadGraphic(FlxUIAssets::IMG_DROPDOWN_MARK());
        button = std::make_shared<FlxUISpriteButton>(0, 0, mark);
        button->loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN()}, 80, 20, {FlxUISlice::parse("6,6,11,11")},
                                  0, -1, false, 18, 18);
    }
    button->resize(background->height, background->height);
    button->x = background->width - button->width;
    // The whole header takes the click; the picture stays at the right end.
    button->width = Width;
    // With Width 120 and a 20-pixel frame the offset drops by 100, so the picture is drawn 100
    // pixels further right while the click area still starts at the left edge.
    button->offset.x -= Width - button->frameWidth;
    button->x = x;
    if (!text) text = std::make_shared<FlxUIText>(0, 0, background->width, "", 8);
    text->setPosition(2, 4);
    text->setColor(0xFF000000);
    button->uiOwner = this;
    add(background);
    add(button);
    add(text);
}

void FlxUIDropDownHeader::destroy() {
    if (destroyed()) return;
    FlxUIGroup::destroy();
    background->destroy();
    text->destroy();
    button->destroy();
}

// Index ids keep equal strings apart: {"A", "A"} gives ids "0" and "1", whereas without useIndexID
// both ids are "A" and a search by id finds just the first.
std::vector<StrNameLabel>
FlxUIDropDownMenuCustom::makeStrIdLabelArray(const std::vector<std::string>& strings, bool useIndexID) {
    std::vector<StrNameLabel> out;
    out.reserve(strings.size());
    for (size_t i = 0; i < strings.size(); ++i)
        out.emplace_back(useIndexID ? std::to_string(i) : strings[i], strings[i]);
    return out;
}

FlxUIDropDownMenuCustom::FlxUIDropDownMenuCustom(double X, double Y,
                                                 std::optional<std::vector<StrNameLabel>> DataList,
                                                 Callback cb, std::shared_ptr<FlxUIDropDownHeader> Header,
                                                 std::shared_ptr<FlxUI9SliceSprite> DropPanel,
                                                 std::vector<std::shared_ptr<FlxUIButton>> ButtonList,
                                                 std::function<void()>)
    : FlxUIGroup(X, Y), header(std::move(Header)), dropPanel(std::move(DropPanel)), callback(std::move(cb)) {
    if (!header) header = std::make_shared<FlxUIDropDownHeader>();
    if (!dropPanel)
        dropPanel = std::make_shared<FlxUI9SliceSprite>(
            0, 0, FlxUIAssets::IMG_BOX(),
            FlxRect(0, 0, header->background->width, header->background->height),
            std::array<int, 4>{1, 1, 14, 14});
    if (DataList) {
        for (size_t i = 0; i < DataList->size(); ++i)
            list.push_back(makeListButton(static_cast<int>(i), (*DataList)[i].label, (*DataList)[i].name));
        // The buttons must be in `list` by now, because the selection is looked up there.
        if (!DataList->empty()) selectSomething(DataList->front().name, DataList->front().label);
    } else {
        for (auto& b : ButtonList) {
            if (!b) continue;
            b->resize(header->background->width, header->background->height);
            b->x = 1;
            b->uiOwner = this;
            list.push_back(b);
        }
    }
    // Laid out before the add calls, while coordinates are still relative to the widget; a Flixel
    // sprite group shifts each member by its own position when it is added.
    updateButtonPositions();
    dropPanel->resize(header->background->width, getPanelHeight());
    dropPanel->setVisible(false);
    add(dropPanel);
    for (auto& b : list) {
        b->setVisible(false);
        b->setActive(false);
        add(b);
    }
    header->button->onUp = [this] { onDropdown(); };
    header->uiOwner = this;
    // Added last, so the header is drawn over the panel and the items.
    add(header);
}

double FlxUIDropDownMenuCustom::itemHeight() const {
    return header->background->height;
}

// The click handler holds the index, not the id. setData renames buttons in place and adds or
// removes them at the end, so a button's index stays right while its id may change.
std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::makeListButton(int i, const std::string& Label,
                                                                     const std::string& Name) {
    auto t = std::make_shared<FlxUIButton>(0, 0, Label, [this, i] { onClickItem(i); });
    t->name = Name;
    // The item stays silent itself; onClickItem broadcasts for the whole widget.
    t->broadcastToFlxUI = false;
    t->uiOwner = this;
    int w = static_cast<int>(header->background->width), h = static_cast<int>(header->background->height);
    std::array<int, 4> grid{1, 1, 3, 3};
    // The three pictures are for the normal, hovered and pressed looks: clear, then highlighted
    // twice, which is why the label is black at first and white on the highlight.
    t->loadGraphicSlice9({FlxUIAssets::IMG_INVIS(), FlxUIAssets::IMG_HILIGHT(), FlxUIAssets::IMG_HILIGHT()},
                         w, h, {grid, grid, grid});
    t->up_color = 0xFF000000;
    t->over_color = 0xFFFFFFFF;
    t->down_color = 0xFFFFFFFF;
    // A 120 x 20 header gives items of 118 x 19 at x = 1, so the panel's edge shows on both sides.
    t->resize(header->background->width - 2, itemHeight() - 1);
    t->label->setAlignment(FlxTextAlign::LEFT);
    t->autoCenterLabel();
    // No press shift: the pressed look keeps the label where it was.
    t->labelOffsets[FlxTypedButton::PRESSED].y = t->labelOffsets[FlxTypedButton::NORMAL].y;
    t->x = 1;
    for (auto& o : t->labelOffsets)
        o.x += 2;
    return t;
}

void FlxUIDropDownMenuCustom::setSkipButtonUpdate(bool b) {
    skipButtonUpdate_ = b;
    header->button->skipButtonUpdate = b;
}

void FlxUIDropDownMenuCustom::setDropDirection(FlxUIDropDownMenuDropDirection d) {
    dropDirection_ = d;
    updateButtonPositions();
}

void FlxUIDropDownMenuCustom::setSelectedId(const std::string& str) {
    if (_selectedId == str) return;
    for (auto& b : list)
        if (b && b->name == str) {
            _selectedId = str;
            _selectedLabel = b->label ? b->label->text : "";
            header->text->setText(_selectedLabel);
            return;
        }
}

void FlxUIDropDownMenuCustom::setSelectedLabel(const std::string& str) {
    if (_selectedLabel == str) return;
    for (auto& b : list)
        if (b && b->label && b->label->text == str) {
            _selectedId = b->name;
            _selectedLabel = str;
            header->text->setText(str);
            return;
        }
}

// The header text is set directly because setSelectedId returns early on an unchanged id. If id
// "0" goes from label "A" to "B", the id step does nothing and the label step finds "B" and stores
// it. With duplicate labels the id step already stores the label, so the label step returns and
// cannot move the choice to an earlier item.
void FlxUIDropDownMenuCustom::selectSomething(const std::string& name, const std::string& label) {
    header->text->setText(label);
    setSelectedId(name);
    setSelectedLabel(label);
}

// With no value the entries stay and just the layout is redone. Going from three entries to five
// renames three buttons and makes two; from five to three it renames three and destroys the last
// two. The first entry is selected even if the old choice is still in the new data, and `callback`
// is not called, so a caller that wants to keep a choice must set it again afterwards.
void FlxUIDropDownMenuCustom::setData(const std::optional<std::vector<StrNameLabel>>& DataList) {
    sync();
    if (DataList) {
        bool open = dropPanel->visible;
        for (size_t i = 0; i < DataList->size(); ++i) {
            const auto& e = (*DataList)[i];
            if (i < list.size()) {
                list[i]->label->setText(e.label);
                list[i]->name = e.name;
                continue;
            }
            auto t = makeListButton(static_cast<int>(i), e.label, e.name);
            list.push_back(t);
            add(t);
            // Hidden with a closed list; an open list shows its new items at once rather than leave gaps.
            t->setVisible(open);
            t->setActive(open);
        }
        while (list.size() > DataList->size()) {
            // The local pointer keeps the button alive after it leaves `list`, through remove and
            // destroy.
            auto t = list.back();
            list.pop_back();
            t->setVisible(false);
            t->setActive(false);
            remove(t, true);
            t->destroy();
        }
        if (!DataList->empty())
            selectSomething(DataList->front().name, DataList->front().label);
        else {
            // Nothing to choose from: no selection, and an open list closes.
            _selectedId.clear();
            _selectedLabel.clear();
            header->text->setText("");
            if (open) showList(false);
        }
    }
    // The open list keeps a first item to show.
    if (currentScroll > 0 && currentScroll >= static_cast<int>(list.size()))
        currentScroll = std::max(0, static_cast<int>(list.size()) - 1);
    dropPanel->resize(header->background->width, getPanelHeight());
    updateButtonPositions();
}

// Opening takes the forced focus and closing gives it back, so close the list through here rather
// than by hiding the panel. Items are made inactive as well as invisible, so a closed list does
// not react to the pointer.
void FlxUIDropDownMenuCustom::showList(bool b) {
    for (auto& button : list) {
        button->setVisible(b);
        button->setActive(b);
    }
    dropPanel->setVisible(b);
    if (currentScroll != 0) {
        currentScroll = 0;
        updateButtonPositions();
    }
    FlxUI::forceFocus(b, this);
}

// Scrolled items are moved away instead of hidden, so their visible flags keep meaning "open".
// With the header at y 100, height 20, five items and currentScroll 2, panelY is 120: items 0 and
// 1 go to -99999, items 2, 3 and 4 to 120, 140 and 160. Dropping up, panelY is 100 - 5 * 20 = 0.
void FlxUIDropDownMenuCustom::updateButtonPositions() {
    double h = itemHeight();
    double panelY = header->background->y;
    if (dropsUp())
        panelY -= getPanelHeight();
    else
        panelY += h;
    dropPanel->y = panelY;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        auto& b = list[static_cast<size_t>(i)];
        if (!b) continue;
        b->y = i < currentScroll ? -99999 : panelY + (i - currentScroll) * h;
    }
}

bool FlxUIDropDownMenuCustom::dropsUp() const {
    return dropDirection_ == FlxUIDropDownMenuDropDirection::Up ||
           (dropDirection_ == FlxUIDropDownMenuDropDirection::Automatic && exceedsHeight());
}

// The comparison is strict: at y 600 with FlxG::height 720 and items of 20, seven items reach 740
// and exceed it, six reach 720 and do not.
bool FlxUIDropDownMenuCustom::exceedsHeight() const {
    return y + getPanelHeight() > FlxG::height;
}

// Counts the scrolled-away items too, so the panel keeps its size while scrolling.
double FlxUIDropDownMenuCustom::getPanelHeight() const {
    return static_cast<double>(list.size()) * itemHeight();
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::getBtnById(const std::string& name) const {
    for (auto& b : list)
        if (b && b->name == name) return b;
    return nullptr;
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::getBtnByIndex(int i) const {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

void FlxUIDropDownMenuCustom::changeLabelById(const std::string& name, const std::string& NewLabel) {
    if (auto b = getBtnById(name); b && b->label) b->label->setText(NewLabel);
}

void FlxUIDropDownMenuCustom::changeLabelByIndex(int i, const std::string& NewLabel) {
    if (auto b = getBtnByIndex(i); b && b->label) b->label->setText(NewLabel);
}

// The group's setter passes the value on to its members, which would open a closed list when the
// widget is shown again. The flags are therefore saved first and written back to the fields
// afterwards.
void FlxUIDropDownMenuCustom::setVisible(bool value) {
    bool panel = dropPanel->visible;
    std::vector<bool> shown;
    for (auto& b : list)
        shown.push_back(b->visible);
    FlxUIGroup::setVisible(value);
    dropPanel->visible = panel;
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->visible = shown[i];
}

bool FlxUIDropDownMenuCustom::containsPointer() const {
    return visible && exists && FlxUIGroup::containsPointer();
}

// The group goes first, so a click handled by an item or the header may already have closed the
// list. Scrolling stops at 0 and at the last index, where a single item is left in view.
void FlxUIDropDownMenuCustom::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    if (!dropPanel->visible) return;
    if (list.size() > 1 && canScroll) {
        auto& m = FlxG::mouse;
        auto& k = FlxG::keys;
        if (m.wheel > 0 || k.justPressed.UP) {
            if (currentScroll > 0) --currentScroll;
            updateButtonPositions();
        } else if (m.wheel < 0 || k.justPressed.DOWN) {
            if (currentScroll < static_cast<int>(list.size()) - 1) ++currentScroll;
            updateButtonPositions();
        }
    }
    // A press on the header must not close the list here: its release would then find the list
    // closed and open it again through onDropdown.
    if (FlxG::mouse.justPressed && !FlxUIGroup::containsPointer()) showList(false);
}

void FlxUIDropDownMenuCustom::onDropdown() {
    if (list.empty()) return;
    showList(!dropPanel->visible);
}

// Choosing the item that is already selected still calls `callback` and broadcasts. The id is
// copied first, so both receive the same one even if the callback replaces the entries, and the
// list is already closed when the callback runs.
void FlxUIDropDownMenuCustom::onClickItem(int i) {
    auto item = getBtnByIndex(i);
    if (!item) return;
    std::string name = item->name;
    selectSomething(name, item->label ? item->label->text : "");
    showList(false);
    if (callback) callback(name);
    if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, this, Dynamic(name), params);
}

void FlxUIDropDownMenuCustom::destroy() {
    if (destroyed()) return;
    // An open list still holds the forced focus, so it is released before the parts go.
    FlxUI::forceFocus(false, this);
    FlxUIGroup::destroy();
    dropPanel->destroy();
    for (auto& b : list)
        b->destroy();
    callback = nullptr;
}

// Repeated calls register nothing new. Writing selectedId or selectedLabel by name runs the
// setters and so updates the header, while currentScroll is a plain field that shows at the next
// updateButtonPositions.
void reflectFlxUIDropDownMenuCustom() {
    static bool done = false;
    if (done) return;
    done = true;
    ClassBuilder<FlxUIDropDownMenuCustom>::create<FlxSprite>("FlxUIDropDownMenuCustom")
        .property(
            "selectedId", [](const FlxUIDropDownMenuCustom& d) { return d.selectedId(); },
            &FlxUIDropDownMenuCustom::setSelectedId)
        .property(
            "selectedLabel", [](const FlxUIDropDownMenuCustom& d) { return d.selectedLabel(); },
            &FlxUIDropDownMenuCustom::setSelectedLabel)
        .field("currentScroll", &FlxUIDropDownMenuCustom::currentScroll)
        .field("canScroll", &FlxUIDropDownMenuCustom::canScroll);
}
