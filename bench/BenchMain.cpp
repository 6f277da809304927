// Every benchmark runs the real start-up first, as the executable does.
#include <benchmark/benchmark.h>

#include "startup/Startup.h"

int main(int argc, char** argv) {
    registerGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
