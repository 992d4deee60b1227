/*
 * Builds one horizontal strip of square images in memory and hands the same strip to every caller.
 * For each index, Hue gives the fill colour, and the pixel loop lays a dark frame and the index in
 * binary over it. The strip is built on the first call and is const afterwards, so callers share
 * it without copying.
 */
#include "toolbar_images.h"

#include <cmath>
#include <cstdint>

namespace zqkg {
namespace {

// 7 and 57 have no common factor, so no two indices share a hue. Index 1 gives h = 0.74 and the
// colour 230, 193, 92.
std::uint32_t Hue(int index) {
  // Steps of 7/57 of the circle keep neighbouring indices far apart.
  const double h = std::fmod(index * 7.0 / kToolImageCount, 1.0) * 6.0;
  const double f = h - std::floor(h);
  const double v = 230, p = 230 * 0.4, q = 230 * (1 - 0.6 * f), t = 230 * (1 - 0.6 * (1 - f));
  double r = v, g = t, b = p;
  switch (static_cast<int>(h)) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
  }
  return 0xff000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

}  // namespace

std::shared_ptr<const kxgui::ImageStrip> ToolbarImages() {
  static const std::shared_ptr<const kxgui::ImageStrip> strip = [] {
    auto s = std::make_shared<kxgui::ImageStrip>();
    s->size = kToolImageSize;
    s->count = kToolImageCount;
    const int stride = kToolImageSize * kToolImageCount;
    s->pixels.assign(static_cast<size_t>(stride) * kToolImageSize, 0);
    for (int i = 0; i < kToolImageCount; ++i) {
      const std::uint32_t fill = Hue(i);
      for (int y = 2; y < kToolImageSize - 2; ++y)
        for (int x = 2; x < kToolImageSize - 2; ++x) {
          // The two outermost pixels on each side are not visited and stay 0, which leaves a gap
          // between neighbouring images.
          const bool edge = x == 2 || y == 2 || x == kToolImageSize - 3 || y == kToolImageSize - 3;
          // The index in six bits, a row of cells across the middle.
          const int cell = (x - 4) / 4, bit = 5 - cell;
          // Each cell is three pixels wide with one pixel of fill after it; the six cells span x =
          // 4 to 27.
          const bool mark = y >= 13 && y < 19 && x >= 4 && cell < 6 && (x - 4) % 4 != 3;
          std::uint32_t p = edge ? 0xff303030u : fill;
          // Black is 1 and white is 0, highest bit on the left: index 5 has cells 3 and 5 black.
          if (mark) p = (i >> bit) & 1 ? 0xff000000u : 0xffffffffu;
          s->pixels[static_cast<size_t>(y) * stride + i * kToolImageSize + x] = p;
        }
    }
    return s;
  }();
  return strip;
}

}  // namespace zqkg
