// The pattern strip builder: greedy strips from the triangles with the
// fewest free neighbours, with a small rule set (the pattern) deciding where
// a strip turns through a repeated vertex, scored by strip and vertex costs.
#include <algorithm>
#include <climits>
#include <new>
#include <set>
#include <unordered_map>

#include "zqc_strip.h"

namespace {

// Score walk gives a strip that has no repeated vertex and covers all remaining free triangles;
// next stops searching as soon as it sees it.
constexpr int32_t kPerfect = INT32_MAX;
constexpr int kMaxPiecesQuiet = 100;

// The low four bits switch on the cases of swapHere and the high four bits plus one are the price
// of a swap in walk. For example 35 is 0x23: cases 0x1 and 0x2 on, each swap costs 3. Case 0x8
// appears in no entry here, so only search mode 2 tries it.
const uint8_t kStandardPatterns[] = {0, 1, 2, 3, 17, 19, 23, 33, 34, 35, 39, 113, 114, 115, 119};

// Neighbour across edge k (the edge opposite corner k) and that edge's index in the neighbour.
struct Adjacency {
    // Both are indexed 3 * triangle + k and hold -1 where the edge has no partner.
    std::vector<int32_t> nb, nbEdge;
};

// Sorts all edges by their vertex pair so that partners lie side by side, then pairs each with the
// first unpaired edge of opposite direction. For (0,1,2) and (2,1,3) edge 0 runs 1 to 2 and edge 2
// of the second runs 2 to 1, so nb[0] = 1, nbEdge[0] = 2, nb[5] = 0 and nbEdge[5] = 0.
Adjacency buildAdjacency(const std::vector<int32_t>& tris) {
    const int32_t count = static_cast<int32_t>(tris.size() / 3);
    struct Entry {
        int32_t lo, hi, tri, edge, dir;
    };
    std::vector<Entry> entries;
    entries.reserve(tris.size());
    for (int32_t t = 0; t < count; ++t)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = tris[3 * t + (k + 1) % 3], b = tris[3 * t + (k + 2) % 3];
            entries.push_back({std::min(a, b), std::max(a, b), t, k, a < b ? 0 : 1});
        }
    // The stable order keeps equal edges in triangle order, so the pairing, and with it the
    // strips, is the same on each run.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& x, const Entry& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    Adjacency adj{std::vector<int32_t>(tris.size(), -1), std::vector<int32_t>(tris.size(), -1)};
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (adj.nb[3 * e.tri + e.edge] >= 0) continue;
        for (size_t j = i + 1; j < entries.size() && entries[j].lo == e.lo && entries[j].hi == e.hi; ++j) {
            const Entry& f = entries[j];
            // Equal directions mean opposite windings, which one strip cannot carry across the
            // edge. An edge with two equal ends has direction 1 and so never pairs with another of
            // its kind.
            if (f.dir == e.dir || adj.nb[3 * f.tri + f.edge] >= 0) continue;
            adj.nb[3 * e.tri + e.edge] = f.tri;
            adj.nbEdge[3 * e.tri + e.edge] = f.edge;
            adj.nb[3 * f.tri + f.edge] = e.tri;
            adj.nbEdge[3 * f.tri + f.edge] = e.edge;
            break;
        }
    }
    return adj;
}

// Builds the strips of one triangle set, repeatable for many patterns over a single adjacency. A
// triangle's state is 0 free, 2 taken by the walk in progress or 1 used. Each walk must be
// followed by untouch, which rolls it back, or by markUsed, which commits it; free_, buckets_ and
// freeCount_ change only on commit.
class PieceStripper {
public:
    PieceStripper(const std::vector<int32_t>& tris, int32_t limit, int32_t searchMode)
        : tris_(tris), adj_(buildAdjacency(tris)), count_(static_cast<int32_t>(tris.size() / 3)), limit_(limit),
          quick_(searchMode == 0), state_(static_cast<size_t>(count_)), free_(static_cast<size_t>(count_)) {}

