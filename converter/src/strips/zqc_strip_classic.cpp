// The classic strip search: every group is stripified many times with
// different start orders and walk rules, the best strip set is kept, and
// short strips are then connected.
#include <algorithm>
#include <cmath>
#include <climits>
#include <new>

#include "strips/zqc_strip.h"
#include "strips/zqc_strip_connect.h"

namespace {

constexpr int kMemoryError = 201;
constexpr int kOptionError = 300;
constexpr uint16_t kUsed = 0x8000, kFirst = 0x4000;
// Each walker has a bit of its own, apart from kUsed and kFirst, so several trial walks from one
// start can run over the same triangles without blocking one another.
constexpr uint16_t kMarks[4] = {0x2000, 0x1000, 0x800, 0x400};
// Limits the triangles a walk adds on one side of its start, on top of the group's own maximum
// strip length.
constexpr int32_t kWindowSide = 5120;

// One edge of a triangle, running from vA to vB in that triangle's own winding. With vA set and
// `nb` at -1 the edge has no linked neighbour; with vA at -1 the slot is empty. Linked slots come
// before the others, and sortSlots relies on that.
struct Slot {
    int32_t nb = -1;
    float angle = 1000.0f;
    float length = 0.0f;
    int32_t vA = -1, vB = -1;
};

struct Entry {
    int32_t t[3];
    float normal[3];
    Slot slots[3];
    // Rises with every walk that starts here, and once more when that start also finds a backward
    // edge. Strategies 10 and 11 take the triangles with high counts first.
    int32_t starts = 0;
};

// A trial strip that grows from `start` in both directions. The crossed pointers lead into the
// slots of the entries, so slots must not be sorted or rebuilt between a walk and the end of the
// emit that uses it.
struct Walker {
    uint16_t mark;
    std::vector<int32_t> fwd, bwd;  // triangles beyond the start, nearest first
    std::vector<const Slot*> fwdCrossed, bwdCrossed;  // the edge crossed to reach each
    int32_t start = -1;
    int fwdParity = 1, bwdParity = 0;
    // The edge this side crossed last or, before its first step, the edge it is about to cross.
    // Null means that the side cannot grow.
    const Slot* fwdEdge = nullptr;
    const Slot* bwdEdge = nullptr;
    bool leadingRepeat = false;
    int32_t count() const { return 1 + static_cast<int32_t>(fwd.size() + bwd.size()); }
};

Walker makeWalker(uint16_t mark) {
    Walker w;
    w.mark = mark;
    return w;
}

struct Candidate {
    int32_t strategy = -1;
    ZqcStripList strips;
    std::vector<int32_t> types;
    // One-triangle strips, strips that begin with a doubled index, and the total of all indices.
    // These are the figures that `better` compares.
    int32_t singles = 0, repeats = 0, vertices = 0;
    bool empty() const { return strips.empty(); }
};

// Searches one group. buildAdjacency has to run first; runSet then tries twelve strategies and
// keeps the winner in best_, which survives later sets and a rebuilt adjacency. Slot orders, start
// counters and order_ carry over from one strategy to the next, so the sequence of runs affects
// the strips.
class GroupSearch {
public:
    // Triangles, normals and positions are held by reference or pointer, so the caller's data must
    // outlive the search.
    GroupSearch(const std::vector<int32_t>& tris, const std::vector<float>* normals, const KXC_FLOAT3* positions,
                int32_t positionCount, int32_t maxCount, int spin, int priority)
        : tris_(tris), normals_(normals), positions_(positions), positionCount_(positionCount), maxCount_(maxCount),
          spin_(spin), priority_(priority) {}

    void buildAdjacency();
    void runSet(int scanForward, int allWalkers, int startType);
    Candidate runStrategy(int scanForward, int allWalkers, int startType, int number);
    Candidate& best() { return best_; }

private:
    // Walks.
    bool startWalker(Walker* w, int32_t t, int slotNumber, bool alternative);
    bool step(Walker* w, bool forward);
    void clearMarks(Walker* w);
    void startWalkers(int32_t t, bool taking[4]);
    void countStarts(int32_t t);
    Walker* walkFrom(int32_t t);
    void emit(int32_t t, Candidate* c, int32_t* proposal);
    void strategy(int number, Candidate* c);
    bool better(const Candidate& a, const Candidate& b) const;
    void sortSlots(int32_t t, bool descending);

