// Process entry. Everything from the start-up to the top-level error handler is GameMain's, so the tests
// that start it run the same code.
#include "startup/GameMain.h"

// Ask hybrid-graphics drivers for the discrete GPU; harmless elsewhere.
extern "C" {
__attribute__((visibility("default"))) int NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

int main() {
    return GameMain::run();
}
