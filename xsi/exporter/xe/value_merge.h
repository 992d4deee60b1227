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

// The cell of a component; NaN and the far ends are clamped.
int64_t MergeCellOf(double x);
uint64_t MergeCellHash(const int64_t* cell, int n);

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
  void Insert(uint64_t key, int kept);

 private:
  // The tag is the key's low word, which also picks the slot: a table of
  // up to 2^32 slots can be grown from its entries alone.
  struct Entry {
    uint32_t tag;
    int32_t kept;  // -1: empty
  };
  void Place(Entry entry);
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
    for (int c = 0; c < N; ++c) {
      lo[c] = detail::MergeCellOf(v[c] - margin);
      hi[c] = detail::MergeCellOf(v[c] + margin);
      if (hi[c] < lo[c] || hi[c] - lo[c] > 1) hi[c] = lo[c] + 1;  // NaN and the clamped ends
    }
    // Every corner cell of the box, each once.
    for (int mask = 0; mask < (1 << N); ++mask) {
      bool skip = false;
      int64_t at[N];
      for (int c = 0; c < N; ++c) {
        const bool upper = (mask >> c) & 1;
        if (upper && hi[c] == lo[c]) skip = true;
        at[c] = upper ? hi[c] : lo[c];
      }
      if (!skip) table.Insert(detail::MergeCellHash(at, N), k);
    }
  }
}

}  // namespace xsiexp
