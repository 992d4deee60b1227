// S3TC block encoder: colour endpoints and indices by an exhaustive cluster
// search, alpha endpoints by an iterated ramp fit, and the block byte layout.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Bits stored per channel of an endpoint, red, green, blue; they add up to the 16 bits that
// TTDxtWriteColorBlock packs for each colour.
constexpr int kBits[3] = {5, 6, 5};

// Working data of one colour fit. Distinct colours keep their weighted
// values (p), their weight W = share of points, and W * (p - mean).
struct ColorWork {
    // n is the number of points fitted, at most 16, and m the number of distinct weighted colours,
    // so m <= n. The arrays p, W and c are filled only up to m, colourOf up to n.
    int n = 0, m = 0;
    double w[3] = {};
    double mean[3] = {};
    double p[16][3] = {};
    // The shares sum to 1, so the fits use them like probabilities and get means and variances
    // without dividing by a total.
    double W[16] = {};
    double c[16][3] = {};
    // Leads from a point back to its distinct colour; the search picks one palette index per
    // colour and this spreads it over the points.
    int colourOf[16] = {};
};

// Result of one line fit through the ordered colours. The error leaves out the total scatter,
// which is the same for every candidate, so it is usually negative and serves only for comparison.
struct FitResult {
    double e[2][3] = {};  // centred endpoints
    double error = 0;
    // 2 when the colours fall into two groups, whatever levels those groups had, otherwise the
    // highest used level plus one. TTDxtChooseEndpoints selects its table rows by this number.
    int span = 0;
};

// ---- single colour ---------------------------------------------------------

struct SingleEntry {
    // False means that no pair of codes produces this 8-bit value under the rule; the lookup then
    // has to walk to a neighbouring value.
    bool valid;
    uint8_t code0, code1;
};
// [channel bits: 0 = 5, 1 = 6][rule][value]
SingleEntry gSingle[2][3][256];
// The table is filled by the first single-colour fit and then kept, because it depends on nothing
// but the code widths.
bool gSingleBuilt = false;

// Copies the high bits of the code into the freed low bits, so that code 0 becomes 0 and the top
// code becomes 255. For example, 5-bit code 16 gives 128 | 4 = 132 and 6-bit code 32 gives 128 | 2
// = 130.
int Expand(int code, int bits) { return bits == 5 ? (code << 3) | (code >> 2) : (code << 2) | (code >> 4); }

// Tries every pair of codes for both channel widths and files it under the value it produces by
// each rule. Among pairs giving the same value it prefers close endpoints.
void BuildSingleTable() {
    std::memset(gSingle, 0, sizeof gSingle);
    for (int t = 0; t < 2; ++t) {
        int bits = t == 0 ? 5 : 6, top = (1 << bits) - 1;
        for (int c0 = top; c0 >= 0; --c0)
            for (int c1 = top; c1 >= 0; --c1)
                for (int r = 0; r < 3; ++r) {
                    int x0 = Expand(c0, bits), x1 = Expand(c1, bits);
                    // Rule 0 is an endpoint itself, rule 1 the midpoint of a three-colour palette,
                    // rule 2 the entry one third of the way from endpoint 1 to endpoint 0. Under
                    // rule 0 the closest pair always has c1 equal to c0, which is why index 1 can
                    // later stand for a value computed from x0.
                    int v = r == 0 ? x0 : r == 1 ? (x0 + x1) / 2 : (x0 + 2 * x1 + 1) / 3;
                    SingleEntry& e = gSingle[t][r][v];
                    // The stored pair's distance is in codes scaled up, not expanded values.
                    if (!e.valid || std::abs(x1 - x0) < std::abs(e.code1 - e.code0) * (1 << (8 - bits)))
                        e = {true, static_cast<uint8_t>(c0), static_cast<uint8_t>(c1)};
                }
    }
    gSingleBuilt = true;
}

