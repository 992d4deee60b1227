// Strip options, the choice of builder, the strip order and the statistics.
#include "strips/zqc_strip.h"

#include <algorithm>
#include <climits>
#include <new>

#include "platform/nvtristrip.h"

namespace {

constexpr int kMemoryError = 201;
constexpr int kOptionError = 300;

// Calls f for each group, subobject by subobject in list order. The next pointer is read after f
// returns, so f must not free or unlink the group it is given.
template <class F>
void forEachGroup(KXC_OBJECT* object, F f) {
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) f(g);
}

// The material of the first triangle stands for the whole group, and 0 for a group without
// triangles. It must be read before the triangles are freed.
int32_t groupMaterial(KXC_TRIGROUP* g) { return g->triangles.count ? g->triangles[0].materialIndex : 0; }

// The group's triangles, three indices each, turned the way the strips must keep.
std::vector<int32_t> groupTriangles(KXC_TRIGROUP* g, int spin) {
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(g->triangles.count) * 3);
    for (int32_t i = 0; i < g->triangles.count; ++i) {
        const int32_t* v = zqcTriangleData(&g->triangles[i]);
        // A spin of 2 keeps the stored order. The others swap the last two corners, which reverses
        // the winding: 4, 5, 6 becomes 4, 6, 5.
        if (spin == 2) out.insert(out.end(), {v[0], v[1], v[2]});
        else out.insert(out.end(), {v[0], v[2], v[1]});
    }
    return out;
}

// Pieces of one strip that fit the limit, each given to f(first, count). A
// piece starts at an even offset of its run, so its triangles keep their
// winding; neighbouring pieces share two indices. Runs between restart
// indices stand alone.
template <class F>
void cutStrip(const int32_t* indices, int32_t count, int32_t restart, F f) {
    // With a limit of 7, a run of 12 indices gives pieces of 6 at offsets 0 and 4 and a last one
    // of 4 at offset 8. They hold 4 + 4 + 2 triangles, the same 10 as the whole run. The step is
    // the limit minus 3, so the limit must be odd for the offsets to stay even.
    int32_t begin = 0;
    // The loop goes one past the end so that the last run is closed like those before a restart
    // index.
    for (int32_t i = 0; i <= count; ++i) {
        // A negative restart means that there is no such index, and the strip is one run.
        if (i < count && (restart < 0 || indices[i] != restart)) continue;
        const int32_t end = i;
        // A run of fewer than three indices holds no triangle and is dropped.
        if (end - begin >= 3) {
            int32_t at = begin;
            // Each step is three less than the limit, so at least four indices remain after it and
            // the last piece still holds a triangle.
            while (end - at > ZQC_MAX_STRIP_INDICES) {
                f(indices + at, ZQC_MAX_STRIP_INDICES - 1);
                at += ZQC_MAX_STRIP_INDICES - 3;
            }
            f(indices + at, end - at);
        }
        begin = i + 1;
    }
}

// Replaces the group's strips; false when memory runs out (the group then
// has none). With `cut` a strip longer than its 16-bit length is stored as
// the pieces the long-strip split would make of it, so that the split need
// not copy it again.
bool storeStrips(KXC_TRIGROUP* g, const ZqcStripList& strips, int32_t type, bool cut = false) {
    // The old strips go first, so an empty result leaves the group without strips and counts as
    // success.
    zqcFreeStripList(&g->strips);
    if (strips.empty()) return true;
    // Counts the pieces to size the array exactly. The storing pass below has to cut by the same
    // rule, or put would write past the end.
    size_t pieces = 0;
    for (const auto& strip : strips) {
        const int32_t n = static_cast<int32_t>(strip.size());
        if (cut && n > ZQC_MAX_STRIP_INDICES)
            cutStrip(strip.data(), n, -1, [&pieces](const int32_t*, int32_t) { ++pieces; });
        else
            ++pieces;
    }
    auto* array = static_cast<KXC_STRIP*>(ZQC_MALLOC(sizeof(KXC_STRIP) * pieces));
    if (!array) return false;
    g->strips.items = array;
    g->strips.capacity = static_cast<int32_t>(pieces);
    const int32_t material = groupMaterial(g);
    bool stored = true;
    // Stores one copied piece. cutStrip cannot be stopped halfway, so after a failed allocation
    // the remaining calls return at once.
    auto put = [&](const int32_t* first, int32_t n) {
        if (!stored) return;
        auto* indices = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * static_cast<size_t>(n)));
        if (!indices) {
            stored = false;
            return;
        }
        std::copy(first, first + n, indices);
        // The count grows once the indices exist, so the clean-up after a failure meets filled
        // entries and no others.
        g->strips[g->strips.count++] = {type, material, n, indices};
    };
    for (const auto& strip : strips) {
        const int32_t n = static_cast<int32_t>(strip.size());
        if (cut && n > ZQC_MAX_STRIP_INDICES) cutStrip(strip.data(), n, -1, put);
        else put(strip.data(), n);
        if (!stored) break;
    }
    if (!stored) zqcFreeStripList(&g->strips);
    return stored;
}

