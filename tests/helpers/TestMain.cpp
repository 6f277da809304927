// Every test binary runs the real start-up before its first test, as the executable does, and starts each
// test from the same global state (GlobalState.h).
#include <gtest/gtest.h>

#include "helpers/GlobalState.h"
#include "platform/assets/GameFiles.h"
#include "startup/Startup.h"

namespace {
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetGlobalState(); }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    registerGame();
    // Tests name their fixtures by absolute path where the game names files under its own folders.
    GameFiles::addRoot(MORRIK_TEST_FIXTURES);
    test_state::initial();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
