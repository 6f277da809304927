/*
 * Turns a graphic into named frames, read from Sparrow XML or packer text or cut as a regular
 * grid. Both text formats go through load, which resolves the image, asks the graphic for a
 * collection already kept under the same key, fetches the text and hands it to a parser. Parsers
 * and grid code alike add frames through addFrame, which keeps the name index in step with the
 * list. Finished collections are stored on the graphic, so callers asking for the same sheet share
 * one object and see each other's changes to it.
 */
#include "platform/display/FlxAtlasFrames.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>

#include "platform/assets/GameFiles.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {

// The description's text: a file's content when it names one, else the description itself.
std::string descriptionText(const std::string& description, bool& fromFile) {
    fromFile = false;
    // An empty, very long or multi-line string can't be a path worth looking up, so it is taken as
    // content without touching the file system.
    if (description.empty() || description.size() > 4096 || description.find('\n') != std::string::npos)
        return description;
    auto file = GameFiles::find(description, "sprite sheet description");
    if (!file) return description;
    try {
        std::string text = File::getBytes(file.path);
        fromFile = true;
        return text;
    } catch (const FileError& e) {
        // An unreadable file ends like an absent one: fromFile stays false and the caller gets the
        // name back, which load then reports as not found.
        trace(e.what());
        return description;
    }
}

// Looks like an id or a path rather than content.
bool looksLikeName(const std::string& s) {
    // Sparrow XML needs a "<" and a packer line needs a "=", so text with neither, on a single
    // line, holds no frames in either format.
    return s.find('<') == std::string::npos && s.find('=') == std::string::npos &&
           s.find('\n') == std::string::npos;
}

double attr(const pugi::xml_node& n, const char* name, double fallback = 0) {
    auto a = n.attribute(name);
    return a ? a.as_double(fallback) : fallback;
}

// The steps shared by both formats; parse receives the empty collection, the text without its byte
// order mark, and a label for trace lines. The result is never null, so callers can use it
// unchecked.
template <typename Parse>
std::shared_ptr<FlxAtlasFrames> load(const FlxGraphicAsset& source, const std::string& description,
                                     FlxAtlasFrames::Description is, std::string kind, Parse parse) {
    auto graphic = source.resolve();
    if (!graphic) {
        // A missing image file was reported by the cache already.
        if (source.id.empty()) trace("no image for the sprite sheet ", description);
        // Without a graphic there is nowhere to keep the result, so each such call returns a new
        // empty collection.
        return std::make_shared<FlxAtlasFrames>();
    }
    bool textOnly = is == FlxAtlasFrames::Description::Text;
    // The same string can mean a file in one mode and literal content in the other. The suffix
    // keeps the two results under separate keys, "sparrow:" and "sparrow-text:".
    if (textOnly) kind += "-text";
    std::string key = kind + ":" + description;
    if (auto cached = graphic->findFrames(key)) return cached;
    bool fromFile = false;
    // Text mode must not reach descriptionText, which would open a file if the content happened to
    // match a path.
    std::string text = textOnly ? description : descriptionText(description, fromFile);
    auto frames = std::make_shared<FlxAtlasFrames>(graphic);
    // A failure is kept like a success: every note asks for its sheet, and a broken one would be read and
    // traced note after note.
    if (!textOnly && !fromFile && looksLikeName(text))
        trace("sprite sheet description not found: ", description);
    else
        parse(*frames, StringTools::stripBom(text), fromFile ? description : std::string("(inline text)"));
    graphic->addFrames(key, frames);
    return frames;
}

} // namespace

std::shared_ptr<FlxFrame> FlxAtlasFrames::getByName(const std::string& name) const {
    int i = getIndexByName(name);
    return i < 0 ? nullptr : frames[static_cast<size_t>(i)];
}

int FlxAtlasFrames::getIndexByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

std::shared_ptr<FlxFrame> FlxAtlasFrames::getByIndex(int index) const {
    if (index < 0 || index >= numFrames()) return nullptr;
    return frames[static_cast<size_t>(index)];
}

// Frames must enter through here: one pushed straight into the list could not be found by name.
// The index is taken before the push, when numFrames() is still the new frame's position, and the
// name is copied before the frame is moved away. emplace ignores a name already present, so a
// duplicate is reachable only by its index.
void FlxAtlasFrames::addFrame(FlxFrame frame) {
    byName_.emplace(frame.name, numFrames());
    frames.push_back(std::make_shared<FlxFrame>(std::move(frame)));
}

