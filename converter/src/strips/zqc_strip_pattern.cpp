// The pattern strip builder: greedy strips from the triangles with the
// fewest free neighbours, with a small rule set (the pattern) deciding where
// a strip turns through a repeated vertex, scored by strip and vertex costs.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "strips/zqc_strip.h"
#include "strips/zqc_strip_connect.h"
#include "strips/zqc_strip_tasks.h"

namespace {

constexpr int32_t kPerfect = INT32_MAX;
constexpr int kMaxPiecesQuiet = 100;
// Pieces of up to this many triangles are searched a run of them to a task.
constexpr int64_t kPieceTask = 256;

std::atomic<size_t> forcedWalkBudget{0};

const uint8_t kStandardPatterns[] = {0, 1, 2, 3, 17, 19, 23, 33, 34, 35, 39, 113, 114, 115, 119};

// Across edge k (the edge opposite corner k): the neighbour times 4 plus
// that edge's index in the neighbour, or -1; link >> 2 is the neighbour or -1.
struct Adjacency {
    std::vector<int32_t> link;
};

Adjacency buildAdjacency(const std::vector<int32_t>& tris) {
    const int32_t count = static_cast<int32_t>(tris.size() / 3);
    // An edge entry: the larger index, and the triangle's edge (3 * triangle
    // + edge) with the direction flag below it; small, as a group of many
    // triangles has three for each.
    struct Entry {
        int32_t hi;
        uint32_t code;
    };
    // Entries by smaller index (a counting sort keeps triangle order), then
    // by larger index within each run, stably: the runs are short.
    int32_t top = 0;
    for (int32_t v : tris) top = std::max(top, v + 1);
    std::vector<int32_t> start(static_cast<size_t>(top) + 1, 0);
    for (int32_t t = 0; t < count; ++t)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = tris[3 * t + (k + 1) % 3], b = tris[3 * t + (k + 2) % 3];
            if (std::min(a, b) >= 0) ++start[static_cast<size_t>(std::min(a, b)) + 1];
        }
    for (int32_t v = 0; v < top; ++v) start[v + 1] += start[v];
    std::vector<Entry> entries(static_cast<size_t>(start[top]));
    // Placing moves each run's start to its end: run v is then
    // [start[v - 1], start[v]).
    for (int32_t t = 0; t < count; ++t)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = tris[3 * t + (k + 1) % 3], b = tris[3 * t + (k + 2) % 3];
            if (std::min(a, b) < 0) continue;  // no neighbour across an edge with no vertex
            const uint32_t code = static_cast<uint32_t>(3 * t + k) * 2 + (a < b ? 0 : 1);
            entries[static_cast<size_t>(start[static_cast<size_t>(std::min(a, b))]++)] = {std::max(a, b), code};
        }
    Adjacency adj{std::vector<int32_t>(tris.size(), -1)};
    for (int32_t v = 0; v < top; ++v) {
        Entry* const first = entries.data() + (v ? start[v - 1] : 0);
        Entry* const last = entries.data() + start[v];
        for (Entry* e = first + 1; e < last; ++e)
            for (Entry* f = e; f > first && f->hi < (f - 1)->hi; --f) std::swap(*f, *(f - 1));
        for (Entry* e = first; e < last; ++e) {
            const size_t ea = e->code / 2;
            if (adj.link[ea] >= 0) continue;
            for (Entry* f = e + 1; f < last && f->hi == e->hi; ++f) {
                const size_t fa = f->code / 2;
                if ((f->code & 1) == (e->code & 1) || adj.link[fa] >= 0) continue;
                adj.link[ea] = static_cast<int32_t>(fa / 3 * 4 + fa % 3);
                adj.link[fa] = static_cast<int32_t>(ea / 3 * 4 + ea % 3);
                break;
            }
        }
    }
    return adj;
}

// Triangles of one free-neighbour count, walked in triangle order.
class TriangleSet {
public:
    void reset(int32_t count) {
        bits_.assign(static_cast<size_t>(count + 63) / 64 + 1, 0);
        low_ = bits_.size() - 1;
        size_ = 0;
    }
    void insert(int32_t t) {
        bits_[static_cast<size_t>(t) >> 6] |= uint64_t{1} << (t & 63);
        low_ = std::min(low_, static_cast<size_t>(t) >> 6);
        ++size_;
    }
    void erase(int32_t t) {
        bits_[static_cast<size_t>(t) >> 6] &= ~(uint64_t{1} << (t & 63));
        --size_;
    }
    bool empty() const { return size_ == 0; }
    int32_t first() {
        while (low_ + 1 < bits_.size() && bits_[low_] == 0) ++low_;
        return next(static_cast<int32_t>(low_ * 64) - 1);
    }
    // The first member after `t`, or -1.
    int32_t next(int32_t t) const {
        size_t w = static_cast<size_t>(t + 1) >> 6;
        if (w + 1 >= bits_.size()) return -1;
        uint64_t word = bits_[w] & (~uint64_t{0} << ((t + 1) & 63));
        while (word == 0) {
            if (++w + 1 >= bits_.size()) return -1;
            word = bits_[w];
        }
        return static_cast<int32_t>(w * 64) + __builtin_ctzll(word);
    }

private:
    std::vector<uint64_t> bits_;  // one spare word at the end
    size_t low_ = 0;              // no member below this word
    int32_t size_ = 0;
};

// x mod 3 for the small sums of edge indices and parities below.
constexpr int32_t kMod3[8] = {0, 1, 2, 0, 1, 2, 0, 1};

// What a search needs of a piece that no strip changes: a link holds the
// neighbour and its edge in one word, and a missing neighbour is a slot past
// the last triangle that is never free.
struct PieceLinks {
    const std::vector<int32_t>& tris;
    int32_t count, limit;
    bool quick;
    std::vector<int32_t> link;  // neighbour * 4 + its edge
};

// The next strip of one pattern: the best try, or a lone triangle (edge -1).
struct Pick {
    int32_t score = INT32_MIN, t = -1, k = 0, v = 0;
    bool operator==(const Pick& o) const { return t == o.t && k == o.k && v == o.v; }
};

