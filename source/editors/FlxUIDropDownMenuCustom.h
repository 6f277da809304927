#pragma once
// The editors' drop-down list. A header shows the chosen label; a release on it opens the list under it (or
// above it, see dropDirection). While open, the mouse wheel and the Up and Down keys scroll the list one
// item at a time, wherever the pointer is: the items before `currentScroll` move out of sight and the rest
// move up. Opening or closing starts the list at its top again. A left press outside the widget closes it.
// Choosing an item selects it, closes the list, calls `callback` with the item's id, then broadcasts
// "click_dropdown" (data: the id).
//
// Items are StrNameLabel entries: `name` is the id, `label` the text shown. The editors build their lists
// with makeStrIdLabelArray(strings, true), so ids are index texts ("0", "1", ...). A list without entries
// has no selection (id and label empty) and does not open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUI.h"
#include "platform/ui/FlxUI9SliceSprite.h"
#include "platform/ui/FlxUIText.h"

enum class FlxUIDropDownMenuDropDirection { Automatic, Down, Up };

class FlxUIDropDownHeader : public FlxUIGroup {
public:
    explicit FlxUIDropDownHeader(int Width = 120, std::shared_ptr<FlxSprite> Background = nullptr,
                                 std::shared_ptr<FlxUIText> Text = nullptr,
                                 std::shared_ptr<FlxUISpriteButton> Button = nullptr);
    const char* className() const override { return "FlxUIDropDownHeader"; }

    std::shared_ptr<FlxSprite> background;
    std::shared_ptr<FlxUIText> text;
    // Clickable across the whole header; its mark is drawn at the right end.
    std::shared_ptr<FlxUISpriteButton> button;

    void destroy() override;
};

class FlxUIDropDownMenuCustom : public FlxUIGroup {
public:
    static constexpr const char* CLICK_EVENT = "click_dropdown";
    using Callback = std::function<void(const std::string& id)>;

    // Without DataList the ready-made ButtonList is used. UIControlCallback is never called.
    FlxUIDropDownMenuCustom(double X = 0, double Y = 0,
                            std::optional<std::vector<StrNameLabel>> DataList = std::nullopt,
                            Callback callback = nullptr,
                            std::shared_ptr<FlxUIDropDownHeader> Header = nullptr,
                            std::shared_ptr<FlxUI9SliceSprite> DropPanel = nullptr,
                            std::vector<std::shared_ptr<FlxUIButton>> ButtonList = {},
                            std::function<void()> UIControlCallback = nullptr);
    const char* className() const override { return "FlxUIDropDownMenuCustom"; }

    // One entry per string; the id is the string, or its index as decimal text with UseIndexID.
    static std::vector<StrNameLabel> makeStrIdLabelArray(const std::vector<std::string>& StringArray,
                                                         bool UseIndexID = false);

    // The choice. Setting an id (or label) that equals the current one does nothing; otherwise the first
    // item with that id (label) becomes the choice, and the header shows its label. No match: nothing.
    const std::string& selectedId() const { return _selectedId; }
    const std::string& selectedLabel() const { return _selectedLabel; }
    void setSelectedId(const std::string& str);
    void setSelectedLabel(const std::string& str);
    std::string _selectedId;
    std::string _selectedLabel;

    bool skipButtonUpdate() const { return skipButtonUpdate_; }
    void setSkipButtonUpdate(bool b);

    // Index of the first item shown while open; 0 while closed.
    int currentScroll = 0;
    bool canScroll = true;

    std::shared_ptr<FlxUIDropDownHeader> header;
    // One button per entry: name = id, label = text.
    std::vector<std::shared_ptr<FlxUIButton>> list;
    // Behind the open list; its visible flag is the open state.
    std::shared_ptr<FlxUI9SliceSprite> dropPanel;
    // Sent with the broadcast.
    std::vector<Dynamic> params;
    Callback callback;

    FlxUIDropDownMenuDropDirection dropDirection() const { return dropDirection_; }
    void setDropDirection(FlxUIDropDownMenuDropDirection d);

    // Replaces the entries: buttons are reused, made or destroyed from the end; the first entry is then
    // selected.
    void setData(const std::optional<std::vector<StrNameLabel>>& DataList);
    void selectSomething(const std::string& name, const std::string& label);
    void showList(bool b);
    void updateButtonPositions();
    bool dropsUp() const;
    bool exceedsHeight() const;
    double getPanelHeight() const;

    std::shared_ptr<FlxUIButton> getBtnById(const std::string& name) const;
    std::shared_ptr<FlxUIButton> getBtnByIndex(int i) const;
    void changeLabelById(const std::string& name, const std::string& NewLabel);
    void changeLabelByIndex(int i, const std::string& NewLabel);

    // Hiding or showing the widget never opens or closes its list.
    void setVisible(bool value) override;
    bool containsPointer() const override;
    void update(double elapsed) override;
    void destroy() override;

private:
    std::shared_ptr<FlxUIButton> makeListButton(int i, const std::string& Label, const std::string& Name);
    void onDropdown();
    void onClickItem(int i);
    double itemHeight() const;
    bool skipButtonUpdate_ = false;
    FlxUIDropDownMenuDropDirection dropDirection_ = FlxUIDropDownMenuDropDirection::Down;
};

// Registers the class for by-name access; part of the editors' start-up list.
void reflectFlxUIDropDownMenuCustom();
