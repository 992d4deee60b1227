// The pair search shared by both strip connections.
//
// Both connections repeat two sweeps over all strip pairs (k before j): find
// the best rank of any join, then for each j from the last down join it to
// the first k whose join ranks well enough. A join looks only at the four
// indices at each end of its strips, so two strips with no end vertex in
// common join in a way fixed by their kinds (shape, leading repeat, type):
// same count change, same rank. Pairs that share an end vertex are found
// through an index by vertex and ranked one by one; the others are handled a
// kind at a time, taking the first strip of a kind (in strip order) that is
// short enough and shares nothing with j from a min-tree of sizes. This keeps
// the sweeps near n log n instead of n squared.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "strips/zqc_strip.h"

namespace zqc_connect {

struct Rank {
    int64_t key;  // lower is better
    bool repeat;  // the joined list starts with a repeated vertex
};

// What two strips of given kinds with no end vertex in common join to.
struct Apart {
    int32_t change;  // joined count minus both counts
    Rank rank;
};

// Shapes as the join tells them apart; a list of fewer than three indices
// has none and is ranked against every strip one by one.
inline int shapeCode(const int32_t* s, int32_t n) {
    if (n < 3) return -1;
    if (n == 3) return 0;
    if (n == 4) return 1;
    if (n % 2 == 1) return s[0] == s[1] ? 2 : 3;
    return 4;
}

// Min-tree of sizes over strip slots: the first slot in a range whose size is
// at most a bound.
class SizeTree {
public:
    explicit SizeTree(size_t n) {
        while (leaves_ < n) leaves_ *= 2;
        min_.assign(2 * leaves_, INT32_MAX);
    }
    void set(size_t i, int32_t v) {
        i += leaves_;
        min_[i] = v;
        for (i /= 2; i >= 1; i /= 2) min_[i] = std::min(min_[2 * i], min_[2 * i + 1]);
    }
    bool any() const { return min_[1] != INT32_MAX; }
    // First slot in [lo, hi) with size <= bound, or -1.
    int64_t first(size_t lo, size_t hi, int64_t bound) const {
        if (lo >= hi) return -1;
        return find(1, 0, leaves_, lo, hi, bound);
    }

private:
    int64_t find(size_t node, size_t nlo, size_t nhi, size_t lo, size_t hi, int64_t bound) const {
        if (nhi <= lo || hi <= nlo || min_[node] > bound) return -1;
        if (nhi - nlo == 1) return static_cast<int64_t>(nlo);
        const size_t mid = (nlo + nhi) / 2;
        const int64_t left = find(2 * node, nlo, mid, lo, hi, bound);
        return left >= 0 ? left : find(2 * node + 1, mid, nhi, lo, hi, bound);
    }
    size_t leaves_ = 1;
    std::vector<int32_t> min_;
};

// Rule, for strips held in slots 0 .. count-1 (strip order = slot order):
//   int32_t size(int32_t s); const int32_t* data(int32_t s); int32_t type(int32_t s);
//   bool exact(int32_t k, int32_t j, Rank* r);   // the pair's own join, when allowed
//   bool apart(int32_t change, int32_t cost, bool repeat, Rank* r, int64_t* most);
//       // a no-shared-vertex join: allowed?, its rank, the most n + m may be
//   bool usesRepeat();                            // ties on the key need the same repeat state
//   bool stop(const Rank& best);                  // the connection ends with this best rank
//   bool join(int32_t k, int32_t j);              // slot k takes the joined list; false on failure
template <class Rule>
class Connector {
public:
    Connector(Rule& rule, int32_t count)
        : rule_(rule), count_(count), live_(static_cast<size_t>(count), 1), kind_(static_cast<size_t>(count), -1),
          ends_(static_cast<size_t>(count)), stamp_(static_cast<size_t>(count), 0) {
        for (int32_t s = 0; s < count_; ++s) add(s);
    }

    // Rounds until the rule stops; false when a join fails.
    bool run() {
        for (;;) {
            Rank best{};
            if (!bestRank(&best) || rule_.stop(best)) return true;
            if (!pass(best)) return false;
        }
    }

    bool live(int32_t s) const { return live_[static_cast<size_t>(s)] != 0; }

private:
    struct Ends {
        std::array<int32_t, 8> v;
        int32_t n = 0;
    };

    bool qualifies(const Rank& r, const Rank& best) const {
        return r.key < best.key || (r.key == best.key && (!rule_.usesRepeat() || r.repeat == best.repeat));
    }

