#pragma once
// The program is put together here, in one written order, and nowhere else: the executable, the scenario
// harness, the tests and the benchmarks all call this, so every binary gets the same program however it
// links.

// The platform's frame hooks and tables, its backends (window, audio device), then each game subsystem's
// tables and screens in dependency order.
// Runs once per process; later calls do nothing.
void registerGame();

// Everything before the game object: the registrations, the asset libraries, the application's names and
// version, and the window (the null video when headless). The working folder must already be the game's.
void startGame(bool headless);
