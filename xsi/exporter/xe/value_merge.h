// Folding of near-equal values: every value maps to the first kept value
// whose components each differ from its own by at most kMergeEpsilon; a
// value with no such kept value is kept itself. The result is the one a
// first-to-last scan of the kept values gives, found through a grid of cells
// instead: a kept value is filed under every cell its tolerance box touches,
// so a value only looks into its own cell, and a cell's values stay in kept
// order, so the first equal one is the lowest.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xsiexp {

// The single-precision value of 1e-6.
inline constexpr double kMergeEpsilon = 9.999999974752427e-07;

// True when every component of a and b differs by at most kMergeEpsilon;
// never for NaN.
template <int N>
bool NearEqual(const double* a, const double* b) {
  for (int c = 0; c < N; ++c)
    if (!(std::fabs(a[c] - b[c]) <= kMergeEpsilon)) return false;
  return true;
}

namespace detail {

class MergeGrid {
 public:
  explicit MergeGrid(size_t expected);
  // The chain of the cell; -1 when empty.
  int Head(const int64_t* cell, int n) const;
  int Next(int node) const { return next_[node]; }
  int Value(int node) const { return value_[node]; }
  void Append(const int64_t* cell, int n, int value);
  static int64_t CellOf(double x);

 private:
  struct Slot {
    uint64_t key = 0;
    int head = -1;
    int tail = -1;
  };
  static uint64_t Hash(const int64_t* cell, int n);
  size_t Find(uint64_t key) const;
  void Grow();

  std::vector<Slot> slots_;
  size_t used_ = 0;
  std::vector<int> next_, value_;
};

}  // namespace detail

// Merges `count` values of N components; get(i, out) writes value i. On
// return indexMap[i] is value i's position among the kept values and
// kept[j] the index of the j-th kept value.
template <int N, class Get>
void MergeNearValues(size_t count, Get get, std::vector<int>& indexMap, std::vector<int>& kept) {
  indexMap.assign(count, 0);
  kept.clear();
  if (count == 0) return;
  detail::MergeGrid grid(count);
  std::vector<double> values(count * N);
  // Wider than the tolerance, so rounding at a cell's edge never loses a
  // neighbour.
  const double margin = kMergeEpsilon * 1.5;
  for (size_t i = 0; i < count; ++i) {
    double* v = &values[i * N];
    get(i, v);
    int64_t cell[N];
    for (int c = 0; c < N; ++c) cell[c] = detail::MergeGrid::CellOf(v[c]);
    int found = -1;
    for (int node = grid.Head(cell, N); node >= 0; node = grid.Next(node)) {
      int k = grid.Value(node);
      if (NearEqual<N>(&values[static_cast<size_t>(kept[k]) * N], v)) {
        found = k;
        break;
      }
    }
    if (found >= 0) {
      indexMap[i] = found;
      continue;
    }
    const int k = static_cast<int>(kept.size());
    kept.push_back(static_cast<int>(i));
    indexMap[i] = k;
    int64_t lo[N], hi[N];
    for (int c = 0; c < N; ++c) {
      lo[c] = detail::MergeGrid::CellOf(v[c] - margin);
      hi[c] = detail::MergeGrid::CellOf(v[c] + margin);
      if (hi[c] < lo[c] || hi[c] - lo[c] > 1) hi[c] = lo[c] + 1;  // NaN and the clamped ends
    }
    // Every corner cell of the box, each once.
    for (int mask = 0; mask < (1 << N); ++mask) {
      bool skip = false;
      int64_t at[N];
      for (int c = 0; c < N; ++c) {
        bool upper = (mask >> c) & 1;
        if (upper && hi[c] == lo[c]) skip = true;
        at[c] = upper ? hi[c] : lo[c];
      }
      if (!skip) grid.Append(at, N, k);
    }
  }
}

}  // namespace xsiexp
