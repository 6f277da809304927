// By-name reads and writes as scripts do them every frame: a scalar path through two objects, and a class
// path. Scalar reads should not allocate.
#include <benchmark/benchmark.h>

#include "platform/app/FlxState.h"
#include "platform/reflect/Reflect.h"

static Dynamic screenWithChild() {
    auto screen = std::make_shared<FlxState>();
    auto child = std::make_shared<FlxState>();
    screen->add(child);
    return Dynamic(ObjectPtr(screen));
}

static void BM_ScalarField(benchmark::State& state) {
    Dynamic screen = screenWithChild();
    for (auto _ : state)
        benchmark::DoNotOptimize(Reflect::getProperty(screen, "visible"));
}
BENCHMARK(BM_ScalarField);

static void BM_TwoPiecePath(benchmark::State& state) {
    Dynamic screen = screenWithChild();
    for (auto _ : state)
        benchmark::DoNotOptimize(Reflect::getPath(screen, "members.length"));
}
BENCHMARK(BM_TwoPiecePath);

static void BM_ScalarWrite(benchmark::State& state) {
    Dynamic screen = screenWithChild();
    for (auto _ : state)
        benchmark::DoNotOptimize(Reflect::setProperty(screen, "ID", 5));
}
BENCHMARK(BM_ScalarWrite);

static void BM_ClassPath(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Reflect::getStatic("flixel.FlxG", "width"));
}
BENCHMARK(BM_ClassPath);
