// Triangle strips: options and dispatch, the builders and the strip join.
//
// A strip is an index list where triangle k is (i(k), i(k+1), i(k+2)) for
// even k and (i(k+1), i(k), i(k+2)) for odd k; a triangle with two equal
// indices draws nothing. A triangle's first three data words are its meshset
// vertex indices in winding order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kxc_records.h"

using ZqcStripList = std::vector<std::vector<int32_t>>;

// Primitive types of KXC_STRIP.
enum : int32_t {
    ZQC_PRIM_STRIP_R = 1,
    ZQC_PRIM_STRIP_L = 2,
    ZQC_PRIM_FAN = 3,
    ZQC_PRIM_LIST = 4,
};

// Strip lengths are stored in 16 bits.
inline constexpr int32_t ZQC_MAX_STRIP_INDICES = 65535;

int zqcBuildStrips(KXC_OBJECT* object, const KXRConvertOptions* options);
// Cuts every strip longer than ZQC_MAX_STRIP_INDICES into strips that draw
// the same triangles with the same winding; `restart` (or -1) is the index
// that separates strips inside one list. 0 or 201.
int zqcSplitLongStrips(KXC_OBJECT* object, int32_t restart);
void zqcSortStrips(KXC_OBJECT* object, int (*compare)(const KXC_STRIP*, const KXC_STRIP*));
int zqcCompareStripUp(const KXC_STRIP* a, const KXC_STRIP* b);
int zqcCompareStripDown(const KXC_STRIP* a, const KXC_STRIP* b);
void zqcPrintStripStatistics(KXC_OBJECT* object);
void zqcFreeTriGroupTriangles(KXC_OBJECT* object);

// Classic search: many stripifications of every group, the best kept by
// `priority`; then the connection of short strips. 0, 300 or 201.
int zqcSearchStrips(KXC_OBJECT* object, int spin, int priority, int level);
int zqcConnectStrips(KXC_OBJECT* object, const KXRConvertOptions* options);
// One start order (`strategy`, 0 to 11) of the classic search on one group
// with one parameter set (scan order, walker-count flag, start type): its
// strips and their primitive types. The search itself keeps the best of all.
ZqcStripList zqcClassicStrategyStrips(KXC_TRIGROUP* group, int spin, const int set[3], int strategy,
                                      std::vector<int32_t>* types);

// NvTriStrip adapter; 0 or 201.
int zqcBuildNvStrips(KXC_OBJECT* object, int spin, const KXRConvertOptions* options);

// Pattern builder; 0 or 201.
int zqcBuildPatternStrips(KXC_OBJECT* object, int spin, const KXRConvertOptions* options);

struct ZqcPatternSettings {
    int32_t searchMode;  // 0 QUICK, 1 STANDARD, 2 HARD
    int32_t stripNumCost;
    int32_t vertexNumCost;
};

// `triangles` holds three indices per triangle in the winding the strips
// must keep. The strips of one group, pieces found, searched and joined; a
// group of many pieces is reported with `nodeName`.
ZqcStripList zqcPatternStripGroup(const std::vector<int32_t>& triangles, int32_t maxCount,
                                  const ZqcPatternSettings& settings, const char* nodeName);
ZqcStripList zqcPatternStripPiece(const std::vector<int32_t>& triangles, int32_t maxCount,
                                  const ZqcPatternSettings& settings);
void zqcConnectPatternStrips(ZqcStripList* strips, int32_t maxCount, int32_t vertexNumCost, int32_t stripNumCost);
// For tests: the most walk steps a wider search keeps between its picks (0
// gives the default). The strips never depend on it.
void zqcSetPatternWalkBudget(size_t steps);

// Joins two strips into one list holding both strips' triangles with their
// windings; `a` is the later strip of the pair and leads where the order
// matters. Returns the joined count; `out` (when given) receives the list and
// `cost` ranks joins of similar length.
int32_t zqcJoinStrips(const int32_t* a, int32_t n, const int32_t* b, int32_t m, std::vector<int32_t>* out,
                      int32_t* cost);
// The count and cost of zqcJoinStrips without the list; 0 when the join
// would be longer than `maxCount`.
int32_t zqcJoinStripsWithin(const int32_t* a, int32_t n, const int32_t* b, int32_t m, int32_t maxCount,
                            int32_t* cost);
// As zqcJoinStrips, but no join longer than `maxCount`: 0 when refused.
int32_t zqcJoinPatternStrips(std::vector<int32_t>* out, int32_t n, const int32_t* a, int32_t m, const int32_t* b,
                             int32_t maxCount);
// zqcJoinPatternStrips of `later` with the strip held in `earlier`, the
// joined list replacing it (left as it was when refused). A joined list that
// starts with the earlier strip grows it in place.
int32_t zqcJoinPatternStripsInto(std::vector<int32_t>* earlier, int32_t n, const int32_t* later, int32_t maxCount);
// A strip read from `first` on, `step` (1 or -1) entries apart.
struct ZqcStripView {
    const int32_t* first;
    int32_t count;
    int32_t step;
    int32_t operator[](int32_t i) const { return first[static_cast<std::ptrdiff_t>(i) * step]; }
};

// A strip that takes many joins: its indices are buf[lo, hi), read backwards
// when `reversed`. A join that keeps a run of it (either way round) leaves
// the run in place and writes only the new parts at its ends, with room made
// there as needed, so joins at either end of a long strip, or ones that list
// it backwards, do not copy it.
struct ZqcHeldStrip {
    std::vector<int32_t> buf;  // no entry past hi
    size_t lo = 0, hi = 0;
    bool reversed = false;

    ZqcHeldStrip() = default;
    explicit ZqcHeldStrip(std::vector<int32_t> list) : buf(std::move(list)), hi(buf.size()) {}
    int32_t size() const { return static_cast<int32_t>(hi - lo); }
    ZqcStripView view() const {
        return reversed ? ZqcStripView{buf.data() + hi - 1, size(), -1} : ZqcStripView{buf.data() + lo, size(), 1};
    }
    // The strip as a list, forwards; the held strip is left empty.
    std::vector<int32_t> release();
};

// zqcJoinPatternStrips of `later` with the strip held in `earlier`, the
// joined strip replacing it (left as it was when refused).
int32_t zqcJoinHeldStrips(ZqcHeldStrip* earlier, const ZqcStripView& later, int32_t maxCount);
// zqcJoinPatternCount of two viewed strips.
int32_t zqcJoinViewCount(const ZqcStripView& later, const ZqcStripView& earlier, int32_t maxCount,
                         bool* leadingRepeat);
// The count of zqcJoinPatternStrips without the list, and whether the list
// would start with a repeated vertex.
int32_t zqcJoinPatternCount(int32_t n, const int32_t* a, int32_t m, const int32_t* b, int32_t maxCount,
                            bool* leadingRepeat);
