/*
 * Builds graphics from asset ids, bitmaps or solid colours and keeps them in a map by key, so that
 * a later request for a key can share the same object. A graphic newly put in the map passes
 * through addGraphic, which marks it as cached; only then does it store parsed frames, because
 * those point back at it. A purge compares reference counts to find graphics nobody outside holds,
 * takes them out of the map, empties their frame table and drops their GPU copy.
 */
#include "platform/display/FlxGraphic.h"

#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/assets/GameFiles.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/util/Trace.h"

bool FlxGraphic::defaultPersist = false;
BitmapFrontEnd FlxG::bitmap;

void hookPurgeGraphics() {
    FrameHooks::get().purgeGraphics.push_back([] { FlxG::bitmap.clearUnused(); });
}

namespace {

std::string colorKey(int w, int h, uint32_t argb) {
    char buf[64];
    // A 10 x 20 fill in 0xFF00FF00 gives "solid:10x20:FF00FF00", so equal fills share one graphic.
    snprintf(buf, sizeof buf, "solid:%dx%d:%08X", w, h, argb);
    return buf;
}
} // namespace

FlxGraphic::FlxGraphic(std::string key_, std::shared_ptr<BitmapData> bmp, int w, int h)
    : key(std::move(key_)), bitmap(std::move(bmp)), persist(defaultPersist) {
    // A size of 0 is kept as given; a negative one falls back to the bitmap's, or to 0 without a
    // bitmap.
    width = w >= 0 ? w : (bitmap ? bitmap->width : 0);
    height = h >= 0 ? h : (bitmap ? bitmap->height : 0);
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromBitmapData(std::shared_ptr<BitmapData> bmp, bool unique,
                                                       const std::string& key, bool cache) {
    if (!bmp) return nullptr;
    if (!unique && cache) {
        if (!key.empty()) {
            if (auto g = FlxG::bitmap.get(key)) return g;
        } else {
            // Without a key the bitmap object itself is the identity: wrapping the same one twice
            // finds the first graphic.
            std::string found = FlxG::bitmap.findKeyForBitmap(bmp);
            if (!found.empty()) return FlxG::bitmap.get(found);
        }
    }
    // With "bitmap" already taken, a keyless bitmap becomes "bitmap_1"; a given key is used as it
    // stands unless unique is set.
    std::string k = key.empty() || unique ? FlxG::bitmap.getUniqueKey(key.empty() ? "bitmap" : key) : key;
    auto g = std::make_shared<FlxGraphic>(k, std::move(bmp));
    g->unique = unique;
    if (cache) FlxG::bitmap.addGraphic(g);
    return g;
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromAssetKey(const std::string& id, bool unique,
                                                     const std::string& key, bool cache) {
    if (!cache) {
        auto bmp = FlxG::bitmap.decode(id);
        if (!bmp) return nullptr;
        return std::make_shared<FlxGraphic>(key.empty() ? id : key, bmp);
    }
    return FlxG::bitmap.add(id, unique, key);
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromRectangle(int w, int h, uint32_t argb, bool unique,
                                                      const std::string& key) {
    return FlxG::bitmap.create(w, h, argb, unique, key);
}

std::shared_ptr<FlxAtlasFrames> FlxGraphic::findFrames(const std::string& framesKey) const {
    auto it = frameCache_.find(framesKey);
    return it == frameCache_.end() ? nullptr : it->second;
}

void FlxGraphic::addFrames(const std::string& framesKey, std::shared_ptr<FlxAtlasFrames> frames) {
    // The frames hold their graphic by shared_ptr, so storing them on one outside the cache would
    // form a cycle that no purge breaks, and neither would be freed.
    if (destroyed_ || !frames || !cached_) return;
    frameCache_[framesKey] = std::move(frames);
}

std::shared_ptr<FlxAtlasFrames> FlxGraphic::imageFrame() {
    if (auto f = findFrames("image")) return f;
    auto self = std::static_pointer_cast<FlxGraphic>(shared_from_this());
    auto frames = std::make_shared<FlxAtlasFrames>(self);
    FlxFrame f;
    f.name = key;
    f.frame = FlxRect(0, 0, width, height);
    f.sourceSize.set(width, height);
    frames->addFrame(std::move(f));
    addFrames("image", frames);
    return frames;
}

bool FlxGraphic::inUse() const {
    // The cache map and each cached frame table (which points back here) account for the known holders.
    long known = 1;
    for (auto& [k, f] : frameCache_) {
        // Frames held elsewhere keep the graphic in use, even if nobody holds it directly.
        if (f.use_count() > 1) return true;
        if (f->parent.get() == this) ++known;
    }
    // A cached graphic with its image frame stored has known = 2, for the map and the frame
    // table's parent; a sprite holding it makes 3 holders, so it is in use.
    long holders = static_cast<long>(weak_from_this().use_count());
    return holders > known;
}

void FlxGraphic::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Breaks the graphic <-> frames cycle.
    frameCache_.clear();
    if (bitmap) bitmap->gpu.reset();
}

std::shared_ptr<FlxGraphic> FlxGraphicAsset::resolve(bool unique, const std::string& key) const {
    if (graphic) return graphic;
    if (bitmap) return FlxGraphic::fromBitmapData(bitmap, unique, key);
    if (id.empty()) return nullptr;
    return FlxG::bitmap.add(id, unique, key);
}

BitmapFrontEnd::BitmapFrontEnd() = default;

BitmapFrontEnd::~BitmapFrontEnd() {
    clearCache();
}

std::shared_ptr<FlxGraphic> BitmapFrontEnd::add(const std::string& id, bool unique, const std::string& key) {
    std::string k = key.empty() ? id : key;
    // The lookup goes by key alone: whatever is cached under a given key is returned, and id is
    // not compared.
    if (!unique)
        if (auto g = get(k)) return g;
    auto bmp = decode(id);
    if (!bmp) return nullptr;
    if (unique) k = getUniqueKey(k);
    auto g = std::make_shared<FlxGraphic>(k, bmp);
    g->unique = unique;
    addGraphic(g);
    return g;
}

std::shared_ptr<BitmapData> BitmapFrontEnd::decode(const std::string& id) {
    if (failed_.count(id)) return nullptr;
    std::shared_ptr<BitmapData> bmp;
    auto file = GameFiles::find(id, "image");
    if (file)
        bmp = BitmapData::fromFile(file.path);
    else if (file.found == GameFiles::Found::Missing)
        trace("image not found: ", id);
    // A damaged sheet asked for by every note would otherwise be decoded, and traced, note after note.
    if (!bmp) failed_.insert(id);
    return bmp;
}

std::shared_ptr<FlxGraphic> BitmapFrontEnd::add(std::shared_ptr<BitmapData> bmp, bool unique,
                                                const std::string& key) {
    return FlxGraphic::fromBitmapData(std::move(bmp), unique, key);
}

std::shared_ptr<FlxGraphic> BitmapFrontEnd::create(int w, int h, uint32_t argb, bool unique,
                                                   const std::string& key) {
    std::string k = key.empty() ? colorKey(w, h, argb) : key;
    if (!unique)
        if (auto g = get(k)) return g;
    if (unique) k = getUniqueKey(k);
    // One pixel is stretched to the logical size. Clamping to 0 matters because the constructor
    // reads a negative size as the bitmap's own, which would give 1.
    auto g = std::make_shared<FlxGraphic>(k, std::make_shared<BitmapData>(1, 1, true, argb), std::max(0, w),
                                          std::max(0, h));
    g->unique = unique;
    addGraphic(g);
    return g;
}

std::shared_ptr<FlxGraphic> BitmapFrontEnd::get(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

void BitmapFrontEnd::addGraphic(const std::shared_ptr<FlxGraphic>& g) {
    if (!g) return;
    auto& slot = cache_[g->key];
    // A different graphic replaced under its key loses its frame table but is not destroyed, so
    // its holders can go on using it.
    if (slot && slot != g) slot->leaveCache();
    slot = g;
    g->cached_ = true;
}

std::string BitmapFrontEnd::getUniqueKey(const std::string& base) const {
    if (!cache_.count(base)) return base;
    for (int i = 1;; ++i) {
        std::string k = base + "_" + std::to_string(i);
        if (!cache_.count(k)) return k;
    }
}

std::string BitmapFrontEnd::findKeyForBitmap(const std::shared_ptr<BitmapData>& bmp) const {
    for (auto& [k, g] : cache_)
        if (g->bitmap == bmp) return k;
    return "";
}

void BitmapFrontEnd::remove(const std::shared_ptr<FlxGraphic>& g) {
    if (!g) return;
    auto it = cache_.find(g->key);
    // Another graphic may have taken this key since; then the cached one stays and g is left
    // alone.
    if (it != cache_.end() && it->second == g) {
        cache_.erase(it);
        g->leaveCache();
        g->destroy();
    }
}

void BitmapFrontEnd::removeByKey(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    // This copy keeps the graphic alive past the erase. Unlike clearUnused, the call destroys it
    // even while in use.
    auto g = it->second;
    cache_.erase(it);
    g->leaveCache();
    g->destroy();
}

void BitmapFrontEnd::clearUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A reference, because a shared_ptr copy would raise the holder count and make every
        // graphic seem in use. The copy below is taken only after the check, before erase ends the
        // entry.
        auto& g = it->second;
        if (!g->persist && !g->inUse()) {
            auto dead = g;
            it = cache_.erase(it);
            dead->leaveCache();
            dead->destroy();
        } else {
            ++it;
        }
    }
    failed_.clear();
}

void BitmapFrontEnd::clearCache() {
    failed_.clear();
    // Emptying the map first means that a lookup during the teardown finds nothing.
    auto all = std::move(cache_);
    cache_.clear();
    for (auto& [k, g] : all) {
        bool used = g->inUse();
        g->leaveCache();
        // Graphics still held elsewhere only leave the cache and keep their GPU copy.
        if (!used) g->destroy();
    }
}