// The pointer belongs to the node's name, so it is good for as long as the node is. A group
// without a valid node gives an empty string.
const char* nodeName(KXC_OBJECT* object, KXC_TRIGROUP* g) {
    if (g->nodeIndex < 0 || g->nodeIndex >= object->nodes.count) return "";
    return object->nodes[g->nodeIndex].name.c_str();
}

// Builds the strips group by group and stops at the first failure, with the groups before it
// already holding their strips. With cutLong the strips are stored in pieces that fit the length
// limit.
int buildPatternStrips(KXC_OBJECT* object, int spin, const KXRConvertOptions* options, bool cutLong) {
    const ZqcPatternSettings settings{options->stripSearchMode, options->stripNumCost, options->stripVertexNumCost};
    const int32_t type = spin == 2 ? ZQC_PRIM_STRIP_L : ZQC_PRIM_STRIP_R;
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            bool stored = false;
            // Running out of memory while building leaves stored false, so it takes the same error
            // exit as a failed store.
            try {
                const ZqcStripList strips =
                    zqcPatternStripGroup(groupTriangles(g, spin), g->stripMaxCount, settings, nodeName(object, g));
                stored = storeStrips(g, strips, type, cutLong);
            } catch (const std::bad_alloc&) {
            }
            if (!stored) {
                kxcError(kMemoryError, "Memory allocation error.");
                return kMemoryError;
            }
        }
    return 0;
}

}  // namespace

// Leaves long strips whole; a caller that needs the length limit has to run zqcSplitLongStrips
// afterwards.
int zqcBuildPatternStrips(KXC_OBJECT* object, int spin, const KXRConvertOptions* options) {
    return buildPatternStrips(object, spin, options, false);
}

int zqcBuildNvStrips(KXC_OBJECT* object, int spin, const KXRConvertOptions* options) {
    // NvTriStrip keeps its settings in global state, so each of them is set on every call and
    // nothing carries over from an earlier one.
    if (options->nvEnableRestart) EnableRestart(static_cast<unsigned int>(options->nvRestartIndex));
    else DisableRestart();
    SetCacheSize(static_cast<unsigned int>(options->nvVertexCacheSize));
    SetStitchStrips(options->nvStitchStrips != 0);
    SetMinStripSize(static_cast<unsigned int>(options->nvMinStripSize));
    SetListsOnly(options->nvListsOnly != 0);

    const int32_t stripType = spin == 2 ? ZQC_PRIM_STRIP_L : ZQC_PRIM_STRIP_R;
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            bool stored = false;
            try {
                const std::vector<int32_t> tris = groupTriangles(g, spin);
                const std::vector<unsigned short> input(tris.begin(), tris.end());
                PrimitiveGroup* groups = nullptr;
                unsigned short count = 0;
                if (GenerateStrips(input.data(), static_cast<unsigned int>(input.size()), &groups, &count, false)) {
                    ZqcStripList lists(count);
                    std::vector<int32_t> types(count);
                    for (unsigned short i = 0; i < count; ++i) {
                        // The indices are copied out, because the library's groups are released
                        // before the strips are stored.
                        lists[i].assign(groups[i].indices, groups[i].indices + groups[i].numIndices);
                        // NvTriStrip may return lists and fans besides strips. Their types are
                        // noted here, since storeStrips takes one type for all.
                        types[i] = groups[i].type == PT_LIST    ? ZQC_PRIM_LIST
                                   : groups[i].type == PT_STRIP ? stripType
                                                                : ZQC_PRIM_FAN;
                    }
                    ReleasePrimitiveGroups(groups, count);
                    // Stored without cutting, so strip i still comes from group i and the types
                    // can be put back by index. Cutting here would shift them.
                    stored = storeStrips(g, lists, stripType);
                    for (int32_t i = 0; stored && i < g->strips.count; ++i) g->strips[i].primitiveType = types[i];
                }
            } catch (const std::bad_alloc&) {
            }
            if (!stored) {
                kxcError(kMemoryError, "Memory allocation error.");
                return kMemoryError;
            }
        }
    return 0;
}

namespace {

// Lists and fans are not cut, because pieces that overlap by two indices keep the triangles right
// in a strip alone.
bool IsStripType(int32_t type) { return type == ZQC_PRIM_STRIP_R || type == ZQC_PRIM_STRIP_L; }

void CutStrip(const KXC_STRIP& s, int32_t restart, std::vector<std::vector<int32_t>>* pieces) {
    cutStrip(s.indices, s.vertexCount, restart,
             [pieces](const int32_t* first, int32_t n) { pieces->emplace_back(first, first + n); });
}

}  // namespace

