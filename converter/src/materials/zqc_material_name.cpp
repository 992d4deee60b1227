// Material output names, the material name list and the texture order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "materials/zqc_material.h"
#include "driver/zqc_stages.h"

namespace {

// Cuts tag sections off material names, builds and sorts the name list, makes output names unique
// within an object, and reorders textures together with their motions. MaterialTagCut decides the
// cut for both the name list and the output names, so the two agree on where a tag begins. The
// tags are lost once zqcMakeMaterialNames has run, so attributes must be decoded from the names
// before that. zqcSortTextures relies on firstMotion being current and on a material's motions
// standing together in the list.
constexpr uint32_t kTextureChannels = 0x1e000;

// strchr also finds the terminator of its string, so the end of a name has to be ruled out
// separately.
bool TagLetter(char c) { return std::strchr("dgilsux", c) != nullptr && c != '\0'; }

// Returns the length to keep. A tag is a run of at least two underscores, then K and a tag letter;
// just the last two underscores go with it. "wood__Kd" gives 4 and "wood___Kd" gives 5, which
// leaves "wood_". In "a__Key__Ku" the first K is no tag, the scan goes on, and the result is 6.
size_t MaterialTagCut(const char* name) {
    const size_t n = std::strlen(name);
    size_t i = 0;
    while (i + 1 < n) {
        if (!(name[i] == '_' && name[i + 1] == '_')) {
            ++i;
            continue;
        }
        size_t j = i;
        while (name[j] == '_') ++j;
        if (name[j] != 'K') {
            i = j;
            continue;
        }
        const char next = name[j + 1];
        if (TagLetter(next)) return j - 2;
        if (next == '\0') break;
        // An underscore right after K may begin the next run, so it is not skipped.
        i = next == '_' ? j + 1 : j + 2;
    }
    return n;
}

}  // namespace

char* zqcStripMaterialTags(char* name) {
    name[MaterialTagCut(name)] = '\0';
    return name;
}

// Replaces the old content of the list. With no materials, or when the allocation fails, the list
// stays cleared. Names are shortened to the fixed buffer before the tags are cut, so a tag beyond
// the buffer's end is lost by the shortening.
int zqcBuildMaterialNameList(KXC_ARRAY<KXC_MATERIALNAME>* list, const KXC_ARRAY<KXC_MATERIAL>* materials) {
    zqcClearArray(list);
    if (materials->count <= 0) return 0;
    auto* items = static_cast<KXC_MATERIALNAME*>(
        ZQC_MALLOC(sizeof(KXC_MATERIALNAME) * static_cast<size_t>(materials->count)));
    if (!items) {
        kxcError(201, "Memory allocation error [KXC_MATERIALNAME]");
        return 201;
    }
    for (int32_t i = 0; i < materials->count; ++i) {
        items[i].index = i;
        std::snprintf(items[i].name, sizeof items[i].name, "%s", (*materials)[i].name.c_str());
        zqcStripMaterialTags(items[i].name);
    }
    list->items = items;
    list->capacity = materials->count;
    list->count = materials->count;
    return 0;
}

// Type 0 orders by index and then name, type 1 by name and then index. Either way entries equal in
// both fields end up next to each other, which the removal of duplicates below depends on.
int zqcSortMaterialNameList(KXC_ARRAY<KXC_MATERIALNAME>* list, const KXRConvertOptions* options) {
    const int32_t type = options->matNameListSortType;
    if (type != 0 && type != 1) {
        kxcError(300, "ILLEGAL MATERIAL NAME SORT TYPE");
        return 300;
    }
    auto byName = [](const KXC_MATERIALNAME& a, const KXC_MATERIALNAME& b) { return std::strcmp(a.name, b.name); };
    std::sort(list->items, list->items + list->count, [&](const KXC_MATERIALNAME& a, const KXC_MATERIALNAME& b) {
        const int names = byName(a, b);
        if (type == 0) return a.index != b.index ? a.index < b.index : names < 0;
        return names != 0 ? names < 0 : a.index < b.index;
    });
    // Once merged materials have been remapped, several entries can share an index. (0,"a"),
    // (0,"a"), (0,"b") shrinks to (0,"a"), (0,"b"): a different name for the same index is kept.
    int32_t kept = 0;
    for (int32_t i = 0; i < list->count; ++i) {
        if (kept > 0 && (*list)[kept - 1].index == (*list)[i].index && byName((*list)[kept - 1], (*list)[i]) == 0)
            continue;
        if (kept != i) (*list)[kept] = (*list)[i];
        ++kept;
    }
    list->count = kept;
    return 0;
}