    ZqcStripList run(uint8_t pattern) {
        pattern_ = pattern;
        std::fill(state_.begin(), state_.end(), 0);
        // No strip survives from the previous pattern: states, buckets and counts are all rebuilt,
        // while the adjacency is kept.
        for (auto& b : buckets_) b.clear();
        for (int32_t t = 0; t < count_; ++t) {
            free_[t] = 0;
            for (int k = 0; k < 3; ++k) free_[t] += isFree(adj_.nb[3 * t + k]);
            buckets_[free_[t]].insert(t);
        }
        freeCount_ = count_;
        ZqcStripList strips;
        std::vector<int32_t> strip;
        while (next(&strip)) strips.push_back(strip);
        return strips;
    }

private:
    bool isFree(int32_t t) const { return t >= 0 && state_[t] == 0; }
    int32_t neighbour(int32_t t, int32_t k) const { return adj_.nb[3 * t + k]; }
    int freeNeighbours(int32_t t) const {
        return isFree(neighbour(t, 0)) + isFree(neighbour(t, 1)) + isFree(neighbour(t, 2));
    }

    // Decides whether the walk, having entered g through edge e, repeats a vertex to turn. b is
    // the triangle reached after a swap, c the one reached without. Bit 0x1 allows a swap when
    // only b is free, 0x2 when b has fewer free neighbours, 0x4 and 0x8 settle a tie by looking
    // one triangle further.
    bool swapHere(int32_t g, int32_t e, int32_t parity) const {
        if ((pattern_ & 0xF) == 0) return false;
        // These are the exits walk will compute: eb with the parity kept, ec with it flipped.
        // Adding 5 instead of 2 keeps the dividend positive when e is 0 and parity is 1.
        const int32_t eb = (e + parity + 1) % 3, ec = (e - parity + 5) % 3;
        const int32_t b = neighbour(g, eb), c = neighbour(g, ec);
        if (!isFree(b)) return false;
        if (!isFree(c)) return (pattern_ & 0x1) != 0;
        if ((pattern_ & 0xE) == 0) return false;
        const int nbB = freeNeighbours(b), nbC = freeNeighbours(c);
        if (nbB < nbC) return (pattern_ & 0x2) != 0;
        if (nbB > nbC || (pattern_ & 0xC) == 0) return false;
        // One step further: after a swap the parity stays, so the walk leaves B
        // flipped; without one it leaves C with the parity restored.
        const int32_t b2 = neighbour(b, (1 - parity + adj_.nbEdge[3 * g + eb] + 1) % 3);
        const int32_t c2 = neighbour(c, (parity + adj_.nbEdge[3 * g + ec] + 1) % 3);
        if (!isFree(b2)) return false;
        if (!isFree(c2)) return (pattern_ & 0x4) != 0;
        return freeNeighbours(b2) < freeNeighbours(c2) && (pattern_ & 0x8) != 0;
    }

    // Lists the walk from `t` across edge `k`; the triangles it takes are left tentatively used.
    int32_t walk(int32_t t, int32_t k, int32_t variant, std::vector<int32_t>* list) {
        const int32_t* c = &tris_[3 * static_cast<size_t>(t)];
        // Variant 0 puts the first triangle at an even strip position, variant 1 at an odd one by
        // doubling the first vertex. In both, the last two vertices are the ends of edge k, which
        // the next triangle shares.
        int32_t swaps = 0;
        if (variant == 0) {
            *list = {c[k], c[(k + 1) % 3], c[(k + 2) % 3]};
        } else {
            *list = {c[k], c[k], c[(k + 2) % 3], c[(k + 1) % 3]};
            swaps = 1;
        }
        state_[t] = 2;
        touched_.push_back(t);
        // Position parity of the last triangle taken; odd positions of a strip have reversed
        // winding, so it decides which edge leads on.
        int32_t parity = variant, cur = t, crossed = k;
        while (static_cast<int32_t>(list->size()) < limit_) {
            const int32_t g = neighbour(cur, crossed);
            if (!isFree(g)) break;
            const int32_t e = adj_.nbEdge[3 * cur + crossed];
            // Marked before swapHere runs, so that g does not count as a free neighbour of the
            // candidates behind it.
            state_[g] = 2;
            touched_.push_back(g);
            // A swap adds two vertices, hence the tighter limit; without room for both the walk
            // goes straight on. After 0 1 2, a triangle (2,1,3) gives 0 1 2 3 and leaves over 2-3,
            // or with a swap 0 1 2 1 3 and leaves over 1-3.
            if (swapHere(g, e, parity) && static_cast<int32_t>(list->size()) < limit_ - 1) {
                list->push_back((*list)[list->size() - 2]);
                ++swaps;
            } else {
                parity ^= 1;
            }
            list->push_back(tris_[3 * static_cast<size_t>(g) + e]);
            cur = g;
            // This edge lies opposite the oldest of the triangle's three strip vertices: corner e
            // + 1 at even parity, e + 2 at odd.
            crossed = (parity + e + 1) % 3;
        }
        // With an even length the doubled first vertex can go, since reading the strip backwards
        // restores the winding. A lone triangle 0 0 2 1 becomes 1 2 0.
        if (variant == 1 && list->size() % 2 == 0) {
            std::reverse(list->begin() + 1, list->end());
            list->erase(list->begin());
            --swaps;
        }
        const int32_t length = static_cast<int32_t>(list->size());
        // freeCount_ still includes the triangles of this walk, because only markUsed lowers it.
        if (swaps == 0 && length == freeCount_ + 2) return kPerfect;
        // With pattern 0x23 a list of 12 vertices and 2 swaps scores 12 - 2 * 3 = 6.
        return length - swaps * ((pattern_ >> 4) + 1);
    }

