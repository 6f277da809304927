/*
 * Implements the clipboard backend on SDL, reporting no text and ignoring writes until SDL's video
 * subsystem is initialised.
 */
#include <SDL.h>

#include "platform/app/sdl/SdlBackend.h"
#include "platform/ui/Clipboard.h"

namespace {
class SdlClipboard : public ClipboardBackend {
public:
    std::optional<std::string> getText() override {
        if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return std::nullopt;
        char* raw = SDL_GetClipboardText();
        if (!raw) return std::nullopt;
        // Copied before SDL_free(), because SDL hands over a buffer that the caller must release.
        std::string s(raw);
        SDL_free(raw);
        return s;
    }
    void setText(const std::string& text) override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
    }
};
} // namespace

std::shared_ptr<ClipboardBackend> createSdlClipboard() {
    return std::make_shared<SdlClipboard>();
}