// Fits a block whose points are practically one colour. For each rule it finds per channel the
// reachable values just above and below the colour, keeps the one with the smaller squared error
// over all points, and then takes the rule with the smallest sum. All three channels must share a
// rule because they share the palette index.
void TTDxtFitSingleColor(TTDxtColorBlock* b, const double wp[16][3], const double w[3], bool fourColorsAlways) {
    if (!gSingleBuilt) BuildSingleTable();
    // Rule 2 needs the four-colour palette, so it is tried only if the block was asked for in that
    // mode.
    int rules = b->modeIn == 4 ? 3 : 2;
    double bestError = 0;
    int bestRule = -1, bestValue[3] = {};
    for (int r = 0; r < rules; ++r) {
        // The midpoint exists only in the three-colour palette, which DXT3
        // and DXT5 readers never use.
        if (r == 1 && fourColorsAlways) continue;
        double error = 0;
        int value[3];
        for (int ch = 0; ch < 3; ++ch) {
            const SingleEntry* table = gSingle[ch == 1 ? 1 : 0][r];
            double x = wp[0][ch];
            // Undoes the channel weight to get back to the 0..255 scale. A channel of weight zero
            // has no recoverable value and is fitted as 0, where its error is zero too.
            double exact = w[ch] > 0 ? x * 255.0 / w[ch] : 0.0;
            double rounded = std::floor(exact + 0.5);
            int D = rounded < 0 ? 0 : rounded > 255 ? 255 : static_cast<int>(rounded);
            int up = D, down = D;
            // If the rounded value is reachable and not below the exact one, it is the upper
            // candidate itself; otherwise the walk goes up to the next reachable value. 0 and 255
            // are reachable under every rule, so both walks end on a valid entry.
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
                // Both sides are scaled by 255 to avoid a division. The score is compared only
                // with others of the same scale.
                double du = up * w[ch] - 255.0 * wp[i][ch], dd = down * w[ch] - 255.0 * wp[i][ch];
                upScore += du * du;
                downScore += dd * dd;
            }
            // On equal scores an even rounded value goes down and an odd one goes up, which makes
            // the choice deterministic without always favouring one side.
            bool takeDown = downScore < upScore || (downScore == upScore && D % 2 == 0);
            value[ch] = takeDown ? down : up;
            error += takeDown ? downScore : upScore;
        }
        // The strict comparison lets the earlier rule win a tie, so a colour that an endpoint
        // reproduces equally well does not use an interpolated entry.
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
    // Rule 0 maps to index 1 (endpoint 1), rule 1 to index 2 (the midpoint) and rule 2 to index 3
    // (the one-third entry), matching the palette order used when the endpoints were tabulated.
    for (int i = 0; i < b->count; ++i) b->indices[i] = bestRule + 1;
    // The rule fixes the palette the indices refer to: the midpoint needs three colours and the
    // one-third entry needs four. An endpoint exists in both, so the requested mode stays.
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
    // Each round squares four times, so three rounds reach the power 16 * 16 * 16 = 4096. An
    // eigenvalue at 0.99 of the largest shrinks to about 1e-18 of it.
    for (int round = 0; round < 3; ++round) {
        double trace = M[0][0] + M[1][1] + M[2][2];
        // Rescaling before each round keeps the powers in range. With a trace of 3.5 the largest
        // eigenvalue lies between about 1.17 and 3.5, so its 16th power neither vanishes nor
        // overflows.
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
    // The matrix is now close to a multiple of v * v^T, so any row is parallel to v. The row with
    // the largest diagonal element is the least affected by rounding; on a tie the later channel
    // is used.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (M[i][i] >= M[k][k]) k = i;
    double root = M[k][k] > 0 ? std::sqrt(M[k][k]) : 0.0;
    // A scatter of zero has no direction, so the unit vector of channel k stands in and the axis
    // is never divided by zero.
    for (int i = 0; i < 3; ++i) axis[i] = root > 0 ? M[k][i] / root : (i == k ? 1.0 : 0.0);
}

// Gives the second search pass a different starting direction: the line through the two distinct
// colours that lie farthest apart, normalised to length 1.
void TTDxtFarthestPairAxis(const ColorWork& cw, double axis[3]) {
    int bi = 0, bj = 0;
    double best = -1;
    // j starts at i, so the first comparison has distance 0 and already replaces the -1. The
    // square root below therefore never sees a negative number, even with a single colour.
    for (int i = 0; i < cw.m; ++i)
        for (int j = i; j < cw.m; ++j) {
            double d = 0;
            for (int ch = 0; ch < 3; ++ch) d += (cw.p[i][ch] - cw.p[j][ch]) * (cw.p[i][ch] - cw.p[j][ch]);
            if (d > best) best = d, bi = i, bj = j;
        }
    double len = std::sqrt(best);
    for (int ch = 0; ch < 3; ++ch) axis[ch] = len > 0 ? (cw.p[bi][ch] - cw.p[bj][ch]) / len : 0.0;
}

// Selection sort of the distinct colours along the axis, smallest projection first; order[pos] is
// a colour number. With tieOrder 0 equal projections keep ascending colour numbers, with 1 the
// higher number comes first, which gives the search a second order to try from the same axis.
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

// Treats an order and its exact reverse as equal, since both cut the line into the same
// neighbouring groups and differ only in which end is called endpoint 0. Orders 0 2 1 and 1 2 0
// match, for instance.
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
    // mt and Et2 are the weighted means of the level t and of t squared, ETt2 the mean of (T - t)
    // squared, var the variance of t, and S the sum of t times the weighted centred colour. These
    // moments are all a line fit needs.
    double mt, Et2, ETt2, var, S[3];
    // T is the highest level that holds a colour, runs the number of levels that hold one. Levels
    // 0 and 3 alone give T = 3 and runs = 2.
    int T, runs;
};

