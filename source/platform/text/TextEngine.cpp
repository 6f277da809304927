#include "platform/text/TextEngine.h"

#include <SDL_ttf.h>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/assets/AssetId.h"
#include "platform/assets/Assets.h"
#include "platform/util/Trace.h"

namespace {

const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

class TtfEngine : public ITextEngine {
public:
    ~TtfEngine() override {
        for (auto& [file, sizes] : fonts_)
            for (auto& [size, f] : sizes)
                if (f) TTF_CloseFont(f);
        if (initialised_) TTF_Quit();
    }

    int lineWidth(const std::string& file, int size, const std::string& line) override {
        TTF_Font* f = font(file, size);
        if (!f || line.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    int lineHeight(const std::string& file, int size) override {
        TTF_Font* f = font(file, size);
        return f ? TTF_FontLineSkip(f) : size;
    }

    bool renderLine(const std::string& file, int size, const std::string& line,
                    std::vector<uint8_t>& coverage, int& w, int& h) override {
        TTF_Font* f = font(file, size);
        if (!f || line.empty()) return false;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return false;
        // Blended lines come as ARGB8888 already; convert only what does not.
        SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (conv != s) SDL_FreeSurface(s);
        if (!conv) return false;
        w = conv->w;
        h = conv->h;
        coverage.resize(static_cast<size_t>(w) * h);
        SDL_LockSurface(conv);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                          y * conv->pitch);
            uint8_t* out = coverage.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
        return true;
    }

private:
    TTF_Font* font(const std::string& file, int size) {
        if (size <= 0) size = 1;
        // Found without copying the path: texts measure and draw every time they change.
        auto byFile = fonts_.find(file);
        if (byFile != fonts_.end())
            if (auto it = byFile->second.find(size); it != byFile->second.end()) return it->second;
        if (!initialised_) {
            if (!TTF_WasInit() && TTF_Init() != 0) {
                traceLimited("no font engine: ", TTF_GetError());
                return fonts_[file][size] = nullptr;
            }
            initialised_ = true;
        }
        TTF_Font* f = TTF_OpenFont(file.c_str(), size);
        if (!f) traceLimited("could not open the font ", file, ": ", TTF_GetError());
        return fonts_[file][size] = f;
    }

    std::map<std::string, std::map<int, TTF_Font*>, std::less<>> fonts_;
    bool initialised_ = false;
};

std::unique_ptr<ITextEngine>& engineSlot() {
    static std::unique_ptr<ITextEngine> engine;
    return engine;
}

} // namespace

ITextEngine& textEngine() {
    auto& e = engineSlot();
    if (!e) e = std::make_unique<TtfEngine>();
    return *e;
}

void setTextEngine(std::unique_ptr<ITextEngine> engine) {
    engineSlot() = std::move(engine);
}

std::map<std::string, std::string>& FontRegistry::families() {
    static std::map<std::string, std::string> f = {
        {"VCR OSD Mono", "assets/fonts/vcr.ttf"},
        {"Pixel Arial 11 Bold", "assets/fonts/pixel.ttf"},
    };
    return f;
}

std::set<std::string>& FontRegistry::reported() {
    static std::set<std::string> r;
    return r;
}

void FontRegistry::registerFont(const std::string& name, const std::string& file) {
    families()[name] = file;
}

std::string FontRegistry::defaultFont() {
    if (isFile("assets/fonts/default.ttf")) return "assets/fonts/default.ttf";
    if (reported().insert("(default)").second) trace("no assets/fonts/default.ttf; using ", SYSTEM_FONT);
    return SYSTEM_FONT;
}

std::string FontRegistry::resolve(const std::string& name) {
    if (name.empty()) return defaultFont();
    std::string file = name;
    if (auto it = families().find(name); it != families().end()) file = it->second;
    if (auto p = Assets::getPath(file); p && isFile(*p)) return *p;
    std::string path = assetIdToPath(file);
    if (isFile(path)) return path;
    if (reported().insert(name).second) trace("font not found: ", name, "; using the default font");
    return defaultFont();
}

void FontRegistry::reset() {
    families() = {{"VCR OSD Mono", "assets/fonts/vcr.ttf"},
                  {"Pixel Arial 11 Bold", "assets/fonts/pixel.ttf"}};
    reported().clear();
}
