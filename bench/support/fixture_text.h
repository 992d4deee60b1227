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

}  // namespace kxbench
