// Cells and their hash for the merge of near-equal values.
#include "xe/value_merge.h"

namespace xsiexp::detail {

namespace {

// Cells are much wider than the tolerance: a kept value seldom straddles a
// border, so it is mostly filed once.
constexpr double kCellSize = kMergeEpsilon * 64.0;
constexpr double kCellLimit = 4.0e18;

}  // namespace

int64_t MergeCellOf(double x) {
  double cell = std::floor(x / kCellSize);
  if (!(cell > -kCellLimit)) cell = -kCellLimit;  // also NaN
  if (cell > kCellLimit) cell = kCellLimit;
  return static_cast<int64_t>(cell);
}

uint64_t MergeCellHash(const int64_t* cell, int n) {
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

MergeTable::MergeTable(size_t expected) {
  size_t capacity = 16;
  // Filled to at most three quarters, with room for the few kept values
  // filed twice, so the table seldom grows and stays small.
  while (capacity * 3 < (expected + expected / 8) * 4) capacity *= 2;
  entries_.assign(capacity, Entry{0, -1});
}

void MergeTable::Place(Entry entry) {
  const size_t mask = entries_.size() - 1;
  size_t i = entry.tag & mask;
  while (entries_[i].kept >= 0) i = (i + 1) & mask;
  entries_[i] = entry;
}

void MergeTable::Insert(uint64_t key, int kept) {
  if ((used_ + 1) * 4 > entries_.size() * 3) Grow();
  Place(Entry{static_cast<uint32_t>(key), kept});
  ++used_;
}

// Find takes the lowest of a run, so the order of re-placing is free.
void MergeTable::Grow() {
  std::vector<Entry> old;
  old.swap(entries_);
  entries_.assign(old.size() * 2, Entry{0, -1});
  for (const Entry& e : old)
    if (e.kept >= 0) Place(e);
}

}  // namespace xsiexp::detail