    const std::vector<int32_t>& tris_;
    const std::vector<float>* normals_;
    const KXC_FLOAT3* positions_;
    int32_t positionCount_, maxCount_;
    int spin_, priority_;
    int scanForward_ = 1, allWalkers_ = 1, startType_ = 0;
    std::vector<Entry> entries_;
    std::vector<uint16_t> flags_;  // beside the entries: the walks test them for every neighbour
    // Results of the last length walk. The -1 values match no real setting, so the first
    // comparison fails and the walks are done. The stored slot order is part of the comparison,
    // which keeps the memo valid when slots are sorted or the adjacency is rebuilt.
    struct LengthMemo {
        int allWalkers = -1, startType = -1;
        std::vector<int32_t> slots, lengths, starts;
    } lengthMemo_;
    std::vector<int32_t> order_;  // the start order list
    Walker walkers_[4] = {makeWalker(kMarks[0]), makeWalker(kMarks[1]), makeWalker(kMarks[2]), makeWalker(kMarks[3])};
    Candidate best_;
};

// Gives 0 without positions or for an index out of range, so such edges tie on length in
// sortSlots.
float edgeLength(const KXC_FLOAT3* p, int32_t count, int32_t a, int32_t b) {
    if (!p || a < 0 || b < 0 || a >= count || b >= count) return 0.0f;
    const float dx = p[a].x - p[b].x, dy = p[a].y - p[b].y, dz = p[a].z - p[b].z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Lists every triangle edge under a key that ignores direction, sorts the list so that shared
// edges lie side by side, and links the pairs. Starting again from blank entries also undoes slot
// sorting and clears flags and start counters.
void GroupSearch::buildAdjacency() {
    const int32_t count = static_cast<int32_t>(tris_.size() / 3);
    entries_.assign(static_cast<size_t>(count), Entry{});
    flags_.assign(static_cast<size_t>(count), 0);
    struct Edge {
        uint64_t key;
        int32_t tri, a, b;
    };
    std::vector<Edge> edges;
    for (int32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        for (int k = 0; k < 3; ++k) {
            e.t[k] = tris_[3 * static_cast<size_t>(i) + k];
            e.normal[k] = normals_ ? (*normals_)[3 * static_cast<size_t>(i) + k] : 0.0f;
        }
        // A triangle with a repeated index gets no edges and keeps three empty slots. No walk can
        // enter or leave it, so it becomes a strip of its own.
        if (e.t[0] == e.t[1] || e.t[1] == e.t[2] || e.t[0] == e.t[2]) continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = e.t[k], b = e.t[(k + 1) % 3];
            // Sorted as the smaller index shifted over the larger: 32 bits
            // each, so that indices past 16 bits never meet on one key.
            const uint64_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
            edges.push_back({lo << 32 | hi, i, a, b});
        }
    }
    // A stable sort keeps triangles in index order within one key, so the pair that gets linked
    // does not depend on the sort.
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.key < y.key; });
    // Fills the first empty slot of `from`'s triangle with the edge and its neighbour.
    auto link = [&](const Edge& from, const Edge& to) {
        Entry& e = entries_[from.tri];
        for (Slot& s : e.slots) {
            if (s.nb >= 0 || s.vA >= 0) continue;
            const Entry& o = entries_[to.tri];
            float dot = e.normal[0] * o.normal[0] + e.normal[1] * o.normal[1] + e.normal[2] * o.normal[2];
            // Rounding can push the product of two unit normals slightly past 1 or -1, where acos
            // has no result. Without normals the product is 0 and every angle is 90 degrees, which
            // leaves edge length to decide the slot order.
            dot = std::min(dot, 1.0f);
            s.nb = to.tri;
            s.angle = static_cast<float>(std::acos(std::max(dot, -1.0f)) * 180.0 / 3.14159265358979323846);
            s.length = edgeLength(positions_, positionCount_, from.a, from.b);
            s.vA = from.a;
            s.vB = from.b;
            return;
        }
    };
    for (size_t i = 0; i < edges.size();) {
        size_t j = i + 1;
        while (j < edges.size() && edges[j].key == edges[i].key) ++j;
        // Links the first two triangles on an edge, and just when they run along it in opposite
        // directions, as neighbours with matching winding do. If triangles 0, 1 and 2 share edge
        // 4-9 and the first two qualify, triangle 2 keeps the edge without a neighbour.
        if (j - i >= 2 && !(edges[i].a == edges[i + 1].a && edges[i].b == edges[i + 1].b)) {
            link(edges[i], edges[i + 1]);
            link(edges[i + 1], edges[i]);
        }
        i = j;
    }
    // The edges without a neighbour fill the remaining slots, so every
    // proper triangle knows all three of its edges.
    for (Entry& e : entries_) {
        if (e.t[0] == e.t[1] || e.t[1] == e.t[2] || e.t[0] == e.t[2]) continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = e.t[k], b = e.t[(k + 1) % 3];
            bool known = false;
            for (const Slot& s : e.slots) known = known || (s.vA == a && s.vB == b);
            if (known) continue;
            for (Slot& s : e.slots)
                if (s.vA < 0) {
                    // `nb` stays at -1 here. startWalker still uses such edges to choose its
                    // backward side, although `step` refuses to cross them.
                    s.vA = a;
                    s.vB = b;
                    break;
                }
        }
    }
}

