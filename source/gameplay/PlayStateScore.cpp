// Grades, score pop-ups and the rating.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "gameplay/Judgement.h"
#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxSprite.h"
#include "platform/sound/FlxSound.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/Numbers.h"

// A grade picture or a combo digit. Once faded out it leaves the screen's list at the end of the frame and
// waits in the screen's pool, with its fade, to be shown again: a hit makes no new sprite or tween.
class ScorePopUp final : public FlxSprite {
public:
    std::weak_ptr<PlayState> owner;
    std::shared_ptr<FlxTween> fade;

    // As a new sprite would be, before the pop-up sets it up.
    void reset() {
        revive();
        active = visible = true;
        cameras.clear();
        x = y = angle = 0;
        velocity.set(0, 0);
        acceleration.set(0, 0);
        drag.set(0, 0);
        maxVelocity.set(0, 0);
        angularVelocity = angularAcceleration = angularDrag = 0;
        maxAngular = 10000;
        moves = true;
        immovable = false;
        scrollFactor.set(1, 1);
        offset.set(0, 0);
        scale.set(1, 1);
        alpha = 1;
        color = FlxColor::WHITE;
        flipX = flipY = false;
        antialiasing = false;
        shader = nullptr;
        clipRect.reset();
    }

    // Shows `picture` (none: an empty sprite, as a missing image leaves it).
    void show(const std::shared_ptr<FlxGraphic>& picture) {
        if (picture)
            setFrames(picture->imageFrame());
        else
            loadGraphic(FlxGraphicAsset{});
    }

    // Fades out over 0.2 s after `delay` seconds.
    void fadeOut(double delay) {
        if (!fade || !fade->onComplete) {
            makeFade(delay);
            return;
        }
        fade->startDelay = delay;
        fade->start();
    }

    // The fade, made ahead and left stopped.
    void prepare() {
        makeFade(0);
        fade->cancel();
    }

private:
    void makeFade(double delay) {
        // A raw pointer keeps the callback small enough to be copied without allocating; the tween runs
        // only while this sprite lives.
        ScorePopUp* self = this;
        fade = FlxTween::tween<ScorePopUp>(
            std::static_pointer_cast<ScorePopUp>(shared_from_this()),
            {{[](ScorePopUp& p) { return p.alpha; }, [](ScorePopUp& p, double v) { p.setAlpha(v); }, 0.0}},
            0.2, {.startDelay = delay, .onComplete = [self](FlxTween&) { self->faded(); }});
    }

    void faded() {
        kill();
        if (auto ps = owner.lock()) {
            ps->fadedPopUps_.push_back(this);
            FlxBasic::noteDestroyedMember(); // it leaves the screen at this frame's sweep
        }
    }
};

std::shared_ptr<ScorePopUp> PlayState::takePopUp() {
    std::shared_ptr<ScorePopUp> p;
    if (!freePopUps_.empty()) {
        p = std::move(freePopUps_.back());
        freePopUps_.pop_back();
    } else {
        p = std::make_shared<ScorePopUp>();
        p->owner = std::static_pointer_cast<PlayState>(shared_from_this());
        popUps_.push_back(p);
    }
    p->reset();
    return p;
}

