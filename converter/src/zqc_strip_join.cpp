// Joining two strips into one. Two single triangles follow fixed splices;
// other shapes search the junctions that keep both strips' triangles, the
// shortest first: shared edges, a leading repeat replaced, shared vertices,
// and finally a bridge of repeated end vertices.
#include <algorithm>
#include <array>
#include <climits>

#include "zqc_strip.h"

namespace {

// One way of listing a strip: forwards, reversed, the backward listing of a
// strip that starts with a repeat, or a rotation of a single triangle.
// `phase` is the parity of the position the listing must start at to keep
// the triangles' windings.
struct Listing {
    const int32_t* base;
    int32_t len;
    int mode;  // 0 forwards, 1 reversed, 2 repeat backwards, 3 rotated triangle
    int rot;
    int phase;
    int32_t at(int32_t i) const {
        switch (mode) {
        case 1: return base[len - 1 - i];
        case 2: return i == 0 ? base[len - 1] : base[len - i];
        case 3: return base[(i + rot) % 3];
        default: return base[i];
        }
    }
};

int listings(const int32_t* s, int32_t n, Listing* out) {
    if (n == 3) {
        for (int r = 0; r < 3; ++r) out[r] = {s, 3, 3, r, 0};
        return 3;
    }
    int k = 0;
    out[k++] = {s, n, 0, 0, 0};
    if (n > 4 && s[0] == s[1]) {
        out[k++] = {s, n, 2, 0, n % 2 ? 0 : 1};
    } else {
        out[k++] = {s, n, 1, 0, n % 2 ? 1 : 0};
    }
    return k;
}

using Tri = std::array<int32_t, 3>;

bool makeTri(int32_t a, int32_t b, int32_t c, bool odd, Tri* t) {
    if (odd) std::swap(a, b);
    if (a == b || b == c || a == c) return false;
    if (b < a && b < c) *t = {b, c, a};
    else if (c < a && c < b) *t = {c, a, b};
    else *t = {a, b, c};
    return true;
}

struct Junction {
    const Listing* x;
    const Listing* y;
    int32_t s, t;  // entries dropped from the end of x and the start of y
    int32_t bridge[4];
    int32_t b;
    int32_t count() const { return x->len - s + b + y->len - t; }
    int32_t at(int32_t i) const {
        const int32_t keep = x->len - s;
        if (i < keep) return x->at(i);
        if (i < keep + b) return bridge[i - keep];
        return y->at(i - keep - b + t);
    }
};

// The triangles the junction makes around the seam must be exactly those of
// the two strips that the seam cut away; the rest keeps its positions' parity.
bool valid(const Junction& j) {
    const int32_t p = j.x->len, q = j.y->len, keep = p - j.s, o = keep + j.b, len = j.count();
    if (keep < 0 || j.t > q) return false;
    if (((o - j.t - j.y->phase) & 1) != 0) return false;
    Tri made[12], lost[12];
    int nm = 0, nl = 0;
    for (int32_t r = std::max(0, keep - 2); r <= std::min(o - 1, len - 3); ++r) {
        if (nm == 12) return false;
        nm += makeTri(j.at(r), j.at(r + 1), j.at(r + 2), r & 1, &made[nm]);
    }
    for (int32_t k = std::max(0, keep - 2); k <= p - 3; ++k)
        nl += makeTri(j.x->at(k), j.x->at(k + 1), j.x->at(k + 2), k & 1, &lost[nl]);
    for (int32_t k = 0; k < j.t && k <= q - 3; ++k)
        nl += makeTri(j.y->at(k), j.y->at(k + 1), j.y->at(k + 2), (k + j.y->phase) & 1, &lost[nl]);
    if (nm != nl) return false;
    // A handful of triangles: insertion sorts.
    auto sortSmall = [](Tri* t, int count) {
        for (int i = 1; i < count; ++i)
            for (int k = i; k > 0 && t[k] < t[k - 1]; --k) std::swap(t[k], t[k - 1]);
    };
    sortSmall(made, nm);
    sortSmall(lost, nl);
    return std::equal(made, made + nm, lost);
}

void emit(const Junction& j, std::vector<int32_t>* out) {
    if (!out) return;
    out->resize(static_cast<size_t>(j.count()));
    for (int32_t i = 0; i < j.count(); ++i) (*out)[static_cast<size_t>(i)] = j.at(i);
}

// The spliced joins of two single triangles: shared edge, shared vertex, bridge.
int32_t joinTriangles(const int32_t* a, const int32_t* b, std::vector<int32_t>* out, int32_t* cost,
                      int32_t maxCount) {
    auto A = [a](int i) { return a[i % 3]; };
    auto B = [b](int i) { return b[i % 3]; };
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (A(i) == B(k + 1) && A(i + 1) == B(k)) {
                if (out) *out = {A(i + 2), A(i), A(i + 1), B(k + 2)};
                if (cost) *cost = 0;
                return 4;
            }
    if (maxCount >= 6)
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                if (A(i) == B(k)) {
                    if (out) *out = {A(i + 1), A(i + 2), A(i), B(k), B(k + 2), B(k + 1)};
                    if (cost) *cost = 20;
                    return 6;
                }
    if (maxCount < 8) return 0;
    if (out) *out = {a[0], a[1], a[2], a[2], b[0], b[0], b[2], b[1]};
    if (cost) *cost = 40;
    return 8;
}

int32_t joinGeneral(const int32_t* a, int32_t n, const int32_t* b, int32_t m, std::vector<int32_t>* out,
                    int32_t* cost, int32_t maxCount) {
    Listing la[3], lb[3];
    const int na = listings(a, n, la), nb = listings(b, m, lb);
    const int32_t plain = n + m - 2;

    // Every pairing of listings, with the vertices a junction may repeat:
    // any of the six end vertices when the ends share one, else only the
    // two that meet.
    struct Pairing {
        const Listing* x;
        const Listing* y;
        int32_t alphabet[6];
        int size;
        bool shared;
    };
    Pairing pairings[18];
    int count = 0;
    auto pair = [&](const Listing* xs, int nx, const Listing* ys, int ny) {
        for (int ix = 0; ix < nx; ++ix) {
            if (xs[ix].phase) continue;
            for (int iy = 0; iy < ny; ++iy) {
                Pairing& p = pairings[count++];
                p.x = &xs[ix];
                p.y = &ys[iy];
                int32_t xe[3], ye[3];
                for (int i = 0; i < 3; ++i) {
                    xe[i] = p.x->at(p.x->len - 1 - i);
                    ye[i] = p.y->at(i);
                }
                p.shared = false;
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < 3; ++k) p.shared = p.shared || xe[i] == ye[k];
                p.size = 0;
                auto add = [&p](int32_t v) {
                    if (std::find(p.alphabet, p.alphabet + p.size, v) == p.alphabet + p.size) p.alphabet[p.size++] = v;
                };
                add(xe[0]);
                add(ye[0]);
                if (p.shared)
                    for (int i = 1; i < 3; ++i) add(xe[i]), add(ye[i]);
            }
        }
    };
    pair(la, na, lb, nb);
    pair(lb, nb, la, na);

