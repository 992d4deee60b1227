// Folding of near-equal values: every value maps to the first kept value
// whose components each differ from its own by at most kMergeEpsilon; a
// value with no such kept value is kept itself. The result is the one a
// first-to-last scan of the kept values gives, found through a grid of
// cells instead: a kept value is filed under every cell its tolerance box
// touches, so every kept value equal to a value is filed under the value's
// own cell. Cells live in one open-addressed table of small entries; all
// entries of a cell lie in the probe run from its slot to the next empty
// one, and the lowest equal kept value in that run is the answer.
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

// Cells are much wider than the tolerance: a kept value seldom straddles a
// border, so it is mostly filed once. Any cell width works as long as
// lookups and filing share it and the cell grows with the value.
inline constexpr double kMergeCellsPerUnit = 1.0 / (kMergeEpsilon * 64.0);
inline constexpr double kMergeCellLimit = 4.0e18;

// The cell of a component; NaN and the far ends are clamped. Inline and
// free of calls: the merge asks it up to three times per component.
inline int64_t MergeCellOf(double x) {
  double cell = x * kMergeCellsPerUnit;
  if (!(cell > -kMergeCellLimit)) cell = -kMergeCellLimit;  // also NaN
  if (cell > kMergeCellLimit) cell = kMergeCellLimit;
  const auto whole = static_cast<int64_t>(cell);  // toward zero
  return static_cast<double>(whole) > cell ? whole - 1 : whole;
}

// The components are mixed side by side and the sum once, not one after
// another: the low word must be well spread, as it picks the slot.
inline uint64_t MergeCellHash(const int64_t* cell, int n) {
  static constexpr uint64_t kOdd[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                       0xD6E8FEB86659FD93ull};
  uint64_t h = 0;
  for (int c = 0; c < n; ++c) h += static_cast<uint64_t>(cell[c]) * kOdd[c & 3];
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

class MergeTable {
 public:
  explicit MergeTable(size_t expected);
  // Calls equal(kept) for the kept values filed in the run of a cell's
  // slot and answers the lowest one it accepts; -1 when none.
  template <class Equal>
  int Find(uint64_t key, Equal equal) const {
    const size_t mask = entries_.size() - 1;
    const uint32_t tag = static_cast<uint32_t>(key);
    int best = -1;
    for (size_t i = tag & mask;; i = (i + 1) & mask) {
      const Entry& e = entries_[i];
      if (e.kept < 0) return best;
      // Another cell's entries may share a tag, and then only hold kept
      // values that are equal as well: the lowest of all is the answer.
      if (e.tag == tag && (best < 0 || e.kept < best) && equal(e.kept)) best = e.kept;
    }
  }
  void Insert(uint64_t key, int kept) {
    if ((used_ + 1) * 4 > entries_.size() * 3) Grow();
    Place(Entry{static_cast<uint32_t>(key), kept});
    ++used_;
  }

 private:
  // The tag is the key's low word, which also picks the slot: a table of
  // up to 2^32 slots can be grown from its entries alone.
  struct Entry {
    uint32_t tag;
    int32_t kept;  // -1: empty
  };
  void Place(Entry entry) {
    const size_t mask = entries_.size() - 1;
    size_t i = entry.tag & mask;
    while (entries_[i].kept >= 0) i = (i + 1) & mask;
    entries_[i] = entry;
  }
  void Grow();

  std::vector<Entry> entries_;
  size_t used_ = 0;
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
  detail::MergeTable table(count);
  // Wider than the tolerance, so rounding at a cell's edge never loses a
  // neighbour.
  const double margin = kMergeEpsilon * 1.5;
  double v[N], other[N];
  for (size_t i = 0; i < count; ++i) {
    get(i, v);
    int64_t cell[N];
    for (int c = 0; c < N; ++c) cell[c] = detail::MergeCellOf(v[c]);
    const int found = table.Find(detail::MergeCellHash(cell, N), [&](int k) {
      get(static_cast<size_t>(kept[k]), other);
      return NearEqual<N>(other, v);
    });
    if (found >= 0) {
      indexMap[i] = found;
      continue;
    }
    const int k = static_cast<int>(kept.size());
    kept.push_back(static_cast<int>(i));
    indexMap[i] = k;
    int64_t lo[N], hi[N];
    unsigned straddles = 0;  // the components whose box spans two cells
    for (int c = 0; c < N; ++c) {
      lo[c] = detail::MergeCellOf(v[c] - margin);
      hi[c] = detail::MergeCellOf(v[c] + margin);
      if (hi[c] < lo[c] || hi[c] - lo[c] > 1) hi[c] = lo[c] + 1;  // NaN and the clamped ends
      if (hi[c] != lo[c]) straddles |= 1u << c;
    }
    // Every corner cell of the box, each once: the subsets of the
    // straddling components take their upper cell.
    for (unsigned upper = straddles;; upper = (upper - 1) & straddles) {
      int64_t at[N];
      for (int c = 0; c < N; ++c) at[c] = (upper >> c) & 1 ? hi[c] : lo[c];
      table.Insert(detail::MergeCellHash(at, N), k);
      if (upper == 0) break;
    }
  }
}

}  // namespace xsiexp
