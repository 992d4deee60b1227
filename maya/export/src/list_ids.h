// IDs for the lists the export makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

// The IDs 0 on of a list of count elements: lists mostly number from 0, so
// one table, grown as needed, serves them all (and every frame's).
inline const int32_t* IdsFromZero(int count) {
  static std::vector<int32_t> fromZero;
  if (count > 0 && fromZero.size() < static_cast<size_t>(count)) {
    const size_t had = fromZero.size();
    fromZero.resize(static_cast<size_t>(count));
    std::iota(fromZero.begin() + static_cast<std::ptrdiff_t>(had), fromZero.end(), static_cast<int32_t>(had));
  }
  return fromZero.data();
}