// The tries of the last pick, kept for the next: between two picks only the
// taken strip changes, and a step reads nothing farther than three links
// from the triangle it enters (fewer for most swap rules). So a try runs as before up to the first
// triangle of its path near a taken one, and goes on walking from there.
struct WalkCache {
    // The link crossed into the triangle entered (the start triangle first,
    // edge 0), whether a swap came since the step before, and the parity:
    // one word, as many walks are held at once. A walk's swaps are counted
    // again as its held steps are taken.
    struct Step {
        uint32_t bits;
        static Step make(int32_t enter, int32_t swapped, int32_t parity) {
            return {static_cast<uint32_t>(enter) << 2 | static_cast<uint32_t>(swapped) << 1 |
                    static_cast<uint32_t>(parity)};
        }
        int32_t enter() const { return static_cast<int32_t>(bits >> 2); }
        int32_t tri() const { return static_cast<int32_t>(bits >> 4); }
        int32_t swapped() const { return static_cast<int32_t>(bits >> 1 & 1); }
        int32_t parity() const { return static_cast<int32_t>(bits & 1); }
    };
    // Links of bigger pieces do not fit a step.
    static constexpr int32_t kMaxTriangles = int32_t{1} << 28;
    struct Entry {
        std::vector<Step> steps;
        int32_t tailEnter = 0, tailSwaps = 0;  // the walk's state after its last step
        int32_t length = 0, swaps = 0;         // the result, when it ran to its end
        bool finished = false;
        uint32_t at = 0;  // takes so far when it last held
    };
    WalkCache() = default;
    // A copy starts empty: the cache only saves work, and searches are copied
    // when their patterns part.
    WalkCache(const WalkCache&) {}
    WalkCache& operator=(const WalkCache&) {
        *this = WalkCache();
        return *this;
    }
    WalkCache(WalkCache&&) = default;
    WalkCache& operator=(WalkCache&&) = default;

    std::vector<int32_t> entryOf;  // by (triangle * 3 + edge) * 2 + variant, or -1
    std::vector<Step> scratch;     // the steps of the walk going on, room for all
    std::vector<Entry> entries;
    std::vector<uint32_t> dirty;  // by triangle: the take that last changed a triangle near it
    uint32_t takes = 0;
    size_t kept = 0, budget = 0;  // steps held in all entries, and the most worth holding

    // Over the budget, the walks not tried at this pick or the last go (their
    // triangles left the candidates), and all go when that frees too little:
    // dropping only the stale ones keeps a big piece's candidates from being
    // walked afresh at every pick.
    void account(size_t before, size_t after) {
        kept = kept - before + after;
        if (kept <= budget) return;
        for (Entry& e : entries)
            if (e.at + 1 < takes && !e.steps.empty()) {
                kept -= e.steps.size();
                std::vector<Step>().swap(e.steps);
            }
        if (kept <= budget / 2) return;
        for (Entry& e : entries) std::vector<Step>().swap(e.steps);
        kept = 0;
    }
};

// The state of one greedy strip search. Patterns with the same swap rules
// walk alike and differ only in the swap penalty, so one search serves all
// of them for as long as they pick the same strips.
class PieceStripper {
public:
    PieceStripper(const PieceLinks& piece, uint8_t rules)
        : piece_(&piece), count_(piece.count), limit_(piece.limit), rules_(rules),
          reach_((rules & 0xC) ? 3 : (rules & 0x2) ? 2 : 1),
          state_(static_cast<size_t>(count_) + 1), free_(static_cast<size_t>(count_)),
          touched_(static_cast<size_t>(count_) + 1) {
        state_[static_cast<size_t>(count_)] = kUsed;
        for (auto& b : buckets_) b.reset(count_);
        for (int32_t t = 0; t < count_; ++t) {
            free_[t] = 0;
            for (int k = 0; k < 3; ++k) free_[t] += isFree(neighbour(t, k));
            buckets_[free_[t]].insert(t);
        }
        freeCount_ = count_;
    }

    // The next strip of each penalty (swap penalty p + 1, the pattern's
    // high four bits p); false when no free triangle is left.
    bool pick(const std::vector<int32_t>& penalties, std::vector<Pick>* picks) {
        picks->assign(penalties.size(), Pick{});
        if (!buckets_[0].empty()) {
            const int32_t t = buckets_[0].first();
            for (Pick& p : *picks) p = {0, t, -1, 0};
            return true;
        }
        int m = 1;
        while (m <= 3 && buckets_[m].empty()) ++m;
        if (m > 3) return false;

        bool done = false;
        // The give-up points of both variants, until a best changes.
        int32_t cuts[2] = {0, 0};
        bool cutsKnown = false;
        for (int32_t t = buckets_[m].first(); t >= 0; t = buckets_[m].next(t)) {
            for (int32_t k = 0; k < 3 && !done; ++k) {
                if (!isFree(neighbour(t, k))) {
                    for (Pick& p : *picks)
                        if (p.score < 3) {
                            p = {3, t, k, 0};
                            cutsKnown = false;
                        }
                    continue;
                }
                for (int32_t v = 0; v < 2 && !done; ++v) {
                    if (!cutsKnown) {
                        cuts[0] = giveUpAt(0, penalties, *picks);
                        cuts[1] = giveUpAt(1, penalties, *picks);
                        cutsKnown = true;
                    }
                    int32_t swaps = 0;
                    const int32_t length = tryWalk(t, k, v, &swaps, cuts[v]);
                    untouch();
                    if (length < 0) continue;  // could not pass any best
                    done = swaps == 0 && length == freeCount_ + 2;
                    for (size_t i = 0; i < picks->size(); ++i) {
                        const int32_t score = done ? kPerfect : length - swaps * penalties[i];
                        Pick& p = (*picks)[i];
                        if (score > p.score) {
                            p = {score, t, k, v};
                            cutsKnown = false;
                        }
                    }
                }
            }
            if (done || piece_->quick) break;
        }
        return true;
    }

    // A finished search keeps no walks.
    void dropCache() { cache_ = WalkCache(); }

    // Takes the picked strip.
    void take(const Pick& p, std::vector<int32_t>* strip) {
        if (p.k < 0) {
            const int32_t* c = &piece_->tris[3 * static_cast<size_t>(p.t)];
            strip->assign(c, c + 3);
            touched_[touchedCount_++] = p.t;
        } else {
            int32_t swaps = 0;
            walkFrom(p.t, p.k, p.v, strip, &swaps, nullptr, INT32_MAX);
        }
        markChanged();
        markUsed();
    }

private:
    // A triangle's state is a mark: kUsed once taken, the current try's mark
    // while that try holds it, anything lower while free. A try lets go of
    // its triangles by moving the mark on.
    using Mark = uint16_t;
    static constexpr Mark kUsed = static_cast<Mark>(~Mark{0});

