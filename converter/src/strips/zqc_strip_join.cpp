// Joining two strips into one. The pair's shapes pick the splices: single
// triangles, quads, strips led by a repeated vertex, odd and even strips.
// Each shape pair tries its junctions cheapest first: a shared edge, a
// leading repeat replaced, a repeated vertex, a shared vertex, and finally a
// bridge of repeated end vertices.
#include <algorithm>
#include <climits>
#include <initializer_list>
#include <iterator>

#include "strips/zqc_strip.h"

namespace {

// ---- fixed splices ------------------------------------------------------------

using Seq = ZqcStripView;

// A strip read forwards, reversed, or (a strip led by a repeat) from its end
// with the repeat moved to the front: r(n-1), r(n-1), r(n-2), ..., r1.
struct View {
    Seq s;
    int32_t n;
    int mode;  // 0 forwards, 1 reversed, 2 repeat backwards
    int32_t operator[](int32_t i) const {
        switch (mode) {
        case 1: return s[n - 1 - i];
        case 2: return i == 0 ? s[n - 1] : s[n - i];
        default: return s[i];
        }
    }
    int32_t last(int32_t k) const { return (*this)[n - k]; }  // last(1) is the last index
    // Where entry i (not entry 0 of a repeat listing) lies, and which way
    // the entries after it go.
    const int32_t* at(int32_t i) const {
        const int32_t j = mode == 0 ? i : mode == 1 ? n - 1 - i : n - i;
        return s.first + static_cast<std::ptrdiff_t>(j) * s.step;
    }
    int32_t direction() const { return mode == 0 ? s.step : -s.step; }
};

// Collects a joined list, or only counts it (and keeps its first two
// indices) when no list is asked for. The first run of `keep` (either way
// round) is left out of the list collected, which is what comes before the
// run followed by what comes after it: the caller keeps the run in place
// and adds the rest around it, so a strip that grows by many joins is not
// copied each time.
class Out {
public:
    explicit Out(std::vector<int32_t>* v, const int32_t* keep = nullptr) : v_(v), keep_(keep) {
        if (v_) v_->clear();
    }
    void put(int32_t x) {
        if (count_ < 2) first_[count_] = x;
        if (v_) v_->push_back(x);
        ++count_;
    }
    void put(std::initializer_list<int32_t> xs) {
        for (int32_t x : xs) put(x);
    }
    // Entries [from, to) of a view.
    void range(const View& w, int32_t from, int32_t to) {
        if (from >= to) return;
        if (!v_) {
            for (; from < to && count_ < 2; ++from) put(w[from]);
            if (from < to) count_ += to - from;
            return;
        }
        // The repeat listing's entry 0 lies apart from the run after it.
        if (w.mode == 2 && from == 0) put(w[from++]);
        if (from >= to) return;
        if (keep_ && kept_ == 0 && w.s.first == keep_) {
            for (int32_t i = 0; count_ + i < 2 && from + i < to; ++i) first_[count_ + i] = w[from + i];
            keptAt_ = count_;
            keptFirst_ = w.at(from);
            keptStep_ = w.direction();
            kept_ = to - from;
            count_ += kept_;
            return;
        }
        // Whole runs are copied at once.
        if (to - from > 2 && count_ >= 2) {
            count_ += to - from;
            // Inserted from iterators: no zeroing of the room first.
            const int32_t* p = w.at(from);
            if (w.direction() > 0) v_->insert(v_->end(), p, p + (to - from));
            else v_->insert(v_->end(), std::make_reverse_iterator(p + 1), std::make_reverse_iterator(p + 1 - (to - from)));
            return;
        }
        for (int32_t i = from; i < to; ++i) put(w[i]);
    }
    void all(const View& w) { range(w, 0, w.n); }
    int32_t count() const { return count_; }
    // The run of `keep` left out: its length (0 for none), where in the
    // joined list it starts, its first entry and which way it goes.
    int32_t kept() const { return kept_; }
    int32_t keptAt() const { return keptAt_; }
    const int32_t* keptFirst() const { return keptFirst_; }
    int32_t keptStep() const { return keptStep_; }
    bool leadingRepeat() const { return count_ >= 2 && first_[0] == first_[1]; }

private:
    std::vector<int32_t>* v_;
    const int32_t* keep_;
    int32_t count_ = 0, kept_ = 0, keptAt_ = 0, keptStep_ = 1;
    const int32_t* keptFirst_ = nullptr;
    int32_t first_[2] = {0, 0};
};

struct Tri3 {
    Seq t;
    int32_t operator()(int i) const { return t[((i % 3) + 3) % 3]; }
    bool holds(int32_t v) const { return t[0] == v || t[1] == v || t[2] == v; }
};

int32_t twoTriangles(Out& o, Seq a, Seq b) {
    const Tri3 A{a}, B{b};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (A(i) == B(k + 1) && A(i + 1) == B(k)) {
                o.put({A(i + 2), A(i), A(i + 1), B(k + 2)});
                return 0;
            }
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            if (A(j) == B(k)) {
                o.put({A(j + 1), A(j + 2), A(j), B(k), B(k + 2), B(k + 1)});
                return 20;
            }
    o.put({a[0], a[1], a[2], a[2], b[0], b[0], b[2], b[1]});
    return 40;
}

int32_t quadTriangle(Out& o, Seq q, Seq r) {
    const Tri3 R{r};
    const View L[2] = {{q, 4, 0}, {q, 4, 1}};
    const bool shared = R.holds(q[0]) || R.holds(q[1]) || R.holds(q[2]) || R.holds(q[3]);
    auto apart = [&] {
        o.put({q[0], q[1], q[2], q[3], q[3], r[0], r[0], r[1], r[2]});
        return 40;
    };
    if (!shared) return apart();
    for (const View& l : L)
        for (int j = 1; j <= 3; ++j) {
            if (l[2] == R(j - 1) && l[3] == R(j)) {
                o.put({l[0], l[1], l[2], l[3], R(j + 1)});
                return 0;
            }
            if (l[0] == R(j - 1) && l[2] == R(j)) {
                o.put({R(j + 1), l[0], l[2], l[1], l[3]});
                return 0;
            }
        }
    for (const View& l : L)
        for (int j = 0; j < 3; ++j)
            if (l[3] == R(j)) {
                o.put({l[0], l[1], l[2], l[3], R(j), R(j + 1), R(j + 2)});
                return 20;
            }
    for (const View& l : L)
        for (int k = 0; k < 3; ++k)
            if (l[2] == R(k)) {
                o.put({l[0], l[1], l[2], l[3], l[2], R(k), R(k + 2), R(k + 1)});
                return 30;
            }
    return apart();
}

// S starts with a repeat and has an odd count.
int32_t triangleRepeat(Out& o, Seq t, Seq s, int32_t n) {
    const Tri3 T{t};
    const View fwd{s, n, 0}, bwd{s, n, 2};
    // Rows (a, b, c) = f1, f2, f3 of a listing; the listing after its repeat.
    const View* rows[2] = {&fwd, &bwd};
    if (T.holds(s[1]) || T.holds(s[n - 1])) {
        for (const View* w : rows)
            for (int j = 0; j < 3; ++j)
                if (T(j) == (*w)[1] && T(j + 1) == (*w)[2]) {
                    o.put(T(j + 2));
                    o.range(*w, 1, n);
                    return -5;
                }
        for (const View* w : rows)
            for (int j = 0; j < 3; ++j)
                if (T(j) == (*w)[3] && T(j + 1) == (*w)[1]) {
                    o.put({T(j + 2), T(j + 2), T(j + 1), T(j)});
                    o.range(*w, 2, n);
                    return 10;
                }
        for (const View* w : rows)
            for (int j = 0; j < 3; ++j)
                if ((*w)[1] == T(j)) {
                    o.put({T(j + 1), T(j + 2), T(j)});
                    o.range(*w, 1, n);
                    return 15;
                }
    }
    if (T.holds(s[2]) || T.holds(s[n - 2]))
        for (const View* w : rows)
            for (int j = 0; j < 3; ++j)
                if ((*w)[2] == T(j)) {
                    o.put({T(j + 2), T(j + 2), T(j + 1), T(j), T(j)});
                    o.range(*w, 1, n);
                    return 30;
                }
    o.put({t[0], t[1], t[2], t[2]});
    o.all(fwd);
    return 35;
}

int32_t triangleOdd(Out& o, Seq t, Seq s, int32_t n) {
    const Tri3 T{t};
    const View S{s, n, 0};
    if (T.holds(s[0]) || T.holds(s[n - 1])) {
        for (int i = 0; i < 3; ++i)
            if (T(i) == s[n - 1] && T(i + 1) == s[n - 2]) {
                o.all(S);
                o.put(T(i + 2));
                return 0;
            }
        for (int i = 0; i < 3; ++i)
            if (T(i) == s[1] && T(i + 1) == s[0]) {
                o.put({T(i + 2), T(i + 2)});
                o.all(S);
                return 5;
            }
        for (int c = 0; c < 3; ++c) {
            if (T(c) == s[0] && s[2] == T(c + 1)) {
                o.put({T(c + 2), T(c), T(c + 1)});
                o.range(S, 1, n);
                return 10;
            }
            if (T(c) == s[n - 3] && s[n - 1] == T(c + 1)) {
                o.range(S, 0, n - 1);
                o.put({T(c), T(c + 1), T(c + 2)});
                return 10;
            }
        }
        for (int k = 0; k < 3; ++k)
            if (s[n - 1] == T(k)) {
                o.all(S);
                o.put({T(k), T(k + 2), T(k + 1)});
                return 20;
            }
        for (int k = 0; k < 3; ++k)
            if (s[0] == T(k)) {
                o.put({T(k + 2), T(k + 2), T(k + 1), T(k)});
                o.all(S);
                return 25;
            }
    }
    if (T.holds(s[1]) || T.holds(s[n - 2]))
        for (int c = 0; c < 3; ++c) {
            if (T(c) == s[n - 2]) {
                o.all(S);
                o.put({T(c), T(c), T(c + 1), T(c + 2)});
                return 30;
            }
            if (T(c) == s[1]) {
                o.put({T(c + 1), T(c + 2), T(c), T(c)});
                o.all(S);
                return 30;
            }
        }
    o.all(S);
    o.put({s[n - 1], t[0], t[0], t[2], t[1]});
    return 40;
}

int32_t triangleEven(Out& o, Seq t, Seq s, int32_t n) {
    const Tri3 T{t};
    const View fwd{s, n, 0}, bwd{s, n, 1};
    if (T.holds(s[0]) || T.holds(s[n - 1])) {
        // Each step matches at S's start (listed backwards) before its end.
        for (const View* w : {&bwd, &fwd})
            for (int i = 0; i < 3; ++i)
                if (T(i) == w->last(2) && T(i + 1) == w->last(1)) {
                    o.all(*w);
                    o.put(T(i + 2));
                    return 0;
                }
        for (const View* w : {&bwd, &fwd})
            for (int i = 0; i < 3; ++i)
                if (T(i) == w->last(1) && T(i + 1) == w->last(3)) {
                    o.range(*w, 0, n - 1);
                    o.put({T(i + 1), T(i), T(i + 2)});
                    return 10;
                }
        for (const View* w : {&bwd, &fwd})
            for (int j = 0; j < 3; ++j)
                if (w->last(1) == T(j)) {
                    o.all(*w);
                    o.put({T(j), T(j + 1), T(j + 2)});
                    return 20;
                }
    }
    if (T.holds(s[1]) || T.holds(s[n - 2]))
        for (const View* w : {&bwd, &fwd})
            for (int j = 0; j < 3; ++j)
                if (w->last(2) == T(j)) {
                    o.all(*w);
                    o.put({T(j), T(j), T(j + 2), T(j + 1)});
                    return 30;
                }
    o.all(fwd);
    o.put({s[n - 1], t[0], t[0], t[1], t[2]});
    return 40;
}

// f(k) is the k-th index after a listing's leading repeat.
int32_t f(const View& w, int k) { return w[k]; }

int32_t repeatOdd(Out& o, Seq r, int32_t m, Seq q, int32_t n) {
    const View rf{r, m, 0}, rb{r, m, 2}, O{q, n, 0};
    for (const View* w : {&rf, &rb})
        if (f(*w, 1) == q[n - 2] && f(*w, 2) == q[n - 1]) {
            o.all(O);
            o.range(*w, 3, m);
            return -5;
        }
    for (const View* w : {&rb, &rf}) {
        const int32_t z1 = w->last(1), z2 = w->last(2), z3 = w->last(3);
        if ((z1 == q[0] && z2 == q[1]) || (z3 == q[0] && z1 == q[1])) {
            o.range(*w, 0, m - 1);
            o.all(O);
            return 10;
        }
        if (z2 == q[0] && z1 == q[2]) {
            o.all(*w);
            o.range(O, 1, n);
            return 10;
        }
    }
    for (const View* w : {&rf, &rb})
        if ((q[n - 1] == f(*w, 3) && q[n - 3] == f(*w, 1)) || q[n - 1] == f(*w, 1)) {
            o.range(O, 0, n - 1);
            o.put({f(*w, 1), q[n - 1]});
            o.range(*w, 2, m);
            return 15;
        }
    for (const View* w : {&rb, &rf})
        if (q[0] == w->last(1)) {
            o.all(*w);
            o.put(q[0]);
            o.all(O);
            return 30;
        }
    o.all(O);
    o.put(q[n - 1]);
    o.all(rf);
    return 35;
}

int32_t repeatRepeat(Out& o, Seq a, int32_t n, Seq b, int32_t m) {
    const View af{a, n, 0}, ab{a, n, 2}, bf{b, m, 0}, bb{b, m, 2};
    for (const View* x : {&ab, &af})
        for (const View* y : {&bf, &bb})
            if (f(*y, 1) == x->last(2) && f(*y, 2) == x->last(1)) {
                o.all(*x);
                o.range(*y, 3, m);
                return -5;
            }
    for (const View* x : {&ab, &af})
        for (const View* y : {&bf, &bb}) {
            const int32_t last = x->last(1);
            if ((last == f(*y, 3) && x->last(3) == f(*y, 1)) || last == f(*y, 1)) {
                o.range(*x, 0, n - 1);
                o.put({f(*y, 1), last});
                o.range(*y, 2, m);
                return 15;
            }
        }
    o.all(af);
    o.put(a[n - 1]);
    o.all(bf);
    return 35;
}

int32_t evenRepeat(Out& o, Seq e, int32_t n, Seq r, int32_t m) {
    const View ef{e, n, 0}, eb{e, n, 1}, rf{r, m, 0}, rb{r, m, 2};
    for (const View* x : {&eb, &ef})
        for (const View* w : {&rf, &rb}) {
            const int32_t y = x->last(1), xx = x->last(2), x3 = x->last(3);
            const int32_t f1 = f(*w, 1), f2 = f(*w, 2), f3 = f(*w, 3);
            if ((y == f1 && xx == f2) || (y == f3 && f1 == xx)) {
                o.all(*x);
                o.range(*w, 2, m);
                return 5;
            }
            if (y == f2 && f1 == x3) {
                o.range(*x, 0, n - 1);
                o.range(*w, 1, m);
                return 5;
            }
        }
    for (const View* x : {&eb, &ef})
        for (const View* w : {&rf, &rb}) {
            const int32_t y = x->last(1), xx = x->last(2);
            if (y == f(*w, 1) || y == f(*w, 2)) {
                o.all(*x);
                o.put(y);
                o.range(*w, 1, m);
                return 25;
            }
            if (f(*w, 1) == xx) {
                o.all(*x);
                o.put(xx);
                o.range(*w, 1, m);
                return 25;
            }
        }
    o.all(ef);
    o.put({e[n - 1], r[0]});
    o.all(rf);
    return 45;
}

int32_t oddOdd(Out& o, Seq a, int32_t n, Seq b, int32_t m) {
    const View A{a, n, 0}, Ab{a, n, 1}, B{b, m, 0}, Bb{b, m, 1};
    if (a[n - 2] == b[m - 1] && a[n - 1] == b[m - 2]) {
        o.all(A);
        o.range(Bb, 2, m);
        return 0;
    }
    if (a[0] == b[1] && a[1] == b[0]) {
        o.put(a[n - 1]);
        o.all(Ab);
        o.range(B, 2, m);
        return 5;
    }
    for (int swap = 0; swap < 2; ++swap) {
        const View& X = swap ? B : A;
        const View& Y = swap ? A : B;
        const int32_t x1 = X.last(1), x2 = X.last(2), x3 = X.last(3);
        if ((x1 == Y[0] && x2 == Y[1]) || (x1 == Y[1] && Y[0] == x3)) {
            o.range(X, 0, X.n - 1);
            o.all(Y);
            return 10;
        }
    }
    if ((a[n - 1] == b[m - 3] && a[n - 3] == b[m - 1]) || a[n - 1] == b[m - 1]) {
        o.range(A, 0, n - 1);
        o.put({b[m - 1], a[n - 1]});
        o.range(Bb, 1, m);
        return 20;
    }
    if (a[0] == b[0]) {
        o.put(a[n - 1]);
        o.all(Ab);
        o.all(B);
        return 25;
    }
    auto link = [&o](const View& X, int32_t v, const View& Y) {
        o.all(X);
        o.put(v);
        o.all(Y);
        return 30;
    };
    if (a[n - 1] == b[0] || b[0] == a[n - 2]) return link(A, b[0], B);
    if (a[n - 1] == b[1]) return link(A, b[1], B);
    if (b[m - 1] == a[0] || a[0] == b[m - 2]) return link(B, a[0], A);
    if (b[m - 1] == a[1]) return link(B, a[1], A);
    o.all(A);
    o.put({a[n - 1], b[m - 1]});
    o.all(Bb);
    return 40;
}

int32_t evenEven(Out& o, Seq a, int32_t n, Seq b, int32_t m) {
    const View af{a, n, 0}, ab{a, n, 1}, bf{b, m, 0}, bb{b, m, 1};
    for (const View* x : {&ab, &af})
        for (const View* c : {&bf, &bb})
            if ((*c)[0] == x->last(2) && (*c)[1] == x->last(1)) {
                o.all(*x);
                o.range(*c, 2, m);
                return 0;
            }
    for (const View* x : {&ab, &af})
        for (const View* c : {&bf, &bb}) {
            const int32_t y = x->last(1);
            if (((*c)[2] == y && x->last(3) == (*c)[0]) || (*c)[0] == y) {
                o.range(*x, 0, n - 1);
                o.put({(*c)[0], y});
                o.range(*c, 1, m);
                return 20;
            }
        }
    o.all(af);
    o.put({a[n - 1], b[0]});
    o.all(bf);
    return 40;
}

// An odd strip O (forwards only) and an even strip E (either listing).
int32_t oddEven(Out& o, Seq q, int32_t n, Seq e, int32_t m) {
    const View O{q, n, 0}, Ob{q, n, 1}, ef{e, m, 0}, eb{e, m, 1};
    const View* listings[2] = {&eb, &ef};
    for (const View* c : listings)
        if (c->last(2) == q[0] && c->last(1) == q[1]) {
            o.all(*c);
            o.range(O, 2, n);
            return 0;
        }
    for (const View* c : listings) {
        const int32_t x1 = q[n - 1], x2 = q[n - 2], x3 = q[n - 3];
        if ((x1 == (*c)[0] && x2 == (*c)[1]) || (x1 == (*c)[1] && (*c)[0] == x3)) {
            o.range(O, 0, n - 1);
            o.all(*c);
            return 10;
        }
        if (q[0] == (*c)[1] && q[1] == (*c)[0]) {
            o.put(q[n - 1]);
            o.all(Ob);
            o.range(*c, 2, m);
            return 10;
        }
    }
    for (const View* c : listings) {
        const int32_t y = c->last(1);
        if ((q[2] == y && c->last(3) == q[0]) || q[0] == y) {
            o.range(*c, 0, m - 1);
            o.put({q[0], y});
            o.range(O, 1, n);
            return 20;
        }
    }
    for (const View* c : listings) {
        if ((*c)[0] == q[0]) {
            o.put(q[n - 1]);
            o.all(Ob);
            o.all(*c);
            return 30;
        }
        if (q[n - 1] == (*c)[0] || (*c)[0] == q[n - 2] || q[n - 1] == (*c)[1]) {
            o.all(O);
            o.put(q[n - 1] == (*c)[0] || (*c)[0] == q[n - 2] ? (*c)[0] : (*c)[1]);
            o.all(*c);
            return 30;
        }
    }
    o.all(ef);
    o.put({e[m - 1], q[0]});
    o.all(O);
    return 40;
}

enum Shape { kTriangle, kQuad, kRepeat, kOdd, kEven };

// A leading repeat is only read backwards when the count is odd: the
// backward listing of an even one would turn every triangle.
Shape shapeOf(const Seq& s, int32_t n) {
    if (n == 3) return kTriangle;
    if (n == 4) return kQuad;
    if (n % 2 == 1) return s[0] == s[1] ? kRepeat : kOdd;
    return kEven;
}

// The run of the earlier strip that a joined list leaves out (see Out).
struct Kept {
    int32_t count = 0, at = 0, step = 1;
    const int32_t* first = nullptr;
};

// `a` is the later strip of the pair; 0 when the join would exceed `maxCount`.
int32_t join(Seq a, Seq b, std::vector<int32_t>* out, int32_t* cost, int32_t maxCount, bool* repeat = nullptr,
             Kept* kept = nullptr) {
    int32_t n = a.count, m = b.count;
    int32_t ignored = 0;
    bool ignoredRepeat = false;
    if (!cost) cost = &ignored;
    if (!repeat) repeat = &ignoredRepeat;
    // A list of fewer than three indices holds no triangle.
    if (n < 3 || m < 3) {
        const Seq& keep = n < 3 ? b : a;
        const int32_t count = std::max(n < 3 ? m : n, 0);
        if (count > maxCount) return 0;
        if (out) {
            out->clear();
            for (int32_t i = 0; i < count; ++i) out->push_back(keep[i]);
        }
        *cost = 0;
        *repeat = count >= 2 && keep[0] == keep[1];
        return count;
    }
    Shape sa = shapeOf(a, n), sb = shapeOf(b, m);
    // Members named by one shape of the pair put that shape first.
    const bool swap = (sb == kTriangle && sa != kTriangle) || (sb == kQuad && sa != kTriangle && sa != kQuad) ||
                      (sb == kRepeat && (sa == kOdd || sa == kEven));
    if (swap) {
        std::swap(a, b);
        std::swap(n, m);
        std::swap(sa, sb);
    }
    Out o(out, kept ? (swap ? a : b).first : nullptr);
    // A quad with a longer strip or another quad joins as an even strip;
    // its costs are the quad rows' own.
    switch (sa) {
    case kTriangle:
        switch (sb) {
        case kTriangle: *cost = twoTriangles(o, a, b); break;
        case kQuad: *cost = quadTriangle(o, b, a); break;
        case kRepeat: *cost = triangleRepeat(o, a, b, m); break;
        case kOdd: *cost = triangleOdd(o, a, b, m); break;
        default: *cost = triangleEven(o, a, b, m); break;
        }
        break;
    case kQuad:
        switch (sb) {
        case kRepeat: {
            const int32_t c = evenRepeat(o, a, n, b, m);
            *cost = c == 5 ? 5 : c == 25 ? 15 : 40;
            break;
        }
        case kOdd: *cost = oddEven(o, b, m, a, n); break;
        default: *cost = evenEven(o, a, n, b, m); break;
        }
        break;
    case kRepeat:
        if (sb == kRepeat) *cost = repeatRepeat(o, a, n, b, m);
        else if (sb == kOdd) *cost = repeatOdd(o, a, n, b, m);
        else *cost = evenRepeat(o, b, m, a, n);
        break;
    case kOdd:
        if (sb == kOdd) *cost = oddOdd(o, a, n, b, m);
        else *cost = oddEven(o, a, n, b, m);
        break;
    default:
        if (sb == kEven) *cost = evenEven(o, a, n, b, m);
        else *cost = oddEven(o, b, m, a, n);
        break;
    }
    // The outcomes of a member only grow, so the one found is the first that fits.
    *repeat = o.leadingRepeat();
    if (kept) *kept = Kept{o.kept(), o.keptAt(), o.keptStep(), o.keptFirst()};
    if (o.count() <= maxCount) return o.count();
    if (out) out->clear();
    return 0;
}

Seq forwards(const int32_t* s, int32_t n) { return Seq{s, n, 1}; }

// One buffer for the new parts of every join: a strip that takes many joins
// would otherwise allocate one each time.
std::vector<int32_t>& joinBuffer() {
    thread_local std::vector<int32_t> tail;
    return tail;
}

// The whole joined list from the new parts and the run left out.
void assemble(const std::vector<int32_t>& tail, const Kept& k, std::vector<int32_t>* list) {
    list->clear();
    list->reserve(tail.size() + static_cast<size_t>(k.count));
    list->insert(list->end(), tail.begin(), tail.begin() + k.at);
    if (k.step > 0) list->insert(list->end(), k.first, k.first + k.count);
    else list->insert(list->end(), std::make_reverse_iterator(k.first + 1), std::make_reverse_iterator(k.first + 1 - k.count));
    list->insert(list->end(), tail.begin() + k.at, tail.end());
}

}  // namespace

