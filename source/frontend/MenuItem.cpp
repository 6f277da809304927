#include "frontend/MenuItem.h"

#include <algorithm>
#include <string>

#include "core/ClientPrefs.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "core/WeekData.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/util/Numbers.h"

namespace {
// The frame time of the current frame; before the first frame (or with a stopped clock) the configured
// update rate's, so a row made then still flashes at a sane pace instead of dividing by zero.
double frameTime() {
    if (FlxG::elapsed > 0) return FlxG::elapsed;
    return 1.0 / std::max(1, FlxG::updateFramerate());
}
} // namespace

MenuItem::MenuItem(double x, double y, int weekNum) : FlxTypedSpriteGroup<FlxSprite>(x, y) {
    // A hitch at construction would make it 0 (the flash test divides by it) or 1 (tinted before any flash).
    fakeFramerate = std::max(2, roundInt(1 / frameTime() / 10));
    week = std::make_shared<FlxSprite>();
    week->loadGraphic(Paths::image("storymenu/week" + std::to_string(WeekData::getWeekNumber(weekNum))));
    week->antialiasing = ClientPrefs::globalAntialiasing;
    add(week);
}

void MenuItem::update(double elapsed) {
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
    double t = CoolUtil::boundTo(elapsed * 10.2, 0, 1);
    setY(y + t * (targetY * 120 + 480 - y));
    if (isFlashing) ++flashingInt;
    bool plain = flashingInt % fakeFramerate < fakeFramerate / 2;
    week->color = plain ? 0xFFFFFFFF : 0xFF33FFFF;
}

void reflectMenuItem() {
    REFLECT_CLASS(MenuItem, "MenuItem", FlxSprite)
        .field("targetY", &MenuItem::targetY)
        .field("week", &MenuItem::week)
        .field("flashingInt", &MenuItem::flashingInt)
        .field("isFlashing", &MenuItem::isFlashing)
        .field("fakeFramerate", &MenuItem::fakeFramerate)
        .method("startFlashing", &MenuItem::startFlashing);
}