// Prepares a walk from `t` whose start edge leads to the free neighbour numbered `slotNumber`,
// counting from 0. With neighbours 5 (used), 8 and 2, number 1 picks 2. It returns false when
// there are too few free neighbours, but `t` is marked by then, so the caller has to clear the
// marks in that case too.
bool GroupSearch::startWalker(Walker* w, int32_t t, int slotNumber, bool alternative) {
    w->fwd.clear();
    w->bwd.clear();
    w->fwdCrossed.clear();
    w->bwdCrossed.clear();
    w->start = t;
    w->fwdParity = 1;
    w->bwdParity = 0;
    w->fwdEdge = w->bwdEdge = nullptr;
    w->leadingRepeat = false;
    Entry& T = entries_[t];
    flags_[t] |= w->mark;
    const Slot* s = nullptr;
    for (int i = 0, seen = 0; i < 3; ++i) {
        const Slot& slot = T.slots[i];
        if (slot.nb < 0 || (flags_[slot.nb] & kUsed)) continue;
        if (seen++ == slotNumber) {
            s = &slot;
            break;
        }
    }
    if (!s) return false;
    const Entry& U = entries_[s->nb];
    // Looks one triangle ahead: the first edge by which the neighbour could be left again, other
    // than back to `t`. What it finds decides the starting parities and the backward edge.
    const Slot* q = nullptr;
    for (const Slot& slot : U.slots)
        if (slot.nb >= 0 && slot.nb != t && !(flags_[slot.nb] & kUsed)) {
            q = &slot;
            break;
        }
    // Finds the edge of the start triangle that touches the start edge at its first vertex (true)
    // or its second (false). For triangle (4, 7, 9) with start edge 4-7, true gives 9-4 and false
    // gives 7-9.
    auto other = [&](bool endsAtStart) -> const Slot* {
        for (const Slot& slot : T.slots) {
            if (&slot == s || slot.vA < 0) continue;
            if (endsAtStart ? slot.vB == s->vA : slot.vA == s->vB) return &slot;
        }
        return nullptr;
    };
    ++T.starts;
    const Slot* back = nullptr;
    if (q) {
        const bool endsAsS = q->vB == s->vB;
        w->fwdParity = endsAsS ? 1 : 0;
        w->bwdParity = endsAsS ? 0 : 1;
        back = other(endsAsS);
        // The alternative start drops a backward edge that has no neighbour. The counter update
        // below uses that neighbour as an index, so -1 must not get through.
        if (alternative && back && back->nb < 0) back = nullptr;
        if (back) {
            ++T.starts;
            if (alternative) ++entries_[back->nb].starts;
        }
    } else if (!alternative) {
        back = other(true);
        w->fwdParity = back ? 1 : 0;
        w->bwdParity = back ? 0 : 1;
        if (!back) back = other(false);
    } else {
        // With no way on from the neighbour, the alternative start lets the spin choose: spin 1
        // takes the edge at the start edge's first vertex, other spins the one at its second.
        const Slot* x = other(true);
        const Slot* y = other(false);
        if ((spin_ == 1 && x) || !y) {
            back = x;
            w->fwdParity = 1, w->bwdParity = 0;
        } else {
            back = y;
            w->fwdParity = 0, w->bwdParity = 1;
        }
    }
    w->fwdEdge = s;
    w->bwdEdge = back;
    return true;
}

// Grows one side by one triangle. When it returns false, the walker's lists, marks and parity are
// as they were.
bool GroupSearch::step(Walker* w, bool forward) {
    // A strip of n triangles takes n + 2 indices: with a maximum of 10 the walk stops at 8
    // triangles. A repeated first index is not counted here; emit makes room for it.
    if (w->count() >= maxCount_ - 2) return false;
    std::vector<int32_t>& side = forward ? w->fwd : w->bwd;
    if (static_cast<int32_t>(side.size()) >= kWindowSide) return false;
    const Slot*& crossed = forward ? w->fwdEdge : w->bwdEdge;
    int& parity = forward ? w->fwdParity : w->bwdParity;
    if (!crossed) return false;
    const Slot* e = nullptr;
    if (side.empty()) {
        e = crossed;  // the first step crosses the start edge itself
        if (e->nb < 0 || (flags_[e->nb] & (kUsed | w->mark))) return false;
    } else {
        const Entry& cur = entries_[side.back()];
        for (int i = 0; i < 3; ++i) {
            const Slot& slot = cur.slots[scanForward_ ? i : 2 - i];
            // Tests this walker's own mark but not those of the others: a walk may not cross
            // itself, yet may cover triangles that another trial has marked.
            if (slot.nb < 0 || (flags_[slot.nb] & (kUsed | w->mark))) continue;
            if (parity ? slot.vA == crossed->vA : slot.vB == crossed->vB) {
                e = &slot;
                break;
            }
        }
        if (!e) return false;
        parity ^= 1;
    }
    crossed = e;
    flags_[e->nb] |= w->mark;
    side.push_back(e->nb);
    (forward ? w->fwdCrossed : w->bwdCrossed).push_back(e);
    return true;
}

// Needs a valid `start`, since it indexes the flags with it. The triangle lists stay as they are,
// so the walk can still be read afterwards.
void GroupSearch::clearMarks(Walker* w) {
    flags_[w->start] &= static_cast<uint16_t>(~w->mark);
    for (int32_t t : w->fwd) flags_[t] &= static_cast<uint16_t>(~w->mark);
    for (int32_t t : w->bwd) flags_[t] &= static_cast<uint16_t>(~w->mark);
}

// Start type 1 tries the second free neighbour and falls back to the first; type 2 tries them the
// other way round. Type 0 starts walkers 0 and 1 on the first and second neighbour and, with all
// walkers in use, walkers 2 and 3 on the same two with the alternative start.
void GroupSearch::startWalkers(int32_t t, bool taking[4]) {
    if (startType_ == 1) {
        if (startWalker(&walkers_[1], t, 1, false)) taking[1] = true;
        else {
            clearMarks(&walkers_[1]);
            taking[0] = startWalker(&walkers_[0], t, 0, false);
        }
    } else if (startType_ == 2) {
        if (startWalker(&walkers_[0], t, 0, false)) taking[0] = true;
        else {
            clearMarks(&walkers_[0]);
            taking[1] = startWalker(&walkers_[1], t, 1, false);
        }
    } else {
        for (int i = 0; i < (allWalkers_ ? 4 : 2); ++i) taking[i] = startWalker(&walkers_[i], t, i % 2, i >= 2);
    }
}

// The start counters that a walk from `t` adds, without the walk: only the
// starts count.
void GroupSearch::countStarts(int32_t t) {
    bool taking[4] = {false, false, false, false};
    startWalkers(t, taking);
    for (Walker& w : walkers_) {
        // A walker that was not tried this time may still hold an older start, so `start` shows
        // whose marks to clear. Failed starts need clearing as well.
        if (w.start == t) clearMarks(&w);
        w.start = -1;
    }
}

