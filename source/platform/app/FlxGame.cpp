#include "platform/app/FlxGame.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/util/Trace.h"

FlxGame::FlxGame(int w, int h, StateFactory initialState, double zoom_, int updateFR, int drawFR, bool,
                 bool startFullscreen)
    : zoom(zoom_), initialFactory_(std::move(initialState)), born_(std::chrono::steady_clock::now()) {
    FlxG::width = w;
    FlxG::height = h;
    FlxG::game = this;
    FlxG::setUpdateFramerate(updateFR);
    FlxG::setDrawFramerate(drawFR);
    if (startFullscreen) FlxG::setFullscreen(true);
}

FlxGame::~FlxGame() {
    try {
        shutdown();
    } catch (const std::exception& e) {
        trace("error while the game was torn down: ", e.what());
    } catch (...) {
        trace("error while the game was torn down");
    }
    if (FlxG::game == this) FlxG::game = nullptr;
}

void FlxGame::shutdown() {
    // Callbacks still queued hold screen objects; drop them before those go.
    FrameHooks::run(FrameHooks::get().clearManagers);
    if (FlxG::state) {
        auto s = FlxG::state;
        FlxG::state = nullptr;
        s->destroy();
    }
}

int FlxGame::ticks() const {
    auto d = std::chrono::steady_clock::now() - born_;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void FlxGame::requestSwitch(std::shared_ptr<FlxState> next) {
    if (!next) return;
    if (next == requested_) return;
    if (requested_) trace("a newer screen request replaces ", requested_->className());
    requested_ = std::move(next);
}

void FlxGame::start() {
    if (started_) return;
    started_ = true;
    if (!requested_ && initialFactory_) requested_ = initialFactory_();
    applySwitch();
}

void FlxGame::applySwitch() {
    if (!requested_) return;
    auto& hooks = FrameHooks::get();
    // Pending tween and timer callbacks capture the old screen's objects: drop them before it goes.
    FrameHooks::run(hooks.clearManagers);
    FrameHooks::run(hooks.resetCameras);
    FrameHooks::run(hooks.resetInput);
    FrameHooks::run(hooks.destroySounds);
    if (FlxG::state) {
        auto old = FlxG::state;
        FlxG::state = nullptr;
        // The old screen's destroy may ask for yet another screen; the last request wins.
        old->destroy();
    }
    FrameHooks::run(hooks.purgeGraphics);
    auto next = std::move(requested_);
    requested_ = nullptr;
    FlxG::state = next;
    next->markCreated();
    next->create();
}

void FlxGame::pumpEvents() {
    std::vector<PlatformEvent> events;
    Application::current().window().pollEvents(events);
    events.insert(events.end(), injected_.begin(), injected_.end());
    injected_.clear();
    for (auto& e : events) {
        switch (e.type) {
        case PlatformEvent::Type::Quit:
            quit_ = true;
            break;
        case PlatformEvent::Type::FocusGained:
            focused_ = true;
            if (FlxG::state) FlxG::state->onFocus();
            break;
        case PlatformEvent::Type::FocusLost:
            focused_ = false;
            if (FlxG::state) FlxG::state->onFocusLost();
            break;
        default:
            break;
        }
        for (auto& fn : FrameHooks::get().events)
            fn(e);
    }
}

void FlxGame::frame(double elapsed, bool draw) {
    auto& hooks = FrameHooks::get();
    // 0. A switch requested during the last frame applies before anything of this frame runs.
    if (!started_) start();
    applySwitch();
    // 1. Time for everything below.
    FlxG::elapsed = elapsed;
    simulated_ += elapsed;
    // 2. Input first, so this frame's update sees this frame's presses.
    pumpEvents();
    FrameHooks::run(hooks.input, elapsed);
    // 3. The music position is sampled before the song clock reads it; a finished song ends here.
    FrameHooks::run(hooks.sound, elapsed);
    // 4. Timers and tweens before the screen, so a countdown tick lands before that frame's gameplay.
    FrameHooks::run(hooks.managers, elapsed);
    // 5. The screen and its overlay.
    if (FlxG::state) FlxG::state->tryUpdate(elapsed);
    // 6. Camera effects run even while an overlay freezes the screen.
    FrameHooks::run(hooks.cameras, elapsed);
    // 7. Objects destroyed this frame leave their groups.
    FrameHooks::run(hooks.sweep);
    // 8. Draw when due.
    if (draw) drawFrame();
}

void FlxGame::drawFrame() {
    auto& app = Application::current();
    auto& video = app.window();
    auto& r = video.renderer();
    r.beginFrame(video.width(), video.height(), FlxG::width, FlxG::height);
    FrameHooks::run(FrameHooks::get().drawCameras);
    double now = ticks();
    for (auto& o : overlays_) {
        o->frameDrawn(now);
        if (o->visible)
            r.drawOverlayText(o->text(), static_cast<int>(o->x), static_cast<int>(o->y), o->textColor,
                              o->size);
    }
    r.endFrame();
    video.present();
}

void FlxGame::step(double dt, int frames) {
    for (int i = 0; i < frames && !quit_; ++i)
        frame(dt, true);
}

int FlxGame::run() {
    start();
    auto updateStart = now();
    long updatesDone = 0;
    auto drawStart = updateStart;
    long drawsDone = 0;
    int lastUpdateRate = FlxG::updateFramerate();
    int lastDrawRate = FlxG::drawFramerate();
    auto lastFrame = now();
    while (!quit_) {
        if (Application::quitSignalled()) break;
        int ur = focused_ ? FlxG::updateFramerate() : std::min(FlxG::updateFramerate(), focusLostFramerate);
        int dr = focused_ ? FlxG::drawFramerate() : std::min(FlxG::drawFramerate(), focusLostFramerate);
        auto t = now();
        // Deadlines are start + n * period; a rate change starts a new series.
        if (ur != lastUpdateRate) updateStart = t, updatesDone = 0, lastUpdateRate = ur;
        if (dr != lastDrawRate) drawStart = t, drawsDone = 0, lastDrawRate = dr;
        auto updatePeriod = std::chrono::duration<double>(1.0 / ur);
        auto drawPeriod = std::chrono::duration<double>(1.0 / dr);
        auto nextUpdate =
            updateStart + std::chrono::duration_cast<Clock::duration>(updatePeriod * (updatesDone + 1));
        auto nextDraw = drawStart + std::chrono::duration_cast<Clock::duration>(drawPeriod * (drawsDone + 1));
        if (t >= nextUpdate) {
            // At least the one whose deadline passed, whatever the rounding of the division says.
            long due = std::max(1L, static_cast<long>((t - updateStart) / updatePeriod) - updatesDone);
            if (!FlxG::fixedTimestep && due > 1) {
                // A measured step has nothing to catch up: one update spans the stall (up to the cap), and
                // the next comes a whole period after it, not at once with next to no time in it.
                updateStart = t - std::chrono::duration_cast<Clock::duration>(updatePeriod);
                updatesDone = 0;
                due = 1;
            } else if (due > 3) {
                // Catch up at most three frames, then drop the backlog rather than spiral.
                updatesDone += due - 3;
                due = 3;
            }
            for (long i = 0; i < due && !quit_; ++i) {
                double elapsed;
                if (FlxG::fixedTimestep) {
                    elapsed = 1.0 / ur;
                } else {
                    elapsed = std::chrono::duration<double>(now() - lastFrame).count();
                    elapsed = std::clamp(elapsed, 1e-6, FlxG::maxElapsed);
                }
                lastFrame = now();
                bool drawNow = i == due - 1 && now() >= nextDraw;
                frame(elapsed, drawNow);
                ++updatesDone;
                // Missed draws are skipped; this one counts even when the division rounds down.
                if (drawNow)
                    drawsDone = std::max(drawsDone + 1, static_cast<long>((now() - drawStart) / drawPeriod));
            }
            continue;
        }
        // Draws happen in updates, so the next update is the one deadline to wake for.
        sleep(std::min<Clock::duration>(nextUpdate - t, std::chrono::milliseconds(4)));
    }
    Application::current().fireExit(0);
    return 0;
}
