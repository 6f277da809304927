/*
 * Builds the banner on top of the icon, name and description that the achievement table gives for
 * an id, then runs its fade as two chained tweens. alphaTween holds whichever tween is current,
 * and the callbacks check a token before they touch the banner, so destroy can end the sequence at
 * any stage. The attached icon shares the grid lookup but picks its picture from the unlock flag.
 */
#include "gameplay/AchievementObject.h"

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "gameplay/Achievements.h"
#include "platform/camera/FlxCamera.h"
#include "platform/reflect/Builder.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"

namespace {

// One cell of the 150-pixel icon grid, counted row by row.
void showIcon(FlxSprite& sprite, int32_t id) {
    sprite.loadGraphic(Paths::image("achievementgrid"), true, 150, 150);
    // A rate of 0 with no looping holds the animation on its single frame, so the id alone decides
    // which cell shows.
    sprite.animation.add("icon", {id}, 0, false, false);
    sprite.animation.play("icon");
}

std::shared_ptr<FlxText> bannerText(double x, double y, const std::string& text) {
    auto t = std::make_shared<FlxText>(x, y, 280, text, 16);
    t->setFormat(Paths::font("vcr.ttf"), 16, FlxColor::WHITE, "left");
    t->setScrollFactor(0, 0);
    return t;
}

} // namespace

AchievementObject::AchievementObject(int32_t id, std::shared_ptr<FlxCamera> camera)
    : FlxTypedSpriteGroup(0, 0) {
    ClientPrefs::saveSettings();

    auto bg = std::make_shared<FlxSprite>(60, 50);
    bg->makeGraphic(420, 120, FlxColor::BLACK);
    bg->setScrollFactor(0, 0);

    auto icon = std::make_shared<FlxSprite>(bg->x + 10, bg->y + 10);
    showIcon(*icon, id);
    icon->setScrollFactor(0, 0);
    // A 150-pixel cell becomes 150 * 2/3 = 100 pixels wide.
    icon->setGraphicSize(static_cast<int>(icon->width * (2.0 / 3)));
    // Has to run before the texts are placed, because they read icon->width. With the icon at x 70
    // and 100 wide, the texts start at 70 + 100 + 20 = 190 and their 280-pixel field ends at 470,
    // 10 short of the box's right edge at 480.
    icon->updateHitbox();
    icon->antialiasing = ClientPrefs::globalAntialiasing;

    auto nameText = bannerText(icon->x + icon->width + 20, icon->y + 16, Achievements::name(id));
    auto descText = bannerText(nameText->x, nameText->y + 32, Achievements::description(id));

    add(bg);
    add(nameText);
    add(descText);
    add(icon);

    std::vector<std::shared_ptr<FlxCamera>> cams;
    if (camera)
        cams = {camera};
    else
        cams = FlxCamera::defaultCameras;
    cameras = cams;
    setAlpha(0);
    for (auto& m : members)
        if (m) m->setCameras(cams);

    startFade();
}

// Fades in, and on completion starts the second tween, which waits 2.5 s before fading out: 0.5 +
// 2.5 + 0.5 = 3.5 s until onFinish.
void AchievementObject::startFade() {
    // Not yet owned while it is being built, so the fades reach the banner through a token that destroy and
    // the destructor drop: a banner gone mid-fade ends its fade silently.
    std::weak_ptr<bool> alive = alive_;
    auto fade = [this, alive](double v) {
        if (alive.lock()) setAlpha(v);
    };
    alphaTween = FlxTween::num(0, 1, 0.5,
                               {.onComplete =
                                    [this, alive, fade](FlxTween&) {
                                        if (!alive.lock()) return;
                                        alphaTween = FlxTween::num(alpha, 0, 0.5,
                                                                   {.startDelay = 2.5,
                                                                    .onComplete =
                                                                        [this, alive](FlxTween&) {
                                                                            if (!alive.lock()) return;
                                                                            // Cleared first, so a destroy() called from onFinish
                                                                            // finds no tween to cancel.
                                                                            alphaTween = nullptr;
                                                                            if (onFinish) onFinish();
                                                                        }},
                                                                   fade);
                                    }},
                               fade);
}

AchievementObject::~AchievementObject() {
    if (alphaTween) alphaTween->cancel();
}

void AchievementObject::destroy() {
    // This is the one lasting strong reference to the token; once it is gone, lock() fails in both
    // callbacks and in the fade itself.
    alive_.reset();
    if (alphaTween) {
        alphaTween->cancel();
        alphaTween = nullptr;
    }
    FlxTypedSpriteGroup::destroy();
}

// The unlock flag is read once, here: an achievement unlocked later does not change an icon that
// already exists. A grid cell is drawn at 150 * 0.7 = 105 pixels.
AttachedAchievement::AttachedAchievement(double x, double y, int32_t id) : FlxSprite(x, y) {
    if (Achievements::isUnlocked(id))
        showIcon(*this, id);
    else
        loadGraphic(Paths::image("lockedachievement"));
    setGraphicSize(static_cast<int>(width * 0.7));
    updateHitbox();
    antialiasing = ClientPrefs::globalAntialiasing;
}

void AttachedAchievement::update(double elapsed) {
    // Placed before the base update, at a fixed offset: a tracked sprite at (400, 100) puts the
    // icon at (270, 125). When the tracked sprite is gone, the icon stays where it was.
    if (auto t = sprTracker.lock()) setPosition(t->x - 130, t->y + 25);
    FlxSprite::update(elapsed);
}

void reflectAchievementObject() {
    REFLECT_CLASS(AchievementObject, "AchievementObject", FlxSprite)
        .field("alphaTween", &AchievementObject::alphaTween);
    REFLECT_CLASS(AttachedAchievement, "AttachedAchievement", FlxSprite)
        .field("sprTracker", &AttachedAchievement::sprTracker);
}
