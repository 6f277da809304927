// Frames of many moving, animated atlas sprites: the cost of a frame (update, quads, batching, drawing) on
// the null renderer and on the GL one, plain and with a colour-swap shader per sprite whose values differ
// by lane (as notes have). Counters per frame: drawCalls, batches, quads and allocs (heap allocations in a
// steady frame). Also the score line: a frame whose 1280-wide outlined text changes against one where it
// does not, with lines made from cached glyphs and with SDL_ttf making each line whole, as separate runs and
// turn about in one loop.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxSprite.h"
#include "platform/text/FlxText.h"
#include "platform/text/TextEngine.h"
#include "sprites/ColorSwap.h"

namespace {

// A 64 x 64 sheet of sixteen 16 x 16 frames named "run0000".."run0015".
std::shared_ptr<FlxAtlasFrames> makeAtlas() {
    auto bmp = std::make_shared<BitmapData>(64, 64);
    for (int i = 0; i < 16; ++i)
        bmp->fillRect((i % 4) * 16 + 2, (i / 4) * 16 + 2, 12, 12, 0xFF000000u | (i * 0x0F0F0F));
    auto graphic = FlxGraphic::fromBitmapData(bmp, false, "bench-atlas");
    std::string xml = "<TextureAtlas imagePath=\"bench.png\">";
    for (int i = 0; i < 16; ++i) {
        char name[16];
        snprintf(name, sizeof name, "run%04d", i);
        xml += "<SubTexture name=\"" + std::string(name) + "\" x=\"" + std::to_string((i % 4) * 16) +
               "\" y=\"" + std::to_string((i / 4) * 16) + "\" width=\"16\" height=\"16\"/>";
    }
    xml += "</TextureAtlas>";
    return FlxAtlasFrames::fromSparrow(graphic, xml);
}

// The lane colours a player might set: [hue, saturation, brightness] per lane.
constexpr double LANES[4][3] = {{0, 0, 0}, {0.25, -0.1, 0}, {0.5, 0.2, -0.1}, {0.75, 0, 0.2}};

class Crowd : public FlxState {
public:
    int sprites = 5000;
    bool colourSwap = false;
    std::vector<ColorSwapPtr> swaps;
    void create() override {
        auto atlas = makeAtlas();
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> px(0, 1280), py(0, 720), v(-120, 120);
        for (int i = 0; i < sprites; ++i) {
            auto s = std::make_shared<FlxSprite>(px(rng), py(rng));
            s->setFrames(atlas);
            s->animation.addByPrefix("run", "run", 24, true);
            s->animation.play("run", true, false, i % 16);
            s->velocity.set(v(rng), v(rng));
            s->scale.set(1.5, 1.5);
            s->angle = i % 360;
            if (colourSwap) {
                auto swap = std::make_shared<ColorSwap>();
                const double* lane = LANES[i % 4];
                swap->set_hue(lane[0]);
                swap->set_saturation(lane[1]);
                swap->set_brightness(lane[2]);
                s->shader = swap->shader;
                swaps.push_back(swap);
            }
            add(s);
        }
    }
    void update(double elapsed) override {
        FlxState::update(elapsed);
        // Keep them on screen so every one is drawn.
        for (auto& m : members) {
            auto* s = static_cast<FlxSprite*>(m.get());
            if (s->x < 0 || s->x > 1280) s->velocity.x = -s->velocity.x;
            if (s->y < 0 || s->y > 720) s->velocity.y = -s->velocity.y;
        }
    }
};

void runFrames(benchmark::State& state, const std::shared_ptr<FlxState>& screen, int sprites) {
    auto& r = Application::current().window().renderer();
    FlxGame game(1280, 720, [screen] { return screen; });
    game.step(1.0 / 60, 3);
    long allocs = 0;
    {
        alloc_counter::Scope counted;
        for (auto _ : state)
            game.step(1.0 / 60, 1);
        allocs = counted.value();
    }
    state.counters["sprites"] = sprites;
    state.counters["quads"] = r.lastStats.quads;
    state.counters["batches"] = r.lastStats.batches;
    state.counters["drawCalls"] = r.lastStats.drawCalls;
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

bool useBackend(benchmark::State& state, bool gl) {
    auto& app = Application::current();
    // A window is kept between runs: opening one again soon after closing it sometimes fails under Xvfb.
    if (gl && !app.window().isNull()) return true;
    app.shutdownVideo();
    if (!gl) {
        app.setVideo(std::make_unique<NullVideo>(WindowConfig{}));
        return true;
    }
    app.init(WindowConfig{}, false);
    if (app.window().isNull()) {
        state.SkipWithError("no display for the GL renderer");
        return false;
    }
    return true;
}

// range(0): sprites; range(1): 1 for a colour swap per sprite; range(2): 1 for GL.
void BM_Sprites(benchmark::State& state) {
    if (!useBackend(state, state.range(2) != 0)) return;
    auto crowd = std::make_shared<Crowd>();
    crowd->sprites = static_cast<int>(state.range(0));
    crowd->colourSwap = state.range(1) != 0;
    runFrames(state, crowd, crowd->sprites);
    state.SetLabel(std::string(state.range(2) ? "GL" : "null") +
                   (crowd->colourSwap ? " colour-swap" : " plain"));
}
BENCHMARK(BM_Sprites)
    ->ArgNames({"sprites", "swap", "gl"})
    ->ArgsProduct({{5000, 10000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A score line as the gameplay screen shows it: 1280 wide, centred, outlined; changing every frame or not.
class ScoreLine : public FlxState {
public:
    bool changing = false;
    std::shared_ptr<FlxText> score;
    int hits = 0;
    void create() override {
        score = std::make_shared<FlxText>(0, 680, 1280, "", 20);
        score->setFormat("", 20, 0xFFFFFFFF, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE, 0xFF000000);
        score->borderSize = 1.25;
        score->setText(line());
        add(score);
    }
    std::string line() const {
        return "Score: " + std::to_string(hits * 350) + " | Misses: " + std::to_string(hits / 50) +
               " | Rating: Sick! (" + std::to_string(90 + hits % 10) + ".25%) - FC";
    }
    void update(double elapsed) override {
        if (changing) {
            ++hits;
            score->setText(line());
        }
        FlxState::update(elapsed);
    }
};

// range(0): 1 for a line that changes every frame; range(1): 1 for lines made from cached glyphs (as the
// game draws them), 0 for SDL_ttf making every line whole (as it did before).
void BM_ScoreLineGL(benchmark::State& state) {
    if (!useBackend(state, true)) return;
    setTextEngine(makeTtfEngine(state.range(1) != 0));
    auto screen = std::make_shared<ScoreLine>();
    screen->changing = state.range(0) != 0;
    runFrames(state, screen, 0);
    state.SetLabel(std::string(screen->changing ? "changing" : "still") +
                   (state.range(1) ? ", glyphs" : ", whole lines"));
    setTextEngine(nullptr);
}
BENCHMARK(BM_ScoreLineGL)
    ->ArgNames({"changing", "glyphs"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The two score-line frames in one loop, turn about (the line changes on every other frame), each timed in
// the main thread's CPU: a load that comes and goes on a shared machine weighs on both alike. Counters:
// still_us and changing_us (medians), ratio (changing / still).
void BM_ScoreLineTurnAboutGL(benchmark::State& state) {
    if (!useBackend(state, true)) return;
    setTextEngine(makeTtfEngine(state.range(0) != 0));
    auto screen = std::make_shared<ScoreLine>();
    FlxGame game(1280, 720, [screen] { return screen; });
    game.step(1.0 / 60, 3);
    std::vector<double> still, changing;
    still.reserve(1 << 16);
    changing.reserve(1 << 16);
    bool change = false;
    for (auto _ : state) {
        change = !change;
        screen->changing = change;
        double t0 = threadCpuMicros();
        game.step(1.0 / 60, 1);
        double dt = threadCpuMicros() - t0;
        if (still.size() < still.capacity() && changing.size() < changing.capacity())
            (change ? changing : still).push_back(dt);
    }
    double s = median(still), c = median(changing);
    state.counters["still_us"] = s;
    state.counters["changing_us"] = c;
    state.counters["ratio"] = s > 0 ? c / s : 0;
    state.SetLabel(state.range(0) ? "glyphs" : "whole lines");
    setTextEngine(nullptr);
}
BENCHMARK(BM_ScoreLineTurnAboutGL)->ArgName("glyphs")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
