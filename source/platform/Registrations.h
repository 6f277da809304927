#pragma once
// The platform's part of the start-up: its frame hooks and its by-name tables. Nothing registers itself from
// a static initialiser, so every binary linking the platform gets the same program once this has run.

// Installs the frame hooks in their written order, then the tables; later calls do nothing.
void registerPlatform();

// Frame hooks, one per module (the order they are installed in is the order each hook list runs in).
void hookCameras();
void hookFrameManagers();
void hookInput();
void hookPurgeGraphics();
void hookSound();
void hookSweepDestroyed();

// By-name tables, one per module.
void reflectApp();
void reflectBasic();
void reflectDisplay();
void reflectFlxTransitionableState();
void reflectInput();
void reflectRender();
void reflectSound();
void reflectText();
void reflectTween();
