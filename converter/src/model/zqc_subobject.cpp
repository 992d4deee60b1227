// Degenerate triangles, output order of triangle groups and subobjects, and
// the pictures each subobject draws with.
#include <algorithm>
#include <vector>

#include "zqc.h"
#include "model/zqc_meshset.h"

namespace {

// Stable reorder of a group list by an integer rank.
template <class Rank>
void SortGroups(KXC_TRIGROUPLIST* list, Rank rank) {
    // The pointers are collected before the list is rebuilt, so the walk never follows links that
    // are being changed. Equal ranks keep their order, which lets a caller sort by several keys in
    // turn.
    std::vector<KXC_TRIGROUP*> groups;
    for (KXC_TRIGROUP* g = list->head; g; g = g->next) groups.push_back(g);
    std::stable_sort(groups.begin(), groups.end(), [&](KXC_TRIGROUP* a, KXC_TRIGROUP* b) { return rank(a) < rank(b); });
    // The spare value is carried across the init call, so a reorder leaves it as it was.
    const int32_t spare = list->spare;
    zqcInitTriGroupList(list);
    list->spare = spare;
    for (KXC_TRIGROUP* g : groups) zqcAppendTriGroup(list, g);
}

}  // namespace

// Drops triangles that name one vertex index twice, then groups left without triangles, then
// subobjects left without groups. Indices are compared, not positions: (5, 5, 9) goes, while (5,
// 6, 9) stays even if vertices 5 and 6 lie at the same place.
int zqcRemoveDegenerateTriangles(KXC_OBJECT* object) {
    for (KXC_SUBOBJECT* s = object->subObjects.head; s;) {
        KXC_SUBOBJECT* nextSub = s->next;
        for (KXC_TRIGROUP* g = s->groups.head; g;) {
            // Read before the group can be removed below; nextSub does the same for the subobject.
            KXC_TRIGROUP* next = g->next;
            int32_t kept = 0;
            for (int32_t i = 0; i < g->triangles.count; ++i) {
                KXC_TRIANGLE& t = g->triangles[i];
                const int32_t* v = zqcTriangleData(&t);
                if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) {
                    // Both blocks must be freed here, because the triangle's slot is about to be
                    // overwritten or cut off by the new count.
                    zqcFree(t.data);
                    zqcFree(t.matrices);
                    continue;
                }
                // Survivors move down in place and keep their order. With triangles 0 to 3 and
                // number 1 degenerate, 2 lands in slot 1, 3 in slot 2, and the count becomes 3.
                g->triangles[kept++] = t;
            }
            g->triangles.count = kept;
            if (kept == 0) {
                // The meshset stays in the object's list; only the group goes.
                zqcFreeArray(&g->triangles);
                zqcRemoveTriGroup(&s->groups, g);
                --zqcMeshsetCount(object);
            }
            g = next;
        }
        if (s->groups.count == 0) zqcRemoveSubObject(&object->subObjects, s);
        s = nextSub;
    }
    return 0;
}

// The last sort decides: groups end up by material and, within one material, by skin matrix
// (rigid) or weight count (pliable). This relies on the sorts being stable, and swapping them
// would swap the priorities.
int zqcSortAllTriGroups(KXC_OBJECT* object) {
    const int32_t materials = object->materials.count;
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        if ((s->key & ZQC_KEY_SKINNING) == ZQC_KEY_RIGID) {
            // Groups without a skin matrix come with index 0; none is dropped.
            SortGroups(&s->groups, [](KXC_TRIGROUP* g) { return std::max(g->skinMatrixIndex, 0); });
        } else if ((s->key & ZQC_KEY_SKINNING) == ZQC_KEY_PLIABLE) {
            // Weight counts outside 0 to 8 share rank 9 and go behind the valid ones.
            SortGroups(&s->groups, [](KXC_TRIGROUP* g) {
                return g->weightsPerVertex >= 0 && g->weightsPerVertex <= 8 ? g->weightsPerVertex : 9;
            });
        }
        // An invalid material index ranks one past the last material, so such groups come last.
        SortGroups(&s->groups, [materials](KXC_TRIGROUP* g) {
            return g->materialIndex >= 0 && g->materialIndex < materials ? g->materialIndex : materials;
        });
    }
    return 0;
}

// Orders by kind first (unrecognised, opaque, punch-through, translucent) and by skinning within a
// kind (neither, rigid, pliable). The less important key is therefore sorted first.
int zqcSortSubObjects(KXC_LIST<KXC_SUBOBJECT>* subObjects) {
    auto skinning = [](const KXC_SUBOBJECT* s) {
        const uint32_t bits = s->key & ZQC_KEY_SKINNING;
        return bits == ZQC_KEY_RIGID ? 1 : bits == ZQC_KEY_PLIABLE ? 2 : 0;
    };
    auto kind = [](const KXC_SUBOBJECT* s) {
        switch (s->key & 7) {
            case ZQC_KEY_OPAQUE: return 1;
            case ZQC_KEY_PUNCHTHROUGH: return 2;
            case ZQC_KEY_TRANSLUCENT: return 3;
            default: return 0;
        }
    };
    std::vector<KXC_SUBOBJECT*> subs;
    for (KXC_SUBOBJECT* s = subObjects->head; s; s = s->next) subs.push_back(s);
    std::stable_sort(subs.begin(), subs.end(), [&](auto* a, auto* b) { return skinning(a) < skinning(b); });
    std::stable_sort(subs.begin(), subs.end(), [&](auto* a, auto* b) { return kind(a) < kind(b); });
    zqcClearList(subObjects);
    for (KXC_SUBOBJECT* s : subs) zqcAppendSubObject(subObjects, s);
    return 0;
}

// Gives each subobject the ascending list, without repeats, of the pictures its groups' materials
// use. Textures naming pictures 4, 1 and 4 mark two entries and yield {1, 4}. Counting while
// marking lets the array be allocated at its exact size.
int zqcBuildSubPictureLists(KXC_OBJECT* object) {
    const int32_t pictures = object->pictures.count;
    std::vector<uint8_t> marks;
    try {
        marks.resize(size_t(std::max(pictures, 0)));
    } catch (const std::bad_alloc&) {
        kxcError(201, "Memory allocation error [Picture Flag Table]");
        return 201;
    }
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        std::fill(marks.begin(), marks.end(), 0);
        int32_t count = 0;
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            if (g->materialIndex < 0 || g->materialIndex >= object->materials.count) continue;
            const KXC_MATERIAL& m = object->materials[g->materialIndex];
            for (int32_t t = 0; t < m.textures.count; ++t) {
                const int32_t p = m.textures[t].pictureIndex;
                if (p >= 0 && p < pictures && !marks[size_t(p)]) {
                    marks[size_t(p)] = 1;
                    ++count;
                }
            }
        }
        // The old list is freed before the empty test, so a rerun leaves no outdated pictures on a
        // subobject that now uses none.
        zqcFreeArray(&s->array);
        if (count == 0) continue;
        s->array.items = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * size_t(count)));
        if (!s->array.items) {
            kxcError(201, "Memory allocation error [SubPicture List]");
            return 201;
        }
        s->array.capacity = count;
        for (int32_t p = 0; p < pictures; ++p)
            if (marks[size_t(p)]) s->array[s->array.count++] = p;
    }
    return 0;
}
