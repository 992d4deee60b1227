// Pieces of the host's JSON fixture text for scenes built in code.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace kxbench {

// Appends an item to a comma-separated list.
inline void Append(std::string* list, const std::string& item, const char* separator = ", ") {
  if (!list->empty()) *list += separator;
  *list += item;
}

// "[a, b, ...]" of the numbers.
inline std::string Tuple(std::initializer_list<double> values) {
  std::string text = "[";
  char number[32];
  for (double v : values) {
    std::snprintf(number, sizeof number, "%.9g", v);
    Append(&text, number, text.size() > 1 ? ", " : "");
  }
  return text + "]";
}

// A grid of qx x qy quads at height z: its points, UVs, two-joint skin
// weights (blended along y) and quad faces as fixture lists.
struct GridLists {
  std::string points, faces, uvs, weights;
};
inline GridLists GridText(int qx, int qy, double z) {
  GridLists g;
  for (int y = 0; y <= qy; ++y)
    for (int x = 0; x <= qx; ++x) {
      Append(&g.points, Tuple({double(x), double(y), z}));
      Append(&g.uvs, Tuple({double(x) / qx, double(y) / qy}));
      double w = double(y) / qy;
      Append(&g.weights, Tuple({1 - w, w}));
    }
  for (int y = 0; y < qy; ++y)
    for (int x = 0; x < qx; ++x) {
      int a = y * (qx + 1) + x, b = a + 1, c = a + qx + 2, d = a + qx + 1;
      Append(&g.faces, Tuple({double(a), double(b), double(c), double(d)}));
    }
  return g;
}

}  // namespace kxbench