    // Plain pointers to the links and states, so that a walk's state stores
    // do not make every step reload them through the members.
    struct Links {
        const int32_t* link;
        const Mark* state;
        Mark mark;
        bool isFree(int32_t t) const { return state[t] < mark; }
        int32_t neighbour(int32_t t, int32_t k) const { return link[3 * static_cast<size_t>(t) + k] >> 2; }
        int freeNeighbours(int32_t t) const {
            const int32_t* l = link + 3 * static_cast<size_t>(t);
            return (state[l[0] >> 2] < mark) + (state[l[1] >> 2] < mark) + (state[l[2] >> 2] < mark);
        }
    };
    Links links() const { return {piece_->link.data(), state_.data(), mark_}; }

    bool isFree(int32_t t) const { return state_[static_cast<size_t>(t)] < mark_; }
    int32_t neighbour(int32_t t, int32_t k) const { return piece_->link[3 * static_cast<size_t>(t) + k] >> 2; }

    // Whether the walk swaps in the triangle it has just entered; lb and lc
    // link its other two edges, lb the one a swap leaves by. Inlined, so that
    // each walk's fixed rules fold away.
    __attribute__((always_inline)) static bool swapHere(const Links L, uint8_t rules, int32_t lb, int32_t lc,
                                                        int32_t parity) {
        if (rules == 0) return false;
        const int32_t b = lb >> 2, c = lc >> 2;
        if (!L.isFree(b)) return false;
        if (!L.isFree(c)) return (rules & 0x1) != 0;
        if ((rules & 0xE) == 0) return false;
        const int nbB = L.freeNeighbours(b), nbC = L.freeNeighbours(c);
        if (nbB < nbC) return (rules & 0x2) != 0;
        if (nbB > nbC || (rules & 0xC) == 0) return false;
        // One step further: after a swap the parity stays, so the walk leaves B
        // flipped; without one it leaves C with the parity restored.
        const int32_t b2 = L.neighbour(b, kMod3[1 - parity + (lb & 3) + 1]);
        const int32_t c2 = L.neighbour(c, kMod3[parity + (lc & 3) + 1]);
        if (!L.isFree(b2)) return false;
        if (!L.isFree(c2)) return (rules & 0x4) != 0;
        return L.freeNeighbours(b2) < L.freeNeighbours(c2) && (rules & 0x8) != 0;
    }

    // The length of the walk from `t` across edge `k` and its swaps, listing
    // it when `list` is given (the tries only need the counts); the
    // triangles it takes are left tentatively used. A try given the
    // penalties and their best picks so far returns -1 as soon as it cannot
    // pass any of them.
    // A try through the cache: its kept walk as far as nothing near it
    // changed, then walked on; it gives up at `cut` swaps.
    int32_t tryWalk(int32_t t, int32_t k, int32_t v, int32_t* swapCount, int32_t cut) {
        // A quick search tries one start triangle a pick, and the pick then
        // takes it: its walks are never tried again, so keeping them would
        // only cost (and the kept walks' memory is touched for nothing).
        if (piece_->quick || count_ >= WalkCache::kMaxTriangles)
            return walkFrom(t, k, v, nullptr, swapCount, nullptr, cut);
        WalkCache& cache = cache_;
        if (cache.entryOf.empty()) {
            cache.entryOf.assign(6 * static_cast<size_t>(count_), -1);
            cache.dirty.assign(static_cast<size_t>(count_) + 1, 0);
            cache.scratch.resize(static_cast<size_t>(count_) + 2);
            const size_t forced = forcedWalkBudget.load(std::memory_order_relaxed);
            cache.budget = forced ? forced : std::max<size_t>(size_t{1} << 22, 8 * static_cast<size_t>(count_));
        }
        int32_t& slot = cache.entryOf[(3 * static_cast<size_t>(t) + static_cast<size_t>(k)) * 2 + static_cast<size_t>(v)];
        if (slot < 0) {
            slot = static_cast<int32_t>(cache.entries.size());
            cache.entries.emplace_back();
        }
        WalkCache::Entry& entry = cache.entries[static_cast<size_t>(slot)];
        const size_t n = entry.steps.size();
        const int32_t length = tryKept(entry, t, k, v, swapCount, cut);
        cache.account(n, entry.steps.size());
        return length;
    }

    int32_t tryKept(WalkCache::Entry& entry, int32_t t, int32_t k, int32_t v, int32_t* swapCount, int32_t cut) {
        WalkCache& cache = cache_;
        const uint32_t* dirty = cache.dirty.data();
        const size_t n = entry.steps.size();
        // The part that holds is taken again as it goes.
        const WalkCache::Step* const held = entry.steps.data();
        Mark* const state = state_.data();
        const Mark mark = mark_;
        size_t clean = 0;
        int32_t swapsHeld = 0;  // up to the last step that holds
        for (; clean < n; ++clean) {
            const WalkCache::Step step = held[clean];
            const int32_t g = step.tri();
            if (dirty[g] > entry.at) break;
            state[g] = mark;
            swapsHeld += step.swapped();
        }
        entry.at = cache.takes;
        if (clean == n && n > 0) {
            if (entry.finished) {
                *swapCount = entry.swaps;
                return entry.length;
            }
            if ((entry.tailSwaps >> 1) >= cut) return -1;
            return walkOn(v, swapCount, &entry, n, entry.tailEnter, entry.tailSwaps, swapsHeld, cut);
        }
        if (clean < 2) {
            for (size_t j = 0; j < clean; ++j) state[held[j].tri()] = 0;
            entry.steps.clear();
            return walkFrom(t, k, v, nullptr, swapCount, &entry, cut);
        }
        const WalkCache::Step at = held[clean];
        const int32_t atSwaps = swapsHeld + at.swapped();
        entry.steps.resize(clean);
        // The walk gave up within the part that holds once its swaps reach the cut.
        if (atSwaps >= cut) {
            entry.finished = false;
            entry.tailEnter = at.enter();
            entry.tailSwaps = atSwaps * 2 + at.parity();
            return -1;
        }
        return walkOn(v, swapCount, &entry, clean, at.enter(), atSwaps * 2 + at.parity(), swapsHeld, cut);
    }

