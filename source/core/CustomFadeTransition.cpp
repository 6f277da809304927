/*
 * Builds a wipe from two sprites, a gradient and a black block, and tweens only the gradient; each
 * tween update places the block relative to it. An in-transition closes itself when its tween
 * ends, while an out-transition runs the shared static finishCallback. That callback must
 * therefore be set before the out-tween completes or destroy() runs; when it is empty, the wipe
 * ends without calling anything.
 */
#include "core/CustomFadeTransition.h"

#include "core/CoolUtil.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/text/FlxGradient.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Numbers.h"

std::function<void()> CustomFadeTransition::finishCallback;

CustomFadeTransition::CustomFadeTransition(double duration, bool isTransIn) {
    // The lower bound keeps the division below finite, at most 20 times the game size; the upper
    // bound keeps the sprites from getting smaller than the game area.
    double zoom = CoolUtil::boundTo(FlxG::camera ? FlxG::camera->zoom : 1.0, 0.05, 1);
    // A zoomed-out camera shows more than the game area: cover all of it.
    int width = stdInt(FlxG::width / zoom);
    int height = stdInt(FlxG::height / zoom);

    auto gradient = FlxGradient::createGradientFlxSprite(
        width, height, {isTransIn ? 0x00000000u : 0xFF000000u, isTransIn ? 0xFF000000u : 0x00000000u}, 1, 90,
        true);
    gradient->scrollFactor.set(0, 0);
    add(gradient);
    auto black = std::make_shared<FlxSprite>(0, 0);
    black->makeGraphic(width, height + 400, 0xFF000000);
    black->scrollFactor.set(0, 0);
    add(black);
    transGradient = gradient;
    transBlack = black;

    // Centres the wider sprites: at zoom 0.5 a game width of 1280 gives a width of 2560 and an x
    // of -640.
    gradient->x -= (width - FlxG::width) * 0.5;
    black->x = gradient->x;

    std::weak_ptr<bool> alive = alive_;
    if (isTransIn) {
        // For a height of 720 the gradient starts at -1120, so the first update puts the block
        // from -400 to 720, still covering the screen.
        gradient->y = black->y - black->height;
        inTween_ = FlxTween::tween(
            gradient, {{&FlxSprite::y, gradient->height + 50}}, duration,
            {.onUpdate = [gradient, black](FlxTween&) { black->y = gradient->y + gradient->height; },
             .onComplete =
                 [this, alive](FlxTween&) {
                     if (!alive.expired()) close();
                 }});
    } else {
        gradient->y = -gradient->height;
        // The block overlaps the gradient by 50 pixels. At a height of 720 the gradient ends at
        // 770 and the block spans -300 to 820, covering the screen.
        black->y = gradient->y - black->height + 50;
        leTween = FlxTween::tween(
            gradient, {{&FlxSprite::y, gradient->height + 50}}, duration,
            {.onUpdate = [gradient, black](FlxTween&) { black->y = gradient->y - black->height + 50; },
             .onComplete =
                 [](FlxTween&) {
                     if (finishCallback) finishCallback();
                 }});
    }
}

void CustomFadeTransition::destroy() {
    if (destroyed()) return;
    if (leTween) {
        // Copied first: the switch it requests may replace the static.
        auto callback = finishCallback;
        if (callback) callback();
        leTween->cancel();
    }
    // Our in-transition's tween would otherwise close a sub-state that is gone.
    if (inTween_) inTween_->cancel();
    MusicBeatSubstate::destroy();
}

void reflectCustomFadeTransition() {
    REFLECT_CLASS(CustomFadeTransition, "CustomFadeTransition", MusicBeatSubstate)
        .readOnly("leTween", &CustomFadeTransition::leTween)
        .method("destroy", &CustomFadeTransition::destroy)
        .staticProperty(
            "finishCallback",
            []() -> DynamicFunction {
                if (!CustomFadeTransition::finishCallback) return nullptr;
                // The wrapper looks the static up when called, so one kept by a script runs
                // whichever callback is current then.
                return [](const std::vector<Dynamic>&) {
                    if (CustomFadeTransition::finishCallback) CustomFadeTransition::finishCallback();
                    return Dynamic();
                };
            },
            [](DynamicFunction fn) {
                if (fn)
                    CustomFadeTransition::finishCallback = [fn] { fn({}); };
                else
                    CustomFadeTransition::finishCallback = nullptr;
            });
}
