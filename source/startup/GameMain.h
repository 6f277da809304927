#pragma once
// The process after `main`: the start-up, the game, its teardown, and the handler for errors nothing caught.
// `main` only calls run, so the tests that start this drive the game's real start and end.
class GameMain {
public:
    // The whole process; answers its exit status: 0 after a normal end (the window closed, SIGTERM or
    // SIGINT), 1 when a window was wanted and none opened, 255 after an error nothing caught (reported on
    // stderr and in a box before anything is torn down).
    static int run();
    // MORRIK_HEADLESS set to anything but "" or "0".
    static bool headlessRequested();
};