    // Both walks are made once for each set of swap rules, so that a step
    // tests only the rules that are on.
    int32_t walkFrom(int32_t t, int32_t k, int32_t variant, std::vector<int32_t>* list, int32_t* swapCount,
                     WalkCache::Entry* rec, int32_t cut) {
        using WalkFrom = int32_t (PieceStripper::*)(int32_t, int32_t, int32_t, std::vector<int32_t>*, int32_t*,
                                                    WalkCache::Entry*, int32_t);
        static constexpr auto kWalkFrom = []<uint8_t... R>(std::integer_sequence<uint8_t, R...>) {
            return std::array<WalkFrom, 16>{&PieceStripper::walkFromWith<R>...};
        }(std::make_integer_sequence<uint8_t, 16>{});
        return (this->*kWalkFrom[rules_ & 0xF])(t, k, variant, list, swapCount, rec, cut);
    }
    template <uint8_t rules>
    int32_t walkFromWith(int32_t t, int32_t k, int32_t variant, std::vector<int32_t>* list, int32_t* swapCount,
                         WalkCache::Entry* rec, int32_t cut) {
        const std::vector<int32_t>& tris = piece_->tris;
        const int32_t* c = &tris[3 * static_cast<size_t>(t)];
        int32_t swaps = 0, length = 0;
        auto put = [&](int32_t v) {
            if (list) list->push_back(v);
            ++length;
        };
        if (list) list->clear();
        if (variant == 0) {
            put(c[k]), put(c[(k + 1) % 3]), put(c[(k + 2) % 3]);
        } else {
            put(c[k]), put(c[k]), put(c[(k + 2) % 3]), put(c[(k + 1) % 3]);
            swaps = 1;
        }
        const Links L = links();
        Mark* const state = state_.data();
        const Mark mark = L.mark;
        int32_t* const touched = touched_.data();
        const int32_t limit = limit_;
        const int32_t* const corners = tris.data();
        int32_t taken = touchedCount_;
        state[t] = mark;
        touched[taken++] = t;
        int32_t parity = variant;
        // The link to cross next: a swap leaves g across its edge after e in
        // the walk's turn, a plain step across the other one.
        int32_t next = L.link[3 * static_cast<size_t>(t) + k];
        WalkCache::Step* const out = rec ? cache_.scratch.data() : nullptr;
        size_t kept = 0;
        int32_t recorded = 0;  // swaps at the last step recorded
        if (rec) out[kept++] = WalkCache::Step::make(t * 4, 0, 0);
        while (length < limit) {
            const int32_t g = next >> 2;
            if (!L.isFree(g)) break;
            const int32_t e = next & 3;
            if (rec) {
                out[kept++] = WalkCache::Step::make(next, swaps - recorded, parity);
                recorded = swaps;
            }
            state[g] = mark;
            touched[taken++] = g;
            const int32_t* lg = L.link + 3 * static_cast<size_t>(g);
            const int32_t lb = lg[kMod3[e + parity + 1]], lc = lg[kMod3[e - parity + 5]];
            if (swapHere(L, rules, lb, lc, parity) && length < limit - 1) {
                put(list ? (*list)[list->size() - 2] : 0);
                ++swaps;
                next = lb;
            } else {
                parity ^= 1;
                next = lc;
            }
            put(corners[3 * static_cast<size_t>(g) + e]);
            if (swaps >= cut) {
                touchedCount_ = taken;
                keep(rec, out, kept);
                return gaveUp(rec, next, swaps * 2 + parity);
            }
        }
        touchedCount_ = taken;
        if (variant == 1 && length % 2 == 0) {
            if (list) {
                std::reverse(list->begin() + 1, list->end());
                list->erase(list->begin());
            }
            --length;
            --swaps;
        }
        keep(rec, out, kept);
        return finished(rec, length, swaps, swapCount);
    }

    // The walk's new steps after those its entry holds already.
    static void keep(WalkCache::Entry* rec, const WalkCache::Step* out, size_t count) {
        if (rec) rec->steps.insert(rec->steps.end(), out, out + count);
    }
    static int32_t gaveUp(WalkCache::Entry* rec, int32_t next, int32_t swaps) {
        if (rec) {
            rec->finished = false;
            rec->tailEnter = next;
            rec->tailSwaps = swaps;
        }
        return -1;
    }
    static int32_t finished(WalkCache::Entry* rec, int32_t length, int32_t swaps, int32_t* swapCount) {
        if (rec) {
            rec->finished = true;
            rec->length = length;
            rec->swaps = swaps;
        }
        *swapCount = swaps;
        return length;
    }

    // walkFrom without a list, resumed before step `from` of the kept walk,
    // whose triangles up to there are taken again already; `recorded` is
    // the swap count at its step before.
    int32_t walkOn(int32_t variant, int32_t* swapCount, WalkCache::Entry* rec, size_t from, int32_t next,
                   int32_t packed, int32_t recorded, int32_t cut) {
        using WalkOn = int32_t (PieceStripper::*)(int32_t, int32_t*, WalkCache::Entry*, size_t, int32_t, int32_t,
                                                  int32_t, int32_t);
        static constexpr auto kWalkOn = []<uint8_t... R>(std::integer_sequence<uint8_t, R...>) {
            return std::array<WalkOn, 16>{&PieceStripper::walkOnWith<R>...};
        }(std::make_integer_sequence<uint8_t, 16>{});
        return (this->*kWalkOn[rules_ & 0xF])(variant, swapCount, rec, from, next, packed, recorded, cut);
    }

    template <uint8_t rules>
    int32_t walkOnWith(int32_t variant, int32_t* swapCount, WalkCache::Entry* rec, size_t from, int32_t next,
                       int32_t packed, int32_t recorded, int32_t cut) {
        const Links L = links();
        Mark* const state = state_.data();
        const Mark mark = L.mark;
        const int32_t limit = limit_;
        int32_t parity = packed & 1, swaps = packed >> 1;
        int32_t length = 2 + static_cast<int32_t>(from) + swaps;
        WalkCache::Step* const out = cache_.scratch.data();
        size_t kept = 0;
        while (length < limit) {
            const int32_t g = next >> 2;
            if (!L.isFree(g)) break;
            const int32_t e = next & 3;
            out[kept++] = WalkCache::Step::make(next, swaps - recorded, parity);
            recorded = swaps;
            state[g] = mark;
            const int32_t* lg = L.link + 3 * static_cast<size_t>(g);
            const int32_t lb = lg[kMod3[e + parity + 1]], lc = lg[kMod3[e - parity + 5]];
            if (swapHere(L, rules, lb, lc, parity) && length < limit - 1) {
                ++length;
                ++swaps;
                next = lb;
            } else {
                parity ^= 1;
                next = lc;
            }
            ++length;
            if (swaps >= cut) {
                keep(rec, out, kept);
                return gaveUp(rec, next, swaps * 2 + parity);
            }
        }
        if (variant == 1 && length % 2 == 0) {
            --length;
            --swaps;
        }
        keep(rec, out, kept);
        return finished(rec, length, swaps, swapCount);
    }

