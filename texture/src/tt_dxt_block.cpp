// S3TC block encoder: colour endpoints and indices by an exhaustive cluster
// search, alpha endpoints by an iterated ramp fit, and the block byte layout.
#include <cmath>
#include <cstring>

#include "tt_internal.h"
#include "ttlib.h"

namespace {

constexpr int kBits[3] = {5, 6, 5};

// Working data of one colour fit. Distinct colours keep their weighted
// values (p), their weight W = share of points, and W * (p - mean).
struct ColorWork {
    // n counts the points and m the distinct colours among them. p, W and c are filled up to m,
    // and colourOf maps a point to its distinct colour.
    int n = 0, m = 0;
    double w[3] = {};
    double mean[3] = {};
    double p[16][3] = {};
    double W[16] = {};
    double c[16][3] = {};
    int colourOf[16] = {};
};

// The endpoints are relative to the mean, which must be added back before rounding. error leaves
// out the constant spread of the points, so a good fit is negative and lower is better. span is
// the number of palette steps the fit covers, from the first end to the last.
struct FitResult {
    double e[2][3] = {};  // centred endpoints
    double error = 0;
    int span = 0;
};

// ---- single colour ---------------------------------------------------------

struct SingleEntry {
    bool valid;
    uint8_t code0, code1;
};
// [channel bits: 0 = 5, 1 = 6][rule][value]
SingleEntry gSingle[2][3][256];
// The table is filled on the first single-colour fit and kept afterwards.
bool gSingleBuilt = false;

// Repeats the top bits in the low ones so that full scale maps to full scale: 5-bit 31 gives 248 |
// 7 = 255, and 5-bit 16 gives 128 | 4 = 132.
int Expand(int code, int bits) { return bits == 5 ? (code << 3) | (code >> 2) : (code << 2) | (code >> 4); }

// For each 8-bit value, finds a pair of codes that yields it under a rule: 0 is the endpoint
// itself, 1 the midpoint of three-colour mode, 2 the entry two thirds of the way in four-colour
// mode. Values that no pair can produce stay invalid.
void BuildSingleTable() {
    std::memset(gSingle, 0, sizeof gSingle);
    for (int t = 0; t < 2; ++t) {
        int bits = t == 0 ? 5 : 6, top = (1 << bits) - 1;
        for (int c0 = top; c0 >= 0; --c0)
            for (int c1 = top; c1 >= 0; --c1)
                for (int r = 0; r < 3; ++r) {
                    int x0 = Expand(c0, bits), x1 = Expand(c1, bits);
                    int v = r == 0 ? x0 : r == 1 ? (x0 + x1) / 2 : (x0 + 2 * x1 + 1) / 3;
                    SingleEntry& e = gSingle[t][r][v];
                    // The stored pair's distance is in codes scaled up, not expanded values.
                    if (!e.valid || std::abs(x1 - x0) < std::abs(e.code1 - e.code0) * (1 << (8 - bits)))
                        e = {true, static_cast<uint8_t>(c0), static_cast<uint8_t>(c1)};
                }
    }
    gSingleBuilt = true;
}

// The channels choose their values independently, but one palette index serves all three, so they
// must share a rule. The rule with the lowest summed error wins, and an earlier rule wins a tie.
void TTDxtFitSingleColor(TTDxtColorBlock* b, const double wp[16][3], const double w[3]) {
    if (!gSingleBuilt) BuildSingleTable();
    // Rule 2 reads an entry that exists in four-colour mode alone.
    int rules = b->modeIn == 4 ? 3 : 2;
    double bestError = 0;
    int bestRule = -1, bestValue[3] = {};
    for (int r = 0; r < rules; ++r) {
        double error = 0;
        int value[3];
        for (int ch = 0; ch < 3; ++ch) {
            const SingleEntry* table = gSingle[ch == 1 ? 1 : 0][r];
            double x = wp[0][ch];
            // Undoes the channel weight to get back to the 0 to 255 scale. A channel of zero
            // weight has no value to recover and uses 0.
            double exact = w[ch] > 0 ? x * 255.0 / w[ch] : 0.0;
            double rounded = std::floor(exact + 0.5);
            int D = rounded < 0 ? 0 : rounded > 255 ? 255 : static_cast<int>(rounded);
            // Looks for the nearest producible value on both sides. With 5 bits under rule 0, an
            // exact 20 lies between 16 and 24. Both 0 and 255 are valid under all three rules, so
            // the searches end on a valid entry.
            int up = D, down = D;
            if (!(table[D].valid && exact <= D)) {
                up = D + 1 > 255 ? 255 : D + 1;
                while (up < 255 && !table[up].valid) ++up;
            }
            if (!(table[D].valid && exact >= D)) {
                down = D - 1 < 0 ? 0 : D - 1;
                while (down > 0 && !table[down].valid) --down;
            }
            double upScore = 0, downScore = 0;
            for (int i = 0; i < b->count; ++i) {
                double du = up * w[ch] - 255.0 * wp[i][ch], dd = down * w[ch] - 255.0 * wp[i][ch];
                upScore += du * du;
                downScore += dd * dd;
            }
            // An exact tie goes down when the rounded value is even and up when it is odd.
            bool takeDown = downScore < upScore || (downScore == upScore && D % 2 == 0);
            value[ch] = takeDown ? down : up;
            error += takeDown ? downScore : upScore;
        }
        if (bestRule < 0 || error < bestError) {
            bestError = error;
            bestRule = r;
            for (int ch = 0; ch < 3; ++ch) bestValue[ch] = value[ch];
        }
    }
    for (int ch = 0; ch < 3; ++ch) {
        const SingleEntry& e = gSingle[ch == 1 ? 1 : 0][bestRule][bestValue[ch]];
        b->endpoints[ch] = e.code0;
        b->endpoints[3 + ch] = e.code1;
    }
    // Rules 1 and 2 produce palette entries 2 and 3. Rule 0 reads entry 1, which works because its
    // scan ends on a pair with equal codes.
    for (int i = 0; i < b->count; ++i) b->indices[i] = bestRule + 1;
    b->modeOut = bestRule == 1 ? 3 : bestRule == 2 ? 4 : b->modeIn;
}

// ---- axes and orders -------------------------------------------------------

void TTDxtPrincipalAxis(const double centred[16][3], int n, double axis[3]) {
    double s[6] = {};
    for (int i = 0; i < n; ++i) {
        const double* q = centred[i];
        s[0] += q[0] * q[0], s[1] += q[0] * q[1], s[2] += q[0] * q[2];
        s[3] += q[1] * q[1], s[4] += q[1] * q[2], s[5] += q[2] * q[2];
    }
    double M[3][3] = {{s[0], s[1], s[2]}, {s[1], s[3], s[4]}, {s[2], s[4], s[5]}};
    for (int round = 0; round < 3; ++round) {
        double trace = M[0][0] + M[1][1] + M[2][2];
        // With the trace at 3.5 the largest eigenvalue is at least a third of that, above 1, so
        // the powers cannot fade to zero. A zero trace clears the matrix, and the axis falls back
        // to a unit vector.
        double scale = trace != 0 ? 3.5 / trace : 0.0;
        for (auto& row : M)
            for (double& v : row) v *= scale;
        for (int sq = 0; sq < 4; ++sq) {
            double R[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) R[i][j] = M[i][0] * M[0][j] + M[i][1] * M[1][j] + M[i][2] * M[2][j];
            std::memcpy(M, R, sizeof M);
        }
    }
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (M[i][i] >= M[k][k]) k = i;
    // For a matrix close to a multiple of v * v', any row is a multiple of v. The row with the
    // largest diagonal entry is taken because it divides by the largest root.
    double root = M[k][k] > 0 ? std::sqrt(M[k][k]) : 0.0;
    for (int i = 0; i < 3; ++i) axis[i] = root > 0 ? M[k][i] / root : (i == k ? 1.0 : 0.0);
}

// Gives the search a second starting direction, independent of the principal axis. Starting j at i
// means a lone colour yields distance 0 and a zero axis, not an undefined pair.
void TTDxtFarthestPairAxis(const ColorWork& cw, double axis[3]) {
    int bi = 0, bj = 0;
    double best = -1;
    for (int i = 0; i < cw.m; ++i)
        for (int j = i; j < cw.m; ++j) {
            double d = 0;
            for (int ch = 0; ch < 3; ++ch) d += (cw.p[i][ch] - cw.p[j][ch]) * (cw.p[i][ch] - cw.p[j][ch]);
            if (d > best) best = d, bi = i, bj = j;
        }
    double len = std::sqrt(best);
    for (int ch = 0; ch < 3; ++ch) axis[ch] = len > 0 ? (cw.p[bi][ch] - cw.p[bj][ch]) / len : 0.0;
}

// Selection sort over the distinct colours. tieOrder decides equal projections: for projections 2,
// 1, 1 it gives 1, 2, 0 with tieOrder 0 and 2, 1, 0 with tieOrder 1.
void TTDxtSortByProjection(const ColorWork& cw, const double axis[3], int tieOrder, int order[16]) {
    double proj[16];
    bool taken[16] = {};
    for (int u = 0; u < cw.m; ++u) proj[u] = cw.p[u][0] * axis[0] + cw.p[u][1] * axis[1] + cw.p[u][2] * axis[2];
    for (int pos = 0; pos < cw.m; ++pos) {
        int pick = -1;
        for (int u = 0; u < cw.m; ++u) {
            if (taken[u]) continue;
            if (pick < 0 || proj[u] < proj[pick] || (tieOrder == 1 && proj[u] == proj[pick])) pick = u;
        }
        taken[pick] = true;
        order[pos] = pick;
    }
}

// A reversed order counts as the same, because it yields the same splits with the two endpoints
// swapped.
bool TTDxtSameOrder(const int* a, const int* b, int m) {
    bool same = true, reversed = true;
    for (int i = 0; i < m && (same || reversed); ++i) {
        if (a[i] != b[i]) same = false;
        if (a[i] != b[m - 1 - i]) reversed = false;
    }
    return same || reversed;
}

// ---- cluster fits ------------------------------------------------------------

// Levels of the candidate (i, j, k): [0, i) level 0, [i, j) 1, [j, k) 2, [k, m) 3.
struct Candidate {
    // mt and Et2 are the weighted means of the level and of its square, ETt2 the mean squared
    // distance from level T, and var the variance of the level. S is the sum of level times
    // weighted centred colour.
    double mt, Et2, ETt2, var, S[3];
    // T is the highest level in use and runs is how many levels hold colours.
    int T, runs;
};

// Running sums along one order, so every candidate is scored in constant time.
struct Prefix {
    // One entry more than there can be colours, so a sum over [i, j) is the entry at j minus the
    // entry at i, even for empty ranges.
    double W[17];
    double C[17][3];
    Prefix(const ColorWork& cw, const int* order) {
        W[0] = 0, C[0][0] = C[0][1] = C[0][2] = 0;
        for (int pos = 0; pos < cw.m; ++pos) {
            int u = order[pos];
            W[pos + 1] = W[pos] + cw.W[u];
            for (int ch = 0; ch < 3; ++ch) C[pos + 1][ch] = C[pos][ch] + cw.c[u][ch];
        }
    }
};

// Four equally weighted colours split at 1, 2, 3 give mt 1.5, Et2 3.5, var 1.25, T 3 and four
// runs.
Candidate Score(const Prefix& p, int m, int i, int j, int k) {
    Candidate c{};
    double w[4] = {p.W[i], p.W[j] - p.W[i], p.W[k] - p.W[j], p.W[m] - p.W[k]};
    bool used[4] = {i > 0, j > i, k > j, m > k};
    c.mt = w[1] + 2 * w[2] + 3 * w[3];
    c.Et2 = w[1] + 4 * w[2] + 9 * w[3];
    // Adds the tails that start at i, j and k. A colour on level t lies in t of them, so it is
    // counted t times without a multiplication.
    for (int ch = 0; ch < 3; ++ch) c.S[ch] = (p.C[m][ch] - p.C[i][ch]) + (p.C[m][ch] - p.C[j][ch]) + (p.C[m][ch] - p.C[k][ch]);
    c.var = c.Et2 - c.mt * c.mt;
    for (int t = 0; t < 4; ++t)
        if (used[t]) c.T = t, ++c.runs;
    for (int t = 0; t < 4; ++t) c.ETt2 += w[t] * (c.T - t) * (c.T - t);
    return c;
}

// Endpoints of a two-run candidate: the weighted means of its runs.
void TwoRunEndpoints(const ColorWork& cw, const int* order, int i, int j, int k, double e[2][3]) {
    double sum[4][3] = {}, weight[4] = {};
    for (int pos = 0; pos < cw.m; ++pos) {
        // The level is the number of boundaries at or before the position, which also skips levels
        // whose range is empty.
        int u = order[pos], t = (pos >= i) + (pos >= j) + (pos >= k);
        weight[t] += cw.W[u];
        for (int ch = 0; ch < 3; ++ch) sum[t][ch] += cw.c[u][ch];
    }
    int run = 0;
    for (int t = 0; t < 4 && run < 2; ++t)
        if (weight[t] > 0) {
            for (int ch = 0; ch < 3; ++ch) e[run][ch] = sum[t][ch] / weight[t];
            ++run;
        }
}

// Visits the splits with 1 <= i <= j <= k <= m, so level 0 is never empty. Three levels fix k at
// m, which leaves level 3 unused; m = 3 then gives six splits. The first visit puts all colours on
// level 0.
template <typename Visit>
void Enumerate(int m, int levels, Visit visit) {
    for (int i = m; i >= 1; --i)
        for (int j = m; j >= i; --j) {
            if (levels == 3) {
                visit(i, j, m);
                continue;
            }
            for (int k = m; k >= j; --k) visit(i, j, k);
        }
}

// Scores each split of the order by the least-squares line through its levels. axis receives the
// direction of the winning line, by which the caller sorts the colours for the next step.
FitResult TTDxtClusterFit(const ColorWork& cw, const int* order, int levels, double axis[3]) {
    bool have = false;
    double bestNum = 0, bestVar = 0;
    int bi = 0, bj = 0, bk = 0;
    Candidate best{};
    Prefix prefix(cw, order);
    const int m = cw.m;
    Enumerate(m, levels, [&](int i, int j, int k) {
        // Only the score here; the winner's full record is built once below.
        double w1 = prefix.W[j] - prefix.W[i], w2 = prefix.W[k] - prefix.W[j], w3 = prefix.W[m] - prefix.W[k];
        double mt = w1 + 2 * w2 + 3 * w3, var = w1 + 4 * w2 + 9 * w3 - mt * mt, num = 0;
        for (int ch = 0; ch < 3; ++ch) {
            double S = (prefix.C[m][ch] - prefix.C[i][ch]) + (prefix.C[m][ch] - prefix.C[j][ch]) +
                       (prefix.C[m][ch] - prefix.C[k][ch]);
            num -= S * S;
        }
        // Compares num / var by cross-multiplying, which avoids dividing by the zero variance of
        // the first split. That split has zeros on both sides, so the next one replaces it. Later
        // splits win ties.
        if (!have || num * bestVar <= bestNum * var) {
            have = true, bestNum = num, bestVar = var, bi = i, bj = j, bk = k;
        }
    });
    best = Score(prefix, m, bi, bj, bk);
    FitResult r;
    r.error = bestVar > 0 ? bestNum / bestVar : 0.0;
    for (int ch = 0; ch < 3; ++ch) axis[ch] = best.S[ch];
    if (best.runs == 2) {
        r.span = 2;
        TwoRunEndpoints(cw, order, bi, bj, bk, r.e);
    } else {
        r.span = best.T + 1;
        for (int ch = 0; ch < 3; ++ch) {
            // On centred data the fitted line has the value (t - mt) * S / var at level t. These
            // are its values at level 0 and level T.
            r.e[0][ch] = best.var > 0 ? -best.mt * best.S[ch] / best.var : 0.0;
            r.e[1][ch] = best.var > 0 ? (best.T - best.mt) * best.S[ch] / best.var : 0.0;
        }
    }
    return r;
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// Line through levels 0..T with both ends held in [lo, hi]; returns the
// score (free score plus the cost of the clamping) and the ends.
double ClampedLine(double mt, double Et2, double ETt2, double var, int T, const double* S, const double* lo,
                   const double* hi, int channels, double* a, double* b) {
    // With no spread in the levels there is no line to fit. Both ends sit at the mean, and the
    // score of 0 loses to any fit that reduces the error.
    if (var <= 0 || T == 0) {
        for (int ch = 0; ch < channels; ++ch) a[ch] = b[ch] = 0;
        return 0.0;
    }
    // q couples the two ends: when one is moved off its best position, the best position of the
    // other shifts in proportion to q. A positive var means that levels above 0 and below T are
    // both in use, so neither Et2 nor ETt2 is zero.
    double q = Et2 - T * mt, score = 0;
    for (int ch = 0; ch < channels; ++ch) {
        double a0 = -mt * S[ch] / var, b0 = (T - mt) * S[ch] / var;
        double a1 = Clamp(a0, lo[ch], hi[ch]), da = a1 - a0;
        // The first end is clamped, the second is solved again for that position, and then the
        // first is solved again for the second. Clamping each end once on its own would miss this
        // compensation.
        double bb = Clamp(b0 + (q / Et2) * da, lo[ch], hi[ch]), db = bb - b0;
        double aa = Clamp(a0 + (q / ETt2) * db, lo[ch], hi[ch]);
        da = aa - a0;
        // The second term is the extra squared error of moving the ends by da and db from the free
        // solution. It is zero when nothing was clamped.
        score += -S[ch] * S[ch] / var + (da * da * ETt2 - 2 * da * db * q + db * db * Et2) / (double(T) * T);
        a[ch] = aa, b[ch] = bb;
    }
    return score;
}

FitResult TTDxtClusterFitClamped(const ColorWork& cw, const int* order, int levels, double axis[3]) {
    double lo[3], hi[3];
    // A weighted channel runs from 0 to its weight. Subtracting the mean gives the same range for
    // centred endpoints.
    for (int ch = 0; ch < 3; ++ch) lo[ch] = -cw.mean[ch], hi[ch] = cw.w[ch] - cw.mean[ch];
    bool have = false;
    double bestScore = 0, bestA[3] = {}, bestB[3] = {};
    Candidate best{};
    Prefix prefix(cw, order);
    Enumerate(cw.m, levels, [&](int i, int j, int k) {
        Candidate c = Score(prefix, cw.m, i, j, k);
        double a[3], b[3];
        double score = ClampedLine(c.mt, c.Et2, c.ETt2, c.var, c.T, c.S, lo, hi, 3, a, b);
        if (!have || score <= bestScore) {
            have = true, bestScore = score, best = c;
            std::memcpy(bestA, a, sizeof a);
            std::memcpy(bestB, b, sizeof b);
        }
    });
    FitResult r;
    r.error = bestScore;
    // Two runs need no separate endpoint step here. Level 0 is in use in each split, so the runs
    // sit on levels 0 and T, the very ends of the line.
    r.span = best.runs == 2 ? 2 : best.T + 1;
    for (int ch = 0; ch < 3; ++ch) r.e[0][ch] = bestA[ch], r.e[1][ch] = bestB[ch], axis[ch] = best.S[ch];
    return r;
}

// ---- endpoint rounding -----------------------------------------------------

struct Quantized {
    // Red, green and blue of endpoint 0, followed by those of endpoint 1. index is per distinct
    // colour, not per point.
    int codes[6];
    int index[16];
    double error;
};

// v * w / 255 for every 8-bit value v, per channel: the palette values the
// rounding measures against, kept while the channel weights stay the same.
struct ScaledValues {
    // Fit weights are zero or more, so -1 matches none of them and forces the first fill.
    double w[3] = {-1, -1, -1};
    double v[3][256];
    const double* For(const double* weights, int ch) {
        if (w[ch] != weights[ch]) {
            w[ch] = weights[ch];
            for (int x = 0; x < 256; ++x) v[ch][x] = x * w[ch] / 255.0;
        }
        return v[ch];
    }
} gScaled;

// Rounds each endpoint channel to the code below and the code above, then picks the best of the 64
// combinations for a palette of P entries. A combination k is red pair + 4 * green pair + 16 *
// blue pair. In a pair, bit 1 is the choice for endpoint 0 and bit 0 that for endpoint 1.
Quantized TTDxtQuantizeEndpoints(const ColorWork& cw, const double E[2][3], int P) {
    double table[3][4][16][4];  // channel, pair, colour, palette entry
    int pairValue[3][4][2];
    int nearest[3] = {};  // the pair nearest the unrounded endpoints, per channel
    // Per channel and pair, the error of each colour's best entry in that
    // channel alone: their sum bounds a combination's error from below.
    double channelFloor[3][4];
    double wsum = cw.w[0] * cw.w[0] + cw.w[1] * cw.w[1] + cw.w[2] * cw.w[2];
    for (int ch = 0; ch < 3; ++ch) {
        const double* scaled = gScaled.For(cw.w, ch);
        int bits = kBits[ch], d = 1 << (8 - bits);
        int lohi[2][2];
        for (int e = 0; e < 2; ++e) {
            double v = cw.w[ch] != 0 ? E[e][ch] / cw.w[ch] * 255.0 : 0.0;
            double fl = std::floor(v);
            int f = fl < 0 ? 0 : fl >= 256 ? 256 - d : static_cast<int>(fl);
            int lo = f & ~(d - 1);
            // The expanded value can exceed v even though the bare code does not. For 5 bits, v =
            // 98 starts at 96, which expands to 99, so it steps down to 88 and gives 90 and 99. v
            // = 100 keeps 96 and gives 99 and 107.
            if (lo + (lo >> bits) > v && lo - d >= 0) lo -= d;
            // At the top of the range there is no code above, and both choices become the same
            // value.
            int hi = lo + d < 256 ? lo + d : lo;
            lohi[e][0] = lo + (lo >> bits);
            lohi[e][1] = hi + (hi >> bits);
            nearest[ch] |= (std::fabs(lohi[e][1] - v) < std::fabs(lohi[e][0] - v) ? 1 : 0) << (1 - e);
        }
        for (int pr = 0; pr < 4; ++pr) {
            int e0 = lohi[0][pr >> 1], e1 = lohi[1][pr & 1];
            pairValue[ch][pr][0] = e0, pairValue[ch][pr][1] = e1;
            // This must match the palette rebuilt for the winner further down. With P at 3 the
            // last entry is computed but not read.
            int pal[4] = {e0, e1, P == 4 ? (2 * e0 + e1 + 1) / 3 : (e0 + e1) / 2, (e0 + 2 * e1 + 1) / 3};
            double floor = 0;
            for (int u = 0; u < cw.m; ++u) {
                double low = 0;
                for (int k = 0; k < P; ++k) {
                    double diff = cw.p[u][ch] - scaled[pal[k]];
                    table[ch][pr][u][k] = cw.W[u] * diff * diff;
                    if (k == 0 || table[ch][pr][u][k] < low) low = table[ch][pr][u][k];
                }
                floor += low;
            }
            channelFloor[ch][pr] = floor;
        }
    }
    // Red and green errors added once for the 16 pairs of pairs; blue is added
    // per combination in the same order as a three-term sum would.
    double rg[16][16][4];
    for (int g = 0; g < 4; ++g)
        for (int r = 0; r < 4; ++r)
            for (int u = 0; u < cw.m; ++u)
                for (int e = 0; e < P; ++e) rg[g * 4 + r][u][e] = table[0][r][u][e] + table[1][g][u][e];
    // The combination of the nearest roundings is scored first: its error
    // bounds the others, most of which then stop after a colour or two. The
    // winner is the same as in a plain scan: the lowest k of the lowest error.
    double best = 32 * wsum;
    int bestK = 0;
    bool found = false;
    auto score = [&](int k) {
        // The bound is taken a little low so rounding in its own sum cannot
        // skip a combination that could still win.
        double bound = channelFloor[0][k % 4] + channelFloor[1][(k / 4) % 4] + channelFloor[2][k / 16];
        if (bound * (1.0 - 1e-9) > best) return;
        const double(*first)[4] = rg[k % 16];
        const double(*blue)[4] = table[2][k / 16];
        double error = 0;
        for (int u = 0; u < cw.m; ++u) {
            // The error can only grow from here. A combination that is already worse, or level
            // with a higher k, cannot win any more.
            if (error > best || (error == best && (!found || k > bestK))) return;
            double low = first[u][0] + blue[u][0];
            for (int e = 1; e < P; ++e) {
                double v = first[u][e] + blue[u][e];
                if (v < low) low = v;
            }
            error += low;
        }
        // The lowest k takes a tie. This keeps the result independent of which combination was
        // scored first.
        if (error < best || (found && error == best && k < bestK)) best = error, bestK = k, found = true;
    };
    int start = nearest[0] + 4 * nearest[1] + 16 * nearest[2];
    score(start);
    for (int k = 0; k < 64; ++k)
        if (k != start) score(k);
    Quantized q{};
    int pr[3] = {bestK % 4, (bestK / 4) % 4, bestK / 16};
    int pal[3][4];
    for (int ch = 0; ch < 3; ++ch) {
        int e0 = pairValue[ch][pr[ch]][0], e1 = pairValue[ch][pr[ch]][1];
        // The top bits of an expanded value are its code: 99 >> 3 = 12, which expands to 99 again.
        q.codes[ch] = e0 >> (8 - kBits[ch]);
        q.codes[3 + ch] = e1 >> (8 - kBits[ch]);
        pal[ch][0] = e0, pal[ch][1] = e1;
        pal[ch][2] = P == 4 ? (2 * e0 + e1 + 1) / 3 : (e0 + e1) / 2;
        pal[ch][3] = (e0 + 2 * e1 + 1) / 3;
    }
    const double* scaled[3] = {gScaled.For(cw.w, 0), gScaled.For(cw.w, 1), gScaled.For(cw.w, 2)};
    for (int u = 0; u < cw.m; ++u) {
        // The search above kept totals only, so the winner's indices are found here. On a tie the
        // lower palette entry is taken.
        double low = 2 * wsum;
        int pick = 0;
        for (int e = 0; e < P; ++e) {
            double s = 0;
            for (int ch = 0; ch < 3; ++ch) {
                double diff = cw.p[u][ch] - scaled[ch][pal[ch][e]];
                s += diff * diff;
            }
            s *= cw.W[u];
            if (s < low) low = s, pick = e;
        }
        q.index[u] = pick;
        q.error += low;
    }
    return q;
}

// Rounds the fitted ends as they are, then tries placements that put the same clusters on other
// palette entries. The smallest rounded error wins, and the earlier candidate wins a tie.
void TTDxtChooseEndpoints(const ColorWork& cw, const double E[2][3], int span, int L, int fourColorOnly,
                          TTDxtColorBlock* b) {
    bool fourOnly = fourColorOnly && L == 4;
    // A span of 4 needs all four entries. Shorter spans fit a three-colour palette, unless the
    // caller allows four-colour blocks alone.
    int firstP = span == 4 || fourOnly ? 4 : 3;
    Quantized best = TTDxtQuantizeEndpoints(cw, E, firstP);
    int bestP = firstP;
    struct Row {
        int span, P;
        double a0, b0, a1, b1;  // endpoint 0 = a0 E0 + b0 E1, endpoint 1 = a1 E0 + b1 E1
    };
    // Each row extends the line past one or both ends so that the clusters land on inner entries.
    // The first row, with ends 0.5 and 0.7, gives endpoints 0.3 and 0.7, whose midpoint is 0.5
    // again.
    static const Row rows[] = {
        {2, 3, 2, -1, 0, 1},     {2, 3, 1, 0, -1, 2},      {2, 4, 1, 0, 0, 1},       {2, 4, 1, 0, -2, 3},
        {2, 4, 3, -2, 0, 1},     {2, 4, 2, -1, -1, 2},     {2, 4, 1.5, -0.5, 0, 1},  {2, 4, 1, 0, -0.5, 1.5},
        {3, 4, 1.5, -0.5, 0, 1}, {3, 4, 1, 0, -0.5, 1.5},
    };
    for (const Row& row : rows) {
        if (row.span != span) continue;
        if (row.P == 3 && fourOnly) continue;
        if (row.P == 4 && L != 4) continue;
        double C[2][3];
        for (int ch = 0; ch < 3; ++ch) {
            C[0][ch] = row.a0 * E[0][ch] + row.b0 * E[1][ch];
            C[1][ch] = row.a1 * E[0][ch] + row.b1 * E[1][ch];
        }
        Quantized q = TTDxtQuantizeEndpoints(cw, C, row.P);
        if (q.error < best.error) best = q, bestP = row.P;
    }
    b->modeOut = bestP;
    std::memcpy(b->endpoints, best.codes, sizeof best.codes);
    // Colours were matched once each; this hands the result back to all the points that share
    // them.
    for (int i = 0; i < cw.n; ++i) b->indices[i] = best.index[cw.colourOf[i]];
}

// One search pass over the ring of orders.
struct Ring {
    // The last 16 orders tried. slot is the current one, and full says that the slots after it
    // hold older orders as well.
    int order[16][16];
    int slot = 0;
    bool full = false;
};

// Compares the current order with the stored ones. Slots after the current one are read only once
// the ring has wrapped, since before that they were never written.
bool MatchesEarlier(const Ring& ring, int m) {
    for (int s = ring.slot - 1; s >= 0; --s)
        if (TTDxtSameOrder(ring.order[s], ring.order[ring.slot], m)) return true;
    if (ring.full)
        for (int s = ring.slot + 1; s < 16; ++s)
            if (TTDxtSameOrder(ring.order[s], ring.order[ring.slot], m)) return true;
    return false;
}

// Runs steps until the order repeats or the counter runs out. Returns the fit count.
template <typename Fit>
int SearchPass(const ColorWork& cw, Ring& ring, int counter, bool farthestFirst, Fit fit, FitResult& result,
               int passOrder[16]) {
    // A fit yields an axis, the axis a new order, and the order the next fit. With farthestFirst
    // the first round sorts without fitting, so an immediate repeat returns 0 and leaves result
    // untouched.
    int fits = 0;
    for (bool first = true;; first = false) {
        double axis[3];
        if (first && farthestFirst) {
            TTDxtFarthestPairAxis(cw, axis);
        } else {
            result = fit(ring.order[ring.slot], axis);
            ++fits;
        }
        ring.slot = (ring.slot + 1) % 16;
        if (ring.slot == 0) ring.full = true;
        TTDxtSortByProjection(cw, axis, 0, ring.order[ring.slot]);
        bool match = MatchesEarlier(ring, cw.m);
        // A repeated order gets a second chance with equal projections taken the other way round,
        // except in the last round.
        if (match && counter != 0) {
            TTDxtSortByProjection(cw, axis, 1, ring.order[ring.slot]);
            match = MatchesEarlier(ring, cw.m);
        }
        // The counter is tested before it is lowered, so a start value of 16 allows up to 17
        // rounds.
        bool wasZero = counter == 0;
        --counter;
        if (match || wasZero) break;
    }
    // This is the order sorted from the last axis, not necessarily one that was fitted. A clamped
    // search can start from it.
    std::memcpy(passOrder, ring.order[ring.slot], sizeof ring.order[0]);
    return fits;
}

// Working data shared by all colour fits. Each fit resets it on entry, so one must finish before
// the next begins.
ColorWork gWork;

}  // namespace

extern "C" {

// Weights the points, merges equal ones, searches for a line through them and rounds its ends. It
// fills the endpoints, indices and modeOut that TTDxtWriteColorBlock reads. An empty block is left
// unchanged.
void TTDxtFitColorBlock(TTDxtColorBlock* b, int fourColorOnly) {
    if (!b || b->count <= 0) return;
    ColorWork& cw = gWork;
    cw = ColorWork{};
    int n = cw.n = b->count > 16 ? 16 : b->count;
    int L = b->modeIn == 3 ? 3 : 4;
    double wp[16][3];
    // Negative weights count as zero, which takes the channel out of the fit.
    for (int ch = 0; ch < 3; ++ch) cw.w[ch] = b->weights[ch] > 0 ? b->weights[ch] : 0.0;
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            wp[i][ch] = b->points[i][ch] * cw.w[ch];
            cw.mean[ch] += wp[i][ch];
        }
    for (double& v : cw.mean) v /= n;

    bool single = true;
    // Compares the unweighted points. The tolerance of 1/2048 is about an eighth of an 8-bit step,
    // so such points look alike after storage.
    for (int i = 1; i < n && single; ++i)
        for (int ch = 0; ch < 3; ++ch)
            if (!(std::fabs(b->points[i][ch] - b->points[0][ch]) < 1.0 / 2048)) single = false;
    if (single) {
        TTDxtFitSingleColor(b, wp, cw.w);
        return;
    }

    int counts[16] = {};
    for (int i = 0; i < n; ++i) {
        int u = 0;
        while (u < cw.m && !(wp[i][0] == cw.p[u][0] && wp[i][1] == cw.p[u][1] && wp[i][2] == cw.p[u][2])) ++u;
        if (u == cw.m) {
            std::memcpy(cw.p[u], wp[i], sizeof cw.p[u]);
            ++cw.m;
        }
        ++counts[u];
        cw.colourOf[i] = u;
    }
    for (int u = 0; u < cw.m; ++u) {
        // The shares add up to 1, which lets the scores treat sums of W as means.
        cw.W[u] = static_cast<double>(counts[u]) / n;
        for (int ch = 0; ch < 3; ++ch) cw.c[u][ch] = cw.W[u] * (cw.p[u][ch] - cw.mean[ch]);
    }

    FitResult chosen;
    if (cw.m <= 2) {
        // Two colours are their own endpoints (one colour when a zero weight merged them).
        int second = cw.m - 1;
        for (int ch = 0; ch < 3; ++ch) {
            chosen.e[0][ch] = cw.p[0][ch] - cw.mean[ch];
            chosen.e[1][ch] = cw.p[second][ch] - cw.mean[ch];
        }
        chosen.span = 2;
    } else {
        double centred[16][3], axis[3];
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 3; ++ch) centred[i][ch] = wp[i][ch] - cw.mean[ch];
        TTDxtPrincipalAxis(centred, n, axis);
        // Both passes use one ring, so the second stops as soon as it reaches an order that the
        // first has already tried.
        Ring ring;
        TTDxtSortByProjection(cw, axis, 0, ring.order[0]);
        auto freeFit = [&](const int* order, double* ax) { return TTDxtClusterFit(cw, order, L, ax); };
        FitResult pass[2];
        int passOrder[2][16];
        SearchPass(cw, ring, 16, false, freeFit, pass[0], passOrder[0]);
        int fits1 = SearchPass(cw, ring, 16, true, freeFit, pass[1], passOrder[1]);
        // The second pass counts only if it made a fit, because otherwise its result is still
        // empty. It wins ties.
        int pick = fits1 > 0 && pass[1].error <= pass[0].error ? 1 : 0;
        chosen = pass[pick];

        // The free fit may place an end outside the colour range. Only then is the slower clamped
        // search run, starting from the order where the chosen pass ended.
        bool outside = false;
        for (int e = 0; e < 2; ++e)
            for (int ch = 0; ch < 3; ++ch)
                if (chosen.e[e][ch] < -cw.mean[ch] || chosen.e[e][ch] > cw.w[ch] - cw.mean[ch]) outside = true;
        if (outside) {
            Ring again;
            std::memcpy(again.order[0], passOrder[pick], sizeof again.order[0]);
            auto clampedFit = [&](const int* order, double* ax) { return TTDxtClusterFitClamped(cw, order, L, ax); };
            int unused[16];
            SearchPass(cw, again, 8, false, clampedFit, chosen, unused);
        }
    }
    double E[2][3];
    for (int e = 0; e < 2; ++e)
        for (int ch = 0; ch < 3; ++ch) E[e][ch] = chosen.e[e][ch] + cw.mean[ch];
    TTDxtChooseEndpoints(cw, E, chosen.span, L, fourColorOnly, b);
}

}  // extern "C"