// Running sums along one order, so every candidate is scored in constant time.
struct Prefix {
    // Entry pos sums the first pos colours of the order, so a group [i, j) costs one subtraction.
    // That takes 17 entries for 16 colours.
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

// Builds the full record of one candidate from the prefix sums. With half the weight on level 0
// and half on level 3, mt is 1.5, Et2 is 4.5 and var is 4.5 - 2.25 = 2.25.
Candidate Score(const Prefix& p, int m, int i, int j, int k) {
    Candidate c{};
    double w[4] = {p.W[i], p.W[j] - p.W[i], p.W[k] - p.W[j], p.W[m] - p.W[k]};
    bool used[4] = {i > 0, j > i, k > j, m > k};
    c.mt = w[1] + 2 * w[2] + 3 * w[3];
    c.Et2 = w[1] + 4 * w[2] + 9 * w[3];
    // The three suffix sums start at levels 1, 2 and 3, so a colour on level t is counted exactly
    // t times. This yields the sum of t * c without multiplications.
    for (int ch = 0; ch < 3; ++ch) c.S[ch] = (p.C[m][ch] - p.C[i][ch]) + (p.C[m][ch] - p.C[j][ch]) + (p.C[m][ch] - p.C[k][ch]);
    c.var = c.Et2 - c.mt * c.mt;
    for (int t = 0; t < 4; ++t)
        if (used[t]) c.T = t, ++c.runs;
    // Has to follow the loop above, which settles T; measuring from another level would spoil the
    // clamping cost in ClampedLine.
    for (int t = 0; t < 4; ++t) c.ETt2 += w[t] * (c.T - t) * (c.T - t);
    return c;
}

// Endpoints of a two-run candidate: the weighted means of its runs.
void TwoRunEndpoints(const ColorWork& cw, const int* order, int i, int j, int k, double e[2][3]) {
    double sum[4][3] = {}, weight[4] = {};
    for (int pos = 0; pos < cw.m; ++pos) {
        // The number of cut positions at or before pos is the level of that colour. Empty groups
        // have equal cuts and are skipped over without a special case.
        int u = order[pos], t = (pos >= i) + (pos >= j) + (pos >= k);
        weight[t] += cw.W[u];
        for (int ch = 0; ch < 3; ++ch) sum[t][ch] += cw.c[u][ch];
    }
    int run = 0;
    // Takes the first two levels that carry weight in ascending order, so e[0] belongs to the
    // start of the order and e[1] to its end.
    for (int t = 0; t < 4 && run < 2; ++t)
        if (weight[t] > 0) {
            for (int ch = 0; ch < 3; ++ch) e[run][ch] = sum[t][ch] / weight[t];
            ++run;
        }
}

// Visits every way of cutting m ordered colours into consecutive levels. i starts no lower than 1,
// so level 0 is never empty and shifted copies of a split are not visited. For m = 16 that makes
// 816 candidates with four levels and 136 with three.
template <typename Visit>
void Enumerate(int m, int levels, Visit visit) {
    for (int i = m; i >= 1; --i)
        for (int j = m; j >= i; --j) {
            if (levels == 3) {
                // With three levels k stays at m, which leaves level 3 empty in every candidate.
                visit(i, j, m);
                continue;
            }
            for (int k = m; k >= j; --k) visit(i, j, k);
        }
}

// Scores all splits of one order with an unconstrained least-squares line and returns the best
// one's endpoints, relative to the mean. The fitted direction is handed back in axis, so that
// SearchPass can sort the colours again and repeat.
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
            // For a free line the squared error is the total scatter minus |S|^2 / var. Only the
            // second term differs between candidates, so the minimum of -|S|^2 / var is sought.
            num -= S * S;
        }
        // Compares the two fractions by cross multiplication, which is valid because a variance is
        // not negative. The first candidate has all colours on level 0 and both parts zero; 0 <= 0
        // then lets the next one replace it. Ties go to the later candidate.
        if (!have || num * bestVar <= bestNum * var) {
            have = true, bestNum = num, bestVar = var, bi = i, bj = j, bk = k;
        }
    });
    best = Score(prefix, m, bi, bj, bk);
    FitResult r;
    r.error = bestVar > 0 ? bestNum / bestVar : 0.0;
    for (int ch = 0; ch < 3; ++ch) axis[ch] = best.S[ch];
    // Two groups are matched exactly by their means wherever their levels were, so the span is set
    // to 2 and the choice of palette entries is left to TTDxtChooseEndpoints.
    if (best.runs == 2) {
        r.span = 2;
        TwoRunEndpoints(cw, order, bi, bj, bk, r.e);
    } else {
        r.span = best.T + 1;
        for (int ch = 0; ch < 3; ++ch) {
            // The regression line has slope S / var and passes through zero at the mean level mt.
            // Evaluated at level 0 and at level T it gives the two ends.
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
    // With a single level in use no line is defined, so both ends go to the mean, which is 0 in
    // centred values. Past this point the levels differ, and Et2 and ETt2 are both positive
    // divisors.
    if (var <= 0 || T == 0) {
        for (int ch = 0; ch < channels; ++ch) a[ch] = b[ch] = 0;
        return 0.0;
    }
    // q is minus the weighted mean of t * (T - t), the coupling of the two ends: when one end
    // moves, it tells how far the best place of the other shifts.
    double q = Et2 - T * mt, score = 0;
    for (int ch = 0; ch < channels; ++ch) {
        double a0 = -mt * S[ch] / var, b0 = (T - mt) * S[ch] / var;
        double a1 = Clamp(a0, lo[ch], hi[ch]), da = a1 - a0;
        // Holding a at its clamped value, the best b moves by q / Et2 times the change of a. With
        // a third of the weight on each of the levels 0, 1, 2, q is -1/3 and Et2 is 5/3, so a
        // change of a by -0.1 moves b by +0.02.
        double bb = Clamp(b0 + (q / Et2) * da, lo[ch], hi[ch]), db = bb - b0;
        // a is solved once more against the final b, because clamping b may have changed its best
        // place. If nothing was clamped, da and db are zero up to rounding and the free solution
        // remains.
        double aa = Clamp(a0 + (q / ETt2) * db, lo[ch], hi[ch]);
        da = aa - a0;
        // The first term is the score of the free line, the second the exact increase of the
        // squared error for ends moved by da and db. Clamped and free candidates can therefore be
        // compared directly.
        score += -S[ch] * S[ch] / var + (da * da * ETt2 - 2 * da * db * q + db * db * Et2) / (double(T) * T);
        a[ch] = aa, b[ch] = bb;
    }
    return score;
}

// Same search as TTDxtClusterFit, but each candidate is scored with its ends held inside the
// representable range. It costs more per candidate, so FitColorBlock runs it only if the free fit
// leaves that range.
FitResult TTDxtClusterFitClamped(const ColorWork& cw, const int* order, int levels, double axis[3]) {
    double lo[3], hi[3];
    // A weighted channel lies in [0, w]; subtracting the mean turns this into the limits for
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
    r.span = best.runs == 2 ? 2 : best.T + 1;
    for (int ch = 0; ch < 3; ++ch) r.e[0][ch] = bestA[ch], r.e[1][ch] = bestB[ch], axis[ch] = best.S[ch];
    return r;
}

// ---- endpoint rounding -----------------------------------------------------

struct Quantized {
    int codes[6];
    int index[16];
    double error;
};

// v * w / 255 for every 8-bit value v, per channel: the palette values the
// rounding measures against, kept while the channel weights stay the same.
struct ScaledValues {
    // Weights passed in are never negative, so -1 forces each channel to be filled on first use.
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

// The two candidate 8-bit values of each endpoint and channel, and which of
// them lies nearer the unrounded endpoint.
struct Rounding {
    int lohi[3][2][2];  // channel, endpoint, lo/hi
    // A byte comparison is enough here because the struct consists of ints only and has no
    // padding.
    bool operator==(const Rounding& o) const { return std::memcmp(lohi, o.lohi, sizeof lohi) == 0; }
};

// The two candidate values of one endpoint, per channel.
struct EndpointRounding {
    int lohi[3][2];
};

// Finds for each channel the two neighbouring codes around the unrounded endpoint, expanded to 8
// bits. E is the weighted endpoint with the mean added back; values outside 0..255 end at the
// first or last codes.
EndpointRounding RoundEndpoint(const ColorWork& cw, const double* E) {
    EndpointRounding r{};
    for (int ch = 0; ch < 3; ++ch) {
        int bits = kBits[ch], d = 1 << (8 - bits);
        double v = cw.w[ch] != 0 ? E[ch] / cw.w[ch] * 255.0 : 0.0;
        double fl = std::floor(v);
        int f = fl < 0 ? 0 : fl >= 256 ? 256 - d : static_cast<int>(fl);
        int lo = f & ~(d - 1);
        // Expansion adds low bits, so the masked value can land above v. For v = 130 in red, lo =
        // 128 expands to 132, so lo steps back to 120, which expands to 123; hi is then 128,
        // giving the pair 123 and 132 around 130.
        if (lo + (lo >> bits) > v && lo - d >= 0) lo -= d;
        // Above the top code there is nothing to choose, so both candidates are the same there.
        int hi = lo + d < 256 ? lo + d : lo;
        r.lohi[ch][0] = lo + (lo >> bits);
        r.lohi[ch][1] = hi + (hi >> bits);
    }
    return r;
}

Rounding Combine(const EndpointRounding& e0, const EndpointRounding& e1) {
    Rounding r{};
    for (int ch = 0; ch < 3; ++ch) {
        r.lohi[ch][0][0] = e0.lohi[ch][0], r.lohi[ch][0][1] = e0.lohi[ch][1];
        r.lohi[ch][1][0] = e1.lohi[ch][0], r.lohi[ch][1][1] = e1.lohi[ch][1];
    }
    return r;
}

// Per channel and 8-bit value, every colour's error W_u (p_u - v w / 255)^2,
// worked out once per fit: the candidates' palettes share most values.
struct ValueErrors {
    uint32_t fit = 0;
    uint32_t stamp[3][256] = {};
    double error[3][256][16];
    // Invalidates the whole cache by changing the stamp instead of clearing it. When the counter
    // wraps to 0 the stamps are wiped and numbering restarts at 1, so an old stamp cannot match
    // again and 0 keeps meaning never filled.
    void NextFit() {
        if (++fit == 0) {
            std::memset(stamp, 0, sizeof stamp);
            fit = 1;
        }
    }
    // Computes a value's errors on first request and reuses them within the same fit. The colours
    // and weights must not change until the next NextFit, as the stamp is all that is checked.
    const double* For(const ColorWork& cw, const double* scaled, int ch, int value) {
        double* e = error[ch][value];
        if (stamp[ch][value] != fit) {
            stamp[ch][value] = fit;
            for (int u = 0; u < cw.m; ++u) {
                double diff = cw.p[u][ch] - scaled[value];
                e[u] = cw.W[u] * diff * diff;
            }
        }
        return e;
    }
} gValueErrors;

// Rounds one candidate pair of endpoints. A candidate that provably cannot
// come strictly below `limit` is given up early with an infinite error.
Quantized TTDxtQuantizeEndpoints(const ColorWork& cw, const Rounding& rounding, int P, double limit) {
    double table[3][4][16][4];  // channel, pair, colour, palette entry
    int pairValue[3][4][2];
    // Per channel and pair, the error of each colour's best entry in that
    // channel alone: their sum bounds a combination's error from below.
    double channelFloor[3][4];
    double wsum = cw.w[0] * cw.w[0] + cw.w[1] * cw.w[1] + cw.w[2] * cw.w[2];
    for (int ch = 0; ch < 3; ++ch) {
        const double* scaled = gScaled.For(cw.w, ch);
        const int(*lohi)[2] = rounding.lohi[ch];
        for (int pr = 0; pr < 4; ++pr) {
            // Bit 1 of pr selects low or high for endpoint 0 and bit 0 does so for endpoint 1. In
            // the combination number k, red has the lowest two bits, then green, then blue.
            int e0 = lohi[0][pr >> 1], e1 = lohi[1][pr & 1];
            pairValue[ch][pr][0] = e0, pairValue[ch][pr][1] = e1;
            int pal[4] = {e0, e1, P == 4 ? (2 * e0 + e1 + 1) / 3 : (e0 + e1) / 2, (e0 + 2 * e1 + 1) / 3};
            const double* col[4];
            for (int k = 0; k < P; ++k) col[k] = gValueErrors.For(cw, scaled, ch, pal[k]);
            double floor = 0;
            for (int u = 0; u < cw.m; ++u) {
                double low = col[0][u];
                table[ch][pr][u][0] = low;
                for (int k = 1; k < P; ++k) {
                    table[ch][pr][u][k] = col[k][u];
                    if (col[k][u] < low) low = col[k][u];
                }
                floor += low;
            }
            channelFloor[ch][pr] = floor;
        }
    }
    // No combination can beat the floors' sum; the margin covers the
    // rounding of the sums against the error recomputed below.
    double lowest = 0;
    for (int ch = 0; ch < 3; ++ch)
        lowest += std::min(std::min(channelFloor[ch][0], channelFloor[ch][1]),
                           std::min(channelFloor[ch][2], channelFloor[ch][3]));
    if (lowest * (1.0 - 1e-9) >= limit) {
        Quantized none{};
        none.error = HUGE_VAL;
        return none;
    }
    // The combination with the lowest floor is scored first: its error bounds
    // the others, most of which then stop at their floor or after a colour or
    // two. The winner is the same as in a plain scan: the lowest k of the
    // lowest error. Bounds are taken a little low so rounding in their own
    // sums cannot skip a combination that could still win.
    double best = 32 * wsum;
    int bestK = 0;
    bool found = false, cutByLimit = false;
    double rgFloor[16];
    for (int k = 0; k < 16; ++k) rgFloor[k] = channelFloor[0][k % 4] + channelFloor[1][k / 4];
    double rgLow[16];
    // Errors are never negative, so -1 marks a red and green pair whose sum has not been computed
    // yet.
    for (double& v : rgLow) v = -1;
    auto score = [&](int k) {
        double bound = (rgFloor[k % 16] + channelFloor[2][k / 16]) * (1.0 - 1e-9);
        if (bound > best) return;
        if (bound >= limit) {
            cutByLimit = true;
            return;
        }
        // Red plus green, then blue: the order a three-term sum takes.
        const double(*red)[4] = table[0][k % 4];
        const double(*green)[4] = table[1][(k / 4) % 4];
        const double(*blue)[4] = table[2][k / 16];
        // Red and green alone, with their best common entries, give a
        // tighter floor shared by the four blue pairs.
        if (rgLow[k % 16] < 0) {
            double sum = 0;
            for (int u = 0; u < cw.m; ++u) {
                double low = red[u][0] + green[u][0];
                for (int e = 1; e < P; ++e) low = std::min(low, red[u][e] + green[u][e]);
                sum += low;
            }
            rgLow[k % 16] = sum;
        }
        bound = (rgLow[k % 16] + channelFloor[2][k / 16]) * (1.0 - 1e-9);
        if (bound > best) return;
        if (bound >= limit) {
            cutByLimit = true;
            return;
        }
        double error = 0;
        for (int u = 0; u < cw.m; ++u) {
            // Later colours can only add to the error, so a sum already above the best is final.
            // On a tie only a lower k may continue, which keeps the result independent of the
            // order in which combinations are scored.
            if (error > best || (error == best && (!found || k > bestK))) return;
            if (error * (1.0 - 1e-9) >= limit) {
                cutByLimit = true;
                return;
            }
            double low = red[u][0] + green[u][0] + blue[u][0];
            for (int e = 1; e < P; ++e) {
                double v = red[u][e] + green[u][e] + blue[u][e];
                if (v < low) low = v;
            }
            error += low;
        }
        if (error < best || (found && error == best && k < bestK)) best = error, bestK = k, found = true;
    };
    // Assembles the combination of the lowest floor per channel in base 4. Pairs 2, 1 and 3 for
    // red, green and blue give 2 + 4 + 48 = 54.
    int start = 0;
    for (int ch = 0, scale = 1; ch < 3; ++ch, scale *= 4) {
        int low = 0;
        for (int pr = 1; pr < 4; ++pr)
            if (channelFloor[ch][pr] < channelFloor[ch][low]) low = pr;
        start += low * scale;
    }
    score(start);
    for (int k = 0; k < 64; ++k)
        if (k != start) score(k);
    // Combinations cut at the limit score at least a hair above it; unless
    // the best one found is below them, the candidate cannot win.
    if (!found || (cutByLimit && best * (1.0 - 1e-10) > limit)) {
        Quantized none{};
        none.error = HUGE_VAL;
        return none;
    }
    Quantized q{};
    int pr[3] = {bestK % 4, (bestK / 4) % 4, bestK / 16};
    int pal[3][4];
    for (int ch = 0; ch < 3; ++ch) {
        int e0 = pairValue[ch][pr[ch]][0], e1 = pairValue[ch][pr[ch]][1];
        // The expanded value keeps the code in its high bits, so a shift recovers it: 132 >> 3 is
        // 16.
        q.codes[ch] = e0 >> (8 - kBits[ch]);
        q.codes[3 + ch] = e1 >> (8 - kBits[ch]);
        pal[ch][0] = e0, pal[ch][1] = e1;
        pal[ch][2] = P == 4 ? (2 * e0 + e1 + 1) / 3 : (e0 + e1) / 2;
        pal[ch][3] = (e0 + 2 * e1 + 1) / 3;
    }
    const double* scaled[3] = {gScaled.For(cw.w, 0), gScaled.For(cw.w, 1), gScaled.For(cw.w, 2)};
    for (int u = 0; u < cw.m; ++u) {
        double low = 2 * wsum;
        int pick = 0;
        for (int e = 0; e < P; ++e) {
            double s = 0;
            for (int ch = 0; ch < 3; ++ch) {
                double diff = cw.p[u][ch] - scaled[ch][pal[ch][e]];
                s += diff * diff;
            }
            s *= cw.W[u];
            // Strictly lower, so equal palette entries resolve to the smallest index.
            if (s < low) low = s, pick = e;
        }
        q.index[u] = pick;
        q.error += low;
    }
    return q;
}

// Turns the fitted line into codes, indices and a mode. A span of 2 or 3 levels fits into the
// palette in several ways, so the ends are also extrapolated to put the fitted levels on inner
// entries, and the variant with the least error after rounding wins.
void TTDxtChooseEndpoints(const ColorWork& cw, const double E[2][3], int span, int L, int fourColorOnly,
                          TTDxtColorBlock* b) {
    bool fourOnly = fourColorOnly && L == 4;
    // Four levels need the four-colour palette. Shorter spans start with three colours unless
    // those are ruled out.
    int firstP = span == 4 || fourOnly ? 4 : 3;
    Rounding tried[11];
    int triedP[11], triedCount = 0;
    // Candidates that round to the same values as an earlier one score the
    // same and so can never be strictly lower: they are skipped.
    auto fresh = [&](const Rounding& r, int P) {
        for (int t = 0; t < triedCount; ++t)
            if (triedP[t] == P && tried[t] == r) return false;
        tried[triedCount] = r, triedP[triedCount++] = P;
        return true;
    };
    // The table's rows share their endpoint combinations, so each is rounded
    // once (a coefficient of 1 or 0 reproduces E0 or E1 exactly).
    struct Rounded {
        // Eight slots are exactly what span 2 needs: E0, E1 and the six other coefficient pairs in
        // its rows. A row with a new pair needs a larger array.
        double a, b;
        EndpointRounding r;
    } rounded[8];
    int roundedCount = 0;
    auto round = [&](double a, double b) -> const EndpointRounding& {
        for (int t = 0; t < roundedCount; ++t)
            if (rounded[t].a == a && rounded[t].b == b) return rounded[t].r;
        double C[3];
        for (int ch = 0; ch < 3; ++ch) C[ch] = a * E[0][ch] + b * E[1][ch];
        rounded[roundedCount] = {a, b, RoundEndpoint(cw, C)};
        return rounded[roundedCount++].r;
    };
    rounded[0] = {1, 0, RoundEndpoint(cw, E[0])};
    rounded[1] = {0, 1, RoundEndpoint(cw, E[1])};
    roundedCount = 2;
    Rounding first = Combine(rounded[0].r, rounded[1].r);
    fresh(first, firstP);
    Quantized best = TTDxtQuantizeEndpoints(cw, first, firstP, HUGE_VAL);
    int bestP = firstP;
    struct Row {
        int span, P;
        double a0, b0, a1, b1;  // endpoint 0 = a0 E0 + b0 E1, endpoint 1 = a1 E0 + b1 E1
    };
    // Each row places E0 and E1 on chosen entries. In {2, 3, 2, -1, 0, 1} the ends are 2 E0 - E1
    // and E1, so the midpoint is E0. In {3, 4, 1.5, -0.5, 0, 1} entry 2 becomes E0, entry 3 the
    // middle of E0 and E1, and entry 1 is E1, which covers three levels of a four-colour palette.
    static const Row rows[] = {
        {2, 3, 2, -1, 0, 1},     {2, 3, 1, 0, -1, 2},      {2, 4, 1, 0, 0, 1},       {2, 4, 1, 0, -2, 3},
        {2, 4, 3, -2, 0, 1},     {2, 4, 2, -1, -1, 2},     {2, 4, 1.5, -0.5, 0, 1},  {2, 4, 1, 0, -0.5, 1.5},
        {3, 4, 1.5, -0.5, 0, 1}, {3, 4, 1, 0, -0.5, 1.5},
    };
    for (const Row& row : rows) {
        if (row.span != span) continue;
        if (row.P == 3 && fourOnly) continue;
        if (row.P == 4 && L != 4) continue;
        Rounding r = Combine(round(row.a0, row.b0), round(row.a1, row.b1));
        if (!fresh(r, row.P)) continue;
        // The best error so far is the limit, so hopeless rows are dropped early and come back
        // infinite. A row replaces the best only if it is strictly better.
        Quantized q = TTDxtQuantizeEndpoints(cw, r, row.P, best.error);
        if (q.error < best.error) best = q, bestP = row.P;
    }
    b->modeOut = bestP;
    std::memcpy(b->endpoints, best.codes, sizeof best.codes);
    for (int i = 0; i < cw.n; ++i) b->indices[i] = best.index[cw.colourOf[i]];
}

// One search pass over the ring of orders.
struct Ring {
    int order[16][16];
    int slot = 0;
    bool full = false;
};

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
        // A repeated order may be due only to how equal projections were sorted, so the opposite
        // tie order gets a chance before the pass ends.
        if (match && counter != 0) {
            TTDxtSortByProjection(cw, axis, 1, ring.order[ring.slot]);
            match = MatchesEarlier(ring, cw.m);
        }
        bool wasZero = counter == 0;
        --counter;
        if (match || wasZero) break;
    }
    std::memcpy(passOrder, ring.order[ring.slot], sizeof ring.order[0]);
    return fits;
}