    // After a pick: the triangles near the taken ones, as far as a step
    // reads (reach_ links), no longer read as before.
    void markChanged() {
        WalkCache& cache = cache_;
        if (cache.dirty.empty()) return;
        const uint32_t now = ++cache.takes;
        uint32_t* dirty = cache.dirty.data();
        for (int32_t i = 0; i < touchedCount_; ++i) {
            const int32_t t = touched_[i];
            dirty[t] = now;
            for (int a = 0; a < 3; ++a) {
                const int32_t u = neighbour(t, a);
                dirty[u] = now;
                if (u == count_ || reach_ < 2) continue;
                for (int b = 0; b < 3; ++b) {
                    const int32_t w = neighbour(u, b);
                    dirty[w] = now;
                    if (w == count_ || reach_ < 3) continue;
                    for (int c = 0; c < 3; ++c) dirty[neighbour(w, c)] = now;
                }
            }
            // Its own tries start no more.
            for (size_t key = 6 * static_cast<size_t>(t); key < 6 * static_cast<size_t>(t) + 6; ++key) {
                const int32_t e = cache.entryOf[key];
                if (e < 0) continue;
                auto& steps = cache.entries[static_cast<size_t>(e)].steps;
                cache.account(steps.size(), 0);
                std::vector<WalkCache::Step>().swap(steps);
            }
        }
    }

    // The swap count from which a try can no longer score above any best
    // so far. Each step on adds at most 1 to the score and takes a free
    // triangle; the length stays within the limit and the swaps never drop,
    // but for variant 1 losing its first swap (p back). As every step adds
    // one index and a swap one more, the length is the triangles visited
    // plus 2 plus the swaps, so the bound depends on the swaps alone. With no
    // swap (or only that one) the try might still be perfect.
    int32_t giveUpAt(int32_t variant, const std::vector<int32_t>& penalties, const std::vector<Pick>& best) const {
        auto ceilDiv = [](int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); };
        int64_t at = variant + 1;
        for (size_t i = 0; i < penalties.size(); ++i) {
            // The least s with min(2 + free - s (q - 1), limit - s q) + variant (q - 1) <= best.
            const int64_t q = penalties[i], b = best[i].score - variant * (q - 1);
            const int64_t byFree = q > 1 ? ceilDiv(2 + freeCount_ - b, q - 1) : 2 + freeCount_ <= b ? 0 : INT64_MAX;
            at = std::max(at, std::min(byFree, ceilDiv(limit_ - b, q)));
        }
        return static_cast<int32_t>(std::min<int64_t>(at, INT32_MAX));
    }

    void untouch() {
        touchedCount_ = 0;
        if (++mark_ < kUsed) return;
        // The marks ran out: every free triangle starts over below the first.
        for (Mark& s : state_)
            if (s != kUsed) s = 0;
        mark_ = 1;
    }

    void markUsed() {
        for (int32_t i = 0; i < touchedCount_; ++i) {
            const int32_t t = touched_[i];
            state_[t] = kUsed;
            buckets_[free_[t]].erase(t);
        }
        freeCount_ -= touchedCount_;
        for (int32_t i = 0; i < touchedCount_; ++i)
            for (int k = 0; k < 3; ++k) {
                const int32_t t = touched_[i];
                const int32_t u = neighbour(t, k);
                if (!isFree(u)) continue;
                buckets_[free_[u]].erase(u);
                buckets_[--free_[u]].insert(u);
            }
        touchedCount_ = 0;
    }

    const PieceLinks* piece_;
    int32_t count_, limit_;
    uint8_t rules_;  // the pattern's low four bits
    // The links from the triangle entered that a step reads at most: the
    // neighbours; their free neighbours for 0x2 to 0x8; one step further
    // for 0x4 and 0x8.
    int reach_;
    std::vector<Mark> state_;
    Mark mark_ = 1;
    std::vector<int> free_;
    TriangleSet buckets_[4];
    int32_t freeCount_ = 0;
    std::vector<int32_t> touched_;  // the triangles the last walk took, room for all
    int32_t touchedCount_ = 0;
    WalkCache cache_;
};

int64_t setCost(const ZqcStripList& strips, const ZqcPatternSettings& s) {
    int64_t vertices = 0;
    for (const auto& strip : strips) vertices += static_cast<int64_t>(strip.size());
    return int64_t{s.vertexNumCost} * vertices + int64_t{s.stripNumCost} * static_cast<int64_t>(strips.size());
}

// One piece searched with every pattern of its mode, each pattern's strips
// connected and costed. Patterns of the same swap rules run as one search
// until their picks part; a pattern that parts goes on from a copy of the
// search as a task of its own. Patterns that kept together to the end share
// one strip set. A task shares nothing while it runs; it hands over its
// outcome under a lock.
class PieceSearch {
public:
    PieceSearch(const std::vector<int32_t>& triangles, std::vector<int32_t> link, int32_t maxCount,
                const ZqcPatternSettings& settings)
        : count_(static_cast<int32_t>(triangles.size() / 3)), maxCount_(maxCount), settings_(settings),
          piece_{triangles, count_, static_cast<int32_t>(std::min<int64_t>(maxCount, int64_t{4} * count_)),
                 settings.searchMode == 0, std::move(link)} {
        for (int32_t& l : piece_.link)
            if (l < 0) l = count_ * 4;
        if (settings.searchMode == 1) patterns_.assign(std::begin(kStandardPatterns), std::end(kStandardPatterns));
        else if (settings.searchMode == 2)
            for (int p = 0; p < 256; ++p) patterns_.push_back(static_cast<uint8_t>(p));
        else patterns_.push_back(0);
        outcomes_.resize(patterns_.size());
    }

    // Queues the first search of each set of swap rules; `order` ranks its
    // tasks among others. Without a runner, run() does them all.
    void start(zqc_tasks::Runner* runner, uint64_t order) {
        runner_ = runner;
        order_ = order;
        bool seen[16] = {};
        for (size_t i = 0; i < patterns_.size(); ++i) {
            const uint8_t rules = patterns_[i] & 0xF;
            if (seen[rules]) continue;
            seen[rules] = true;
            auto group = std::make_shared<Group>(Group{PieceStripper(piece_, rules), {}, {}});
            for (size_t j = i; j < patterns_.size(); ++j)
                if ((patterns_[j] & 0xF) == rules) group->members.push_back(j);
            queue(std::move(group));
        }
    }

    // The searches on the caller, in the order of a runner of one thread.
    void run() {
        while (!waiting_.empty()) {
            std::pop_heap(waiting_.begin(), waiting_.end(), later);
            const std::shared_ptr<Group> group = std::move(waiting_.back());
            waiting_.pop_back();
            finish(group.get());
        }
    }

