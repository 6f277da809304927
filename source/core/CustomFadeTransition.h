#pragma once
// The wipe shown on every screen change: a black area with a soft gradient edge sweeping down the screen.
// The out-transition covers the old screen and then runs finishCallback, which performs the switch; the
// in-transition starts covered and uncovers the new screen from the top.
#include <functional>
#include <memory>

#include "core/MusicBeatSubstate.h"

class FlxSprite;
class FlxTween;

class CustomFadeTransition : public MusicBeatSubstate {
public:
    const char* className() const override { return "CustomFadeTransition"; }

    // What to do once an out-transition has covered the screen; set by every switch that opens one.
    static std::function<void()> finishCallback;

    // The out-transition's tween; null for an in-transition.
    std::shared_ptr<FlxTween> leTween;

    CustomFadeTransition(double duration, bool isTransIn);
    // An out-transition runs finishCallback once more here, so a screen torn down mid-wipe still switches.
    void destroy() override;

    // The two sprites, gradient below the black area, for tests and scripts.
    std::shared_ptr<FlxSprite> transGradient;
    std::shared_ptr<FlxSprite> transBlack;

private:
    std::shared_ptr<FlxTween> inTween_;
    // Lets the tween callbacks tell whether this object still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectCustomFadeTransition();