int32_t zqcJoinStrips(const int32_t* a, int32_t n, const int32_t* b, int32_t m, std::vector<int32_t>* out,
                      int32_t* cost) {
    return join(forwards(a, n), forwards(b, m), out, cost, INT32_MAX);
}

int32_t zqcJoinPatternStrips(std::vector<int32_t>* out, int32_t n, const int32_t* a, int32_t m, const int32_t* b,
                             int32_t maxCount) {
    if (static_cast<int64_t>(n) + m - 2 > maxCount) return 0;
    return join(forwards(a, n), forwards(b, m), out, nullptr, maxCount);
}

int32_t zqcJoinPatternCount(int32_t n, const int32_t* a, int32_t m, const int32_t* b, int32_t maxCount,
                            bool* leadingRepeat) {
    return zqcJoinViewCount(forwards(a, n), forwards(b, m), maxCount, leadingRepeat);
}

int32_t zqcJoinViewCount(const ZqcStripView& later, const ZqcStripView& earlier, int32_t maxCount,
                         bool* leadingRepeat) {
    *leadingRepeat = false;
    if (static_cast<int64_t>(later.count) + earlier.count - 2 > maxCount) return 0;
    return join(later, earlier, nullptr, nullptr, maxCount, leadingRepeat);
}

int32_t zqcJoinStripsWithin(const int32_t* a, int32_t n, const int32_t* b, int32_t m, int32_t maxCount,
                            int32_t* cost) {
    return join(forwards(a, n), forwards(b, m), nullptr, cost, maxCount);
}