    int kindOf(int32_t s) {
        const int32_t n = rule_.size(s);
        const int32_t* d = rule_.data(s);
        const int shape = shapeCode(d, n);
        if (shape < 0) return -1;
        const bool lead = d[0] == d[1];
        const auto key = std::make_tuple(shape, lead, rule_.type(s));
        auto it = kinds_.find(key);
        if (it != kinds_.end()) return it->second;
        const int id = static_cast<int>(kindInfo_.size());
        kinds_.emplace(key, id);
        kindInfo_.push_back({shape, lead, rule_.type(s)});
        trees_.emplace_back(static_cast<size_t>(count_));
        return id;
    }

    void add(int32_t s) {
        const size_t i = static_cast<size_t>(s);
        const int32_t n = rule_.size(s);
        const int32_t* d = rule_.data(s);
        Ends& e = ends_[i];
        e.n = 0;
        auto put = [&e](int32_t v) {
            for (int32_t x = 0; x < e.n; ++x)
                if (e.v[static_cast<size_t>(x)] == v) return;
            e.v[static_cast<size_t>(e.n++)] = v;
        };
        for (int32_t p = 0; p < std::min(n, 4); ++p) put(d[p]);
        for (int32_t p = std::max(4, n - 4); p < n; ++p) put(d[p]);
        for (int32_t x = 0; x < e.n; ++x) stripsAt(e.v[static_cast<size_t>(x)]).push_back(s);
        kind_[i] = kindOf(s);
        if (kind_[i] < 0) wild_.push_back(s);
        else trees_[static_cast<size_t>(kind_[i])].set(i, n);
    }

    void remove(int32_t s) {
        const size_t i = static_cast<size_t>(s);
        const Ends& e = ends_[i];
        for (int32_t x = 0; x < e.n; ++x) {
            const int32_t v = e.v[static_cast<size_t>(x)];
            auto& list = stripsAt(v);
            list.erase(std::find(list.begin(), list.end(), s));
            if (list.empty() && !flat(v)) farVertices_.erase(v);
        }
        if (kind_[i] < 0) wild_.erase(std::find(wild_.begin(), wild_.end(), s));
        else trees_[static_cast<size_t>(kind_[i])].set(i, INT32_MAX);
    }

    // Strips by end vertex: a table for the usual small indices.
    static bool flat(int32_t v) { return v >= 0 && v < (1 << 22); }
    std::vector<int32_t>& stripsAt(int32_t v) {
        if (!flat(v)) return farVertices_[v];
        if (static_cast<size_t>(v) >= byVertex_.size()) byVertex_.resize(static_cast<size_t>(v) + 1);
        return byVertex_[static_cast<size_t>(v)];
    }

    bool share(int32_t a, int32_t b) const {
        const Ends& x = ends_[static_cast<size_t>(a)];
        const Ends& y = ends_[static_cast<size_t>(b)];
        for (int32_t p = 0; p < x.n; ++p)
            for (int32_t q = 0; q < y.n; ++q)
                if (x.v[static_cast<size_t>(p)] == y.v[static_cast<size_t>(q)]) return true;
        return false;
    }

    // Strips before j that must be ranked one by one: those sharing an end
    // vertex with j, those without a shape, or all when j has none.
    void closeTo(int32_t j, std::vector<int32_t>* out) {
        out->clear();
        ++stampNow_;
        auto take = [&](int32_t k) {
            if (k >= j || stamp_[static_cast<size_t>(k)] == stampNow_) return;
            stamp_[static_cast<size_t>(k)] = stampNow_;
            out->push_back(k);
        };
        if (kind_[static_cast<size_t>(j)] < 0) {
            for (int32_t k = 0; k < j; ++k)
                if (live(k)) take(k);
            return;
        }
        const Ends& e = ends_[static_cast<size_t>(j)];
        for (int32_t x = 0; x < e.n; ++x)
            for (int32_t k : stripsAt(e.v[static_cast<size_t>(x)])) take(k);
        for (int32_t k : wild_) take(k);
    }

    // The join of a strip of kind `a` (earlier) with one of kind `b` that
    // share no vertex, from two made-up strips of the smallest such sizes.
    const Apart& apart(int a, int b) {
        const size_t key = static_cast<size_t>(a) * 4096 + static_cast<size_t>(b);
        auto it = apart_.find(key);
        if (it != apart_.end()) return it->second;
        auto make = [](const KindInfo& k, int32_t base) {
            static const int32_t sizes[] = {3, 4, 5, 5, 6};
            std::vector<int32_t> s(static_cast<size_t>(sizes[k.shape]));
            for (size_t p = 0; p < s.size(); ++p) s[p] = base + static_cast<int32_t>(p);
            if (k.lead) s[1] = s[0];
            return s;
        };
        const KindInfo &ka = kindInfo_[static_cast<size_t>(a)], &kb = kindInfo_[static_cast<size_t>(b)];
        const std::vector<int32_t> earlier = make(ka, 0), later = make(kb, 16);
        const int32_t n = static_cast<int32_t>(later.size()), m = static_cast<int32_t>(earlier.size());
        int32_t cost = 0;
        bool repeat = false;
        const int32_t joined = zqcJoinStrips(later.data(), n, earlier.data(), m, nullptr, &cost);
        zqcJoinPatternCount(n, later.data(), m, earlier.data(), INT32_MAX, &repeat);
        Apart info{joined - n - m, {}};
        info.rank.repeat = repeat;
        int64_t most = 0;
        allowed_[key] = ka.type == kb.type && rule_.apart(info.change, cost, repeat, &info.rank, &most);
        most_[key] = most;
        return apart_.emplace(key, info).first->second;
    }

