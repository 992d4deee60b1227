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
#include <cstdlib>
#include <memory>
#include <new>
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
template <class Strip>
int shapeCode(const Strip& s, int32_t n) {
    if (n < 3) return -1;
    if (n == 3) return 0;
    if (n == 4) return 1;
    if (n % 2 == 1) return s[0] == s[1] ? 2 : 3;
    return 4;
}

// What the join gives for strips of two shapes (shapeCode) with or without
// a leading repeat that share no vertex, found once from two made-up strips
// of the smallest such sizes: the count change, the cost and whether the
// list starts with a repeated vertex.
struct ApartJoin {
    int32_t change, cost;
    bool repeat;
};
inline const ApartJoin& apartJoin(int earlierShape, bool earlierLead, int laterShape, bool laterLead) {
    struct Table {
        ApartJoin join[10][10];
        Table() {
            auto make = [](int shape, bool lead, int32_t base) {
                static const int32_t sizes[] = {3, 4, 5, 5, 6};
                std::vector<int32_t> s(static_cast<size_t>(sizes[shape]));
                for (size_t p = 0; p < s.size(); ++p) s[p] = base + static_cast<int32_t>(p);
                if (lead) s[1] = s[0];
                return s;
            };
            for (int a = 0; a < 10; ++a)
                for (int b = 0; b < 10; ++b) {
                    const std::vector<int32_t> earlier = make(a / 2, a % 2, 0), later = make(b / 2, b % 2, 16);
                    const int32_t n = static_cast<int32_t>(later.size()), m = static_cast<int32_t>(earlier.size());
                    ApartJoin& j = join[a][b];
                    j.cost = 0;
                    j.repeat = false;
                    const int32_t joined = zqcJoinStrips(later.data(), n, earlier.data(), m, nullptr, &j.cost);
                    zqcJoinPatternCount(n, later.data(), m, earlier.data(), INT32_MAX, &j.repeat);
                    j.change = joined - n - m;
                }
        }
    };
    static const Table table;
    return table.join[earlierShape * 2 + earlierLead][laterShape * 2 + laterLead];
}

// Min-tree of sizes over strip slots: the first slot in a range whose size is
// at most a bound. Nodes hold INT32_MAX minus the smallest size below them,
// so an empty slot is 0 and the tree starts as zeroed memory that is only
// touched where strips of its kind are: most kinds hold few strips. The
// nodes are made when first needed: a kind that only ever holds one strip
// at a time has none.
class SizeTree {
public:
    explicit SizeTree(size_t n) {
        while (leaves_ < n) leaves_ *= 2;
    }
    // A leaf set without its parents; build() settles them at once.
    void setLeaf(size_t i, int32_t v) {
        nodes();
        node_[i + leaves_] = INT32_MAX - v;
        members_ += v != INT32_MAX;
        lo_ = std::min(lo_, i + leaves_);
        hi_ = std::max(hi_, i + leaves_);
    }
    void build() {
        if (!node_) return;
        for (size_t lo = lo_ / 2, hi = hi_ / 2; lo >= 1 && lo <= hi; lo /= 2, hi /= 2)
            for (size_t i = lo; i <= hi; ++i) node_[i] = std::max(node_[2 * i], node_[2 * i + 1]);
    }
    // INT32_MAX empties the slot. A tree that holds one slot keeps it apart
    // from the nodes: one strip that takes join after join, moving between
    // kinds, would otherwise walk up the whole tree twice a join.
    void set(size_t i, int32_t v) {
        const bool member = v != INT32_MAX;
        if (solo_ != SIZE_MAX) {
            if (i == solo_) {
                if (member) soloSize_ = v;
                else solo_ = SIZE_MAX, members_ = 0;
                return;
            }
            if (!member) return;
            const size_t held = solo_;
            solo_ = SIZE_MAX;
            store(held, soloSize_);
        } else if (members_ == 0) {
            if (member) solo_ = i, soloSize_ = v, members_ = 1;
            return;
        }
        if (!node_ && !member) return;
        nodes();
        const bool was = node_[i + leaves_] != 0;
        members_ += static_cast<int64_t>(member) - static_cast<int64_t>(was);
        store(i, v);
    }
    bool any() const { return members_ > 0; }
    // First slot in [lo, hi) with size <= bound, or -1.
    int64_t first(size_t lo, size_t hi, int64_t bound) const {
        hi = std::min(hi, leaves_);
        if (solo_ != SIZE_MAX) return solo_ >= lo && solo_ < hi && soloSize_ <= bound ? static_cast<int64_t>(solo_) : -1;
        return firstInNodes(lo, hi, bound);
    }

private:
    void nodes() {
        if (node_) return;
        node_.reset(static_cast<int32_t*>(std::calloc(2 * leaves_, sizeof(int32_t))));
        if (!node_) throw std::bad_alloc();
    }
    void store(size_t i, int32_t v) {
        nodes();
        i += leaves_;
        node_[i] = INT32_MAX - v;
        // Above the first parent that keeps its value nothing changes.
        for (i /= 2; i >= 1; i /= 2) {
            const int32_t m = std::max(node_[2 * i], node_[2 * i + 1]);
            if (node_[i] == m) break;
            node_[i] = m;
        }
    }
    int64_t firstInNodes(size_t lo, size_t hi, int64_t bound) const {
        if (lo >= hi || !node_) return -1;
        const int64_t need = int64_t{INT32_MAX} - bound;
        // Up from leaf lo while no node on the way qualifies: each right
        // sibling passed covers the slots just after those seen so far.
        size_t i = lo + leaves_, width = 1;  // width: the slots under node i
        if (node_[i] >= need) return static_cast<int64_t>(lo);
        for (;;) {
            while (i & 1) {
                i /= 2;
                width *= 2;
                if (i <= 1) return -1;
            }
            ++i;  // the right sibling: the next slots in order
            if (i * width - leaves_ >= hi) return -1;
            if (node_[i] >= need) break;
        }
        // Down to the leftmost qualifying leaf.
        while (i < leaves_) i = node_[2 * i] >= need ? 2 * i : 2 * i + 1;
        const size_t slot = i - leaves_;
        return slot < hi ? static_cast<int64_t>(slot) : -1;
    }

