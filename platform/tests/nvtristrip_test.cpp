#include "platform/nvtristrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

using Tri = std::array<unsigned, 3>;

// Rotated so the smallest index leads: equal triangles with equal winding compare equal.
Tri canonical(unsigned a, unsigned b, unsigned c) {
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}

void addTri(std::vector<Tri>* out, unsigned a, unsigned b, unsigned c) {
    if (a != b && b != c && a != c) out->push_back(canonical(a, b, c));
}

std::vector<Tri> sorted(std::vector<Tri> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<Tri> listTriangles(const std::vector<unsigned short>& indices) {
    std::vector<Tri> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) addTri(&out, indices[i], indices[i + 1], indices[i + 2]);
    return sorted(out);
}

std::vector<Tri> decode(const PrimitiveGroup* groups, unsigned short count, int restart) {
    std::vector<Tri> out;
    for (unsigned short g = 0; g < count; ++g) {
        const PrimitiveGroup& p = groups[g];
        if (p.type == PT_LIST) {
            for (unsigned i = 0; i + 2 < p.numIndices; i += 3)
                addTri(&out, p.indices[i], p.indices[i + 1], p.indices[i + 2]);
            continue;
        }
        EXPECT_EQ(p.type, PT_STRIP);
        unsigned start = 0;
        for (unsigned i = 0; i <= p.numIndices; ++i) {
            if (i < p.numIndices && int(p.indices[i]) != restart) continue;
            for (unsigned k = start; k + 2 < i; ++k) {
                unsigned a = p.indices[k], b = p.indices[k + 1], c = p.indices[k + 2];
                if ((k - start) & 1) std::swap(a, b);
                addTri(&out, a, b, c);
            }
            start = i + 1;
        }
    }
    return sorted(out);
}

std::vector<unsigned short> grid(unsigned w, unsigned h) {
    std::vector<unsigned short> v;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            unsigned short a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            v.insert(v.end(), {a, b, c, b, d, c});
        }
    return v;
}

std::vector<unsigned short> randomMesh(unsigned seed, unsigned triangles, unsigned vertices) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<unsigned> pick(0, vertices - 1);
    std::vector<unsigned short> v;
    for (unsigned t = 0; t < triangles * 3; ++t) v.push_back(static_cast<unsigned short>(pick(rng)));
    return v;
}

struct Settings {
    bool restart, stitch, listsOnly;
    unsigned minSize, cache;
};

void apply(const Settings& s) {
    if (s.restart) EnableRestart(0xFFFF);
    else DisableRestart();
    SetCacheSize(s.cache);
    SetStitchStrips(s.stitch);
    SetMinStripSize(s.minSize);
    SetListsOnly(s.listsOnly);
}

TEST(NvTriStrip, EveryTriangleComesBackOnceWithItsWinding) {
    const Settings setups[] = {
        {false, true, false, 0, 0}, {true, true, false, 0, 16}, {false, false, false, 0, 24},
        {false, true, false, 4, 16}, {true, false, false, 3, 0},  {false, false, true, 0, 16},
    };
    // A fan of three triangles around an edge shared by all (non-manifold),
    // duplicated triangles, and triangles with repeated corners.
    const std::vector<unsigned short> odd = {0, 1, 2, 1, 0, 3, 0, 1, 4, 0, 1, 2, 5, 5, 6, 2, 1, 6, 7, 7, 7};
    const std::vector<std::vector<unsigned short>> meshes = {
        grid(9, 7), randomMesh(1, 300, 40), randomMesh(2, 50, 8), odd, {3, 4, 5}, {},
    };
    for (const Settings& s : setups) {
        apply(s);
        for (const auto& mesh : meshes) {
            PrimitiveGroup* groups = nullptr;
            unsigned short count = 0;
            ASSERT_TRUE(GenerateStrips(mesh.data(), unsigned(mesh.size()), &groups, &count));
            EXPECT_EQ(decode(groups, count, s.restart ? 0xFFFF : -1), listTriangles(mesh))
                << "restart " << s.restart << " stitch " << s.stitch << " lists " << s.listsOnly << " min "
                << s.minSize << " mesh of " << mesh.size() / 3;
            if (s.listsOnly) {
                for (unsigned short g = 0; g < count; ++g) EXPECT_EQ(groups[g].type, PT_LIST);
            }
            if (!s.listsOnly && (s.restart || s.stitch)) {
                int strips = 0;
                for (unsigned short g = 0; g < count; ++g) strips += groups[g].type == PT_STRIP;
                EXPECT_LE(strips, 1);
            }
            ReleasePrimitiveGroups(groups, count);
        }
    }
    apply({false, true, false, 0, 0});
}

TEST(NvTriStrip, GridBecomesLongStripsAndShortOnesGoToTheList) {
    apply({false, false, false, 0, 16});
    const auto mesh = grid(16, 16);
    PrimitiveGroup* groups = nullptr;
    unsigned short count = 0;
    ASSERT_TRUE(GenerateStrips(mesh.data(), unsigned(mesh.size()), &groups, &count));
    unsigned stripIndices = 0;
    for (unsigned short g = 0; g < count; ++g) stripIndices += groups[g].numIndices;
    // A strip costs about one index per triangle; a list three.
    EXPECT_LT(stripIndices, mesh.size() * 2 / 3);
    ReleasePrimitiveGroups(groups, count);

    // Minimum size above every strip: all triangles come back as one list.
    apply({false, false, false, 100000, 16});
    ASSERT_TRUE(GenerateStrips(mesh.data(), unsigned(mesh.size()), &groups, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(groups[0].type, PT_LIST);
    EXPECT_EQ(groups[0].numIndices, mesh.size());
    ReleasePrimitiveGroups(groups, count);
    apply({false, true, false, 0, 0});
}

TEST(NvTriStrip, ValidationRefusesAPartialTriangle) {
    const unsigned short indices[] = {0, 1, 2, 3};
    PrimitiveGroup* groups = nullptr;
    unsigned short count = 7;
    EXPECT_FALSE(GenerateStrips(indices, 4, &groups, &count, true));
    EXPECT_EQ(groups, nullptr);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(GenerateStrips(indices, 4, &groups, &count, false));
    EXPECT_EQ(decode(groups, count, -1), listTriangles({0, 1, 2}));
    ReleasePrimitiveGroups(groups, count);
}

}  // namespace