// Rebuilds the strip array of each group that has a strip over the limit and leaves the other
// groups alone. The new array is completed before the old one is freed, so a group whose split
// fails keeps its old strips.
int zqcSplitLongStrips(KXC_OBJECT* object, int32_t restart) {
    for (KXC_SUBOBJECT* sub = object->subObjects.head; sub; sub = sub->next)
        for (KXC_TRIGROUP* g = sub->groups.head; g; g = g->next) {
            bool tooLong = false;
            for (int32_t i = 0; i < g->strips.count && !tooLong; ++i)
                tooLong = IsStripType(g->strips[i].primitiveType) && g->strips[i].vertexCount > ZQC_MAX_STRIP_INDICES;
            if (!tooLong) continue;
            bool stored = false;
            try {
                std::vector<std::vector<int32_t>> pieces;
                std::vector<KXC_STRIP> heads;
                for (int32_t i = 0; i < g->strips.count; ++i) {
                    const KXC_STRIP& s = g->strips[i];
                    // Remembers where this strip's pieces begin, so that their number is known
                    // after the cut.
                    const size_t before = pieces.size();
                    if (IsStripType(s.primitiveType) && s.vertexCount > ZQC_MAX_STRIP_INDICES) CutStrip(s, restart, &pieces);
                    else pieces.emplace_back(s.indices, s.indices + std::max(s.vertexCount, 0));
                    // Adds one head per piece, so heads[k] is the source of pieces[k]: a strip cut
                    // in three adds itself three times. A strip whose runs are all too short adds
                    // none and disappears.
                    heads.insert(heads.end(), pieces.size() - before, s);
                }
                auto* array = static_cast<KXC_STRIP*>(ZQC_MALLOC(sizeof(KXC_STRIP) * pieces.size()));
                if (array) {
                    int32_t made = 0;
                    for (size_t k = 0; k < pieces.size(); ++k) {
                        // Asks for at least one element, because malloc may return null for a size
                        // of 0 and that would look like a failure.
                        auto* indices = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * std::max<size_t>(pieces[k].size(), 1)));
                        if (!indices) break;
                        std::copy(pieces[k].begin(), pieces[k].end(), indices);
                        array[made++] = {heads[k].primitiveType, heads[k].materialIndex,
                                         static_cast<int32_t>(pieces[k].size()), indices};
                    }
                    // The new array replaces the old one when every piece was copied; otherwise
                    // what was made so far is freed again.
                    if (made == static_cast<int32_t>(pieces.size())) {
                        // The old indices may go now, since the pieces are copies and the heads
                        // gave just their type and material.
                        zqcFreeStripList(&g->strips);
                        g->strips.items = array;
                        g->strips.count = g->strips.capacity = made;
                        stored = true;
                    } else {
                        for (int32_t k = 0; k < made; ++k) zqcFree(array[k].indices);
                        zqcFree(array);
                    }
                }
            } catch (const std::bad_alloc&) {
            }
            if (!stored) {
                kxcError(kMemoryError, "Memory allocation error.");
                return kMemoryError;
            }
        }
    return 0;
}

// Shorter strips come first: lengths 5 and 8 give -1, equal lengths give 0.
int zqcCompareStripUp(const KXC_STRIP* a, const KXC_STRIP* b) {
    return a->vertexCount < b->vertexCount ? -1 : a->vertexCount > b->vertexCount ? 1 : 0;
}

// Swapping the arguments reverses the order and keeps 0 for equal lengths.
int zqcCompareStripDown(const KXC_STRIP* a, const KXC_STRIP* b) { return zqcCompareStripUp(b, a); }

// Sorts the strips within each group; strips do not move between groups. std::sort is not stable,
// so strips of equal length may change places. The index pointers move with their strips and
// nothing is copied.
void zqcSortStrips(KXC_OBJECT* object, int (*compare)(const KXC_STRIP*, const KXC_STRIP*)) {
    forEachGroup(object, [compare](KXC_TRIGROUP* g) {
        std::sort(g->strips.items, g->strips.items + g->strips.count,
                  [compare](const KXC_STRIP& a, const KXC_STRIP& b) { return compare(&a, &b) < 0; });
    });
}

// To be called after the strips are built, as the builders take their indices and material from
// these triangles.
void zqcFreeTriGroupTriangles(KXC_OBJECT* object) {
    forEachGroup(object, [](KXC_TRIGROUP* g) { zqcFreeTriangleList(&g->triangles); });
}

