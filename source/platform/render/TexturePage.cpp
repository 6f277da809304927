#include "platform/render/TexturePage.h"

#include "platform/display/BitmapData.h"

namespace {
// The page new pictures go on; a full one lives on while its pictures do.
std::weak_ptr<TexturePage>& openPage() {
    static std::weak_ptr<TexturePage> page;
    return page;
}
} // namespace

int TexturePage::originX(const BitmapData& b) {
    return b.pageX + 1;
}
int TexturePage::originY(const BitmapData& b) {
    return b.pageY + 1;
}

TexturePage* TexturePage::pageFor(const std::shared_ptr<BitmapData>& bitmap) {
    BitmapData& b = *bitmap;
    if (b.page) {
        if (b.width == b.pageW && b.height == b.pageH && !b.pixels.empty()) {
            if (b.pageVersion != b.version) b.page->dirty = true;
            return b.page.get();
        }
        // A picture that changes its size (a text) draws from its own texture from now on.
        b.page.reset();
        b.pageRefused = true;
        return nullptr;
    }
    if (b.pageRefused) return nullptr;
    b.pageRefused = true;
    if (b.width <= 0 || b.height <= 0 || b.width > MAX_SIDE || b.height > MAX_SIDE || b.pixels.empty() ||
        b.disposed())
        return nullptr;
    auto page = openPage().lock();
    if (!page || !page->place(b, b.width + 2, b.height + 2)) {
        page = std::make_shared<TexturePage>();
        openPage() = page;
        if (!page->place(b, b.width + 2, b.height + 2)) return nullptr;
    }
    b.page = page;
    b.pageW = b.width;
    b.pageH = b.height;
    b.pageVersion = 0;
    b.pageRefused = false;
    page->members.push_back(bitmap);
    page->dirty = true;
    return page.get();
}

bool TexturePage::place(BitmapData& b, int w, int h) {
    // Shelves: the first row tall enough (and not far too tall) with room left, else a new row.
    for (auto& s : shelves_) {
        if (h <= s.height && h * 2 > s.height && SIZE - s.used >= w) {
            b.pageX = s.used;
            b.pageY = s.y;
            s.used += w;
            return true;
        }
    }
    if (SIZE - nextY_ < h) return false;
    shelves_.push_back({nextY_, h, w});
    b.pageX = 0;
    b.pageY = nextY_;
    nextY_ += h;
    return true;
}
