// Every test binary runs the real start-up before its first test, as the executable does.
#include <gtest/gtest.h>

#include "startup/Startup.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    registerGame();
    return RUN_ALL_TESTS();
}