ColorWork gWork;

// Fit results of recent blocks. Smooth images repeat blocks (a vertical
// gradient along every row, a horizontal one down every column), and a fit
// depends on nothing but its inputs, so a repeated block takes the stored
// result. The key holds every input byte the fit reads.
template <typename Key, typename Result, int Slots>
struct FitMemo {
    // Each key has one possible slot, and a different key hashing there replaces the old entry.
    // The hash only picks the slot; the byte comparison decides about a hit.
    struct Entry {
        bool used = false;
        Key key;
        Result result;
    };
    Entry entries[Slots];

    static uint64_t Hash(const Key& key) {
        uint64_t words[sizeof(Key) / 8];
        static_assert(sizeof(Key) % 8 == 0);
        std::memcpy(words, &key, sizeof words);
        // Four independent lanes keep the multiplies from queueing.
        uint64_t lane[4] = {1, 2, 3, 4};
        for (size_t i = 0; i < sizeof words / 8; ++i) lane[i % 4] = (lane[i % 4] ^ words[i]) * 0xFF51AFD7ED558CCDull;
        uint64_t h = lane[0] ^ (lane[1] >> 17) ^ (lane[2] << 13) ^ (lane[3] >> 31);
        return h ^ (h >> 29);
    }
    // The slot for the key, and whether it already holds its result.
    Entry& Find(const Key& key, bool& hit) {
        Entry& e = entries[Hash(key) % Slots];
        hit = e.used && std::memcmp(&e.key, &key, sizeof key) == 0;
        return e;
    }
};

