// The cell table behind the merge of near-equal values.
#include "xe/value_merge.h"

namespace xsiexp::detail {

namespace {

// Cells are much wider than the tolerance: a kept value seldom straddles a
// border, so it is mostly filed once.
constexpr double kCellSize = kMergeEpsilon * 64.0;
constexpr double kCellLimit = 4.0e18;

}  // namespace

MergeGrid::MergeGrid(size_t expected) {
  size_t capacity = 16;
  while (capacity < expected * 2) capacity *= 2;
  slots_.resize(capacity);
  next_.reserve(expected);
  value_.reserve(expected);
}

int64_t MergeGrid::CellOf(double x) {
  double cell = std::floor(x / kCellSize);
  if (!(cell > -kCellLimit)) cell = -kCellLimit;  // also NaN
  if (cell > kCellLimit) cell = kCellLimit;
  return static_cast<int64_t>(cell);
}

uint64_t MergeGrid::Hash(const int64_t* cell, int n) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int c = 0; c < n; ++c) {
    uint64_t z = h ^ static_cast<uint64_t>(cell[c]);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    h = z ^ (z >> 31);
  }
  return h;
}

size_t MergeGrid::Find(uint64_t key) const {
  size_t mask = slots_.size() - 1;
  for (size_t i = key & mask;; i = (i + 1) & mask)
    if (slots_[i].head < 0 || slots_[i].key == key) return i;
}

int MergeGrid::Head(const int64_t* cell, int n) const { return slots_[Find(Hash(cell, n))].head; }

void MergeGrid::Append(const int64_t* cell, int n, int value) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  uint64_t key = Hash(cell, n);
  Slot& slot = slots_[Find(key)];
  int node = static_cast<int>(next_.size());
  next_.push_back(-1);
  value_.push_back(value);
  if (slot.head < 0) {
    slot.key = key;
    slot.head = slot.tail = node;
    ++used_;
  } else {
    next_[slot.tail] = node;
    slot.tail = node;
  }
}

void MergeGrid::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.size() * 2);
  for (const Slot& s : old)
    if (s.head >= 0) slots_[Find(s.key)] = s;
}

}  // namespace xsiexp::detail
