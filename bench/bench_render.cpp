// 5,000 moving, animated atlas sprites per frame: the cost of a frame (update, quads, batching, drawing) on
// the null renderer and on the GL one. Sprites sharing one texture should take a handful of draw calls;
// the "drawCalls" counter reports them per frame.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxSprite.h"

namespace {

constexpr int SPRITES = 5000;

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

class Crowd : public FlxState {
public:
    void create() override {
        auto atlas = makeAtlas();
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> px(0, 1280), py(0, 720), v(-120, 120);
        for (int i = 0; i < SPRITES; ++i) {
            auto s = std::make_shared<FlxSprite>(px(rng), py(rng));
            s->setFrames(atlas);
            s->animation.addByPrefix("run", "run", 24, true);
            s->animation.play("run", true, false, i % 16);
            s->velocity.set(v(rng), v(rng));
            s->scale.set(1.5, 1.5);
            s->angle = i % 360;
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

void runCrowd(benchmark::State& state) {
    auto& r = Application::current().window().renderer();
    FlxGame game(1280, 720, [] { return std::make_shared<Crowd>(); });
    game.step(1.0 / 60, 2);
    for (auto _ : state)
        game.step(1.0 / 60, 1);
    state.counters["sprites"] = SPRITES;
    state.counters["quads"] = r.lastStats.quads;
    state.counters["batches"] = r.lastStats.batches;
    state.counters["drawCalls"] = r.lastStats.drawCalls;
}

void BM_Crowd5000Null(benchmark::State& state) {
    Application::current().setVideo(std::make_unique<NullVideo>(WindowConfig{}));
    runCrowd(state);
}
BENCHMARK(BM_Crowd5000Null)->Unit(benchmark::kMillisecond);

void BM_Crowd5000GL(benchmark::State& state) {
    auto& app = Application::current();
    app.shutdownVideo();
    app.init(WindowConfig{}, false);
    if (app.window().isNull()) {
        state.SkipWithError("no display for the GL renderer");
        return;
    }
    runCrowd(state);
    app.shutdownVideo();
}
BENCHMARK(BM_Crowd5000GL)->Unit(benchmark::kMillisecond);

} // namespace
