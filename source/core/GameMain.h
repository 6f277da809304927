#pragma once
// The process after `main`: application set-up, the game, its teardown, and the handler for errors nothing
// caught. `main` only calls run, so the tests that start this drive the game's real start and end.
class GameMain {
public:
    // The whole process; answers its exit status: 0 after a normal end (the window closed, SIGTERM or
    // SIGINT), 1 when a window was wanted and none opened, 255 after an error nothing caught.
    static int run();
    // The application's meta and its window as the game opens them (none when headless). False when a window
    // was wanted and none opened, with the reason on stderr.
    static bool openApplication(bool headless);
    // MORRIK_HEADLESS set to anything but "" or "0".
    static bool headlessRequested();
};