struct ColorKey {
    // pad is an explicit field that brings the struct to a multiple of 8 bytes without hidden
    // padding, as the byte-wise hash and comparison require.
    int32_t count, modeIn, fourColorOnly, pad;
    double weights[3];
    double points[16][3];  // unused points 0
};
struct ColorResult {
    int modeOut;
    int endpoints[6];
    int indices[16];
};
FitMemo<ColorKey, ColorResult, 1024> gColorMemo;

void FitColorBlock(TTDxtColorBlock* b, int fourColorOnly);

}  // namespace

extern "C" {

// Looks the block up among recent results and runs the fit only on a miss. A null block or a count
// of zero or less returns without touching the outputs.
void TTDxtFitColorBlock(TTDxtColorBlock* b, int fourColorOnly) {
    if (!b || b->count <= 0) return;
    int n = b->count > 16 ? 16 : b->count;
    // Zeroing the key first gives unused points and pad fixed bytes; without it equal blocks could
    // miss.
    ColorKey key{};
    key.count = b->count, key.modeIn = b->modeIn, key.fourColorOnly = fourColorOnly;
    std::memcpy(key.weights, b->weights, sizeof key.weights);
    std::memcpy(key.points, b->points, sizeof key.points[0] * n);
    bool hit;
    auto& slot = gColorMemo.Find(key, hit);
    if (hit) {
        b->modeOut = slot.result.modeOut;
        std::memcpy(b->endpoints, slot.result.endpoints, sizeof b->endpoints);
        std::memcpy(b->indices, slot.result.indices, sizeof b->indices[0] * n);
        return;
    }
    FitColorBlock(b, fourColorOnly);
    slot.used = true;
    slot.key = key;
    slot.result.modeOut = b->modeOut;
    std::memcpy(slot.result.endpoints, b->endpoints, sizeof b->endpoints);
    std::memcpy(slot.result.indices, b->indices, sizeof b->indices[0] * n);
}

}  // extern "C"