void FlxAtlasFrames::parseSparrow(FlxAtlasFrames& into, const std::string& xml, const std::string& what) {
    pugi::xml_document doc;
    auto result = doc.load_string(xml.c_str());
    // A failed parse gives a null node, so malformed XML and a missing root element share the
    // branch below, and into is left unchanged.
    pugi::xml_node atlas = result ? doc.child("TextureAtlas") : pugi::xml_node();
    if (!atlas) {
        trace("broken sprite sheet description ", what, ": ",
              result ? "no TextureAtlas element" : result.description());
        return;
    }
    for (auto st : atlas.children("SubTexture")) {
        FlxFrame f;
        f.name = st.attribute("name").as_string();
        f.frame = FlxRect(attr(st, "x"), attr(st, "y"), attr(st, "width"), attr(st, "height"));
        f.rotated = st.attribute("rotated").as_bool(false);
        // The untrimmed size counts only when both values are positive; otherwise the region is
        // its own source box. displayWidth() allows for rotation, so a rotated region stored as 40
        // x 100 gets a source size of 100 x 40.
        double fw = attr(st, "frameWidth"), fh = attr(st, "frameHeight");
        if (fw > 0 && fh > 0)
            f.sourceSize.set(fw, fh);
        else
            f.sourceSize.set(f.displayWidth(), f.displayHeight());
        // Sparrow stores the trim as the source box's position relative to the region, hence the
        // sign change: frameX="-5" means the region sits 5 pixels inside the box, an offset of 5.
        f.offset.set(-attr(st, "frameX"), -attr(st, "frameY"));
        into.addFrame(std::move(f));
    }
}

// "idle0 = 0 64 32 48" becomes frame idle0 at (0, 64), 32 wide and 48 high. Lines without "=" are
// skipped. This format carries no trim or rotation, so the source size equals the region.
void FlxAtlasFrames::parsePacker(FlxAtlasFrames& into, const std::string& text) {
    for (auto& rawLine : StringTools::split(StringTools::trim(text), "\n")) {
        std::string line = StringTools::trim(rawLine);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        FlxFrame f;
        f.name = StringTools::trim(line.substr(0, eq));
        std::vector<int> nums;
        // Repeated spaces produce empty parts, which are dropped so that they don't shift the
        // later numbers. A part that isn't a number still takes its place, as 0.
        for (auto& part : StringTools::split(StringTools::trim(line.substr(eq + 1)), " "))
            if (!part.empty()) nums.push_back(parseInt(part).value_or(0));
        // Guarantees the four reads below: missing numbers become 0 and extra ones are cut off.
        nums.resize(4, 0);
        f.frame = FlxRect(nums[0], nums[1], nums[2], nums[3]);
        f.sourceSize.set(nums[2], nums[3]);
        into.addFrame(std::move(f));
    }
}

std::shared_ptr<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(const FlxGraphicAsset& source,
                                                            const std::string& description, Description is) {
    return load(source, description, is, "sparrow",
                [](FlxAtlasFrames& f, const std::string& t, const std::string& what) {
                    parseSparrow(f, t, what);
                    return f.numFrames() > 0;
                });
}

std::shared_ptr<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(const FlxGraphicAsset& source,
                                                                      const std::string& description,
                                                                      Description is) {
    return load(source, description, is, "packer",
                [](FlxAtlasFrames& f, const std::string& t, const std::string& what) {
                    parsePacker(f, t);
                    // parsePacker skips what it can't read without a word, so an empty result is
                    // the only sign of a wrong description.
                    if (f.numFrames() == 0) trace("no frames in the sprite sheet description ", what);
                    return f.numFrames() > 0;
                });
}

std::shared_ptr<FlxAtlasFrames> FlxTileFrames::fromGraphic(const std::shared_ptr<FlxGraphic>& graphic, int w,
                                                           int h) {
    if (!graphic) return std::make_shared<FlxAtlasFrames>();
    // Defaults are filled in before the key is built, so a size of 0 and the graphic's height
    // given explicitly share one cached grid.
    if (w <= 0) w = graphic->height;
    if (h <= 0) h = graphic->height;
    std::string key = "tiles:" + std::to_string(w) + "x" + std::to_string(h);
    if (auto cached = graphic->findFrames(key)) return cached;
    auto frames = std::make_shared<FlxAtlasFrames>(graphic);
    // Integer division leaves out partial cells at the right and bottom edges: a 100 x 50 graphic
    // with 32 x 32 cells gives 3 columns and 1 row.
    int cols = w > 0 ? graphic->width / w : 0, rows = h > 0 ? graphic->height / h : 0;
    if (cols == 0 || rows == 0) {
        FlxFrame f;
        f.name = graphic->key + "0";
        // Clips each side separately: a 20 x 50 graphic with 32 x 32 cells gives one 20 x 32
        // frame.
        double cw = std::min(w, graphic->width), ch = std::min(h, graphic->height);
        f.frame = FlxRect(0, 0, cw, ch);
        f.sourceSize.set(cw, ch);
        frames->addFrame(std::move(f));
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                FlxFrame f;
                // The number in the name equals the frame's index: with 4 columns, row 1 and
                // column 2 give 6.
                f.name = graphic->key + std::to_string(r * cols + c);
                f.frame = FlxRect(c * w, r * h, w, h);
                f.sourceSize.set(w, h);
                frames->addFrame(std::move(f));
            }
    }
    graphic->addFrames(key, frames);
    return frames;
}