// Runs the trial walks from `t` and returns the best. Its marks are still set, and the caller must
// clear them; those of the losers are gone. The result is one of the four reused walkers, so the
// next walk may overwrite it.
Walker* GroupSearch::walkFrom(int32_t t) {
    bool taking[4] = {false, false, false, false};
    startWalkers(t, taking);
    Walker* best = nullptr;
    int32_t bestLength = 0;
    for (int i = 0; i < 4; ++i) {
        Walker* w = &walkers_[i];
        if (!taking[i]) {
            if (w->start == t) clearMarks(w);
            w->start = -1;
            continue;
        }
        // A direction that cannot step never can again: the other one only
        // marks more triangles.
        for (bool f = true, b = true; f || b;) {
            if (f) f = step(w, true);
            if (b) b = step(w, false);
        }
        int32_t length = w->count();
        const bool mismatch = (spin_ == 2 && w->bwdParity == 1) || (spin_ == 1 && w->bwdParity == 0);
        // Emit can give a strip with an odd triangle count the wanted type by reading it
        // backwards, but an even one longer than two needs a repeated index. Such a walk therefore
        // ranks one shorter: 8 triangles count as 7.
        if (mismatch && length % 2 == 0 && length > 2) --length;
        bool wins = !best || length > bestLength;
        if (best && length == bestLength) {
            // On equal length the later walker wins, unless the current best has the backward
            // parity that the spin asks for and the later one does not.
            wins = true;
            if (spin_ == 2 && best->bwdParity == 0 && w->bwdParity != 0) wins = false;
            if (spin_ == 1 && best->bwdParity == 1 && w->bwdParity != 1) wins = false;
        }
        if (wins) {
            // The beaten walk has to give up its marks, or they would block the same walker in
            // later walks.
            if (best) clearMarks(best);
            best = w;
            bestLength = length;
        } else {
            clearMarks(w);
        }
    }
    // No walker could start, so walker 0 is set up by hand as a walk of `t` alone. It is marked
    // again because its marks were cleared above and the caller expects to find them set.
    if (!best) {
        best = &walkers_[0];
        best->fwd.clear();
        best->bwd.clear();
        best->fwdCrossed.clear();
        best->bwdCrossed.clear();
        best->start = t;
        best->bwdParity = 0;
        best->fwdEdge = best->bwdEdge = nullptr;
        flags_[t] |= best->mark;
    }
    return best;
}

// Turns the best walk from `t` into an index list of the type the spin asks for, marks its
// triangles used and adds it to the candidate. With `proposal` given, it also names a free
// neighbour of the last triangle, or -1, for chained orders.
void GroupSearch::emit(int32_t t, Candidate* c, int32_t* proposal) {
    Walker* w = walkFrom(t);
    // Triangles from the backward end to the forward end, and the edges between them.
    std::vector<int32_t> seq(w->bwd.rbegin(), w->bwd.rend());
    seq.push_back(w->start);
    seq.insert(seq.end(), w->fwd.begin(), w->fwd.end());
    // edges[i] is the edge between seq[i] and seq[i + 1]. The two lists must be reversed together
    // to keep this true.
    std::vector<const Slot*> edges(w->bwdCrossed.rbegin(), w->bwdCrossed.rend());
    edges.insert(edges.end(), w->fwdCrossed.begin(), w->fwdCrossed.end());
    // Marks are cleared for the whole walk before any triangle is cut off below, so triangles that
    // drop out are left with no trace of it.
    for (int32_t s : seq) flags_[s] &= static_cast<uint16_t>(~w->mark);

    auto onEdge = [](const Slot* e, int32_t v) { return e->vA == v || e->vB == v; };
    auto newVertex = [&](const Entry& e, const Slot* edge) {
        for (int v = 0; v < 3; ++v)
            if (!onEdge(edge, e.t[v])) return e.t[v];
        return e.t[0];
    };
    // The order of a strip's first vertices is fixed by the turns it takes;
    // whether that order runs with the first triangle's winding gives its type.
    int32_t v[3] = {0, 0, 0};
    // Puts the vertex off the first crossed edge in front and keeps the winding. If the second
    // crossed edge touches v[1], the last two are swapped, because the third index must lie on
    // that edge. With triangle (4, 7, 9) and first edge 7-9, a second edge at 9 gives 4, 7, 9 and
    // returns 1; one at 7 gives 4, 9, 7 and returns 0. It needs at least two triangles.
    auto orient = [&]() {
        const Entry& first = entries_[seq[0]];
        int c = 0;
        while (c < 2 && onEdge(edges[0], first.t[c])) ++c;
        v[0] = first.t[c];
        v[1] = first.t[(c + 1) % 3];
        v[2] = first.t[(c + 2) % 3];
        if (seq.size() >= 3 && onEdge(edges[1], v[1])) {
            std::swap(v[1], v[2]);
            return 0;
        }
        return 1;
    };
    int n = static_cast<int>(seq.size());
    int a;
    bool repeat = false;
    if (n == 1) {
        // A lone triangle can be listed either way round, so the spin picks the type directly. For
        // (4, 7, 9), spin 1 gives 4, 9, 7 as a right strip and spin 2 gives 4, 7, 9 as a left one.
        a = spin_ == 1 ? 0 : spin_ == 2 ? 1 : (w->bwdParity == 0 ? 1 : 0);
        const Entry& e = entries_[seq[0]];
        v[0] = e.t[0];
        v[1] = e.t[a ? 1 : 2];
        v[2] = e.t[a ? 2 : 1];
    } else {
        a = orient();
        if ((spin_ == 1 && a == 1) || (spin_ == 2 && a == 0)) {
            // No third triangle fixes the order of the shared edge, so swapping its two vertices
            // changes the type at no cost.
            if (n == 2) {
                std::swap(v[1], v[2]);
                a ^= 1;
            } else if (n % 2) {
                // In an odd strip the first and last triangles wind the same way along the list,
                // so reading it backwards flips the type. In an even strip they wind oppositely,
                // and reversal would change nothing.
                std::reverse(seq.begin(), seq.end());
                std::reverse(edges.begin(), edges.end());
                a = orient();
            }
            if (n > 2 && ((spin_ == 1 && a == 1) || (spin_ == 2 && a == 0))) {
                // A doubled first index adds a triangle that draws nothing and moves the others by
                // one place, which flips their winding in the list.
                repeat = true;
                a ^= 1;
                // With the repeat, n triangles take n + 3 indices. At a maximum of 10, 8 triangles
                // would need 11, so the last one is dropped and stays free for another strip.
                if (n + 3 > maxCount_) {
                    seq.pop_back();
                    --n;
                }
            }
        }
    }
    const int32_t type = a == 1 ? ZQC_PRIM_STRIP_L : ZQC_PRIM_STRIP_R;
    std::vector<int32_t> list;
    if (repeat) list.push_back(v[0]);
    list.insert(list.end(), v, v + 3);
    for (int k = 1; k < n; ++k) {
        // A turn the strip cannot take ends it; the rest stays free.
        const size_t last = list.size();
        if (!onEdge(edges[k - 1], list[last - 1]) || !onEdge(edges[k - 1], list[last - 2])) {
            // Shortening `seq` and `n` together keeps the cut triangles from being marked used
            // below, and lets the proposal start from the true last triangle.
            seq.resize(static_cast<size_t>(k));
            n = k;
            break;
        }
        list.push_back(newVertex(entries_[seq[k]], edges[k - 1]));
    }
    flags_[seq[0]] |= kUsed | kFirst;
    for (int k = 1; k < n; ++k) flags_[seq[k]] |= kUsed;

    c->singles += n == 1;
    c->repeats += repeat;
    c->vertices += static_cast<int32_t>(list.size());
    c->strips.push_back(std::move(list));
    c->types.push_back(type);

    if (proposal) {
        *proposal = -1;
        const Entry& last = entries_[seq.back()];
        for (const Slot& slot : last.slots)
            if (slot.nb >= 0 && !(flags_[slot.nb] & kUsed)) {
                *proposal = slot.nb;
                break;
            }
    }
}

