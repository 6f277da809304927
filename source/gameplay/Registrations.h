#pragma once
// This subsystem's part of the start-up: its by-name tables and its screens. Called once, from
// registerGame().
void registerGameplay();