    // The cheapest strip set, the first pattern's of equal ones; once the
    // searches have run.
    ZqcStripList best() {
        size_t best = SIZE_MAX;
        for (size_t i = 0; i < patterns_.size(); ++i) {
            // The same strips as an earlier pattern cost the same: never
            // cheaper. A pattern that did not run comes after a perfect
            // strip that costs least, or after the choice has ended.
            const Outcome& o = outcomes_[i];
            if (o.sameAs >= 0 || !o.ran) continue;
            if (best != SIZE_MAX && o.cost >= outcomes_[best].cost) continue;
            best = i;
            if (perfect(o.strips)) break;
        }
        return best == SIZE_MAX ? ZqcStripList() : std::move(outcomes_[best].strips);
    }

private:
    struct Group {
        PieceStripper search;
        std::vector<size_t> members;  // pattern indices, in order: the first is the one it runs for
        ZqcStripList strips;          // taken so far, the same for every member
    };

    bool perfect(const ZqcStripList& strips) const {
        return strips.size() == 1 && static_cast<int32_t>(strips[0].size()) == count_ + 2;
    }
    // Every triangle takes a place of its own in a strip, so with no cost
    // below zero a perfect strip costs least of all: the patterns after it
    // need not run.
    bool stops() const { return settings_.vertexNumCost >= 0 && settings_.stripNumCost >= 0; }

    static bool later(const std::shared_ptr<Group>& a, const std::shared_ptr<Group>& b) {
        return a->members[0] > b->members[0];
    }
    void queue(std::shared_ptr<Group> group) {
        if (!runner_) {
            waiting_.push_back(std::move(group));
            std::push_heap(waiting_.begin(), waiting_.end(), later);
            return;
        }
        const uint64_t order = order_ + group->members[0];
        runner_->add(order, [this, group = std::move(group)] { finish(group.get()); });
    }

    // Runs `group` to its end, sending members whose picks differ from its
    // first member's to groups of their own.
    void finish(Group* group) {
        const size_t wanted = group->members[0];
        std::vector<int32_t> penalties;
        std::vector<Pick> picks;
        std::vector<int32_t> strip;
        for (;;) {
            if (stoppedAt_.load(std::memory_order_relaxed) < wanted) return;
            penalties.clear();
            for (size_t i : group->members) penalties.push_back((patterns_[i] >> 4) + 1);
            if (!group->search.pick(penalties, &picks)) break;
            const Pick own = picks[0];
            // Members that part from the first, grouped by their pick.
            std::vector<size_t> stay;
            std::vector<std::pair<Pick, std::vector<size_t>>> parted;
            for (size_t m = 0; m < group->members.size(); ++m) {
                if (picks[m] == own) {
                    stay.push_back(group->members[m]);
                    continue;
                }
                auto it = std::find_if(parted.begin(), parted.end(), [&](const auto& p) { return p.first == picks[m]; });
                if (it == parted.end()) parted.push_back({picks[m], {group->members[m]}});
                else it->second.push_back(group->members[m]);
            }
            for (auto& [p, members] : parted) {
                auto split = std::make_shared<Group>(Group{group->search, std::move(members), group->strips});
                split->search.take(p, &strip);
                split->strips.push_back(strip);
                queue(std::move(split));
            }
            group->members = std::move(stay);
            group->search.take(own, &strip);
            group->strips.push_back(strip);
        }
        group->search.dropCache();
        ZqcStripList strips = std::move(group->strips);
        zqcConnectPatternStrips(&strips, maxCount_, settings_.vertexNumCost, settings_.stripNumCost);
        const int64_t cost = setCost(strips, settings_);
        if (stops() && perfect(strips)) stopAt(wanted);
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i : group->members)
            if (i != wanted) outcomes_[i].sameAs = static_cast<int32_t>(wanted);
        outcomes_[wanted] = {std::move(strips), cost, -1, true};
        // The choice of best() as far as every pattern is known: where it
        // ends, no later pattern is needed.
        for (; chosen_ < patterns_.size() && (outcomes_[chosen_].ran || outcomes_[chosen_].sameAs >= 0); ++chosen_) {
            const size_t i = chosen_;
            const Outcome& o = outcomes_[i];
            if (o.sameAs >= 0 || (choice_ != SIZE_MAX && o.cost >= outcomes_[choice_].cost)) continue;
            choice_ = i;
            if (!perfect(o.strips)) continue;
            stopAt(i);
            chosen_ = patterns_.size();
        }
    }

    void stopAt(size_t pattern) {
        size_t at = stoppedAt_.load();
        while (pattern < at && !stoppedAt_.compare_exchange_weak(at, pattern)) {
        }
    }

    int32_t count_, maxCount_;
    ZqcPatternSettings settings_;
    PieceLinks piece_;
    std::vector<uint8_t> patterns_;
    struct Outcome {
        ZqcStripList strips;  // connected
        int64_t cost = 0;
        int32_t sameAs = -1;  // the earlier pattern with the same strips, or -1
        bool ran = false;
    };
    std::vector<Outcome> outcomes_;  // by pattern index
    std::atomic<size_t> stoppedAt_{SIZE_MAX};  // no pattern after this one is needed
    std::mutex mutex_;  // for the entries by pattern while tasks run
    size_t chosen_ = 0, choice_ = SIZE_MAX;
    zqc_tasks::Runner* runner_ = nullptr;
    uint64_t order_ = 0;
    std::vector<std::shared_ptr<Group>> waiting_;  // a heap, without a runner
};

ZqcStripList stripPiece(const std::vector<int32_t>& triangles, Adjacency adj, int32_t maxCount,
                        const ZqcPatternSettings& settings, int32_t threads) {
    if (settings.searchMode != 1 && settings.searchMode != 2) {
        // One pattern: no runs to share or part, so the search goes straight
        // to its strips (a group of many small pieces pays this per piece).
        const int32_t count = static_cast<int32_t>(triangles.size() / 3);
        PieceLinks piece{triangles, count, static_cast<int32_t>(std::min<int64_t>(maxCount, int64_t{4} * count)),
                         settings.searchMode == 0, std::move(adj.link)};
        for (int32_t& l : piece.link)
            if (l < 0) l = count * 4;
        ZqcStripList strips;
        {
            PieceStripper search(piece, 0);
            const std::vector<int32_t> penalties{1};
            std::vector<Pick> picks;
            std::vector<int32_t> strip;
            while (search.pick(penalties, &picks)) {
                search.take(picks[0], &strip);
                strips.push_back(strip);
            }
        }
        zqcConnectPatternStrips(&strips, maxCount, settings.vertexNumCost, settings.stripNumCost);
        return strips;
    }
    PieceSearch search(triangles, std::move(adj.link), maxCount, settings);
    if (threads <= 1) {
        search.start(nullptr, 0);
        search.run();
    } else {
        zqc_tasks::Runner runner(threads);
        search.start(&runner, 0);
        runner.run();
    }
    return search.best();
}

