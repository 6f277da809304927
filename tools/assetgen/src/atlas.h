// Sprite-sheet building: frames are added in play order under their full frame names
// (prefix + 4-digit index), trimmed to their opaque area, de-duplicated, shelf-packed,
// and written as a PNG with a Sparrow XML description (or a packer text list).
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace ag {

class Pack;

struct AtlasFrame {
    std::string name;
    int image = 0; // index into the unique images
    Rect trim;     // opaque area inside the logical frame
    int logicalW = 0, logicalH = 0;
};

class Atlas {
public:
    // trim: crop frames to their opaque area (recorded with frameX/frameY/frameWidth/frameHeight).
    explicit Atlas(bool trim = true) : trim_(trim) {}

    // Adds one frame called `name` exactly.
    void addFrame(const std::string& name, const Canvas& frame);
    // Adds frames prefix + "0000", prefix + "0001", ... in order.
    void addAnimation(const std::string& prefix, const std::vector<Canvas>& frames);

    const std::vector<AtlasFrame>& frames() const { return frames_; }

    // Packs and writes images/<key>.png and .xml (Sparrow) relative to `dir` (e.g. "images/").
    void writeSparrow(Pack& pack, const std::string& pngPath, const std::string& xmlPath);
    // Packs and writes a PNG with a sprite-sheet-packer text list ("name = x y w h" per line).
    void writePacker(Pack& pack, const std::string& pngPath, const std::string& txtPath);

private:
    struct Placed {
        int x = 0, y = 0;
    };
    Canvas pack(std::vector<Placed>& where);

    bool trim_;
    std::vector<Canvas> images_;
    std::vector<uint64_t> hashes_;
    std::vector<AtlasFrame> frames_;
};

// A plain image cut into equal cells (for loadGraphic(..., animated, w, h) sheets).
Canvas gridSheet(const std::vector<Canvas>& cells, int columns, int cellW, int cellH);

std::string xmlEscape(const std::string& s);
std::string frameName(const std::string& prefix, int index);

} // namespace ag