int32_t zqcJoinPatternStripsInto(std::vector<int32_t>* earlier, int32_t n, const int32_t* later, int32_t maxCount) {
    const int32_t m = static_cast<int32_t>(earlier->size());
    if (static_cast<int64_t>(n) + m - 2 > maxCount) return 0;
    std::vector<int32_t>& tail = joinBuffer();
    Kept k;
    const int32_t count = join(forwards(later, n), forwards(earlier->data(), m), &tail, nullptr, maxCount, nullptr, &k);
    if (count == 0) return 0;
    if (k.count > 0 && k.step > 0 && k.first == earlier->data()) {
        // A head of the earlier strip read forwards stays where it is.
        earlier->resize(static_cast<size_t>(k.count));
        earlier->insert(earlier->begin(), tail.begin(), tail.begin() + k.at);
        earlier->insert(earlier->end(), tail.begin() + k.at, tail.end());
    } else if (k.count > 0) {
        std::vector<int32_t> list;
        assemble(tail, k, &list);
        earlier->swap(list);
    } else {
        earlier->swap(tail);
    }
    return count;
}

std::vector<int32_t> ZqcHeldStrip::release() {
    if (reversed) std::reverse(buf.begin() + static_cast<std::ptrdiff_t>(lo), buf.begin() + static_cast<std::ptrdiff_t>(hi));
    buf.resize(hi);
    buf.erase(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(lo));
    lo = hi = 0;
    reversed = false;
    return std::move(buf);
}