    void untouch() {
        for (int32_t t : touched_) state_[t] = 0;
        touched_.clear();
    }

    void markUsed() {
        // All states are set before any neighbour is updated, so the second loop skips triangles
        // of the same strip, which have already left their buckets.
        for (int32_t t : touched_) {
            state_[t] = 1;
            buckets_[free_[t]].erase(t);
        }
        freeCount_ -= static_cast<int32_t>(touched_.size());
        for (int32_t t : touched_)
            for (int k = 0; k < 3; ++k) {
                const int32_t u = neighbour(t, k);
                if (!isFree(u)) continue;
                // The erase must use the old count, as that names the bucket holding u. A triangle
                // bordering the strip on two edges is lowered twice.
                buckets_[free_[u]].erase(u);
                buckets_[--free_[u]].insert(u);
            }
        touched_.clear();
    }

    // Takes one strip and returns false once no free triangle is left. Triangles without free
    // neighbours go out alone first; otherwise the starts come from the lowest filled bucket, so
    // that nearly cut off triangles are used before they become strips of their own.
    bool next(std::vector<int32_t>* strip) {
        if (!buckets_[0].empty()) {
            const int32_t t = *buckets_[0].begin();
            strip->assign(&tris_[3 * static_cast<size_t>(t)], &tris_[3 * static_cast<size_t>(t)] + 3);
            touched_.push_back(t);
            markUsed();
            return true;
        }
        int m = 1;
        while (m <= 3 && buckets_[m].empty()) ++m;
        if (m > 3) return false;

        int32_t bestScore = INT32_MIN, bestT = -1, bestK = 0, bestVariant = 0;
        std::vector<int32_t>& list = scratch_;
        bool done = false;
        for (int32_t t : buckets_[m]) {
            for (int32_t k = 0; k < 3 && !done; ++k) {
                if (!isFree(neighbour(t, k))) {
                    // Starting across a closed edge yields just the one triangle, so its score of
                    // 3 is known without a walk.
                    if (bestScore < 3) {
                        bestScore = 3;
                        bestT = t, bestK = k, bestVariant = 0;
                    }
                    continue;
                }
                for (int32_t v = 0; v < 2 && !done; ++v) {
                    const int32_t score = walk(t, k, v, &list);
                    untouch();
                    // The strict comparison keeps the first of equal scores, and the set runs in
                    // ascending order, so the lowest triangle wins.
                    if (score > bestScore) {
                        bestScore = score;
                        bestT = t, bestK = k, bestVariant = v;
                    }
                    done = score == kPerfect;
                }
            }
            // Search mode 0 tries the three edges of a single start triangle.
            if (done || quick_) break;
        }
        // The states are as they were during the search, so this walk repeats the best one, now
        // leaving its triangles in touched_ for markUsed.
        walk(bestT, bestK, bestVariant, strip);
        markUsed();
        return true;
    }

