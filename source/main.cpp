// Process entry. Everything from set-up to the top-level error handler is GameMain's, so the tests that
// start it run the same code; the script host registers here, above the layers GameMain lives in.
#include "core/GameMain.h"
#include "scripting/Scripting.h"

// Ask hybrid-graphics drivers for the discrete GPU; harmless elsewhere.
extern "C" {
__attribute__((visibility("default"))) int NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

int main() {
    registerScripting();
    return GameMain::run();
}
