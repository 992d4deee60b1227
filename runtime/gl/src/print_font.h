// print_font.h - the built-in debug font image: colour index 0 clear, 1
// black, 2 white; the glyph of code c in cell (c & 15, c >> 4), row 0 on top.
#pragma once

namespace kxgl {

constexpr int kFontSize = 128;

// Whether texel (x, y) of a code's 8x8 cell is part of its glyph.
bool FontTexel(unsigned code, int x, int y);
void BuildFontImage(unsigned char image[kFontSize * kFontSize]);

}  // namespace kxgl