    // A reference to the caller's list, which must outlive the stripper.
    const std::vector<int32_t>& tris_;
    Adjacency adj_;
    int32_t count_, limit_;
    bool quick_;
    uint8_t pattern_ = 0;
    std::vector<uint8_t> state_;
    // Kept up to date for free triangles only; it is also the index of the bucket a free triangle
    // is in.
    std::vector<int> free_;
    std::set<int32_t> buckets_[4];
    int32_t freeCount_ = 0;
    std::vector<int32_t> touched_, scratch_;
};

int64_t setCost(const ZqcStripList& strips, const ZqcPatternSettings& s) {
    int64_t vertices = 0;
    for (const auto& strip : strips) vertices += static_cast<int64_t>(strip.size());
    return int64_t{s.vertexNumCost} * vertices + int64_t{s.stripNumCost} * static_cast<int64_t>(strips.size());
}

}  // namespace

ZqcStripList zqcPatternStripPiece(const std::vector<int32_t>& triangles, int32_t maxCount,
                                  const ZqcPatternSettings& settings) {
    const int32_t count = static_cast<int32_t>(triangles.size() / 3);
    // A walk needs at most 2 * count + 2 vertices, so 4 * count never cuts one short; the product
    // is formed in 64 bits.
    const int32_t limit = static_cast<int32_t>(std::min<int64_t>(maxCount, int64_t{4} * count));
    PieceStripper stripper(triangles, limit, settings.searchMode);

    std::vector<uint8_t> patterns;
    if (settings.searchMode == 1) patterns.assign(std::begin(kStandardPatterns), std::end(kStandardPatterns));
    else if (settings.searchMode == 2)
        for (int p = 0; p < 256; ++p) patterns.push_back(static_cast<uint8_t>(p));
    else patterns.push_back(0);

    ZqcStripList best;
    int64_t bestCost = 0;
    bool have = false;
    for (uint8_t pattern : patterns) {
        ZqcStripList strips = stripper.run(pattern);
        // Joining comes before the cost, because it changes both the number of strips and that of
        // vertices.
        zqcConnectPatternStrips(&strips, maxCount, settings.vertexNumCost, settings.stripNumCost);
        const int64_t cost = setCost(strips, settings);
        if (have && cost >= bestCost) continue;
        best = std::move(strips);
        bestCost = cost;
        have = true;
        // A single strip of count + 2 vertices has no repeats, so the remaining patterns cannot
        // improve on it.
        if (best.size() == 1 && static_cast<int32_t>(best[0].size()) == count + 2) break;
    }
    return best;
}

ZqcStripList zqcPatternStripGroup(const std::vector<int32_t>& triangles, int32_t maxCount,
                                  const ZqcPatternSettings& settings, const char* nodeName) {
    const int32_t count = static_cast<int32_t>(triangles.size() / 3);
    const Adjacency adj = buildAdjacency(triangles);
    // Piece number from 1, with 0 for not yet reached. Triangles are numbered when queued, so each
    // enters the queue once.
    std::vector<int32_t> piece(static_cast<size_t>(count), 0);
    int32_t pieces = 0;
    std::vector<int32_t> queue;
    for (int32_t t = 0; t < count; ++t) {
        if (piece[t]) continue;
        piece[t] = ++pieces;
        queue.assign(1, t);
        for (size_t q = 0; q < queue.size(); ++q)
            for (int k = 0; k < 3; ++k) {
                const int32_t u = adj.nb[3 * queue[q] + k];
                if (u >= 0 && !piece[u]) {
                    piece[u] = pieces;
                    queue.push_back(u);
                }
            }
    }
    if (pieces > kMaxPiecesQuiet)
        kxcWarning("Bad strips in Node \"%s\". The meshset of %d triangles is divided into %d pieces.", nodeName,
                   count, pieces);
    if (pieces <= 1) return zqcPatternStripPiece(triangles, maxCount, settings);

    std::vector<std::vector<int32_t>> pieceTriangles(static_cast<size_t>(pieces));
    for (int32_t t = 0; t < count; ++t) {
        auto& list = pieceTriangles[static_cast<size_t>(piece[t] - 1)];
        list.insert(list.end(), &triangles[3 * static_cast<size_t>(t)], &triangles[3 * static_cast<size_t>(t)] + 3);
    }
    ZqcStripList strips;
    for (const auto& list : pieceTriangles) {
        ZqcStripList part = zqcPatternStripPiece(list, maxCount, settings);
        for (auto& s : part) strips.push_back(std::move(s));
    }
    // The pieces were stripped and joined separately; this pass can link strips of different
    // pieces.
    zqcConnectPatternStrips(&strips, maxCount, settings.vertexNumCost, settings.stripNumCost);
    return strips;
}