int32_t searchThreads(const ZqcPatternSettings& settings, int64_t triangles) {
    return settings.searchMode == 0 ? 1 : zqcStripThreads(triangles);
}

}  // namespace

void zqcSetPatternWalkBudget(size_t steps) { forcedWalkBudget.store(steps, std::memory_order_relaxed); }

ZqcStripList zqcPatternStripPiece(const std::vector<int32_t>& triangles, int32_t maxCount,
                                  const ZqcPatternSettings& settings) {
    return stripPiece(triangles, buildAdjacency(triangles), maxCount, settings,
                      searchThreads(settings, static_cast<int64_t>(triangles.size() / 3)));
}

namespace {
ZqcStripList connectViews(std::vector<ZqcStripView> views, ZqcStripList* lists, const std::vector<int32_t>* listOf,
                          int32_t maxCount, int32_t vertexNumCost, int32_t stripNumCost);
}  // namespace

ZqcStripList zqcPatternStripGroup(const std::vector<int32_t>& triangles, int32_t maxCount,
                                  const ZqcPatternSettings& settings, const char* nodeName) {
    const int32_t count = static_cast<int32_t>(triangles.size() / 3);
    Adjacency adj = buildAdjacency(triangles);
    std::vector<int32_t> piece(static_cast<size_t>(count), 0);
    int32_t pieces = 0;
    std::vector<int32_t> queue;
    for (int32_t t = 0; t < count; ++t) {
        if (piece[t]) continue;
        piece[t] = ++pieces;
        queue.assign(1, t);
        for (size_t q = 0; q < queue.size(); ++q)
            for (int k = 0; k < 3; ++k) {
                const int32_t u = adj.link[3 * queue[q] + k] >> 2;
                if (u >= 0 && !piece[u]) {
                    piece[u] = pieces;
                    queue.push_back(u);
                }
            }
    }
    if (pieces > kMaxPiecesQuiet)
        kxcWarning("Bad strips in Node \"%s\". The meshset of %d triangles is divided into %d pieces.", nodeName,
                   count, pieces);
    const int32_t threads = searchThreads(settings, count);
    if (pieces <= 1) return stripPiece(triangles, std::move(adj), maxCount, settings, threads);

    // Links never leave a piece, so each piece's adjacency is the group's,
    // renumbered. A lone triangle is its own strip whatever the search (a
    // degenerate one may be linked to itself and is searched).
    auto lone = [&](int32_t t) {
        const int32_t* l = &adj.link[3 * static_cast<size_t>(t)];
        return l[0] < 0 && l[1] < 0 && l[2] < 0;
    };
    std::vector<int32_t> local(static_cast<size_t>(count)), sizes(static_cast<size_t>(pieces), 0);
    for (int32_t t = 0; t < count; ++t) local[t] = sizes[static_cast<size_t>(piece[t] - 1)]++;
    // The triangles by piece, in group order within each: a piece's lists
    // are made only when it is searched, so many lone triangles cost no
    // lists of their own.
    std::vector<int32_t> start(static_cast<size_t>(pieces) + 1, 0), order(static_cast<size_t>(count));
    for (size_t p = 0; p < static_cast<size_t>(pieces); ++p) start[p + 1] = start[p] + sizes[p];
    for (int32_t t = 0; t < count; ++t) order[static_cast<size_t>(start[static_cast<size_t>(piece[t] - 1)] + local[t])] = t;
    auto isLone = [&](size_t p) { return sizes[p] == 1 && lone(order[static_cast<size_t>(start[p])]); };
    auto pieceLists = [&](size_t p, std::vector<int32_t>* list, Adjacency* pieceAdj) {
        const int32_t* members = order.data() + start[p];
        list->reserve(3 * static_cast<size_t>(sizes[p]));
        pieceAdj->link.reserve(list->capacity());
        for (int32_t i = 0; i < sizes[p]; ++i) {
            const size_t t = static_cast<size_t>(members[i]);
            list->insert(list->end(), &triangles[3 * t], &triangles[3 * t] + 3);
            for (size_t k = 0; k < 3; ++k) {
                const int32_t l = adj.link[3 * t + k];
                pieceAdj->link.push_back(l >= 0 ? local[static_cast<size_t>(l >> 2)] * 4 + (l & 3) : -1);
            }
        }
    };
    // With threads, the pieces are searched side by side first: a big one
    // shares out its patterns, small ones go a run of them to a task.
    std::vector<ZqcStripList> searched;
    if (threads > 1) {
        searched.resize(static_cast<size_t>(pieces));
        std::vector<std::vector<int32_t>> lists(static_cast<size_t>(pieces));
        std::vector<std::unique_ptr<PieceSearch>> searches(static_cast<size_t>(pieces));
        zqc_tasks::Runner runner(threads);
        for (size_t p = 0, run = 0; p < static_cast<size_t>(pieces); p = run) {
            int64_t size = 0;
            for (run = p; run < static_cast<size_t>(pieces) && (run == p || size + sizes[run] <= kPieceTask); ++run)
                size += sizes[run];
            const uint64_t rank = uint64_t{p} << 9;  // above every pattern index
            runner.add(rank, [&, p, run, rank] {
                for (size_t q = p; q < run; ++q) {
                    if (isLone(q)) continue;
                    Adjacency pieceAdj;
                    pieceLists(q, &lists[q], &pieceAdj);
                    if (run - p > 1) {  // small pieces, each searched on its own
                        searched[q] = stripPiece(lists[q], std::move(pieceAdj), maxCount, settings, 1);
                        std::vector<int32_t>().swap(lists[q]);
                        continue;
                    }
                    searches[q] = std::make_unique<PieceSearch>(lists[q], std::move(pieceAdj.link), maxCount, settings);
                    searches[q]->start(&runner, rank);
                }
            });
        }
        runner.run();
        for (size_t p = 0; p < static_cast<size_t>(pieces); ++p)
            if (searches[p]) searched[p] = searches[p]->best();
    }
    // A lone triangle's strip is read from the triangle list itself; only
    // searched pieces have lists (listOf, by view: its list, or -1).
    ZqcStripList strips;
    std::vector<ZqcStripView> views;
    std::vector<int32_t> listOf;
    views.reserve(static_cast<size_t>(pieces));
    listOf.reserve(static_cast<size_t>(pieces));
    for (size_t p = 0; p < static_cast<size_t>(pieces); ++p) {
        if (isLone(p)) {
            views.push_back(ZqcStripView{&triangles[3 * static_cast<size_t>(order[static_cast<size_t>(start[p])])], 3, 1});
            listOf.push_back(-1);
            continue;
        }
        ZqcStripList part;
        if (threads > 1) {
            part = std::move(searched[p]);
        } else {
            std::vector<int32_t> list;
            Adjacency pieceAdj;
            pieceLists(p, &list, &pieceAdj);
            part = stripPiece(list, std::move(pieceAdj), maxCount, settings, 1);
        }
        for (auto& strip : part) {
            views.push_back(ZqcStripView{strip.data(), static_cast<int32_t>(strip.size()), 1});
            listOf.push_back(static_cast<int32_t>(strips.size()));
            strips.push_back(std::move(strip));
        }
    }
    // Done with the pieces: their memory can serve the connection.
    for (std::vector<int32_t>* v : {&adj.link, &piece, &queue, &local, &sizes, &start, &order})
        std::vector<int32_t>().swap(*v);
    if (views.size() < 2) {
        ZqcStripList out;
        for (size_t s = 0; s < views.size(); ++s) {
            if (listOf[s] >= 0) out.push_back(std::move(strips[static_cast<size_t>(listOf[s])]));
            else out.emplace_back(views[s].first, views[s].first + views[s].count);
        }
        return out;
    }
    return connectViews(std::move(views), &strips, &listOf, maxCount, settings.vertexNumCost, settings.stripNumCost);
}

