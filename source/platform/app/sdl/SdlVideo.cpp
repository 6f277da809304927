/*
 * Opens an SDL window with an OpenGL context and serves it to the game as an IVideo.
 * createSdlVideo brings up the video subsystem, the window and the context in that order, then
 * hands them to an SdlVideo, which adds the renderer and owns everything until its destructor.
 * While the game runs, pollEvents translates SDL's queue into platform events, and present shows
 * what the renderer drew.
 */
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>

#include "platform/app/Video.h"
#include "platform/app/sdl/SdlBackend.h"
#include "platform/render/gl/GLRenderer.h"
#include "platform/util/Trace.h"

// In DisplayLoss.cpp, apart from the rest for Xlib's macros.
void installDisplayLossHandler();

namespace {

// Takes ownership of the window, the context and one count on SDL's video subsystem.
class SdlVideo : public IVideo {
public:
    SdlVideo(SDL_Window* w, SDL_GLContext c, std::string title)
        : window_(w), context_(c), title_(std::move(title)) {
        // SDL makes a new context current on the calling thread, so the renderer can use GL while
        // it is built.
        renderer_ = std::make_unique<GLRenderer>();
    }
    ~SdlVideo() override {
        // The renderer goes while its context still exists, and the context before the window it
        // was made for.
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        // Balances the SDL_InitSubSystem in createSdlVideo; SDL counts these calls for each
        // subsystem.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int width() const override {
        int w, h;
        // Read live because a resizable window can change size at any time, and FlxGame::drawFrame
        // passes this to the renderer each frame.
        SDL_GetWindowSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w, h;
        SDL_GetWindowSize(window_, &w, &h);
        return h;
    }
    std::string title() const override { return SDL_GetWindowTitle(window_); }
    IRenderer& renderer() override { return *renderer_; }
    void present() override { SDL_GL_SwapWindow(window_); }
    void setFullscreen(bool on) override {
        // The flag changes only when SDL reports success, so fullscreen() does not claim a mode
        // that was refused. The desktop variant keeps the desktop's resolution instead of
        // switching the display mode.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    }
    void setCursorVisible(bool on) override { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

    void pollEvents(std::vector<PlatformEvent>& out) override {
        SDL_Event e;
        // Drains the whole queue. A break leads to the push at the bottom; a continue skips it,
        // which drops the event.
        while (SDL_PollEvent(&e)) {
            PlatformEvent p;
            switch (e.type) {
            case SDL_QUIT:
                p.type = PlatformEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    p.type = PlatformEvent::Type::FocusGained;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    p.type = PlatformEvent::Type::FocusLost;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // SIZE_CHANGED comes for resizes by the user and by program calls alike, so
                    // SDL's narrower RESIZED event can be dropped.
                    p.type = PlatformEvent::Type::Resized;
                    p.x = e.window.data1;
                    p.y = e.window.data2;
                } else
                    continue;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                p.type = e.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
                // No game key is chosen here; the scancode and sym travel with the event, and
                // those are the two values sdlKeyToFlx takes.
                p.key = -1;
                p.scancode = e.key.keysym.scancode;
                p.sym = e.key.keysym.sym;
                p.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                p.type = PlatformEvent::Type::TextInput;
                p.text = e.text.text;
                break;
            case SDL_MOUSEMOTION:
                p.type = PlatformEvent::Type::MouseMove;
                p.x = e.motion.x;
                p.y = e.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                p.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::MouseDown
                                                       : PlatformEvent::Type::MouseUp;
                p.x = e.button.x;
                p.y = e.button.y;
                // Left is 0 and middle is 1; the right button and any extra side buttons all come
                // out as 2.
                p.button = e.button.button == SDL_BUTTON_LEFT     ? 0
                           : e.button.button == SDL_BUTTON_MIDDLE ? 1
                                                                  : 2;
                break;
            case SDL_MOUSEWHEEL:
                p.type = PlatformEvent::Type::MouseWheel;
                // Only the vertical amount is passed on, so a purely sideways scroll arrives as 0.
                p.wheel = e.wheel.y;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                p.type = PlatformEvent::Type::PadAdded;
                p.pad = e.cdevice.which; // a device index here; the input module opens it
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                p.type = PlatformEvent::Type::PadRemoved;
                // From here on SDL gives the joystick instance id, which is not the device index
                // sent when the pad was added.
                p.pad = e.cdevice.which;
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                p.type = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEvent::Type::PadButtonDown
                                                            : PlatformEvent::Type::PadButtonUp;
                p.pad = e.cbutton.which;
                p.button = e.cbutton.button;
                break;
            case SDL_CONTROLLERAXISMOTION:
                p.type = PlatformEvent::Type::PadAxis;
                p.pad = e.caxis.which;
                p.axis = e.caxis.axis;
                // SDL's range is -32768 to 32767: 32767 gives exactly 1, 16384 about 0.5, and
                // -32768 lands just below -1.
                p.value = e.caxis.value / 32767.0;
                break;
            default:
                continue;
            }
            out.push_back(std::move(p));
        }
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    std::string title_;
    std::unique_ptr<GLRenderer> renderer_;
};

} // namespace

// Returns a complete video or null. Each failure undoes the steps already done, newest first, so
// the caller has nothing to release.
std::unique_ptr<IVideo> createSdlVideo(const WindowConfig& c, std::string* error) {
    auto fail = [error](const char* what) {
        // Callers report before they clean up, because a later SDL call could replace the error
        // text read here.
        trace(what, SDL_GetError());
        if (error) *error = std::string(what) + SDL_GetError();
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("no window: ");
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no display SDL falls back to drawing into memory: a window nobody sees is no window, unless the
    // user asked for that driver by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    // With SDL_VIDEODRIVER set to dummy, the dummy driver passes; with the variable unset, the
    // same driver is turned down.
    if (invisible && !(asked && std::strcmp(asked, driver) == 0)) {
        trace("no window: no display found (SDL offers only its ", driver, " driver)");
        if (error) *error = std::string("no display found; SDL offers only its ") + driver + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Other drivers hold no X connection of their own to lose, so the Xlib handler is set only for
    // this one.
    if (std::strcmp(driver, "x11") == 0) installDisplayLossHandler();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | (c.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* w = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     c.width, c.height, flags);
    if (!w) {
        fail("no window: ");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        // Reported while the window still exists; the window then goes before the subsystem it
        // belongs to.
        fail("no GL 3.3 context: ");
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Applies to the current context, so it has to follow its creation. With an interval of 0 a
    // swap does not wait for the display, which leaves the pacing to FlxGame::run.
    SDL_GL_SetSwapInterval(c.vsync ? 1 : 0);
    return std::make_unique<SdlVideo>(w, ctx, c.title);
}