// Orders the linked slots by the angle to the neighbour, and by edge length where angles are
// within 0.0001 degrees. Ascending puts flat and long edges first, descending steep and short
// ones. Walks and proposals take the first slot that fits, so this changes which strips come out.
void GroupSearch::sortSlots(int32_t t, bool descending) {
    Slot* s = entries_[t].slots;
    int linked = 0;
    while (linked < 3 && s[linked].nb >= 0) ++linked;
    std::stable_sort(s, s + linked, [descending](const Slot& x, const Slot& y) {
        if (std::fabs(x.angle - y.angle) < 0.0001f) return descending ? x.length < y.length : x.length > y.length;
        return descending ? x.angle > y.angle : x.angle < y.angle;
    });
}

void GroupSearch::strategy(int number, Candidate* c) {
    const int32_t count = static_cast<int32_t>(entries_.size());
    auto freeAt = [&](int32_t t) { return !(flags_[t] & kUsed); };
    // Emits strips until the order runs out. A chained run first tries the free neighbour proposed
    // by the last strip and falls back to the list. `next` need not go back, since a used triangle
    // does not become free again within a run.
    auto runOrder = [&](const std::vector<int32_t>& order, bool chained) {
        size_t next = 0;
        int32_t proposal = -1;
        for (;;) {
            int32_t t = chained && proposal >= 0 && freeAt(proposal) ? proposal : -1;
            while (t < 0 && next < order.size()) {
                if (freeAt(order[next])) t = order[next];
                ++next;
            }
            if (t < 0) break;
            emit(t, c, chained ? &proposal : nullptr);
        }
    };
    // Every triangle walked once from a clean state, for its length or
    // only for the start counters that the walk adds. A walk from a clean
    // state depends only on the slot orders, the walker-count flag and the
    // start type (at most one slot ever passes the alternation rule, so the
    // scan order never matters): the lengths are kept for the next run that
    // has the same, with what those walks added to the counters.
    auto walkOrder = [&](bool byCounter) {
        if (byCounter) {
            for (int32_t t : order_) countStarts(t);
        } else {
            std::vector<int32_t> slots;
            slots.reserve(3 * entries_.size());
            for (const Entry& e : entries_)
                for (const Slot& slot : e.slots) slots.push_back(slot.nb);
            LengthMemo& memo = lengthMemo_;
            // The walks assume that no triangle is used yet, so this has to come before the run's
            // first emit.
            if (memo.allWalkers != allWalkers_ || memo.startType != startType_ || memo.slots != slots) {
                memo.allWalkers = allWalkers_;
                memo.startType = startType_;
                memo.slots = std::move(slots);
                memo.lengths.assign(entries_.size(), 0);
                memo.starts.resize(entries_.size());
                // Holds the counters from before the walks; the loop after them turns this into
                // the amount each counter gained. A later hit adds the same amounts, so strategies
                // 10 and 11 see the same counters as if the walks had been repeated.
                for (size_t t = 0; t < entries_.size(); ++t) memo.starts[t] = entries_[t].starts;
                for (int32_t t : order_) {
                    Walker* w = walkFrom(t);
                    memo.lengths[static_cast<size_t>(t)] = w->count();
                    clearMarks(w);
                }
                for (size_t t = 0; t < entries_.size(); ++t) memo.starts[t] = entries_[t].starts - memo.starts[t];
            } else {
                for (size_t t = 0; t < entries_.size(); ++t) entries_[t].starts += memo.starts[t];
            }
        }
        std::vector<std::pair<int32_t, int32_t>> keyed;
        keyed.reserve(order_.size());
        for (int32_t t : order_)
            keyed.push_back({byCounter ? -entries_[t].starts : lengthMemo_.lengths[static_cast<size_t>(t)], t});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<int32_t> order;
        order.reserve(keyed.size());
        for (const auto& k : keyed) order.push_back(k.second);
        return order;
    };
    // Reverses order_ as it stands on entry, which is descending order until strategy 5 has run
    // and ascending order after it.
    std::vector<int32_t> reversed(order_.rbegin(), order_.rend());
    switch (number) {
    case 0: runOrder(order_, false); break;
    case 3: runOrder(order_, true); break;
    case 1: runOrder(reversed, false); break;
    case 2: runOrder(walkOrder(false), false); break;
    case 4: runOrder(walkOrder(false), true); break;
    case 8:
        // The sorted slots stay for the strategies and sets that follow, until the adjacency is
        // built again.
        for (int32_t t = 0; t < count; ++t) sortSlots(t, false);
        runOrder(order_, false);
        break;
    case 5:
        // The reversed order replaces order_ for the rest of the set. With three triangles it
        // becomes 2, 1, 0, so strategy 7 then runs downwards and strategy 6, which reverses it
        // once more, runs 0, 1, 2.
        order_ = reversed;
        runOrder(order_, false);
        break;
    case 7: runOrder(order_, true); break;
    case 6: runOrder(reversed, false); break;
    case 9:
        if (count) sortSlots(count - 1, true);
        runOrder(reversed, false);
        break;
    case 10: runOrder(walkOrder(true), false); break;
    case 11: runOrder(walkOrder(true), true); break;
    }
}