namespace {

// The connection of strips read where they lie: view s is backed by list
// listOf[s] (list s without listOf) when there is one and it is not empty
// (and the list is then moved out as it is), else by
// memory that outlives the call. A strip is held (copied) only when it first
// takes a join, so many strips that are joined away cost nothing.
ZqcStripList connectViews(std::vector<ZqcStripView> views, ZqcStripList* lists, const std::vector<int32_t>* listOf,
                          int32_t maxCount, int32_t vertexNumCost, int32_t stripNumCost) {
    struct Rule {
        int64_t maxCount, threshold;
        std::vector<ZqcStripView> view;
        std::vector<int32_t> heldAt;  // by strip: its held copy, or -1
        std::vector<ZqcHeldStrip> held;
        size_t firstRoom;  // all strips' indices and then some
        int32_t size(int32_t s) const { return view[static_cast<size_t>(s)].count; }
        const ZqcStripView& data(int32_t s) const { return view[static_cast<size_t>(s)]; }
        int32_t type(int32_t) const { return 0; }
        // A join that adds more than the threshold is never made, so the
        // join need not look past it.
        int32_t limit(int64_t n, int64_t m) const {
            const int64_t plain = n + m - 2;
            return static_cast<int32_t>(std::min(maxCount, std::max(plain, plain + 2 + threshold)));
        }
        bool exact(int32_t k, int32_t j, zqc_connect::Rank* r) const {
            const int64_t n = size(k), m = size(j);
            if (n + m - 2 > maxCount) return false;
            bool repeat = false;
            const int32_t count = zqcJoinViewCount(data(j), data(k), limit(n, m), &repeat);
            if (count == 0) return false;
            *r = {count - n - m, repeat};
            return true;
        }
        bool apart(int32_t change, int32_t, bool repeat, zqc_connect::Rank* r, int64_t* most) const {
            *r = {change, repeat};
            *most = std::min(maxCount + 2, maxCount - change);
            return change <= std::max<int64_t>(threshold, -2);
        }
        bool usesRepeat() const { return true; }
        bool stop(const zqc_connect::Rank& best) const { return best.key > threshold; }
        bool join(int32_t k, int32_t j) {
            const size_t sk = static_cast<size_t>(k), sj = static_cast<size_t>(j);
            if (heldAt[sk] < 0) {
                heldAt[sk] = static_cast<int32_t>(held.size());
                const ZqcStripView& v = view[sk];
                // The sweeps join each strip to the first that fits, so the
                // first strip held tends to take most joins: room for all
                // at once, so that it is not moved to fresh memory (first
                // touched, slow) each time it outgrows its buffer.
                std::vector<int32_t> list;
                if (held.empty()) list.reserve(firstRoom);
                list.assign(v.first, v.first + v.count);
                held.emplace_back(std::move(list));
            }
            ZqcHeldStrip& into = held[static_cast<size_t>(heldAt[sk])];
            zqcJoinHeldStrips(&into, view[sj], limit(size(k), size(j)));
            view[sk] = into.view();
            if (heldAt[sj] >= 0) held[static_cast<size_t>(heldAt[sj])] = ZqcHeldStrip();
            view[sj] = ZqcStripView{nullptr, 0, 1};
            return true;
        }
    };
    const size_t count = views.size();
    size_t total = 0;
    for (const ZqcStripView& v : views) total += static_cast<size_t>(v.count);
    Rule rule{maxCount, vertexNumCost > 0 ? stripNumCost / vertexNumCost : 2147483646, std::move(views),
              std::vector<int32_t>(count, -1), {}, total + 4 * count};
    ZqcStripList kept;
    {
        zqc_connect::Connector<Rule> connector(rule, static_cast<int32_t>(count));
        connector.run();
        for (size_t s = 0; s < count; ++s) {
            if (!connector.live(static_cast<int32_t>(s))) continue;
            if (rule.heldAt[s] >= 0) {
                kept.push_back(rule.held[static_cast<size_t>(rule.heldAt[s])].release());
            } else if (const int32_t l = listOf ? (*listOf)[s] : static_cast<int32_t>(s);
                       l >= 0 && !(*lists)[static_cast<size_t>(l)].empty()) {
                kept.push_back(std::move((*lists)[static_cast<size_t>(l)]));
            } else {
                const ZqcStripView& v = rule.view[s];
                kept.emplace_back(v.first, v.first + v.count);
            }
        }
    }
    return kept;
}

}  // namespace

void zqcConnectPatternStrips(ZqcStripList* strips, int32_t maxCount, int32_t vertexNumCost, int32_t stripNumCost) {
    ZqcStripList& list = *strips;
    if (list.size() < 2) return;
    std::vector<ZqcStripView> views;
    views.reserve(list.size());
    for (const auto& strip : list) views.push_back(ZqcStripView{strip.data(), static_cast<int32_t>(strip.size()), 1});
    list = connectViews(std::move(views), &list, nullptr, maxCount, vertexNumCost, stripNumCost);
}
