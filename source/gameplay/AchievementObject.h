#pragma once
// The banner that announces an unlocked achievement: a black box in the upper left with the icon, name and
// description. It fades in over 0.5 s, stays 2.5 s, fades out over 0.5 s and then calls onFinish once. It
// stays, transparent, on the screen it was added to. AttachedAchievement is the achievement's icon alone,
// locked or not, following another sprite.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/FlxSpriteGroup.h"

class FlxCamera;
class FlxTween;

class AchievementObject : public FlxTypedSpriteGroup<FlxSprite> {
public:
    const char* className() const override { return "AchievementObject"; }

    // Saves the preferences, then starts the fade. Without a camera the banner draws on the default ones.
    explicit AchievementObject(int32_t id, std::shared_ptr<FlxCamera> camera = nullptr);
    ~AchievementObject() override;

    std::function<void()> onFinish;
    std::shared_ptr<FlxTween> alphaTween;

    // Cancels the running fade: onFinish is then never called.
    void destroy() override;

private:
    void startFade();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AttachedAchievement : public FlxSprite {
public:
    const char* className() const override { return "AttachedAchievement"; }

    explicit AttachedAchievement(double x = 0, double y = 0, int32_t id = 0);

    std::weak_ptr<FlxSprite> sprTracker;

    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerGameplay().
void reflectAchievementObject();
