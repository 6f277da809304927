#pragma once
// Fonts for FlxText: the registry that turns a font name or file into a TTF path, and the engine that
// measures and renders lines. The SDL_ttf engine works without a window; tests install a fake one.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ITextEngine {
public:
    virtual ~ITextEngine() = default;
    // The width in pixels of one line without breaks.
    virtual int lineWidth(const std::string& fontFile, int size, const std::string& line) = 0;
    // The distance between baselines of consecutive lines.
    virtual int lineHeight(const std::string& fontFile, int size) = 0;
    // The line as 8-bit coverage, w x h, top row first. False when nothing renders (empty line, no font).
    virtual bool renderLine(const std::string& fontFile, int size, const std::string& line,
                            std::vector<uint8_t>& coverage, int& w, int& h) = 0;
};

// The process-wide engine: SDL_ttf unless a test installed another. Passing null restores SDL_ttf.
ITextEngine& textEngine();

// SDL_ttf. With glyphs, it draws each glyph of a font and size once and makes lines from those wherever that
// gives the very pixels SDL_ttf's own line would; without, SDL_ttf makes every line.
class TtfTextEngine : public ITextEngine {
public:
    // Whether lines of this font and size are made from glyphs (a font that kerns is not).
    virtual bool drawsFromGlyphs(const std::string& fontFile, int size) = 0;
};
std::unique_ptr<TtfTextEngine> makeTtfEngine(bool glyphs = true);
void setTextEngine(std::unique_ptr<ITextEngine> engine);

// Font names and files. Family names registered here ("VCR OSD Mono") map to files; anything else is taken
// as a file id or path; what resolves to no file falls back to the default font with one trace line.
class FontRegistry {
public:
    static void registerFont(const std::string& familyName, const std::string& file);
    // The file to open for a name, a file id or a path; "" picks the default font.
    static std::string resolve(const std::string& nameOrFile);
    // assets/fonts/default.ttf, else the system's DejaVu Sans (with one trace).
    static std::string defaultFont();
    // Back to the built-in families, forgetting what was traced.
    static void reset();

private:
    static std::map<std::string, std::string>& families();
    static std::set<std::string>& reported();
};