    // Without a shared vertex a junction is a bridge: at least a repeat of
    // each strip's end, one fewer when the second strip starts with a repeat.
    bool anyShared = false, anyRepeat = false;
    for (int pi = 0; pi < count; ++pi) {
        anyShared = anyShared || pairings[pi].shared;
        anyRepeat = anyRepeat || pairings[pi].y->at(0) == pairings[pi].y->at(1);
    }
    for (int32_t added = anyShared ? -2 : anyRepeat ? 3 : 4; added <= 4; ++added) {
        if (plain + added > maxCount) return 0;
        for (int pi = 0; pi < count; ++pi) {
            const Pairing& p = pairings[pi];
            // Without a shared vertex only bridges can work: nothing is cut
            // away but a leading repeat.
            const int32_t maxS = p.shared ? 2 : 0, maxT = p.shared ? 2 : 1;
            for (int32_t s = 0; s <= maxS; ++s)
                for (int32_t t = 0; t <= maxT; ++t) {
                    const int32_t bl = added + s + t - 2;
                    if (bl < 0 || bl > 4) continue;
                    // Without a shared vertex a bridge is the last vertex
                    // of one strip repeated, then the first of the other.
                    const int32_t width = !p.shared ? 2 : bl <= 2 ? p.size : std::min(p.size, 2);
                    int32_t combos = 1;
                    if (!p.shared) combos = bl + 1;
                    else
                        for (int32_t i = 0; i < bl; ++i) combos *= width;
                    for (int32_t c = 0; c < combos; ++c) {
                        Junction j{p.x, p.y, s, t, {}, bl};
                        if (!p.shared)
                            for (int32_t i = 0; i < bl; ++i) j.bridge[i] = p.alphabet[i < c ? 0 : std::min(p.size - 1, 1)];
                        else
                            for (int32_t i = 0, r = c; i < bl; ++i, r /= width) j.bridge[i] = p.alphabet[r % width];
                        if (!valid(j)) continue;
                        emit(j, out);
                        if (cost) *cost = 10 * (added + 2);
                        return j.count();
                    }
                }
        }
    }
    // A bridge of repeats always works: a, a(n-1), b0 (twice when a is odd), b.
    const int32_t joined = n + m + 2 + (n & 1);
    if (joined > maxCount) return 0;
    if (out) {
        out->assign(a, a + n);
        out->push_back(a[n - 1]);
        out->push_back(b[0]);
        if (n & 1) out->push_back(b[0]);
        out->insert(out->end(), b, b + m);
    }
    if (cost) *cost = 10 * (joined - plain);
    return joined;
}

}  // namespace

int32_t zqcJoinStrips(const int32_t* a, int32_t n, const int32_t* b, int32_t m, std::vector<int32_t>* out,
                      int32_t* cost) {
    int32_t ignored = 0;
    if (!cost) cost = &ignored;
    if (n == 3 && m == 3) return joinTriangles(a, b, out, cost, INT32_MAX);
    return joinGeneral(a, n, b, m, out, cost, INT32_MAX);
}

int32_t zqcJoinPatternStrips(std::vector<int32_t>* out, int32_t n, const int32_t* a, int32_t m, const int32_t* b,
                             int32_t maxCount) {
    if (static_cast<int64_t>(n) + m - 2 > maxCount) return 0;
    if (n == 3 && m == 3) return joinTriangles(a, b, out, nullptr, maxCount);
    return joinGeneral(a, n, b, m, out, nullptr, maxCount);
}