void PlayState::reserveHitEffects() {
    // The player's hits by time; the busiest stretch as long as an effect lasts gives how many show at once.
    std::vector<double> hits;
    auto take = [&](const std::shared_ptr<Note>& n) {
        if (n && n->mustPress && !n->isSustainNote && n->noteType() != 3) hits.push_back(n->strumTime);
    };
    for (const auto& n : notes->members)
        take(n);
    for (const auto& n : unspawnNotes)
        take(n);
    std::sort(hits.begin(), hits.end());
    auto busiest = [&](double ms) {
        size_t most = 0;
        for (size_t first = 0, last = 0; last < hits.size(); ++last) {
            while (hits[last] - hits[first] > ms)
                ++first;
            most = std::max(most, last - first + 1);
        }
        return most;
    };
    // A frame's slack on top of each life: the rating's beat and the digits' two, each with its fade.
    constexpr double FRAME = 20, CAP = 20000;
    size_t digits = 3;
    for (size_t c = hits.size(); c >= 1000; c /= 10)
        ++digits;
    const double want = static_cast<double>(busiest(Conductor::crochet + 200 + FRAME) +
                                            digits * busiest(Conductor::crochet * 2 + 200 + FRAME));
    const size_t popUps = static_cast<size_t>(std::min(want, CAP));
    freePopUps_.reserve(popUps);
    while (popUps_.size() < popUps) {
        auto p = std::make_shared<ScorePopUp>();
        p->owner = std::static_pointer_cast<PlayState>(shared_from_this());
        p->kill();
        p->prepare();
        popUps_.push_back(p);
        freePopUps_.push_back(std::move(p));
    }
    if (ClientPrefs::noteSplashes) {
        // A splash plays well under half a second.
        const size_t splashes = std::min<size_t>(busiest(500 + FRAME), 2000);
        while (spareSplashes_.size() < splashes)
            spareSplashes_.push_back(std::make_shared<NoteSplash>());
    }
}

std::shared_ptr<FlxGraphic> PlayState::popUpPicture(bool pixel, std::string_view name) {
    for (auto& p : popUpPictures_)
        if (p.pixel == pixel && p.name == name) return p.graphic;
    const std::string file =
        std::string(pixel ? "weeb/pixelUI/" : "") + std::string(name) + (pixel ? "-pixel" : "");
    popUpPictures_.push_back({pixel, std::string(name), Paths::image(file).resolve()});
    return popUpPictures_.back().graphic;
}

void PlayState::sweepDestroyed() {
    if (!fadedPopUps_.empty()) {
        std::sort(fadedPopUps_.begin(), fadedPopUps_.end());
        auto faded = [this](const FlxBasic* m) {
            return std::binary_search(fadedPopUps_.begin(), fadedPopUps_.end(), m);
        };
        removeWhere([&](const FlxBasicPtr& m) { return !m->exists && faded(m.get()); });
        // Those a script revived, destroyed or put elsewhere are left to it.
        for (ScorePopUp* p : fadedPopUps_)
            if (auto held = std::static_pointer_cast<ScorePopUp>(p->shared_from_this());
                !p->exists && !p->destroyed() && !contains(held))
                freePopUps_.push_back(std::move(held));
        fadedPopUps_.clear();
    }
    MusicBeatState::sweepDestroyed();
}

void PlayState::popUpScore(const std::shared_ptr<Note>& note) {
    const double diff = Judgement::noteDiff(note->strumTime, Conductor::songPosition);
    vocals->volume = 1;
    const auto grade = Judgement::grade(diff, Conductor::safeZoneOffset);
    const std::string_view name = grade.name;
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
    const double anchorX = FlxG::width * 0.55;

    auto rating = takePopUp();
    rating->show(popUpPicture(pixel, name));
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

    // Every digit of the combo, and at least three (leading zeros), from the left.
    const int32_t c = combo;
    char digits[12];
    int count = 0;
    for (int64_t v = std::max<int64_t>(c, 0); v > 0 || count < 3; v /= 10)
        digits[count++] = static_cast<char>('0' + v % 10);
    const bool shown = c >= 10 || c == 0;
    for (int k = 0; k < count; ++k) {
        // Drawn for every digit, shown or not, so that the random sequence stays as it was.
        const int accelY = FlxG::random.int_(200, 300);
        const int velY = FlxG::random.int_(140, 160);
        const double velX = FlxG::random.float_(-5, 5);
        if (!shown) continue;
        const char picture[5] = {'n', 'u', 'm', digits[count - 1 - k], '\0'};
        auto num = takePopUp();
        num->show(popUpPicture(pixel, picture));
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
        num->acceleration.y = accelY;
        num->velocity.y = -velY;
        num->velocity.x = velX;
        num->visible = !ClientPrefs::hideHud;
        add(num);
        num->fadeOut(Conductor::crochet * 0.002);
    }
    rating->fadeOut(Conductor::crochet * 0.001);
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
