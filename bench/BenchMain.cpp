// Every benchmark runs the real start-up first, as the executable does.
#include <benchmark/benchmark.h>

#include "platform/app/Application.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
    registerGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // A GL window must close before the process's static objects go.
    Application::current().shutdownVideo();
    benchmark::Shutdown();
    return 0;
}
