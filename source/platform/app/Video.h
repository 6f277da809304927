#pragma once
// The window and its event source. The SDL form opens a real window with a GL 3.3 core context; the null
// form has a fixed size and no events of its own.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Events.h"
#include "platform/render/Renderer.h"

struct WindowConfig {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = false;
};

class IVideo {
public:
    virtual ~IVideo() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void pollEvents(std::vector<PlatformEvent>& out) = 0;
    virtual void present() = 0;
    virtual IRenderer& renderer() = 0;
    virtual void setFullscreen(bool on) { fullscreen_ = on; }
    virtual bool fullscreen() const { return fullscreen_; }
    virtual void setCursorVisible(bool) {}
    virtual std::string title() const = 0;
    virtual bool isNull() const { return false; }

protected:
    bool fullscreen_ = false;
};

class NullVideo : public IVideo {
public:
    explicit NullVideo(const WindowConfig& c) : config_(c) {}
    int width() const override { return config_.width; }
    int height() const override { return config_.height; }
    void pollEvents(std::vector<PlatformEvent>&) override {}
    void present() override {}
    IRenderer& renderer() override { return renderer_; }
    std::string title() const override { return config_.title; }
    bool isNull() const override { return true; }

private:
    WindowConfig config_;
    NullRenderer renderer_;
};

// Opens a window with a GL context and the GL renderer; null (with a trace line, and the reason in `error`)
// when that fails. Installed by the window backend (SDL); while it is empty no window opens and the video is
// the null one.
extern std::unique_ptr<IVideo> (*openWindowVideo)(const WindowConfig& config, std::string* error);
