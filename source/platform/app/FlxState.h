#pragma once
// Screens and overlays. A state is a group with at most one open sub-state; sub-state changes apply at fixed
// points of tryUpdate, never from inside the sub-state's own update.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/FlxGroup.h"

class FlxSubState;

class FlxState : public FlxGroup {
public:
    FlxState();
    ~FlxState() override;
    const char* className() const override { return "flixel.FlxState"; }

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    uint32_t bgColor = 0xFF000000;
    std::shared_ptr<FlxSubState> subState;

    // Runs once, after the state is installed.
    virtual void create() {}
    // Asked before a switch away; false refuses it.
    virtual bool switchTo(const std::shared_ptr<FlxState>& next);

    // Requests; they apply inside tryUpdate. Subclasses override to do their own work first.
    virtual void openSubState(std::shared_ptr<FlxSubState> s);
    virtual void closeSubState();
    virtual void onFocus() {}
    virtual void onFocusLost() {}

    // One tick: update (unless an overlay freezes us), apply a pending sub-state change, then the overlay.
    void tryUpdate(double elapsed);
    void draw() override;
    void destroy() override;

    // Applies the pending sub-state request now.
    void resetSubState();
    bool created() const { return created_; }
    void markCreated() { created_ = true; }

private:
    std::shared_ptr<FlxSubState> requestedSubState_;
    bool requestSubReset_ = false;
    bool created_ = false;
};

class FlxSubState : public FlxState {
public:
    explicit FlxSubState(uint32_t bgColor = 0x00000000);
    const char* className() const override { return "flixel.FlxSubState"; }

    std::function<void()> closeCallback;
    std::function<void()> openCallback;
    std::weak_ptr<FlxState> parentState;

    // Acts only while this is still the parent's current overlay: a replaced overlay that finishes later must
    // not close its successor. Calls the parent's closeSubState hook at once.
    void close();
};

using FlxStatePtr = std::shared_ptr<FlxState>;

// FlxG::resetState finds a screen's constructor through the reflection registry; a class needs nothing more.
// Empty, so that screens still carrying it build.
#define FLX_RECREATE(Type)