// ---- alpha -----------------------------------------------------------------

namespace {

// index is per value of the fitted list, which may be shorter than the block. error is measured on
// the 8-bit scale.
struct Ramp {
    int e0, e1;
    int index[16];
    double error;
};

// Clamped least-squares line over levels 0..T of equally weighted values.
double AlphaRefit(const double* centred, const int* level, int n, int T, double lo, double hi, double& a,
                  double& b) {
    // Each value has the same weight. The single channel is passed to ClampedLine as arrays of
    // length one.
    double W = 1.0 / n, mt = 0, Et2 = 0, ETt2 = 0, S = 0;
    for (int i = 0; i < n; ++i) {
        mt += W * level[i];
        Et2 += W * level[i] * level[i];
        ETt2 += W * (T - level[i]) * (T - level[i]);
        S += level[i] * W * centred[i];
    }
    return ClampedLine(mt, Et2, ETt2, Et2 - mt * mt, T, &S, &lo, &hi, 1, &a, &b);
}

int LevelsInUse(const int* level, int n) {
    bool used[8] = {};
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (!used[level[i]]) used[level[i]] = true, ++count;
    return count;
}

// Alternates between assigning values to levels and refitting the ends. Once the assignment
// settles, it tries moving single values to a neighbouring level. The ends are then rounded to 8
// bits and the indices chosen again from the real palette.
Ramp TTDxtFitAlphaRamp(const float* values, int n, int P) {
    Ramp r{};
    if (n == 0) return r;
    double mean = 0, lo = values[0], hi = values[0], centred[16];
    for (int i = 0; i < n; ++i) {
        mean += values[i];
        if (values[i] < lo) lo = values[i];
        if (values[i] > hi) hi = values[i];
    }
    mean /= n;
    for (int i = 0; i < n; ++i) centred[i] = values[i] - mean;
    // The first ramp runs from the smallest to the largest value.
    double a0 = lo - mean, a1 = hi - mean, error = 0;
    int level[16] = {}, T = P - 1, refits = 0;
    for (;;) {
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            // The thresholds lie halfway between levels. With P at 8 and ends 0 and 0.7 the levels
            // are 0.1 apart, so a value below 0.05 takes level 0.
            int l = 0;
            while (l < P - 1 && a0 + (a1 - a0) * (l + 0.5) / (P - 1) <= centred[i]) ++l;
            if (l != level[i]) level[i] = l, changed = true;
        }
        int inUse = LevelsInUse(level, n);
        // With one level in use there is no line to fit, and the current ends are kept.
        if (inUse <= 1) break;
        error = AlphaRefit(centred, level, n, T, -mean, 1 - mean, a0, a1);
        // Caps the refits, so the loop ends even if the assignment keeps changing.
        if (++refits >= 65) break;
        if (changed) continue;
        bool moved = false;
        // Upward moves are tried before downward ones. Each takes the member nearest the target
        // level: the highest of its level going up, the lowest going down. The first move that
        // lowers the error is kept, and the assignment starts again.
        for (int dir = 0; dir < 2 && !moved; ++dir)
            for (int j = dir == 0 ? 0 : 1; j <= (dir == 0 ? P - 2 : P - 1) && !moved; ++j) {
                int pick = -1, members = 0;
                for (int i = 0; i < n; ++i) {
                    if (level[i] != j) continue;
                    ++members;
                    if (pick < 0 || (dir == 0 ? centred[i] > centred[pick] : centred[i] < centred[pick])) pick = i;
                }
                // Moving the sole member while two levels are in use could leave all values on one
                // level.
                if (pick < 0 || (members == 1 && inUse <= 2)) continue;
                int trial[16];
                std::memcpy(trial, level, sizeof trial);
                trial[pick] += dir == 0 ? 1 : -1;
                double ta, tb;
                double e = AlphaRefit(centred, trial, n, T, -mean, 1 - mean, ta, tb);
                if (e < error) {
                    std::memcpy(level, trial, sizeof trial);
                    a0 = ta, a1 = tb, error = e, moved = true;
                }
            }
        if (!moved) break;
    }
    auto to8 = [](double v) {
        double f = std::floor(v * 255.0 + 0.5);
        return f < 0 ? 0 : f > 255 ? 255 : static_cast<int>(f);
    };
    r.e0 = to8(mean + a0);
    r.e1 = to8(mean + a1);
    int pal[8] = {r.e0, r.e1};
    // Entries 2 and up step evenly from e0 to e1 with rounding. Ends 255 and 0 with P at 8 give
    // entry 2 as (6 * 255 + 0 + 3) / 7 = 219.
    for (int i = 2; i < P; ++i) pal[i] = ((P - i) * r.e0 + (i - 1) * r.e1 + (P - 2) / 2) / (P - 1);
    for (int i = 0; i < n; ++i) {
        double target = 255.0 * values[i], low = 0;
        int pick = 0;
        for (int k = 0; k < P; ++k) {
            double d = (pal[k] - target) * (pal[k] - target);
            if (k == 0 || d < low) low = d, pick = k;
        }
        r.index[i] = pick;
        r.error += low;
    }
    return r;
}

}  // namespace