void zqcConnectPatternStrips(ZqcStripList* strips, int32_t maxCount, int32_t vertexNumCost, int32_t stripNumCost) {
    // Extra vertices that saving one strip is worth, rounded down: costs 10 and 3 give 3. With no
    // vertex cost, practically any join pays.
    const int64_t threshold = vertexNumCost > 0 ? stripNumCost / vertexNumCost : 2147483646;
    // Joins are remembered by the identities of the two lists; a list that
    // changes gets a new identity.
    std::vector<uint32_t> ids(strips->size());
    uint32_t nextId = 0;
    for (auto& id : ids) id = nextId++;
    struct Result {
        // Length of the joined list, 0 when there is no join within the limit.
        int32_t count;
        bool repeat;
    };
    std::unordered_map<uint64_t, Result> cache;
    std::vector<int32_t> joined;
    // A join that adds more than the threshold is never made, so the search
    // need not look past it.
    auto limit = [&](size_t k, size_t j) {
        const int64_t worth = static_cast<int64_t>((*strips)[k].size() + (*strips)[j].size()) + threshold;
        return static_cast<int32_t>(std::min<int64_t>(maxCount, worth));
    };
    auto join = [&](size_t k, size_t j) -> Result {
        const auto& a = (*strips)[k];
        const auto& b = (*strips)[j];
        const uint64_t key = uint64_t{ids[k]} << 32 | ids[j];
        auto found = cache.find(key);
        if (found != cache.end()) return found->second;
        const int32_t count = zqcJoinPatternStrips(&joined, static_cast<int32_t>(b.size()), b.data(),
                                                   static_cast<int32_t>(a.size()), a.data(), limit(k, j));
        const Result r{count, count > 1 && joined[0] == joined[1]};
        cache.emplace(key, r);
        return r;
    };

    for (;;) {
        bool any = false, repeat = false;
        int64_t d = 0;
        for (size_t j = strips->size(); j-- > 1;)
            for (size_t k = 0; k < j; ++k) {
                const int64_t n = static_cast<int64_t>((*strips)[k].size()), m = static_cast<int64_t>((*strips)[j].size());
                // At best two lists share two vertices, so lists of 4 and 5 cannot join below 7.
                if (n + m - 2 > maxCount) continue;
                const Result r = join(k, j);
                if (r.count == 0) continue;
                // Negative when the lists share vertices, positive when linking vertices are
                // added.
                const int64_t change = r.count - n - m;
                if (!any || change < d) {
                    any = true;
                    d = change;
                    repeat = r.repeat;
                } else if (change == d) {
                    // One best join starting with a repeated vertex is enough to make the second
                    // pass prefer that kind.
                    repeat = repeat || r.repeat;
                }
            }
        if (!any || d > threshold) return;
        // Until the first join nothing has changed, so the pair found above still qualifies. Each
        // round therefore removes at least one list and the outer loop ends.
        for (size_t j = strips->size(); j-- > 1;)
            for (size_t k = 0; k < j; ++k) {
                auto& a = (*strips)[k];
                auto& b = (*strips)[j];
                const int64_t n = static_cast<int64_t>(a.size()), m = static_cast<int64_t>(b.size());
                if (n + m - 2 > maxCount) continue;
                const Result r = join(k, j);
                if (r.count == 0) continue;
                const int64_t change = r.count - n - m;
                if (change > d || (change == d && r.repeat != repeat)) continue;
                // The joined list is built again because after a cache hit the buffer may hold
                // another pair's result.
                zqcJoinPatternStrips(&joined, static_cast<int32_t>(m), b.data(), static_cast<int32_t>(n), a.data(),
                                     limit(k, j));
                a = joined;
                ids[k] = nextId++;
                strips->erase(strips->begin() + static_cast<ptrdiff_t>(j));
                ids.erase(ids.begin() + static_cast<ptrdiff_t>(j));
                // List j is gone, so the inner loop must stop; counting j downwards keeps the
                // lower indexes valid after the erase.
                break;
            }
    }
}
