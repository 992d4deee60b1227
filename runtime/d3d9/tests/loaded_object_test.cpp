// The converter's demo object as the loader expands it, copied whole: the
// size asked first is what the copy writes, and the copy reads the same.
#define KXDATA_DIRECT3D
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kxdata.h"
#include "kxruntime_d3d9.h"

namespace {

TEST(LoadedObjectCopy, SizeMatchesAndValuesCarryOver) {
    // The platform is a global setting of the loader. It has to be set before a file is opened and
    // is set back to the board at the end for whatever runs next.
    kxdSetPlatform(KXD_PLATFORM_DIRECT3D);
    for (const char* form : {"dxg20", "dxg20_common"}) {
        SCOPED_TRACE(form);
        std::string path = std::string(KX_D3D9_FIXTURES) + "/" + form + "/demo_cube.zko";
        char error[256] = "";
        KXD_FILE* file = kxdOpenFile(path.c_str(), error, sizeof error);
        ASSERT_NE(file, nullptr) << error;
        const KXS_OBJECT* src = nullptr;
        // There is no break, so the last object chunk in the file is the one copied.
        for (int i = 0; i < kxdGetChunkCount(file); ++i)
            if (kxdGetChunk(file, i)->kind == KXD_KIND_OBJECT) src = static_cast<const KXS_OBJECT*>(kxdGetChunk(file, i)->record);
        ASSERT_NE(src, nullptr);
        Sint32 size = kxGetObjectCopySize(src);
        ASSERT_GT(size, 0);
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
        // bytes would become 112.
        void* block = std::aligned_alloc(16, size_t(size + 15) / 16 * 16);
        EXPECT_EQ(kxCopyObject(block, src), size);
        auto* copy = static_cast<const KXS_OBJECT*>(block);
        EXPECT_EQ(copy->n_node, src->n_node);
        EXPECT_EQ(std::memcmp(copy->nodelist, src->nodelist, sizeof(KXS_NODE) * size_t(src->n_node)), 0);
        for (int v = 0; v < src->n_vtxlist; ++v) {
            // Only lists of this type have the description the casts below assume; others are
            // skipped.
            if (src->vtxlistptr_list[v].type != KXD_VTXTYPE_DX_VERTEXDESC) continue;
            auto* a = static_cast<const KXS_VTXLIST_DX_DESC*>(src->vtxlistptr_list[v].list);
            auto* b = static_cast<const KXS_VTXLIST_DX_DESC*>(copy->vtxlistptr_list[v].list);
            EXPECT_EQ(std::memcmp(a->list, b->list, size_t(a->num) * size_t(a->stride)), 0);
        }
        KXObjectStatistics one, other;
        kxClearObjectStatistics(&one);
        // Counting follows the object's own pointers, so equal totals show that the copy can be
        // walked from its root like the source.
        kxCountObjectStatistics(&one, nullptr, src, nullptr, nullptr, 0x80000000u);
        kxClearObjectStatistics(&other);
        kxCountObjectStatistics(&other, nullptr, copy, nullptr, nullptr, 0x80000000u);
        EXPECT_EQ(std::memcmp(&one, &other, sizeof one), 0);
        // The copy is one block, so a single free releases it. The source belongs to the file,
        // which is closed only after the last comparison.
        std::free(block);
        kxdClose(file);
    }
    kxdSetPlatform(KXD_PLATFORM_BOARD);
}

}  // namespace
