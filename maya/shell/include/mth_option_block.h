// The storage under an option registry: one slot per option id with its
// value type, sorted by id, built once and never allocating. The plug-in
// families keep their own tables and accessors over it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

struct MthOptionSlot {
  uint32_t id = 0;
  int type = 0;
  union {
    char text[256];
    int32_t integer;
    uint32_t unsignedValue;
    float real;
    uint8_t boolean;
  } value{};
};

template <size_t N>
struct MthOptionBlock {
  std::array<MthOptionSlot, N> slots{};
  size_t count = 0;

  // A second row with a known id is ignored.
  void Add(uint32_t id, int type) {
    for (size_t i = 0; i < count; ++i)
      if (slots[i].id == id) return;
    if (count == slots.size()) return;
    slots[count].id = id;
    slots[count].type = type;
    ++count;
  }
  void Sort() {
    std::sort(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(count),
              [](const MthOptionSlot& a, const MthOptionSlot& b) { return a.id < b.id; });
  }
  // The slot of that id and type, else null.
  MthOptionSlot* Find(uint32_t id, int type) {
    MthOptionSlot* end = slots.data() + count;
    MthOptionSlot* at =
        std::lower_bound(slots.data(), end, id, [](const MthOptionSlot& s, uint32_t v) { return s.id < v; });
    return at != end && at->id == id && at->type == type ? at : nullptr;
  }
  void Clear() {
    for (size_t i = 0; i < count; ++i) slots[i].value = {};
  }
};
