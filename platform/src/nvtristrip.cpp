#include "platform/nvtristrip.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct Settings {
    bool restart = false;
    unsigned int restartIndex = 0;
    unsigned int cacheSize = 0;
    bool stitch = true;
    unsigned int minStripSize = 0;
    bool listsOnly = false;
};

Settings g_settings;

// Marks the seams between strips in meshoptimizer's output; never a 16-bit index.
constexpr unsigned int kSeam = ~0u;

using Indices = std::vector<unsigned int>;

void appendStripTriangles(Indices* list, const unsigned int* strip, size_t count) {
    for (size_t k = 0; k + 2 < count; ++k) {
        unsigned int a = strip[k], b = strip[k + 1], c = strip[k + 2];
        if (k & 1) std::swap(a, b);
        if (a == b || b == c || a == c) continue;
        list->insert(list->end(), {a, b, c});
    }
}

bool makeGroup(PrimitiveGroup* group, PrimType type, const Indices& indices) {
    group->type = type;
    group->numIndices = static_cast<unsigned int>(indices.size());
    group->indices = new (std::nothrow) unsigned short[indices.empty() ? 1 : indices.size()];
    if (!group->indices) return false;
    for (size_t i = 0; i < indices.size(); ++i) group->indices[i] = static_cast<unsigned short>(indices[i]);
    return true;
}

}  // namespace

void EnableRestart(unsigned int restartIndex) {
    g_settings.restart = true;
    g_settings.restartIndex = restartIndex;
}

void DisableRestart() { g_settings.restart = false; }
void SetCacheSize(unsigned int cacheSize) { g_settings.cacheSize = cacheSize; }
void SetStitchStrips(bool stitch) { g_settings.stitch = stitch; }
void SetMinStripSize(unsigned int minSize) { g_settings.minStripSize = minSize; }
void SetListsOnly(bool listsOnly) { g_settings.listsOnly = listsOnly; }

bool GenerateStrips(const unsigned short* indices, unsigned int numIndices, PrimitiveGroup** groups,
                    unsigned short* numGroups, bool validateEnabled) {
    *groups = nullptr;
    *numGroups = 0;
    if (validateEnabled && numIndices % 3 != 0) return false;
    try {
        const size_t count = numIndices - numIndices % 3;
        Indices input(indices, indices + count);
        size_t vertexCount = 0;
        for (unsigned int v : input) vertexCount = std::max<size_t>(vertexCount, v + 1u);

        Indices ordered(count);
        if (count) {
            if (g_settings.cacheSize > 0)
                meshopt_optimizeVertexCacheFifo(ordered.data(), input.data(), count, vertexCount,
                                                g_settings.cacheSize);
            else
                meshopt_optimizeVertexCache(ordered.data(), input.data(), count, vertexCount);
        }

        std::vector<Indices> strips;
        Indices list;
        if (g_settings.listsOnly) {
            list = ordered;
        } else if (count) {
            Indices out(meshopt_stripifyBound(count));
            out.resize(meshopt_stripify(out.data(), ordered.data(), count, vertexCount, kSeam));
            size_t start = 0;
            for (size_t i = 0; i <= out.size(); ++i) {
                if (i < out.size() && out[i] != kSeam) continue;
                if (i - start >= 3) {
                    if (i - start - 2 < g_settings.minStripSize)
                        appendStripTriangles(&list, &out[start], i - start);
                    else
                        strips.emplace_back(out.begin() + start, out.begin() + i);
                }
                start = i + 1;
            }
        }

        if (strips.size() > 1 && (g_settings.restart || g_settings.stitch)) {
            Indices joined = strips[0];
            for (size_t s = 1; s < strips.size(); ++s) {
                if (g_settings.restart) {
                    joined.push_back(g_settings.restartIndex);
                } else {
                    // Two repeats, plus one more when the next strip would start on an odd triangle.
                    const unsigned int first = strips[s][0];
                    joined.push_back(joined.back());
                    joined.push_back(first);
                    if (joined.size() % 2) joined.push_back(first);
                }
                joined.insert(joined.end(), strips[s].begin(), strips[s].end());
            }
            strips.assign(1, std::move(joined));
        }
        // The group count is 16 bits wide: strips that do not fit go to the list.
        while (strips.size() + (list.empty() ? 0 : 1) > 65535) {
            appendStripTriangles(&list, strips.back().data(), strips.back().size());
            strips.pop_back();
        }

        const size_t total = strips.size() + (list.empty() ? 0 : 1);
        auto* result = new (std::nothrow) PrimitiveGroup[total ? total : 1]();
        if (!result) return false;
        size_t made = 0;
        bool ok = true;
        for (const Indices& strip : strips) ok = ok && makeGroup(&result[made++], PT_STRIP, strip);
        if (ok && !list.empty()) ok = makeGroup(&result[made++], PT_LIST, list);
        if (!ok) {
            ReleasePrimitiveGroups(result, static_cast<unsigned short>(made));
            return false;
        }
        *groups = result;
        *numGroups = static_cast<unsigned short>(total);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void ReleasePrimitiveGroups(PrimitiveGroup* groups, unsigned short numGroups) {
    if (!groups) return;
    for (unsigned short i = 0; i < numGroups; ++i) delete[] groups[i].indices;
    delete[] groups;
}