extern "C" {

// Tries the eight-step ramp and several six-step ones and keeps the lowest error. The six-step
// mode has fixed entries for 0 and 1, so values equal to those can be left out of the fit at no
// cost.
void TTDxtFitAlphaBlock(TTDxtAlphaBlock* b) {
    if (!b || b->count <= 0) return;
    int n = b->count > 16 ? 16 : b->count;
    float lists[4][16];
    int sizes[4] = {};
    bool anyZero = false, anyOne = false;
    for (int i = 0; i < n; ++i) {
        float v = b->values[i];
        bool zero = v == 0.0f, one = v == 1.0f;
        anyZero |= zero, anyOne |= one;
        lists[0][sizes[0]++] = v;
        if (!zero) lists[1][sizes[1]++] = v;
        if (!one) lists[2][sizes[2]++] = v;
        if (!zero && !one) lists[3][sizes[3]++] = v;
    }
    // List 0 holds all values, 1 drops the zeros, 2 drops the ones and 3 drops both. A reduced
    // list is tried only if the block has something to drop from it. List 0 is never empty, so
    // there is a result.
    struct Try {
        int list, P;
        bool allowed;
    } tries[] = {{0, 8, true}, {0, 6, true}, {1, 6, anyZero}, {2, 6, anyOne}, {3, 6, anyZero || anyOne}};
    Ramp best{};
    int bestList = -1, bestP = 8;
    for (const Try& t : tries) {
        if (!t.allowed || sizes[t.list] == 0) continue;
        Ramp r = TTDxtFitAlphaRamp(lists[t.list], sizes[t.list], t.P);
        if (bestList < 0 || r.error < best.error) best = r, bestList = t.list, bestP = t.P;
    }
    b->modeOut = bestP;
    b->alpha0 = best.e0;
    b->alpha1 = best.e1;
    bool skipZero = bestList == 1 || bestList == 3, skipOne = bestList == 2 || bestList == 3;
    // next walks the reduced list in block order, so it advances only for values that were part of
    // the fit.
    for (int i = 0, next = 0; i < n; ++i) {
        float v = b->values[i];
        if (skipZero && v == 0.0f) b->indices[i] = 6;
        else if (skipOne && v == 1.0f) b->indices[i] = 7;
        else b->indices[i] = best.index[next++];
    }
}

// Packs the endpoints as 5:6:5, orders them to signal the mode and writes eight bytes. The block
// itself is not changed.
void TTDxtWriteColorBlock(uint8_t* out, TTDxtColorBlock* b) {
    int n = b->count < 0 ? 0 : b->count > 16 ? 16 : b->count;
    uint32_t c[2];
    for (int e = 0; e < 2; ++e) {
        const int* ep = n > 0 ? b->endpoints + 3 * e : nullptr;
        c[e] = ep ? static_cast<uint32_t>((ep[0] & 31) << 11 | (ep[1] & 63) << 5 | (ep[2] & 31)) : 0u;
    }
    int mode = n > 0 ? b->modeOut : 3;
    int index[16] = {};
    for (int i = 0; i < n; ++i) index[i] = b->indices[i] & 3;
    // Equal codes cannot signal four colours, so the block becomes a three-colour one with all
    // points on endpoint 0. For 0xFFFF the neighbour wraps to 0, and the swap below then moves the
    // points to index 1.
    if (c[0] == c[1]) {
        c[1] = (c[0] + 1) & 0xFFFFu;
        for (int i = 0; i < n; ++i) index[i] = 0;
        mode = 3;
    }
    // A decoder reads the mode from the order: the first code larger means four colours, otherwise
    // three. A swap must therefore exchange indices 0 and 1, and with four colours 2 and 3 too.
    // The midpoint of three colours stays.
    if ((mode == 3 && c[0] > c[1]) || (mode != 3 && c[0] <= c[1])) {
        uint32_t t = c[0];
        c[0] = c[1], c[1] = t;
        for (int i = 0; i < n; ++i) index[i] = mode == 3 ? (index[i] < 2 ? index[i] ^ 1 : index[i]) : index[i] ^ 1;
    }
    uint32_t word = 0;
    for (int k = 0; k < 16; ++k) {
        int point = b->pixelMap[k];
        // A texel without a point takes index 3, the transparent entry in three-colour mode.
        uint32_t idx = point < 0 || point >= n ? 3u : static_cast<uint32_t>(index[point]);
        word |= idx << (2 * k);
    }
    ttPut16(out, c[0]);
    ttPut16(out + 2, c[1]);
    ttPut32(out + 4, word);
}

void TTDxtWriteAlphaBlock(uint8_t* out, TTDxtAlphaBlock* b) {
    int n = b->count < 0 ? 0 : b->count > 16 ? 16 : b->count;
    int a0 = b->alpha0 & 255, a1 = b->alpha1 & 255, mode = b->modeOut;
    int index[16] = {};
    for (int i = 0; i < n; ++i) index[i] = b->indices[i] & 7;
    // Equal ends are pushed apart by one and stored in six-step order. 255 has no neighbour above,
    // so 254 goes first and the values use index 1.
    if (a0 == a1) {
        int fill = 0;
        if (a0 < 255) a1 = a0 + 1;
        else a0 = 254, fill = 1;
        for (int i = 0; i < n; ++i) index[i] = fill;
        mode = 6;
    }
    // The order of the ends selects the ramp: the first larger means eight steps. After a swap,
    // indices 0 and 1 trade places and the inner ones mirror, 2 with 7 for eight steps and 2 with
    // 5 for six. The fixed entries 6 and 7 of the six-step mode stay.
    if ((mode == 6 && a0 > a1) || (mode != 6 && a0 <= a1)) {
        int t = a0;
        a0 = a1, a1 = t;
        for (int i = 0; i < n; ++i) {
            int& v = index[i];
            if (v < 2) v ^= 1;
            else if (mode != 6) v = 9 - v;
            else if (v < 6) v = 7 - v;
        }
    }
    // Sixteen indices of three bits fill 48 bits, written lowest byte first after the two ends. A
    // texel without a value takes index 0.
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k) {
        int value = b->pixelMap[k];
        uint64_t idx = value < 0 || value >= n ? 0u : static_cast<uint64_t>(index[value]);
        bits |= idx << (3 * k);
    }
    out[0] = static_cast<uint8_t>(a0);
    out[1] = static_cast<uint8_t>(a1);
    for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // extern "C"
