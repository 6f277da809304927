#pragma once
// A cached image: decoded pixels plus what was parsed from them (atlas and tile frames). Sprites share
// graphics through shared_ptr; FlxG::bitmap keeps them by key and drops unused, non-persistent ones at a
// state switch.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/display/BitmapData.h"
#include "platform/util/Object.h"

class FlxAtlasFrames;

class FlxGraphic : public Object {
public:
    // width/height < 0 take the bitmap's; larger values stretch the bitmap (solid fills, gradients).
    FlxGraphic(std::string key, std::shared_ptr<BitmapData> bitmap, int width = -1, int height = -1);
    const char* className() const override { return "flixel.graphics.FlxGraphic"; }

    // New graphics take this; it mirrors the "Persistent Cached Data" preference.
    static bool defaultPersist;

    // Cached under key, or the existing graphic of that key (unless unique). An empty key makes one.
    static std::shared_ptr<FlxGraphic> fromBitmapData(std::shared_ptr<BitmapData> bitmap, bool unique = false,
                                                      const std::string& key = "", bool cache = true);
    // An image asset by id ("shared:assets/shared/images/x.png" or a plain path). Null (one trace) if
    // missing.
    static std::shared_ptr<FlxGraphic> fromAssetKey(const std::string& id, bool unique = false,
                                                    const std::string& key = "", bool cache = true);
    // A solid colour of logical size w x h, backed by one pixel.
    static std::shared_ptr<FlxGraphic> fromRectangle(int width, int height, uint32_t argb,
                                                     bool unique = false, const std::string& key = "");

    std::string key;
    std::shared_ptr<BitmapData> bitmap;
    // The logical size frames are cut from.
    int width = 0;
    int height = 0;
    bool persist = false;
    bool unique = false;

    // Frames already parsed from this graphic, by the key of their description. Kept only while the
    // graphic is in the cache: the frames point back at the graphic, and leaving the cache breaks the loop.
    std::shared_ptr<FlxAtlasFrames> findFrames(const std::string& framesKey) const;
    void addFrames(const std::string& framesKey, std::shared_ptr<FlxAtlasFrames> frames);
    bool cached() const { return cached_; }
    // One frame covering the whole graphic.
    std::shared_ptr<FlxAtlasFrames> imageFrame();

    // Whether anything besides the cache and its own frame table holds this graphic or its frames.
    bool inUse() const;
    // Marks the graphic dead and drops its GPU copy; the pixels go with the last holder.
    void destroy();
    bool destroyed() const { return destroyed_; }

private:
    friend class BitmapFrontEnd;
    void leaveCache() {
        cached_ = false;
        frameCache_.clear();
    }
    std::map<std::string, std::shared_ptr<FlxAtlasFrames>> frameCache_;
    bool destroyed_ = false;
    bool cached_ = false;
};

using FlxGraphicPtr = std::shared_ptr<FlxGraphic>;

// What loadGraphic and the atlas readers accept: an asset id, a graphic or a bitmap.
struct FlxGraphicAsset {
    FlxGraphicAsset() = default;
    FlxGraphicAsset(const char* id_) : id(id_ ? id_ : "") {}
    FlxGraphicAsset(std::string id_) : id(std::move(id_)) {}
    FlxGraphicAsset(std::shared_ptr<FlxGraphic> g) : graphic(std::move(g)) {}
    FlxGraphicAsset(std::shared_ptr<BitmapData> b) : bitmap(std::move(b)) {}

    std::string id;
    std::shared_ptr<FlxGraphic> graphic;
    std::shared_ptr<BitmapData> bitmap;

    // The graphic it names, loading and caching it if needed; null when there is none.
    std::shared_ptr<FlxGraphic> resolve(bool unique = false, const std::string& key = "") const;
    bool empty() const { return id.empty() && !graphic && !bitmap; }
};

// The graphics cache, FlxG::bitmap.
class BitmapFrontEnd {
public:
    BitmapFrontEnd();
    ~BitmapFrontEnd();

    // Loads an image by id, or returns the cached one. Null, and one trace per id, when the file is missing,
    // refused (GameFiles) or cannot be decoded.
    std::shared_ptr<FlxGraphic> add(const std::string& id, bool unique = false, const std::string& key = "");
    std::shared_ptr<FlxGraphic> add(std::shared_ptr<BitmapData> bitmap, bool unique = false,
                                    const std::string& key = "");
    std::shared_ptr<FlxGraphic> create(int width, int height, uint32_t argb, bool unique = false,
                                       const std::string& key = "");
    std::shared_ptr<FlxGraphic> get(const std::string& key) const;
    bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    void addGraphic(const std::shared_ptr<FlxGraphic>& graphic);
    // The pixels of an image by id or game path, uncached. A name that failed once fails again at once,
    // without another decode or trace, until the cache is purged or cleared.
    std::shared_ptr<BitmapData> decode(const std::string& id);
    // A key not in the cache, made from base.
    std::string getUniqueKey(const std::string& base = "pixels") const;
    std::string findKeyForBitmap(const std::shared_ptr<BitmapData>& bitmap) const;

    void remove(const std::shared_ptr<FlxGraphic>& graphic);
    void removeByKey(const std::string& key);
    // Drops every graphic that is neither persistent nor in use (the purge at a state switch).
    void clearUnused();
    // Drops every graphic; sprites that hold one keep drawing it.
    void clearCache();
    int count() const { return static_cast<int>(cache_.size()); }

private:
    std::unordered_map<std::string, std::shared_ptr<FlxGraphic>> cache_;
    std::set<std::string> failed_;
};