int32_t zqcJoinHeldStrips(ZqcHeldStrip* earlier, const ZqcStripView& later, int32_t maxCount) {
    if (static_cast<int64_t>(later.count) + earlier->size() - 2 > maxCount) return 0;
    // A triangle with no vertex at the ends of an odd or even strip is
    // bridged on after its end (triangleOdd, triangleEven): the join that a
    // group of many small pieces makes again and again, spared the general
    // splice.
    if (later.count == 3 && !earlier->reversed && earlier->hi == earlier->buf.size()) {
        const ZqcStripView s = earlier->view();
        const int32_t m = s.count;
        if (m >= 5 && (m % 2 == 0 || s[0] != s[1])) {
            const int32_t t0 = later[0], t1 = later[1], t2 = later[2];
            auto holds = [&](int32_t v) { return v == t0 || v == t1 || v == t2; };
            if (!holds(s[0]) && !holds(s[1]) && !holds(s[m - 2]) && !holds(s[m - 1])) {
                if (m + 5 > maxCount) return 0;
                const int32_t last = s[m - 1];
                std::vector<int32_t>& buf = earlier->buf;
                if (m % 2) buf.insert(buf.end(), {last, t0, t0, t2, t1});
                else buf.insert(buf.end(), {last, t0, t0, t1, t2});
                earlier->hi = buf.size();
                return m + 5;
            }
        }
    }
    std::vector<int32_t>& tail = joinBuffer();
    Kept k;
    const int32_t count = join(later, earlier->view(), &tail, nullptr, maxCount, nullptr, &k);
    if (count == 0) return 0;
    // A run shorter than the new parts is not worth keeping in place. The
    // list goes into the strip's own buffer when that has room: it may have
    // been given room for many joins.
    if (k.count == 0 || static_cast<size_t>(k.count) < tail.size()) {
        std::vector<int32_t>& buf = earlier->buf;
        if (k.count == 0) {
            if (buf.capacity() >= tail.size()) buf.assign(tail.begin(), tail.end());
            else buf.swap(tail);
        } else {
            std::vector<int32_t> list;
            assemble(tail, k, &list);
            if (buf.capacity() >= list.size()) buf.assign(list.begin(), list.end());
            else buf.swap(list);
        }
        earlier->lo = 0;
        earlier->hi = earlier->buf.size();
        earlier->reversed = false;
        return count;
    }
    // The run is buf[from, to) of the earlier strip's buffer; what comes
    // before it in the joined list goes below it when the run reads
    // forwards, above it (turned round) when it reads backwards.
    std::vector<int32_t>& buf = earlier->buf;
    const size_t from = static_cast<size_t>(k.step > 0 ? k.first - buf.data() : k.first - buf.data() - (k.count - 1));
    const size_t to = from + static_cast<size_t>(k.count);
    const bool back = k.step < 0;
    const size_t before = static_cast<size_t>(k.at), after = tail.size() - before;
    const size_t below = back ? after : before;
    buf.resize(to);
    if (from < below) {
        // Room for as much again below: strips that grow at that end by
        // many joins move only now and then.
        const size_t room = below + static_cast<size_t>(k.count);
        std::vector<int32_t> grown;
        grown.reserve(room + static_cast<size_t>(k.count) + (back ? before : after));
        grown.resize(room);
        grown.insert(grown.end(), buf.begin() + static_cast<std::ptrdiff_t>(from), buf.end());
        buf.swap(grown);
        earlier->lo = room - below;
    } else {
        earlier->lo = from - below;
    }
    int32_t* low = buf.data() + earlier->lo;
    const auto head = tail.begin(), split = tail.begin() + k.at;
    if (back) {
        std::reverse_copy(split, tail.end(), low);
        buf.insert(buf.end(), std::make_reverse_iterator(split), std::make_reverse_iterator(head));
    } else {
        std::copy(head, split, low);
        buf.insert(buf.end(), split, tail.end());
    }
    earlier->hi = buf.size();
    earlier->reversed = back;
    return count;
}
