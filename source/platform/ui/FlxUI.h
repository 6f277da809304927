#pragma once
// The common ground of the editor widgets: the widget interface, the UI screen that receives widget events
// through getEvent, the widget group and the tab content container, the forced focus an open list takes,
// and pointer tests that go through each camera's zoom and scroll.
//
// Event ids and their data: "click_check_box" (checked), "change_numeric_stepper" (value),
// "change_input_text" (text), "click_dropdown" (chosen id). A value set from code raises no event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/FlxTransitionableState.h"
#include "platform/display/FlxSpriteGroup.h"
#include "platform/util/Dynamic.h"

class FlxObject;

// What every widget has: a name for getEvent to tell widgets apart, whether it broadcasts its events, and
// the widget it belongs to (a list item belongs to its drop-down).
class IFlxUIWidget {
public:
    IFlxUIWidget() = default;
    IFlxUIWidget(const IFlxUIWidget&) = delete;
    IFlxUIWidget& operator=(const IFlxUIWidget&) = delete;
    virtual ~IFlxUIWidget();

    std::string name;
    bool broadcastToFlxUI = true;
    // Not owned; set by the widget that composes this one.
    IFlxUIWidget* uiOwner = nullptr;

    // Whether the pointer is over any visible part of the widget. Used for the forced focus.
    virtual bool containsPointer() const { return false; }
};

// A screen whose widgets report to it. Overlays that are not UI screens pass events to the screen below.
class FlxUIState : public FlxTransitionableState {
public:
    const char* className() const override { return "flixel.addons.ui.FlxUIState"; }
    // sender is the widget (compare by identity or dynamic_cast to tell kinds apart).
    virtual void getEvent(const std::string& id, FlxBasic* sender, const Dynamic& data,
                          const std::vector<Dynamic>& params);

    // The widget that took the focus with FlxUI::forceFocus, or null.
    IFlxUIWidget* forcedFocus = nullptr;
};

// A sprite group that is a widget.
class FlxUIGroup : public FlxSpriteGroup, public IFlxUIWidget {
public:
    explicit FlxUIGroup(double x = 0, double y = 0) : FlxSpriteGroup(x, y) {}
    const char* className() const override { return "flixel.addons.ui.FlxUIGroup"; }
    bool containsPointer() const override;
};

// The content of one tab of a tab menu, and the static entry points of the event system.
class FlxUI : public FlxUIGroup {
public:
    explicit FlxUI(const Dynamic& data = nullptr, FlxBasic* superIndex = nullptr);
    const char* className() const override { return "flixel.addons.ui.FlxUI"; }

    // Sends an event to the innermost open UI screen's getEvent; nothing when there is none.
    static void event(const std::string& id, FlxBasic* sender, const Dynamic& data,
                      const std::vector<Dynamic>& params = {});
    // Gives (true) or releases (false) the forced focus of the innermost UI screen. While a widget holds
    // it, pointer input over that widget reaches only the widget and the widgets it is made of, so an open
    // list covers the buttons beneath it.
    static void forceFocus(bool on, IFlxUIWidget* widget);
    // Whether the pointer belongs to a focused widget other than w (and not to one w is part of).
    static bool pointerBlocked(const IFlxUIWidget* w);
    // The innermost open UI screen, or null.
    static FlxUIState* currentState();
};

// A list entry: the id is `name`, the text shown is `label`.
struct StrNameLabel {
    std::string name;
    std::string label;
    StrNameLabel(std::string name = "", std::string label = "")
        : name(std::move(name)), label(std::move(label)) {}
};

// Where the widget skins live. The game's asset pack ships them under its images/ui/ folder.
struct FlxUIAssets {
    static std::string root; // ends with "/"
    static std::string IMG_BOX() { return root + "box.png"; }
    static std::string IMG_BUTTON_THIN() { return root + "button_thin.png"; }
    static std::string IMG_DROPDOWN_MARK() { return root + "dropdown_mark.png"; }
    static std::string IMG_INVIS() { return root + "invis.png"; }
    static std::string IMG_HILIGHT() { return root + "hilight.png"; }
};

namespace FlxUIPointer {
// The pointer over an object's hitbox on any of its cameras (its own, else the default cameras), through
// each camera's position, zoom and scroll and the object's scroll factor.
bool overlaps(const FlxObject& o);
// The same for a group: any member that exists and is visible.
bool overlapsAny(const FlxBasic& groupOrObject);
// The pointer in the coordinates the object is placed in, on its first camera.
FlxPoint position(const FlxObject& o);
} // namespace FlxUIPointer