void zqcPrintStripStatistics(KXC_OBJECT* object) {
    int64_t strips = 0, vertices = 0, triangles = 0, degenerate = 0, longest = 0;
    forEachGroup(object, [&](KXC_TRIGROUP* g) {
        for (int32_t i = 0; i < g->strips.count; ++i) {
            const KXC_STRIP& s = g->strips[i];
            ++strips;
            vertices += s.vertexCount;
            triangles += s.vertexCount - 2;
            longest = std::max<int64_t>(longest, s.vertexCount);
            for (int32_t k = 0; k + 2 < s.vertexCount; ++k) {
                const int32_t a = s.indices[k], b = s.indices[k + 1], c = s.indices[k + 2];
                // A triangle with two equal corners has no area and counts once, however many
                // corners agree. The indices 5, 6, 6, 7 give the triples 5, 6, 6 and 6, 6, 7, so
                // two.
                degenerate += a == b || b == c || a == c;
            }
        }
    });
    // Nothing is logged without strips, which also keeps the average below from dividing by zero.
    if (strips == 0) return;
    kxcPrintLog("Number of strips               : %d\n", static_cast<int>(strips));
    kxcPrintLog("Number of strip vertices       : %d\n", static_cast<int>(vertices));
    kxcPrintLog("Number of triangles            : %d\n", static_cast<int>(triangles));
    kxcPrintLog("Number of degenerate triangles : %d\n", static_cast<int>(degenerate));
    kxcPrintLog("Length of the longest strip    : %d\n", static_cast<int>(longest));
    kxcPrintLog("Average length of strips       : %.2f\n", static_cast<double>(vertices) / static_cast<double>(strips));
}

// Runs the whole strip stage: choose the spin, set the limit per group, build with one of three
// builders, split what is too long, free the triangles, sort and log. A failure returns its code
// at once, and the steps after it do not run. An object without subobjects is a success with
// nothing done.
int zqcBuildStrips(KXC_OBJECT* object, const KXRConvertOptions* options) {
    if (!object->subObjects.head) return 0;

    int spin = 0;
    // In the common format the primitive type decides the spin, 0 giving 1 and 1 giving 2. Other
    // formats take stripSpinType as it is, from 0 to 2.
    if (options->vertexFormat == 1) {
        if (options->commonPrimitiveType == 0) spin = 1;
        else if (options->commonPrimitiveType == 1) spin = 2;
        else {
            kxcError(kOptionError, "Option error.[Primitive Type]");
            return kOptionError;
        }
    } else {
        if (options->stripSpinType < 0 || options->stripSpinType > 2) {
            kxcError(kOptionError, "Option error.[Strip Sort Type]");
            return kOptionError;
        }
        spin = options->stripSpinType;
    }

    // A stripMaxCount of -1 stands for no limit and becomes the largest 32-bit value, so that the
    // builders need no special case.
    const int32_t maxCount = options->stripMaxCount == -1 ? INT32_MAX : options->stripMaxCount;
    forEachGroup(object, [maxCount](KXC_TRIGROUP* g) { g->stripMaxCount = maxCount; });

    int code = 0;
    // useNvTriStirp wins over newStrip if both are set. The older search is the fallback, and its
    // priority and level are checked on that path alone.
    if (options->useNvTriStirp) {
        code = zqcBuildNvStrips(object, spin, options);
    } else if (options->newStrip) {
        // The split below then finds nothing to cut.
        code = buildPatternStrips(object, spin, options, true);
    } else {
        if (options->stripPriority < 0 || options->stripPriority > 5) {
            kxcError(kOptionError, "Option error.[Strip Priority Type]");
            return kOptionError;
        }
        if (options->stripSearchLevel < 0 || options->stripSearchLevel > 3) {
            kxcError(kOptionError, "Option error.[Strip Search Level]");
            return kOptionError;
        }
        code = zqcSearchStrips(object, spin, options->stripPriority, options->stripSearchLevel);
        // Connecting works on the strips the search has made, so it is left out when the search
        // fails.
        if (code == 0) code = zqcConnectStrips(object, options);
    }
    if (code) return code;
    // No builder may leave a strip longer than its 16-bit length.
    const int32_t restart = options->useNvTriStirp && options->nvEnableRestart ? options->nvRestartIndex : -1;
    // Must come before sorting and statistics, since it changes the number of strips and their
    // lengths.
    if ((code = zqcSplitLongStrips(object, restart)) != 0) return code;

    zqcFreeTriGroupTriangles(object);

    // Type 0 keeps the builder's order, 1 puts short strips first and 2 puts long ones first.
    switch (options->stripSortType) {
    case 0: break;
    case 1: zqcSortStrips(object, zqcCompareStripUp); break;
    case 2: zqcSortStrips(object, zqcCompareStripDown); break;
    default: kxcError(kOptionError, "Option error.[Strip Sort Type]"); return kOptionError;
    }
    zqcPrintStripStatistics(object);
    return 0;
}