// Each row lists criteria in order of weight: 0 strips, 1 indices, 2 single triangles, and less is
// better. `priority_` must be 0 to 5. With priority 2, 40 strips of 210 indices in all beat 30
// strips of 220. On a full tie the result is false, so the earlier candidate stays.
bool GroupSearch::better(const Candidate& a, const Candidate& b) const {
    if (a.empty() != b.empty()) return !a.empty();
    const int32_t strips[2] = {static_cast<int32_t>(a.strips.size()), static_cast<int32_t>(b.strips.size())};
    const int32_t vertices[2] = {a.vertices, b.vertices}, singles[2] = {a.singles, b.singles};
    static const int rows[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}};
    for (int criterion : rows[priority_]) {
        const int32_t* v = criterion == 0 ? strips : criterion == 1 ? vertices : singles;
        if (v[0] != v[1]) return v[0] < v[1];
    }
    return a.repeats < b.repeats;
}

void GroupSearch::runSet(int scanForward, int allWalkers, int startType) {
    scanForward_ = scanForward;
    allWalkers_ = allWalkers;
    startType_ = startType;
    const int32_t count = static_cast<int32_t>(entries_.size());
    order_.resize(static_cast<size_t>(count));
    for (int32_t t = 0; t < count; ++t) {
        order_[t] = t;
        if (t + 1 < count) entries_[t].starts = 0;
    }
    // The order is part of the result: strategies after 8 work on sorted slots, and those after 5
    // on a reversed order_.
    static const int kStrategies[12] = {0, 3, 1, 2, 4, 8, 5, 7, 6, 9, 10, 11};
    for (int number : kStrategies) {
        Candidate c;
        c.strategy = number;
        strategy(number, &c);
        // A finished strategy leaves its triangles marked used, and the next has to start with all
        // of them free.
        std::fill(flags_.begin(), flags_.end(), 0);
        if (better(c, best_)) best_ = std::move(c);
    }
}

// The group's triangles with their polygon normals, and the positions of
// the meshset's vertices (none without a meshset).
struct GroupGeometry {
    std::vector<int32_t> tris;
    std::vector<float> normals;
    std::vector<KXC_FLOAT3> positions;
};

// Positions are stored per polygon vertex, so the indices in the triangles address them directly.
// A vertex whose position index is out of range stays at the origin.
GroupGeometry groupGeometry(KXC_TRIGROUP* g) {
    GroupGeometry geo;
    for (int32_t i = 0; i < g->triangles.count; ++i) {
        KXC_TRIANGLE* t = &g->triangles[i];
        const int32_t* v = zqcTriangleData(t);
        geo.tris.insert(geo.tris.end(), {v[0], v[1], v[2]});
        geo.normals.insert(geo.normals.end(), {t->normal.x, t->normal.y, t->normal.z});
    }
    if (const KXC_MESH* m = g->meshset) {
        // A negative count turned into size_t would ask for a huge array.
        geo.positions.resize(static_cast<size_t>(std::max(m->polygonVertices.count, 0)), KXC_FLOAT3{0, 0, 0});
        for (int32_t v = 0; v < m->polygonVertices.count; ++v) {
            const int32_t p = m->polygonVertices.items[v].position;
            if (p >= 0 && p < m->positions.count) geo.positions[static_cast<size_t>(v)] = m->positions.items[p];
        }
    }
    return geo;
}

