// What happens when the X server goes away under a running game.
#include <X11/Xlib.h>
#include <cstring>
#include <unistd.h>

namespace {

// Xlib's own handler calls exit() from inside the event poll, and what exit() then runs goes back into Xlib
// on the dead connection and spins for ever. Nothing can be drawn or torn down through that connection: say
// so and end at once. Saves are written on this thread, so none is half done here.
int onDisplayLost(Display* display) {
    const char* name = display ? DisplayString(display) : "";
    const char head[] = "Lost the connection to the display ";
    const char tail[] = "; the game ends.\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, head, sizeof head - 1);
    n = write(STDERR_FILENO, name, std::strlen(name));
    n = write(STDERR_FILENO, tail, sizeof tail - 1);
    _exit(1);
}

} // namespace

void installDisplayLossHandler() {
    XSetIOErrorHandler(onDisplayLost);
}
