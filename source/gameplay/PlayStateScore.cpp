// Grades, score pop-ups and the rating.
#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "gameplay/Judgement.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/sound/FlxSound.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/Numbers.h"

namespace {
// Fades a pop-up out after `delay` seconds and destroys it; the screen drops it at the end of that frame.
void fadeAndDestroy(const std::shared_ptr<FlxSprite>& s, double delay) {
    FlxTween::tween<FlxSprite>(
        s, {{[](FlxSprite& x) { return x.alpha; }, [](FlxSprite& x, double v) { x.setAlpha(v); }, 0.0}}, 0.2,
        {.startDelay = delay, .onComplete = [s](FlxTween&) { s->destroy(); }});
}
} // namespace

void PlayState::popUpScore(const std::shared_ptr<Note>& note) {
    const double diff = Judgement::noteDiff(note->strumTime, Conductor::songPosition);
    vocals->volume = 1;
    const auto grade = Judgement::grade(diff, Conductor::safeZoneOffset);
    const std::string name = grade.name;
    if (name == "sick") spawnNoteSplashOnNote(note);

    if (!practiceMode && !cpuControlled) {
        songScore = saturatingAdd(songScore, grade.score);
        songHits = saturatingAdd(songHits, 1);
        RecalculateRating();
        if (scoreTxtTween) scoreTxtTween->cancel();
        scoreTxt->scale.set(1.1, 1.1);
        std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
        scoreTxtTween = FlxTween::tween<FlxText>(
            scoreTxt,
            {{[](FlxText& t) { return t.scale.x; }, [](FlxText& t, double v) { t.scale.x = v; }, 1.0},
             {[](FlxText& t) { return t.scale.y; }, [](FlxText& t, double v) { t.scale.y = v; }, 1.0}},
            0.2, {.onComplete = [self](FlxTween&) {
                if (auto ps = self.lock()) ps->scoreTxtTween = nullptr;
            }});
    }

    const bool pixel = curStage.rfind("school", 0) == 0;
    const std::string pre = pixel ? "weeb/pixelUI/" : "";
    const std::string suf = pixel ? "-pixel" : "";
    const double anchorX = FlxG::width * 0.55;

    auto rating = std::make_shared<FlxSprite>();
    rating->loadGraphic(Paths::image(pre + name + suf));
    rating->screenCenter(FlxAxes::XY);
    rating->x = anchorX - 40;
    rating->y -= 60;
    rating->acceleration.y = 550;
    rating->velocity.y = -FlxG::random.int_(140, 175);
    rating->velocity.x = -FlxG::random.int_(0, 10);
    rating->visible = !ClientPrefs::hideHud;
    add(rating);
    if (pixel) {
        rating->setGraphicSize(stdInt(rating->width * daPixelZoom * 0.7));
    } else {
        rating->setGraphicSize(stdInt(rating->width * 0.7));
        rating->antialiasing = ClientPrefs::globalAntialiasing;
    }
    rating->updateHitbox();

    const int32_t c = combo;
    const int32_t hundreds = floorInt(c / 100.0);
    const int32_t digits[3] = {hundreds, floorInt((c - hundreds * 100) / 10.0), c % 10};
    for (int k = 0; k < 3; ++k) {
        auto num = std::make_shared<FlxSprite>();
        num->loadGraphic(Paths::image(pre + "num" + std::to_string(digits[k]) + suf));
        num->screenCenter(FlxAxes::XY);
        num->x = anchorX + 43 * k - 90;
        num->y += 80;
        if (pixel) {
            num->setGraphicSize(stdInt(num->width * daPixelZoom));
        } else {
            num->antialiasing = ClientPrefs::globalAntialiasing;
            num->setGraphicSize(stdInt(num->width * 0.5));
        }
        num->updateHitbox();
        num->acceleration.y = FlxG::random.int_(200, 300);
        num->velocity.y = -FlxG::random.int_(140, 160);
        num->velocity.x = FlxG::random.float_(-5, 5);
        num->visible = !ClientPrefs::hideHud;
        if (c >= 10 || c == 0) add(num);
        fadeAndDestroy(num, Conductor::crochet * 0.002);
    }
    fadeAndDestroy(rating, Conductor::crochet * 0.001);
    ++curSection;
}

void PlayState::RecalculateRating() {
    setOnLuas("score", songScore);
    setOnLuas("misses", songMisses);
    setOnLuas("hits", songHits);
    if (Judgement::isStop(callOnLuas("onRecalculateRating"))) return;
    Judgement::Rating keep{ratingPercent, ratingString.value_or(""), !ratingString.has_value()};
    auto r = Judgement::rate(Judgement::accuracy(songScore, songHits, songMisses), ratingStuff, keep);
    ratingPercent = r.percent;
    if (r.isNull)
        ratingString.reset();
    else
        ratingString = r.name;
    setOnLuas("rating", ratingPercent);
    setOnLuas("ratingName", ratingString ? Dynamic(*ratingString) : Dynamic());
}