// One row per level from 0 to 2; the three values of a set are scan order, walker-count flag and
// start type.
constexpr int kSets[3][3][3] = {
    {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
    {{1, 1, 0}, {0, 1, 0}, {1, 1, 0}},
    {{1, 1, 0}, {0, 1, 0}, {1, 0, 2}},
};
constexpr int kPasses[3][6][3] = {
    {{1, 1, 0}, {0, 1, 0}, {1, 0, 2}, {0, 0, 2}, {1, 0, 1}, {0, 0, 1}},
    {{1, 0, 1}, {0, 0, 1}, {1, 0, 2}, {0, 0, 2}, {1, 1, 0}, {0, 1, 0}},
    {{1, 0, 2}, {0, 0, 2}, {1, 0, 1}, {0, 0, 1}, {1, 1, 0}, {0, 1, 0}},
};

// Works from ascending order and whatever slot order is present. Straight after buildAdjacency,
// strategies 7 and 6 thus give the same strips as 3 and 1; in runSet they differ because 8 and 5
// come first. The used flags stay set, so another run needs the adjacency built again.
Candidate GroupSearch::runStrategy(int scanForward, int allWalkers, int startType, int number) {
    scanForward_ = scanForward;
    allWalkers_ = allWalkers;
    startType_ = startType;
    const int32_t count = static_cast<int32_t>(entries_.size());
    order_.resize(static_cast<size_t>(count));
    for (int32_t t = 0; t < count; ++t) order_[t] = t;
    Candidate c;
    c.strategy = number;
    strategy(number, &c);
    return c;
}

int searchGroup(KXC_TRIGROUP* g, int spin, int priority, int level) {
    const GroupGeometry geo = groupGeometry(g);
    GroupSearch search(geo.tris, &geo.normals, geo.positions.empty() ? nullptr : geo.positions.data(),
                       static_cast<int32_t>(geo.positions.size()), g->stripMaxCount, spin, priority);
    if (level < 3) {
        search.buildAdjacency();
        for (const auto& set : kSets[level]) search.runSet(set[0], set[1], set[2]);
    } else {
        // Level 3 and above run all three passes. Building the adjacency anew removes the slot
        // sorting of the pass before, while the best candidate is kept across passes.
        for (const auto& pass : kPasses) {
            search.buildAdjacency();
            for (const auto& set : pass) search.runSet(set[0], set[1], set[2]);
        }
    }
    const Candidate& best = search.best();
    // The old strips go before the new ones are allocated, so a group without triangles, or one
    // whose allocation fails, ends up with no strips.
    zqcFreeStripList(&g->strips);
    if (best.strips.empty()) return 0;
    auto* array = static_cast<KXC_STRIP*>(ZQC_MALLOC(sizeof(KXC_STRIP) * best.strips.size()));
    if (!array) return kMemoryError;
    g->strips.items = array;
    g->strips.capacity = static_cast<int32_t>(best.strips.size());
    const int32_t material = g->triangles.count ? g->triangles[0].materialIndex : 0;
    for (size_t i = 0; i < best.strips.size(); ++i) {
        const auto& list = best.strips[i];
        auto* indices = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * list.size()));
        if (!indices) {
            zqcFreeStripList(&g->strips);
            return kMemoryError;
        }
        std::copy(list.begin(), list.end(), indices);
        // The count rises together with the filled entry, so it does not cover an entry still
        // unset if a later allocation fails. Every strip takes the material of the group's first
        // triangle.
        g->strips[g->strips.count++] = {best.types[i], material, static_cast<int32_t>(list.size()), indices};
    }
    return 0;
}

}  // namespace

int zqcSearchStrips(KXC_OBJECT* object, int spin, int priority, int level) {
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            // Starts as the memory error, so a bad_alloc from the search's vectors falls through
            // the empty handler into the same report. Groups finished before the failure keep
            // their new strips.
            int code = kMemoryError;
            try {
                code = searchGroup(g, spin, priority, level);
            } catch (const std::bad_alloc&) {
            }
            if (code) {
                kxcError(kMemoryError, "Memory allocation error.");
                return code;
            }
        }
    return 0;
}

ZqcStripList zqcClassicStrategyStrips(KXC_TRIGROUP* group, int spin, const int set[3], int strategy,
                                      std::vector<int32_t>* types) {
    const GroupGeometry geo = groupGeometry(group);
    GroupSearch search(geo.tris, &geo.normals, geo.positions.empty() ? nullptr : geo.positions.data(),
                       static_cast<int32_t>(geo.positions.size()), group->stripMaxCount, spin, 0);
    search.buildAdjacency();
    Candidate c = search.runStrategy(set[0], set[1], set[2], strategy);
    if (types) *types = c.types;
    return std::move(c.strips);
}

