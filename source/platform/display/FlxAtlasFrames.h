#pragma once
// Frames cut from a graphic: Sparrow XML atlases, packer text atlases and regular tile grids.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxPoint.h"
#include "platform/display/FlxRect.h"

// One frame: a region of the graphic placed in an untrimmed source box.
struct FlxFrame {
    std::string name;
    // The region in graphic pixels, as stored.
    FlxRect frame;
    // The region holds the frame turned 90 degrees clockwise, so its width is the frame's height.
    bool rotated = false;
    // The untrimmed size; frameWidth/frameHeight of a sprite showing this frame.
    FlxPoint sourceSize;
    // Where the region's top-left corner sits inside the source box (the trim).
    FlxPoint offset;

    // The region's size as drawn (un-rotated).
    double displayWidth() const { return rotated ? frame.height : frame.width; }
    double displayHeight() const { return rotated ? frame.width : frame.height; }
};

class FlxAtlasFrames : public Object {
public:
    explicit FlxAtlasFrames(std::shared_ptr<FlxGraphic> parent = nullptr) : parent(std::move(parent)) {}
    const char* className() const override { return "flixel.graphics.frames.FlxAtlasFrames"; }

    std::shared_ptr<FlxGraphic> parent;
    // In file order.
    std::vector<std::shared_ptr<FlxFrame>> frames;

    int numFrames() const { return static_cast<int>(frames.size()); }
    // The first frame of that name; null when absent.
    std::shared_ptr<FlxFrame> getByName(const std::string& name) const;
    int getIndexByName(const std::string& name) const;
    std::shared_ptr<FlxFrame> getByIndex(int index) const;
    void addFrame(FlxFrame frame);

    // NameOrText: the description is the text of a TEXT asset when it names an existing file, else the XML
    // itself. Text: it is the XML itself whatever it says (a mod's file content, which must never pick a file
    // to read). A missing image, a missing description or broken XML give empty frames and one trace line.
    // Parsed once per graphic and description.
    enum class Description { NameOrText, Text };
    static std::shared_ptr<FlxAtlasFrames> fromSparrow(const FlxGraphicAsset& source,
                                                       const std::string& description,
                                                       Description is = Description::NameOrText);
    // Lines "name = x y w h", the description read as for fromSparrow.
    static std::shared_ptr<FlxAtlasFrames> fromSpriteSheetPacker(const FlxGraphicAsset& source,
                                                                 const std::string& description,
                                                                 Description is = Description::NameOrText);
    // The parsers alone, for a graphic already at hand; `what` names the description in trace lines.
    static void parseSparrow(FlxAtlasFrames& into, const std::string& xml, const std::string& what);
    static void parsePacker(FlxAtlasFrames& into, const std::string& text);

private:
    std::unordered_map<std::string, int> byName_;
};

using FlxFramesCollection = FlxAtlasFrames;
using FlxAtlasFramesPtr = std::shared_ptr<FlxAtlasFrames>;

namespace FlxTileFrames {
// A grid of w x h cells, row-major; at least one frame, clipped, when the graphic is smaller than a cell.
// A size of 0 means the graphic's height (square cells).
std::shared_ptr<FlxAtlasFrames> fromGraphic(const std::shared_ptr<FlxGraphic>& graphic, int width,
                                            int height);
} // namespace FlxTileFrames