namespace {

// Runs one colour fit: weight and centre the points, handle one or two colours directly, otherwise
// search for the best line in two passes, refit with limits if needed, and round. It works in the
// shared gWork, so that is reset first and the cached errors are invalidated along with it.
void FitColorBlock(TTDxtColorBlock* b, int fourColorOnly) {
    ColorWork& cw = gWork;
    cw = ColorWork{};
    gValueErrors.NextFit();
    int n = cw.n = b->count > 16 ? 16 : b->count;
    int L = b->modeIn == 3 ? 3 : 4;
    double wp[16][3];
    // Negative weights count as zero, which removes the channel from every error.
    for (int ch = 0; ch < 3; ++ch) cw.w[ch] = b->weights[ch] > 0 ? b->weights[ch] : 0.0;
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            wp[i][ch] = b->points[i][ch] * cw.w[ch];
            cw.mean[ch] += wp[i][ch];
        }
    for (double& v : cw.mean) v /= n;

    bool single = true;
    // The tolerance of 1/2048 is about an eighth of one 8-bit step, and it applies to unweighted
    // values. The comparison is negated, so a NaN difference does not count as equal.
    for (int i = 1; i < n && single; ++i)
        for (int ch = 0; ch < 3; ++ch)
            if (!(std::fabs(b->points[i][ch] - b->points[0][ch]) < 1.0 / 2048)) single = false;
    if (single) {
        // The midpoint is given up only from level 2 on, whereas any nonzero fourColorOnly rules
        // out three colours for other blocks in four-colour mode.
        TTDxtFitSingleColor(b, wp, cw.w, fourColorOnly >= 2);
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
        // Uses all points rather than the distinct colours, so frequent colours pull the axis
        // towards them.
        TTDxtPrincipalAxis(centred, n, axis);
        Ring ring;
        TTDxtSortByProjection(cw, axis, 0, ring.order[0]);
        auto freeFit = [&](const int* order, double* ax) { return TTDxtClusterFit(cw, order, L, ax); };
        FitResult pass[2];
        int passOrder[2][16];
        SearchPass(cw, ring, 16, false, freeFit, pass[0], passOrder[0]);
        // The second pass goes on in the same ring, so it stops as soon as it meets an order from
        // the first pass. It may then have made no fit at all, which is why fits1 is checked
        // before its error is read.
        int fits1 = SearchPass(cw, ring, 16, true, freeFit, pass[1], passOrder[1]);
        int pick = fits1 > 0 && pass[1].error <= pass[0].error ? 1 : 0;
        chosen = pass[pick];

        bool outside = false;
        for (int e = 0; e < 2; ++e)
            for (int ch = 0; ch < 3; ++ch)
                if (chosen.e[e][ch] < -cw.mean[ch] || chosen.e[e][ch] > cw.w[ch] - cw.mean[ch]) outside = true;
        if (outside) {
            Ring again;
            // The limited search starts from the last order of the winning pass, in a fresh ring,
            // because orders seen by the free fit must be scored again with limits.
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

}  // namespace

// ---- alpha -----------------------------------------------------------------

namespace {

struct Ramp {
    int e0, e1;
    int index[16];
    double error;
};

// Clamped least-squares line over levels 0..T of equally weighted values.
double AlphaRefit(const double* centred, const int* level, int n, int T, double lo, double hi, double& a,
                  double& b) {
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

// Fits a ramp of P evenly spaced values: assign each value to its nearest level, refit the line,
// and repeat until the assignment settles. Then single values are moved to the next level as long
// as that lowers the error. Index 0 and 1 are the ends and 2 onwards the steps between them.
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
    double a0 = lo - mean, a1 = hi - mean, error = 0;
    int level[16] = {}, T = P - 1, refits = 0;
    for (;;) {
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            int l = 0;
            while (l < P - 1 && a0 + (a1 - a0) * (l + 0.5) / (P - 1) <= centred[i]) ++l;
            if (l != level[i]) level[i] = l, changed = true;
        }
        int inUse = LevelsInUse(level, n);
        // Equal values all land on one level; the ends then still sit at the minimum and maximum,
        // which are the same value.
        if (inUse <= 1) break;
        error = AlphaRefit(centred, level, n, T, -mean, 1 - mean, a0, a1);
        // Limits the work in case assignments and single moves keep undoing each other.
        if (++refits >= 65) break;
        if (changed) continue;
        bool moved = false;
        // Direction 0 tries to raise the largest value of each level, direction 1 to lower the
        // smallest. These are the values nearest the neighbouring level, and the first improvement
        // is accepted before everything is assigned again.
        for (int dir = 0; dir < 2 && !moved; ++dir)
            for (int j = dir == 0 ? 0 : 1; j <= (dir == 0 ? P - 2 : P - 1) && !moved; ++j) {
                int pick = -1, members = 0;
                for (int i = 0; i < n; ++i) {
                    if (level[i] != j) continue;
                    ++members;
                    if (pick < 0 || (dir == 0 ? centred[i] > centred[pick] : centred[i] < centred[pick])) pick = i;
                }
                // Moving the only member of one of two levels could leave a single level, for
                // which no line exists.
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
    // Adding (P - 2) / 2 rounds to the nearest integer. Between 0 and 255 the first inner entry is
    // (255 + 3) / 7 = 36 with eight values and (255 + 2) / 5 = 51 with six.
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

struct AlphaKey {
    int32_t count, pad;
    float values[16];  // unused values 0
};
struct AlphaResult {
    int modeOut, alpha0, alpha1;
    int indices[16];
};
FitMemo<AlphaKey, AlphaResult, 1024> gAlphaMemo;

void FitAlphaBlock(TTDxtAlphaBlock* b);

}  // namespace

extern "C" {

// Works like TTDxtFitColorBlock with its own memo; only the first 16 values take part.
void TTDxtFitAlphaBlock(TTDxtAlphaBlock* b) {
    if (!b || b->count <= 0) return;
    int n = b->count > 16 ? 16 : b->count;
    AlphaKey key{};
    key.count = b->count;
    std::memcpy(key.values, b->values, sizeof key.values[0] * n);
    bool hit;
    auto& slot = gAlphaMemo.Find(key, hit);
    if (hit) {
        b->modeOut = slot.result.modeOut, b->alpha0 = slot.result.alpha0, b->alpha1 = slot.result.alpha1;
        std::memcpy(b->indices, slot.result.indices, sizeof b->indices[0] * n);
        return;
    }
    FitAlphaBlock(b);
    slot.used = true;
    slot.key = key;
    slot.result.modeOut = b->modeOut, slot.result.alpha0 = b->alpha0, slot.result.alpha1 = b->alpha1;
    std::memcpy(slot.result.indices, b->indices, sizeof b->indices[0] * n);
}

}  // extern "C"

namespace {

// Compares an eight-value ramp with six-value ramps. The six-value form has fixed entries for 0
// and 1, so values that are exactly 0 or 1 can be taken out of the fit and the ramp spent on the
// rest.
void FitAlphaBlock(TTDxtAlphaBlock* b) {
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
    struct Try {
        // The lists hold all values, those without zeros, those without ones, and those without
        // either. Leaving out values adds no error because the fixed entries match them exactly,
        // so the sums stay comparable.
        int list, P;
        bool allowed;
    } tries[] = {{0, 8, true}, {0, 6, true}, {1, 6, anyZero}, {2, 6, anyOne}, {3, 6, anyZero || anyOne}};
    Ramp best{};
    int bestList = -1, bestP = 8;
    for (const Try& t : tries) {
        if (!t.allowed || sizes[t.list] == 0) continue;
        Ramp r = TTDxtFitAlphaRamp(lists[t.list], sizes[t.list], t.P);
        // The eight-value ramp is tried first and wins ties.
        if (bestList < 0 || r.error < best.error) best = r, bestList = t.list, bestP = t.P;
    }
    b->modeOut = bestP;
    b->alpha0 = best.e0;
    b->alpha1 = best.e1;
    bool skipZero = bestList == 1 || bestList == 3, skipOne = bestList == 2 || bestList == 3;
    for (int i = 0, next = 0; i < n; ++i) {
        float v = b->values[i];
        // Index 6 is the fixed 0 and index 7 the fixed 255. The other points take their indices in
        // the order in which the list was built, so next advances only for them.
        if (skipZero && v == 0.0f) b->indices[i] = 6;
        else if (skipOne && v == 1.0f) b->indices[i] = 7;
        else b->indices[i] = best.index[next++];
    }
}

}  // namespace

extern "C" {

// Writes 8 bytes: two packed 5-6-5 colours and 16 two-bit indices. A reader that supports both
// palettes tells them apart by the order of the colours, four entries for c[0] > c[1] and three
// otherwise, so the order must agree with the mode.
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
    // Equal colours could not signal the mode by their order, and all entries in use are the same
    // anyway. The second colour is moved by one and every point uses the first. At 0xFFFF it wraps
    // to 0, and the swap below then turns index 0 into 1.
    if (c[0] == c[1]) {
        c[1] = (c[0] + 1) & 0xFFFFu;
        for (int i = 0; i < n; ++i) index[i] = 0;
        mode = 3;
    }
    if ((mode == 3 && c[0] > c[1]) || (mode != 3 && c[0] <= c[1])) {
        uint32_t t = c[0];
        c[0] = c[1], c[1] = t;
        // After a swap, indices 0 and 1 trade places. In four-colour mode 2 and 3 do so as well,
        // which ^ 1 covers; in three-colour mode the midpoint stays the same.
        for (int i = 0; i < n; ++i) index[i] = mode == 3 ? (index[i] < 2 ? index[i] ^ 1 : index[i]) : index[i] ^ 1;
    }
    uint32_t word = 0;
    for (int k = 0; k < 16; ++k) {
        int point = b->pixelMap[k];
        // Pixels without a point get index 3, which is transparent black in the three-colour
        // palette. An empty block thus consists of nothing else.
        uint32_t idx = point < 0 || point >= n ? 3u : static_cast<uint32_t>(index[point]);
        word |= idx << (2 * k);
    }
    ttPut16(out, c[0]);
    ttPut16(out + 2, c[1]);
    ttPut32(out + 4, word);
}

// Writes 8 bytes: two ends and 16 three-bit indices. Here a0 > a1 means eight interpolated values,
// and a0 <= a1 means six plus the fixed 0 and 255.
void TTDxtWriteAlphaBlock(uint8_t* out, TTDxtAlphaBlock* b) {
    int n = b->count < 0 ? 0 : b->count > 16 ? 16 : b->count;
    int a0 = b->alpha0 & 255, a1 = b->alpha1 & 255, mode = b->modeOut;
    int index[16] = {};
    for (int i = 0; i < n; ++i) index[i] = b->indices[i] & 7;
    if (a0 == a1) {
        int fill = 0;
        if (a0 < 255) a1 = a0 + 1;
        else a0 = 254, fill = 1;
        for (int i = 0; i < n; ++i) index[i] = fill;
        mode = 6;
    }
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
    uint64_t bits = 0;
    for (int k = 0; k < 16; ++k) {
        int value = b->pixelMap[k];
        uint64_t idx = value < 0 || value >= n ? 0u : static_cast<uint64_t>(index[value]);
        // The 48 bits are stored lowest byte first, so indices cross byte borders: pixel 5 takes
        // bits 15 to 17, one in out[3] and two in out[4]. Pixels without a value get index 0.
        bits |= idx << (3 * k);
    }
    out[0] = static_cast<uint8_t>(a0);
    out[1] = static_cast<uint8_t>(a1);
    for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // extern "C"