    struct Free {
        void operator()(int32_t* p) const { std::free(p); }
    };
    size_t leaves_ = 1;
    size_t lo_ = SIZE_MAX, hi_ = 0;  // the leaves setLeaf touched
    int64_t members_ = 0;            // slots holding a size
    size_t solo_ = SIZE_MAX;         // the one slot, held apart from the nodes
    int32_t soloSize_ = 0;
    std::unique_ptr<int32_t[], Free> node_;
};

// Rule, for strips held in slots 0 .. count-1 (strip order = slot order):
//   int32_t size(int32_t s); int32_t type(int32_t s);
//   data(int32_t s);                              // the strip's indices, by operator[]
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
          ends_(static_cast<size_t>(count)), stamp_(static_cast<size_t>(count), 0),
          shift_(slotShift(count)), next_(new int32_t[size_t{8} << shift_]), prev_(new int32_t[size_t{8} << shift_]) {
        // Joined lists hold only indices of the lists joined, so the largest
        // small index now sizes the table of list heads.
        int32_t top = -1;
        for (int32_t s = 0; s < count_; ++s) {
            const auto d = rule_.data(s);
            for (int32_t p = 0, n = rule_.size(s); p < n; ++p)
                if (d[p] >= 0 && d[p] < kFlatLimit) top = std::max(top, d[p]);
        }
        // The table is the thread's, kept all -1 between connections: a group
        // of many small pieces connects each, and clearing a table as large
        // as the vertex indices every time cost more than the joins.
        HeadTable& shared = headTable();
        std::vector<int32_t>& table = shared.busy ? ownHead_ : shared.head;
        changes_ = shared.busy ? &ownChanged_ : &shared.changed;
        if (table.size() < static_cast<size_t>(top) + 1) table.resize(static_cast<size_t>(top) + 1, -1);
        sharedHead_ = !shared.busy;
        shared.busy = true;
        head_ = table.data();
        headSize_ = table.size();
        tick_ = &shared.tick;
        building_ = true;
        for (int32_t s = 0; s < count_; ++s) add(s);
        building_ = false;
        for (SizeTree& tree : trees_) tree.build();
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

    ~Connector() {
        if (!sharedHead_) return;
        // Only the live strips' ends are still linked.
        for (int32_t s = 0; s < count_; ++s) {
            if (!live(s)) continue;
            const Ends& e = ends_[static_cast<size_t>(s)];
            for (int32_t x = 0; x < e.n; ++x)
                if (flat(e.v[static_cast<size_t>(x)])) head_[static_cast<size_t>(e.v[static_cast<size_t>(x)])] = -1;
        }
        headTable().busy = false;
    }
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;

private:
    struct HeadTable {
        std::vector<int32_t> head;
        // By vertex: the tick when its list last changed. Ticks only grow
        // (one a join, in all connections of the thread), so no clearing.
        std::vector<uint64_t> changed;
        uint64_t tick = 1;
        bool busy = false;
    };
    static HeadTable& headTable() {
        thread_local HeadTable table;
        return table;
    }

    struct Ends {
        std::array<int32_t, 8> v;
        int32_t n = 0;
    };

    bool qualifies(const Rank& r, const Rank& best) const {
        return r.key < best.key || (r.key == best.key && (!rule_.usesRepeat() || r.repeat == best.repeat));
    }

    int kindOf(int32_t s) {
        const int32_t n = rule_.size(s);
        const auto d = rule_.data(s);
        const int shape = shapeCode(d, n);
        if (shape < 0) return -1;
        const bool lead = d[0] == d[1];
        const int32_t type = rule_.type(s);
        // Kinds are few: shapes by lead by the handful of strip types.
        for (size_t id = 0; id < kindInfo_.size(); ++id) {
            const KindInfo& k = kindInfo_[id];
            if (k.shape == shape && k.lead == lead && k.type == type) return static_cast<int>(id);
        }
        const int id = static_cast<int>(kindInfo_.size());
        kindInfo_.push_back({shape, lead, type});
        trees_.emplace_back(static_cast<size_t>(count_));
        pairs_.emplace_back();
        return id;
    }

    void findEnds(int32_t s) {
        const int32_t n = rule_.size(s);
        const auto d = rule_.data(s);
        Ends& e = ends_[static_cast<size_t>(s)];
        e.n = 0;
        auto put = [&e](int32_t v) {
            for (int32_t x = 0; x < e.n; ++x)
                if (e.v[static_cast<size_t>(x)] == v) return;
            e.v[static_cast<size_t>(e.n++)] = v;
        };
        for (int32_t p = 0; p < std::min(n, 4); ++p) put(d[p]);
        for (int32_t p = std::max(4, n - 4); p < n; ++p) put(d[p]);
    }

    void addKind(int32_t s) {
        const size_t i = static_cast<size_t>(s);
        kind_[i] = kindOf(s);
        if (kind_[i] < 0) wild_.push_back(s);
        else if (building_) trees_[static_cast<size_t>(kind_[i])].setLeaf(i, rule_.size(s));
        else trees_[static_cast<size_t>(kind_[i])].set(i, rule_.size(s));
    }

    void removeKind(int32_t s) {
        const size_t i = static_cast<size_t>(s);
        if (kind_[i] < 0) wild_.erase(std::find(wild_.begin(), wild_.end(), s));
        else trees_[static_cast<size_t>(kind_[i])].set(i, INT32_MAX);
    }

    void add(int32_t s) {
        findEnds(s);
        const Ends& e = ends_[static_cast<size_t>(s)];
        for (int32_t x = 0; x < e.n; ++x) link(e.v[static_cast<size_t>(x)], slotOf(s, x));
        addKind(s);
    }

    void remove(int32_t s) {
        const Ends& e = ends_[static_cast<size_t>(s)];
        for (int32_t x = 0; x < e.n; ++x) unlink(e.v[static_cast<size_t>(x)], slotOf(s, x));
        removeKind(s);
    }

    // After strip s took a join (its ends were `was`): an end that stays in
    // its slot stays linked and is only marked changed, so a long strip
    // that grows at one end relinks only that end. The order within a
    // vertex's list does not matter to the sweeps.
    void relink(int32_t s, const Ends& was) {
        findEnds(s);
        const Ends& e = ends_[static_cast<size_t>(s)];
        for (int32_t x = 0; x < was.n; ++x) {
            const int32_t v = was.v[static_cast<size_t>(x)];
            if (x < e.n && e.v[static_cast<size_t>(x)] == v) {
                if (vertexChanged_ && flat(v)) vertexChanged_[static_cast<size_t>(v)] = *tick_;
            } else {
                unlink(v, slotOf(s, x));
            }
        }
        for (int32_t x = 0; x < e.n; ++x)
            if (x >= was.n || e.v[static_cast<size_t>(x)] != was.v[static_cast<size_t>(x)])
                link(e.v[static_cast<size_t>(x)], slotOf(s, x));
        addKind(s);
    }

    // Strips by end vertex: a list per vertex through the strips' end slots
    // (slotOf(s, x) holds end x of strip s), its head in a table for the
    // usual small indices. Slots are laid out end by end, so the slots of
    // ends that few strips have (most are short) are never touched.
    static constexpr int32_t kFlatLimit = 1 << 22;
    static int slotShift(int32_t count) {
        int shift = 0;
        while ((int64_t{1} << shift) < count) ++shift;
        return shift;
    }
    int32_t slotOf(int32_t s, int32_t x) const { return (x << shift_) | s; }
    int32_t stripOf(int32_t slot) const { return slot & ((int32_t{1} << shift_) - 1); }
    bool flat(int32_t v) const { return v >= 0 && static_cast<size_t>(v) < headSize_; }
    int32_t& headOf(int32_t v) {
        if (!flat(v)) return farHead_.try_emplace(v, -1).first->second;
        return head_[static_cast<size_t>(v)];
    }
    int32_t firstAt(int32_t v) const {
        if (flat(v)) return head_[static_cast<size_t>(v)];
        auto it = farHead_.find(v);
        return it == farHead_.end() ? -1 : it->second;
    }
    void link(int32_t v, int32_t slot) {
        if (vertexChanged_ && flat(v)) vertexChanged_[static_cast<size_t>(v)] = *tick_;
        int32_t& head = headOf(v);
        next_[static_cast<size_t>(slot)] = head;
        prev_[static_cast<size_t>(slot)] = -1;
        if (head >= 0) prev_[static_cast<size_t>(head)] = slot;
        head = slot;
    }
    void unlink(int32_t v, int32_t slot) {
        if (vertexChanged_ && flat(v)) vertexChanged_[static_cast<size_t>(v)] = *tick_;
        const int32_t n = next_[static_cast<size_t>(slot)], p = prev_[static_cast<size_t>(slot)];
        if (n >= 0) prev_[static_cast<size_t>(n)] = p;
        if (p >= 0) next_[static_cast<size_t>(p)] = n;
        else if (flat(v)) head_[static_cast<size_t>(v)] = n;
        else if (n >= 0) farHead_[v] = n;
        else farHead_.erase(v);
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
            for (int32_t slot = firstAt(e.v[static_cast<size_t>(x)]); slot >= 0; slot = next_[static_cast<size_t>(slot)])
                take(stripOf(slot));
        for (int32_t k : wild_) take(k);
    }

    // What strips of kind `a` (earlier) and kind `b` that share no vertex
    // join to, found once from two made-up strips of the smallest such sizes.
    struct Pair {
        bool known = false, allowed = false;
        Apart info{};
        int64_t most = 0;  // the most n + m may be
    };
    const Pair& apart(int a, int b) {
        auto& row = pairs_[static_cast<size_t>(a)];
        if (row.size() <= static_cast<size_t>(b)) row.resize(kindInfo_.size());
        Pair& pair = row[static_cast<size_t>(b)];
        if (pair.known) return pair;
        const KindInfo &ka = kindInfo_[static_cast<size_t>(a)], &kb = kindInfo_[static_cast<size_t>(b)];
        const ApartJoin& join = apartJoin(ka.shape, ka.lead, kb.shape, kb.lead);
        const int32_t cost = join.cost;
        const bool repeat = join.repeat;
        pair.info = Apart{join.change, {}};
        pair.info.rank.repeat = repeat;
        pair.allowed = ka.type == kb.type && rule_.apart(pair.info.change, cost, repeat, &pair.info.rank, &pair.most);
        pair.known = true;
        return pair;
    }

    // The first strip of kind `a` in [0, hi) that joins j with no shared
    // vertex, or -1.
    int32_t firstApart(int a, int32_t j, int32_t hi, const Pair& pair) {
        const int64_t bound = pair.most - rule_.size(j);
        const SizeTree& tree = trees_[static_cast<size_t>(a)];
        for (int64_t lo = 0;;) {
            const int64_t k = tree.first(static_cast<size_t>(lo), static_cast<size_t>(hi), bound);
            if (k < 0) return -1;
            // closeTo(j) has just stamped the strips before j sharing an end with it.
            if (stamp_[static_cast<size_t>(k)] != stampNow_) return static_cast<int32_t>(k);
            lo = k + 1;
        }
    }

    // The ranks of j's pairs with the strips closeTo finds, kept while no
    // join changes j or any of them: most strips take no join in a round,
    // and the next round would rank the same pairs again. Any such change
    // (or a strip coming or going) relinks an end of j, so the kept ranks
    // hold while no list at j's ends changed since; they then also name
    // the strips closeTo would stamp.
    struct CloseRank {
        int32_t k;
        bool ok;  // the pair's join is allowed
        Rank rank;
    };
    bool quietSince(int32_t j, uint64_t at) const {
        const Ends& e = ends_[static_cast<size_t>(j)];
        for (int32_t x = 0; x < e.n; ++x) {
            const int32_t v = e.v[static_cast<size_t>(x)];
            if (!flat(v) || vertexChanged_[static_cast<size_t>(v)] > at) return false;
        }
        return true;
    }
    // Whether each end list of j holds j alone, as for most strips of a
    // group of many pieces: then nothing is close to j.
    bool alone(int32_t j) const {
        const Ends& e = ends_[static_cast<size_t>(j)];
        for (int32_t x = 0; x < e.n; ++x) {
            const int32_t v = e.v[static_cast<size_t>(x)];
            if (!flat(v)) return false;
            const int32_t slot = head_[static_cast<size_t>(v)];
            if (slot != slotOf(j, x) || next_[static_cast<size_t>(slot)] >= 0) return false;
        }
        return true;
    }
    // A strip with no ranks kept (most often one that had nothing close)
    // is first tried for being alone.
    const std::vector<CloseRank>& closeRanks(int32_t j) {
        const size_t i = static_cast<size_t>(j);
        if (kind_[i] >= 0 && wild_.empty() && (i >= cache_.size() || cache_[i].at == 0) && alone(j)) {
            ++stampNow_;  // stamps nothing: firstApart reads no strip as close
            return none_;
        }
        return rankClose(j);
    }
    const std::vector<CloseRank>& rankClose(int32_t j) {
        const size_t i = static_cast<size_t>(j);
        // Strips without a shape are close to all: nothing is kept while any is left.
        const bool keep = wild_.empty();
        if (keep && i < cache_.size()) {
            const Kept& c = cache_[i];
            if (c.at > 0 && quietSince(j, c.at)) {
                ++stampNow_;
                for (const CloseRank& r : c.ranks) stamp_[static_cast<size_t>(r.k)] = stampNow_;
                return c.ranks;
            }
        }
        closeTo(j, &close_);
        if (close_.empty()) return none_;
        if (keep && cache_.size() <= i) {
            // Changes are noted from the first ranks kept on: none before
            // can touch them.
            cache_.resize(static_cast<size_t>(count_));
            reuse_.assign(static_cast<size_t>(count_), Reuse{});
            if (changes_->size() < headSize_) changes_->resize(headSize_, 0);
            vertexChanged_ = changes_->data();
        }
        Kept& c = keep ? cache_[i] : scratch_;
        // A pair neither of whose strips took a join since its rank was
        // found ranks the same: only new neighbours and changed ones are
        // ranked again (a strip at a busy vertex would otherwise rank all
        // its neighbours each time one of them changes).
        const bool reuse = keep && c.at > 0 && reuse_[i].joinedAt <= c.at;
        if (reuse) {
            if (++reuseNow_ == 0) {
                for (Reuse& r : reuse_) r.mark = 0;
                reuseNow_ = 1;
            }
            for (size_t p = 0; p < c.ranks.size(); ++p) {
                const size_t k = static_cast<size_t>(c.ranks[p].k);
                reuse_[k].mark = reuseNow_;
                reuse_[k].at = static_cast<int32_t>(p);
            }
            old_.swap(c.ranks);
        }
        c.ranks.clear();
        c.ranks.reserve(close_.size());
        for (int32_t k : close_) {
            const size_t sk = static_cast<size_t>(k);
            if (reuse && reuse_[sk].mark == reuseNow_ && reuse_[sk].joinedAt <= c.at) {
                c.ranks.push_back(old_[static_cast<size_t>(reuse_[sk].at)]);
                continue;
            }
            CloseRank r{k, false, {}};
            r.ok = rule_.exact(k, j, &r.rank);
            c.ranks.push_back(r);
        }
        c.at = *tick_;
        return c.ranks;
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
            for (const CloseRank& c : closeRanks(j))
                if (c.ok) note(c.rank);
            const int b = kind_[static_cast<size_t>(j)];
            if (b < 0) continue;
            for (int a = 0; a < static_cast<int>(kindInfo_.size()); ++a) {
                if (!trees_[static_cast<size_t>(a)].any()) continue;
                const Pair& pair = apart(a, b);
                if (!pair.allowed) continue;
                const Apart& info = pair.info;
                // Only a rank that could change the best is worth a look.
                if (any && (info.rank.key > best->key ||
                            (info.rank.key == best->key && (best->repeat || !info.rank.repeat))))
                    continue;
                if (firstApart(a, j, j, pair) >= 0) note(info.rank);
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
            for (const CloseRank& c : closeRanks(j))
                if (c.k < pick && c.ok && qualifies(c.rank, best)) pick = c.k;
            const int b = kind_[static_cast<size_t>(j)];
            if (b >= 0)
                for (int a = 0; a < static_cast<int>(kindInfo_.size()); ++a) {
                    if (!trees_[static_cast<size_t>(a)].any()) continue;
                    const Pair& pair = apart(a, b);
                    if (!pair.allowed || !qualifies(pair.info.rank, best)) continue;
                    const int32_t k = firstApart(a, j, pick, pair);
                    if (k >= 0) pick = k;
                }
            if (pick == j) continue;
            ++*tick_;
            remove(j);
            const Ends was = ends_[static_cast<size_t>(pick)];
            removeKind(pick);
            if (!rule_.join(pick, j)) return false;
            live_[static_cast<size_t>(j)] = 0;
            if (!reuse_.empty()) reuse_[static_cast<size_t>(pick)].joinedAt = *tick_;
            relink(pick, was);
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
    int shift_;                               // slots of one end number 1 << shift_
    std::unique_ptr<int32_t[]> next_, prev_;  // by end slot; only linked slots are set
    int32_t* head_ = nullptr;  // by vertex: its first end slot, or -1
    size_t headSize_ = 0;
    std::vector<int32_t> ownHead_;  // when the thread's table is in use
    std::vector<uint64_t>* changes_ = nullptr;  // by vertex, once ranks are kept
    uint64_t* vertexChanged_ = nullptr;
    uint64_t* tick_ = nullptr;  // the thread's
    std::vector<uint64_t> ownChanged_;
    bool sharedHead_ = false;
    std::unordered_map<int32_t, int32_t> farHead_;
    bool building_ = false;
    std::vector<int32_t> wild_;
    std::vector<KindInfo> kindInfo_;
    std::vector<SizeTree> trees_;
    std::vector<std::vector<Pair>> pairs_;  // by earlier kind, then later kind
    std::vector<int32_t> close_;
    struct Kept {
        std::vector<CloseRank> ranks;
        uint64_t at = 0;  // the tick when the ranks were found; 0 for none
    };
    std::vector<Kept> cache_;
    Kept scratch_;
    // By strip, once ranks are kept: the tick of its last join; and which
    // kept rank of the strip being ranked names it.
    struct Reuse {
        uint64_t joinedAt = 0;
        uint32_t mark = 0;
        int32_t at = 0;
    };
    std::vector<Reuse> reuse_;
    uint32_t reuseNow_ = 0;
    std::vector<CloseRank> old_;
    const std::vector<CloseRank> none_;
};

}  // namespace zqc_connect