int zqcConnectStrips(KXC_OBJECT* object, const KXRConvertOptions* options) {
    const int32_t level = options->connectStripLevel;
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            // Checked inside the group loop, so an object without groups returns 0 whatever the
            // level is.
            if (level < 0 || level > 4) {
                kxcError(kOptionError, "Option error (Connect Strip Level)");
                return kOptionError;
            }
            KXC_ARRAY<KXC_STRIP>& strips = g->strips;
            for (int32_t i = 0; i < strips.count; ++i) {
                KXC_STRIP& st = strips[i];
                // Removes a doubled first index where the winding survives it. Dropping the index
                // flips the winding, and reversing the odd number left flips it back: 4, 4, 9, 7
                // becomes 7, 9, 4 and draws the same triangle. With an odd total the reversal
                // would not flip it, so the repeat stays.
                if (st.vertexCount > 2 && st.vertexCount % 2 == 0 && st.indices[0] == st.indices[1]) {
                    std::reverse(st.indices + 1, st.indices + st.vertexCount);
                    std::copy(st.indices + 1, st.indices + st.vertexCount, st.indices);
                    --st.vertexCount;
                }
            }
            // Longest strips first. The rule and the connector know strips by their place in this
            // order, so it must not change until the compaction at the end.
            std::sort(strips.items, strips.items + strips.count,
                      [](const KXC_STRIP& x, const KXC_STRIP& y) { return x.vertexCount > y.vertexCount; });

            // The rounds work on lists of their own: a strip that takes many
            // joins grows in place instead of being copied at every join.
            struct Rule {
                KXC_ARRAY<KXC_STRIP>& strips;
                int64_t maxCount, level;
                std::vector<std::vector<int32_t>> lists;
                std::vector<uint8_t> joined;
                int32_t size(int32_t s) const { return static_cast<int32_t>(lists[static_cast<size_t>(s)].size()); }
                const int32_t* data(int32_t s) const { return lists[static_cast<size_t>(s)].data(); }
                int32_t type(int32_t s) const { return strips[s].primitiveType; }
                bool exact(int32_t k, int32_t j, zqc_connect::Rank* r) const {
                    // A right and a left strip wind their triangles oppositely: never one list.
                    if (type(k) != type(j)) return false;
                    // The level sets how many indices a join may cost. Strips of 10 and 6 may join
                    // into at most 14 at level 0, 16 at level 2 and 18 at level 4, and never
                    // beyond the group's maximum.
                    const int64_t most = int64_t{size(j)} + size(k) - 2 + level;
                    int32_t cost = 0;
                    const int32_t count = zqcJoinStripsWithin(data(j), size(j), data(k), size(k),
                                                              static_cast<int32_t>(std::min(maxCount, most)), &cost);
                    *r = {cost, false};
                    return count > 0;
                }
                bool apart(int32_t change, int32_t cost, bool, zqc_connect::Rank* r, int64_t* most) const {
                    *r = {cost, false};
                    *most = maxCount - change;
                    // With `change` as the indices that a join adds to the two sizes, this is the
                    // same limit as in `exact`: sum + change <= sum - 2 + level.
                    return change + 2 <= level;
                }
                bool usesRepeat() const { return false; }
                bool stop(const zqc_connect::Rank&) const { return false; }
                bool join(int32_t k, int32_t j) {
                    auto& later = lists[static_cast<size_t>(j)];
                    zqcJoinPatternStripsInto(&lists[static_cast<size_t>(k)], static_cast<int32_t>(later.size()),
                                             later.data(), INT32_MAX);
                    // Swapping with an empty vector gives the memory back at once, which clearing
                    // would not do.
                    std::vector<int32_t>().swap(later);
                    joined[static_cast<size_t>(k)] = 1;
                    return true;
                }
            };
            Rule rule{strips, g->stripMaxCount, level, {}, std::vector<uint8_t>(static_cast<size_t>(strips.count), 0)};
            for (int32_t i = 0; i < strips.count; ++i)
                rule.lists.emplace_back(strips[i].indices, strips[i].indices + strips[i].vertexCount);
            zqc_connect::Connector<Rule> connector(rule, strips.count);
            connector.run();
            // New lists for the strips that took joins, all or none.
            std::vector<int32_t*> fresh(static_cast<size_t>(strips.count), nullptr);
            for (int32_t i = 0; i < strips.count; ++i) {
                // A strip that took joins may itself have been joined into another later, so the
                // flag alone is not enough; it must also still be live.
                if (!connector.live(i) || !rule.joined[static_cast<size_t>(i)]) continue;
                const auto& list = rule.lists[static_cast<size_t>(i)];
                fresh[static_cast<size_t>(i)] = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * list.size()));
                if (!fresh[static_cast<size_t>(i)]) {
                    // The old index arrays are untouched up to here, so on failure the group still
                    // has all its strips, trimmed and sorted but not joined.
                    for (int32_t* p : fresh) zqcFree(p);
                    kxcError(kMemoryError, "Memory allocation error.");
                    return kMemoryError;
                }
                std::copy(list.begin(), list.end(), fresh[static_cast<size_t>(i)]);
            }
            // Joined-away strips leave; the rest keep their order.
            int32_t kept = 0;
            for (int32_t i = 0; i < strips.count; ++i) {
                KXC_STRIP st = strips[i];
                // Frees the old array of a strip that was joined away or gets a new list. The
                // others pass their pointer on to the compacted entry.
                if (!connector.live(i) || fresh[static_cast<size_t>(i)]) zqcFree(st.indices);
                if (!connector.live(i)) continue;
                if (int32_t* list = fresh[static_cast<size_t>(i)]) {
                    st.indices = list;
                    st.vertexCount = static_cast<int32_t>(rule.lists[static_cast<size_t>(i)].size());
                }
                // `kept` is at most `i`, so this does not overwrite an entry that is still to be
                // read.
                strips[kept++] = st;
            }
            strips.count = kept;
        }
    return 0;
}