int zqcMakeMaterialNames(KXC_ARRAY<KXC_MATERIAL>* materials, const char* objectName) {
    for (int32_t i = 0; i < materials->count; ++i) {
        KXC_MATERIAL& m = (*materials)[i];
        std::string own = m.name.c_str();
        own.resize(MaterialTagCut(own.c_str()));
        const std::string full = std::string(objectName) + "_" + own;
        if (zqcSetText(&m.name, full.c_str()) != 0) return 201;
        zqcMakeValidName(&m.name);
    }
    // From the back, so the earlier names are still unnumbered when counted.
    for (int32_t i = materials->count - 1; i > 0; --i) {
        KXC_MATERIAL& m = (*materials)[i];
        int32_t same = 0;
        for (int32_t k = 0; k < i; ++k)
            if (std::strcmp((*materials)[k].name.c_str(), m.name.c_str()) == 0) ++same;
        if (same == 0) continue;
        char suffix[24];
        // Three materials named "obj_a" become "obj_a", "obj_a__2" and "obj_a__3".
        std::snprintf(suffix, sizeof suffix, "__%d", same + 1);
        if (zqcAppendText(&m.name, suffix) != 0) return 201;
    }
    return 0;
}

int zqcSortTextures(KXC_OBJECT* object) {
    KXC_MOTIONLIST& list = object->materialMotions;
    for (int32_t mi = 0; mi < object->materials.count; ++mi) {
        KXC_MATERIAL& material = object->materials[mi];
        KXC_ARRAY<KXC_TEXTURE>& textures = material.textures;
        for (int32_t t = 0; t < textures.count; ++t) zqcInitMotionList(&textures[t].motions);

        KXC_MOTION* insertAfter = nullptr;
        bool moved = false;
        const bool firstWasTexture = material.firstMotion && (material.firstMotion->channel & kTextureChannels);
        for (KXC_MOTION* m = material.firstMotion; m && m->owner == mi;) {
            KXC_MOTION* next = m->next;
            if ((m->channel & kTextureChannels) && m->secondOwner >= 0 && m->secondOwner < textures.count) {
                // The motion before the first one taken out stays in the list, so it marks the
                // place where the sorted motions go back in. It is null when the first one taken
                // out was the list head.
                if (!moved) insertAfter = m->prev;
                moved = true;
                zqcRemoveMotion(&list, m);
                zqcAppendMotion(&textures[m->secondOwner].motions, m);
            }
            m = next;
        }

        // Stable insertion sort by kind.
        for (int32_t i = 1; i < textures.count; ++i) {
            // The texture record includes its motion list, so the motions travel with the texture
            // when it changes place.
            const KXC_TEXTURE t = textures[i];
            int32_t j = i;
            while (j > 0 && textures[j - 1].mapKind > t.mapKind) {
                textures[j] = textures[j - 1];
                --j;
            }
            textures[j] = t;
        }

        if (!moved) continue;
        KXC_MOTION* first = nullptr;
        for (int32_t t = 0; t < textures.count; ++t) {
            for (KXC_MOTION* m = textures[t].motions.head; m;) {
                KXC_MOTION* next = m->next;
                // The texture's new position replaces the old index. With kinds 2, 1 the textures
                // swap, and motions of texture 0 now name texture 1.
                m->secondOwner = t;
                zqcInsertMotion(&list, insertAfter, m);
                insertAfter = m;
                if (!first) first = m;
                m = next;
            }
            zqcInitMotionList(&textures[t].motions);
        }
        if (firstWasTexture) material.firstMotion = first;
    }
    return 0;
}
