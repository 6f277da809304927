// PNG encoding with zlib: 8-bit RGBA, adaptive row filters, no timestamps or text chunks,
// so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace ag {

std::vector<uint8_t> encodePng(const Canvas& canvas);
std::vector<uint8_t> encodePngRgba(int w, int h, const std::vector<uint8_t>& rgba);

} // namespace ag
