#include "platform/Registrations.h"

void registerPlatform() {
    static bool done = false;
    if (done) return;
    done = true;

    // Frame hooks. Only the sweep list has two members: destroyed members leave their groups before the
    // sounds of the frame start, as they always have.
    hookCameras();
    hookSweepDestroyed();
    hookPurgeGraphics();
    hookInput();
    hookSound();
    hookFrameManagers();

    // By-name tables; bases link by type when first looked up, so their order is free.
    reflectApp();
    reflectBasic();
    reflectDisplay();
    reflectFlxTransitionableState();
    reflectInput();
    reflectRender();
    reflectSound();
    reflectText();
    reflectTween();
}
