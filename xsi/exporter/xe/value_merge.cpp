// The table of the merge of near-equal values.
#include "xe/value_merge.h"

namespace xsiexp::detail {

MergeTable::MergeTable(size_t expected) {
  size_t capacity = 16;
  // Filled to at most three quarters, with room for the few kept values
  // filed twice, so the table seldom grows and stays small.
  while (capacity * 3 < (expected + expected / 8) * 4) capacity *= 2;
  entries_.assign(capacity, Entry{0, -1});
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