    // The first strip of kind `a` in [0, hi) that joins j with no shared
    // vertex, or -1.
    int32_t firstApart(int a, int32_t j, int32_t hi) {
        const size_t key = static_cast<size_t>(a) * 4096 + static_cast<size_t>(kind_[static_cast<size_t>(j)]);
        const int64_t bound = most_[key] - rule_.size(j);
        const SizeTree& tree = trees_[static_cast<size_t>(a)];
        for (int64_t lo = 0;;) {
            const int64_t k = tree.first(static_cast<size_t>(lo), static_cast<size_t>(hi), bound);
            if (k < 0) return -1;
            if (!share(static_cast<int32_t>(k), j)) return static_cast<int32_t>(k);
            lo = k + 1;
        }
    }

    bool bestRank(Rank* best) {
        bool any = false;
        auto note = [&](const Rank& r) {
            if (!any || r.key < best->key) {
                any = true;
                *best = r;
            } else if (r.key == best->key) {
                best->repeat = best->repeat || r.repeat;
            }
        };
        for (int32_t j = 0; j < count_; ++j) {
            if (!live(j)) continue;
            closeTo(j, &close_);
            for (int32_t k : close_) {
                Rank r{};
                if (rule_.exact(k, j, &r)) note(r);
            }
            const int b = kind_[static_cast<size_t>(j)];
            if (b < 0) continue;
            for (int a = 0; a < static_cast<int>(kindInfo_.size()); ++a) {
                if (!trees_[static_cast<size_t>(a)].any()) continue;
                const Apart& info = apart(a, b);
                if (!allowed_[static_cast<size_t>(a) * 4096 + static_cast<size_t>(b)]) continue;
                // Only a rank that could change the best is worth a look.
                if (any && (info.rank.key > best->key ||
                            (info.rank.key == best->key && (best->repeat || !info.rank.repeat))))
                    continue;
                if (firstApart(a, j, j) >= 0) note(info.rank);
            }
        }
        return any;
    }

    bool pass(const Rank& best) {
        int32_t first = 0;
        while (first < count_ && !live(first)) ++first;
        for (int32_t j = count_ - 1; j > first; --j) {
            if (!live(j)) continue;
            int32_t pick = j;
            closeTo(j, &close_);
            for (int32_t k : close_) {
                Rank r{};
                if (k < pick && rule_.exact(k, j, &r) && qualifies(r, best)) pick = k;
            }
            const int b = kind_[static_cast<size_t>(j)];
            if (b >= 0)
                for (int a = 0; a < static_cast<int>(kindInfo_.size()); ++a) {
                    if (!trees_[static_cast<size_t>(a)].any()) continue;
                    const Apart& info = apart(a, b);
                    if (!allowed_[static_cast<size_t>(a) * 4096 + static_cast<size_t>(b)] ||
                        !qualifies(info.rank, best))
                        continue;
                    const int32_t k = firstApart(a, j, pick);
                    if (k >= 0) pick = k;
                }
            if (pick == j) continue;
            remove(j);
            remove(pick);
            if (!rule_.join(pick, j)) return false;
            live_[static_cast<size_t>(j)] = 0;
            add(pick);
        }
        return true;
    }

    struct KindInfo {
        int shape;
        bool lead;
        int32_t type;
    };

    Rule& rule_;
    int32_t count_;
    std::vector<uint8_t> live_;
    std::vector<int> kind_;
    std::vector<Ends> ends_;
    std::vector<uint32_t> stamp_;
    uint32_t stampNow_ = 0;
    std::vector<std::vector<int32_t>> byVertex_;
    std::unordered_map<int32_t, std::vector<int32_t>> farVertices_;
    std::vector<int32_t> wild_;
    std::map<std::tuple<int, bool, int32_t>, int> kinds_;
    std::vector<KindInfo> kindInfo_;
    std::vector<SizeTree> trees_;
    std::unordered_map<size_t, Apart> apart_;
    std::unordered_map<size_t, bool> allowed_;
    std::unordered_map<size_t, int64_t> most_;
    std::vector<int32_t> close_;
};

}  // namespace zqc_connect
