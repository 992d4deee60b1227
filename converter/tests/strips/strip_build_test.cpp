/*
 * Runs the strip builder on small and large meshes and decodes what it makes back into triangles,
 * so that a strip counts as right when it draws the input with the input's windings, however it
 * was cut. The fixture's options_ is the state the tests share with the builder: a test sets
 * fields in it, makes an object in a RecordScene, calls Build, then walks the groups' strips. A
 * successful build moves a group's triangles into strips, so each build needs an object of its
 * own. The other tests look at exact index order, status codes, recorded errors and the log.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "kxr.h"
#include "strips/strip_fixture.h"

using namespace strip_test;

namespace {

class StripBuild : public ConverterTest {
protected:
    // The base set-up runs first, so the values here are the last written. They pick the pattern
    // builder, spin 2 and no maximum count (-1); a test changes just the fields it is about.
    void SetUp() override {
        ConverterTest::SetUp();
        options_.stripSpinType = 2;
        options_.stripMaxCount = -1;
        options_.newStrip = 1;
        options_.stripNumCost = 1;
        options_.stripVertexNumCost = 1;
        options_.connectStripLevel = 2;
        options_.nvVertexCacheSize = 24;
    }
    // Gives back the builder's status: 0 on success, 300 after an option error.
    int Build(KXC_OBJECT* o) { return zqcBuildStrips(o, &options_); }
};

enum Builder { kPattern, kClassic, kNv };

// Writes both switches on each call, so a builder chosen for an earlier case does not stay on.
// kClassic is the case where both end up 0.
void choose(KXRConvertOptions* o, Builder b) {
    o->useNvTriStirp = b == kNv;
    o->newStrip = b == kPattern;
}

// Every builder, decoded back into triangles, gives exactly the group's
// triangles with their windings; the strip maximum count holds for the
// builders that honour it.
TEST_F(StripBuild, EveryBuilderKeepsEveryTriangleWithItsWinding) {
    // The order matters: variants marked smallOnly skip the first two meshes, which are the large
    // ones.
    const std::vector<Triangles> meshes = {grid(7, 5), randomMesh(3, 120, 30), randomMesh(4, 40, 6), oddMesh(),
                                           holedGrid(5, 8, 6), {4, 7, 9}};
    struct Variant {
        Builder builder;
        int spin;
        int32_t maxCount;
        // Search mode, search level, or restart on for the three builders;
        // it also varies how eagerly the connections join.
        int32_t mode;
        bool smallOnly;  // the slow searches run on the small meshes only
    } variants[] = {
        {kPattern, 2, -1, 0, false}, {kPattern, 1, -1, 1, false}, {kPattern, 0, 5, 2, true},
        {kPattern, 2, 3, 1, false},  {kClassic, 2, -1, 0, false}, {kClassic, 1, 7, 1, true},
        {kClassic, 0, -1, 2, true},  {kClassic, 2, 5, 3, true},   {kNv, 2, -1, 0, false},
        {kNv, 1, -1, 1, false},
    };
    for (const Variant& v : variants) {
        RecordScene scene;
        // The mesh number i below counts within this shortened list, not within meshes.
        const std::vector<Triangles> used(meshes.begin() + (v.smallOnly ? 2 : 0), meshes.end());
        KXC_OBJECT* o = makeObject(&scene, used);
        choose(&options_, v.builder);
        options_.stripSpinType = v.spin;
        options_.stripMaxCount = v.maxCount;
        options_.stripSearchMode = v.mode;
        // One number feeds the options of all three builders, since each variant runs just one of
        // them. Mode 3 therefore also means connect level 4 - 3 = 1 and vertex cost 3 % 2 = 1.
        options_.stripSearchLevel = v.mode;
        options_.stripPriority = v.mode;
        options_.nvEnableRestart = v.mode;
        options_.nvRestartIndex = 0xFFFF;
        options_.connectStripLevel = 4 - v.mode;
        options_.stripVertexNumCost = v.mode % 2;  // 0 joins whatever fits
        ASSERT_EQ(Build(o), 0);
        int i = 0;
        for (KXC_SUBOBJECT* s = o->subObjects.head; s; s = s->next, ++i) {
            const KXC_TRIGROUP* g = s->groups.head;
            // The triangles have been taken over by the strips; a count left here would mean that
            // some were drawn twice or not converted.
            EXPECT_EQ(g->triangles.count, 0);
            // The last argument is the restart index the decoder must break at. It is -1 for none,
            // because 0xFFFF is written as a restart just by the NvTriStrip builder with restart
            // on.
            EXPECT_EQ(groupTriangles(g, v.spin, v.builder == kNv && v.mode ? 0xFFFF : -1),
                      listTriangles(used[size_t(i)]))
                << "builder " << v.builder << " spin " << v.spin << " max " << v.maxCount << " mode " << v.mode
                << " mesh " << i;
            for (int32_t k = 0; k < g->strips.count; ++k) {
                EXPECT_EQ(g->strips[k].materialIndex, 3);
                if (v.builder != kNv && v.maxCount > 0) {
                    EXPECT_LE(g->strips[k].vertexCount, v.maxCount);
                }
                // Spin 0 may mix both directions. For 1 and 2 the opposite direction is refused
                // rather than one type demanded, so plain lists pass as well.
                if (v.spin) {
                    EXPECT_NE(g->strips[k].primitiveType, v.spin == 1 ? ZQC_PRIM_STRIP_L : ZQC_PRIM_STRIP_R);
                }
            }
        }
    }
}

// Strip lengths are 16-bit: whatever a builder makes, longer strips are cut
// into strips that draw the same triangles with the same winding.
TEST_F(StripBuild, NoStripOutgrowsItsSixteenBitLength) {
    struct Case {
        const char* what;
        int32_t type;
        // A strip of n different indices draws n - 2 triangles. So 131,069 indices draw 131,067,
        // one more than two strips of 65,535 can hold (2 x 65,533 = 131,066).
        int32_t count;
        int32_t restart;  // -1: none; else every 40,000th index is a restart
    } cases[] = {
        {"right strip", ZQC_PRIM_STRIP_R, 150001, -1},
        {"left strip", ZQC_PRIM_STRIP_L, 131069, -1},
        {"just fits", ZQC_PRIM_STRIP_R, 65535, -1},
        {"one over", ZQC_PRIM_STRIP_L, 65536, -1},
        {"runs between restarts", ZQC_PRIM_STRIP_R, 200000, 0xFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {{0, 1, 2}});
        KXC_TRIGROUP* g = firstGroup(o);
        std::vector<int32_t> indices(size_t(c.count));
        // Counting upwards makes every window of three a real triangle, so a lost or doubled one
        // shows. With restarts, 200,000 indices fall into five runs of 39,999, each short enough
        // by itself although the whole is not. The restart value 0xFFFFF lies above every index
        // used.
        for (int32_t i = 0; i < c.count; ++i)
            indices[size_t(i)] = c.restart >= 0 && i % 40000 == 39999 ? c.restart : i;
        auto* stored = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * indices.size()));
        std::copy(indices.begin(), indices.end(), stored);
        *zqcGrowArray(&g->strips) = {c.type, 3, c.count, stored};
        *zqcGrowArray(&g->strips) = {ZQC_PRIM_LIST, 3, 3, static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * 3))};
        std::copy_n(indices.begin(), 3, g->strips[1].indices);
        // Decoded before the split, which changes the group's strips in place. The spin handed
        // over matches the strip's own direction: 2 for left, 1 for right.
        const std::vector<Tri> before = groupTriangles(g, c.type == ZQC_PRIM_STRIP_L ? 2 : 1, c.restart);

        ASSERT_EQ(zqcSplitLongStrips(o, c.restart), 0);
        EXPECT_EQ(groupTriangles(g, c.type == ZQC_PRIM_STRIP_L ? 2 : 1, c.restart), before);
        for (int32_t k = 0; k < g->strips.count; ++k) {
            EXPECT_LE(g->strips[k].vertexCount, ZQC_MAX_STRIP_INDICES) << k;
            EXPECT_EQ(g->strips[k].materialIndex, 3);
        }
        EXPECT_EQ(g->strips[g->strips.count - 1].primitiveType, ZQC_PRIM_LIST) << "other primitives stay as they are";
        // A strip that already fits must not be cut: it and the list added after it make two.
        if (c.count <= ZQC_MAX_STRIP_INDICES) {
            EXPECT_EQ(g->strips.count, 2);
        }
    }
    // The builder itself, as a DirectX conversion runs it: a 190 x 190 grid in
    // one group and no maximum count join into one strip of over 100,000 indices.
    RecordScene scene;
    const Triangles big = grid(190, 190);
    KXC_OBJECT* o = makeObject(&scene, {big});
    kxrSetDefaultDirectXG20ConvertOptions(&options_);
    // Set after the defaults, so that they cannot put a maximum count back.
    options_.stripMaxCount = -1;
    ASSERT_EQ(Build(o), 0);
    const KXC_TRIGROUP* g = firstGroup(o);
    for (int32_t k = 0; k < g->strips.count; ++k) EXPECT_LE(g->strips[k].vertexCount, ZQC_MAX_STRIP_INDICES);
    // The spin is read from the options because the defaults may have replaced the 2 from SetUp.
    EXPECT_EQ(groupTriangles(g, options_.stripSpinType), listTriangles(big, options_.stripSpinType != 2));
}

TEST_F(StripBuild, StatisticsLinesCountEveryStrip) {
    RecordScene scene;
    KXC_OBJECT* o = makeObject(&scene, {{}, {}});
    KXC_TRIGROUP* g = firstGroup(o);
    // The strip 1 1 2 3 has two windows, 1 1 2 (degenerate) and 1 2 3; the second strip adds one
    // triangle. That gives 3 triangles with 1 degenerate among them, and 7 vertices over 2 strips
    // average 3.50.
    static int32_t a[] = {1, 1, 2, 3}, b[] = {5, 6, 7};
    KXC_STRIP strips[] = {{1, 0, 4, a}, {4, 0, 3, b}};
    g->strips = {2, strips, 2};
    zqcPrintStripStatistics(o);
    EXPECT_EQ(LogText(),
              "Number of strips               : 2\n"
              "Number of strip vertices       : 7\n"
              "Number of triangles            : 3\n"
              "Number of degenerate triangles : 1\n"
              "Length of the longest strip    : 4\n"
              "Average length of strips       : 3.50\n");
    // The group points at arrays that were not allocated for it, so it is emptied before the scene
    // goes away.
    g->strips = {0, nullptr, 0};
}

TEST_F(StripBuild, NoStripsNoStatistics) {
    RecordScene scene;
    EXPECT_EQ(Build(makeObject(&scene, {{}})), 0);
    EXPECT_EQ(Build(scene.AddObject("empty")), 0);
    EXPECT_EQ(LogText(), "");
}

TEST_F(StripBuild, OptionErrorsStopBeforeAnyStrip) {
    struct Case {
        const char* what;
        void (*set)(KXRConvertOptions*);
        std::string message;
    } cases[] = {
        {"primitive type", [](KXRConvertOptions* o) { o->vertexFormat = 1, o->commonPrimitiveType = 2; },
         "Option error.[Primitive Type]"},
        {"spin", [](KXRConvertOptions* o) { o->stripSpinType = 3; }, "Option error.[Strip Sort Type]"},
        {"priority", [](KXRConvertOptions* o) { o->newStrip = 0, o->stripPriority = 6; },
         "Option error.[Strip Priority Type]"},
        {"level", [](KXRConvertOptions* o) { o->newStrip = 0, o->stripSearchLevel = 4; },
         "Option error.[Strip Search Level]"},
        {"connect level", [](KXRConvertOptions* o) { o->newStrip = 0, o->connectStripLevel = 5; },
         "Option error (Connect Strip Level)"},
    };
    for (const Case& c : cases) {
        // Each case changes a few fields and leaves them changed, so the set-up is run again by
        // hand. Without it the spin of 3 would still be there when the priority case runs, and the
        // error list would hold more than the one message expected.
        SetUp();
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {grid(2, 2)});
        c.set(&options_);
        EXPECT_EQ(Build(o), 300) << c.what;
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{300, c.message}})) << c.what;
        // The check comes before any triangle is used: the 2 x 2 grid still has its 2 x 4 = 8.
        EXPECT_EQ(firstGroup(o)->triangles.count, 8) << c.what;
        EXPECT_EQ(LogText(), "") << c.what;
    }
}

TEST_F(StripBuild, BuilderSwitchesDecideWhichOptionsCount) {
    RecordScene scene;
    KXC_OBJECT* o = makeObject(&scene, {grid(2, 1)});
    // Both switches on: NvTriStrip runs and priority and level are not examined.
    options_.useNvTriStirp = 1;
    options_.stripPriority = 6;
    options_.stripSearchLevel = 9;
    options_.nvListsOnly = 1;
    EXPECT_EQ(Build(o), 0);
    // Without this, a group with no strips would pass the loop below unchecked.
    ASSERT_GT(firstGroup(o)->strips.count, 0);
    for (int32_t i = 0; i < firstGroup(o)->strips.count; ++i)
        EXPECT_EQ(firstGroup(o)->strips[i].primitiveType, ZQC_PRIM_LIST);

    // A bad sort type is found after the strips are built; they stay.
    KXC_OBJECT* p = makeObject(&scene, {grid(2, 1)});
    // newStrip is still 1, so the pattern builder runs now. Priority 6 and level 9 are also still
    // set, yet the error reported is the one for the sort type.
    options_.useNvTriStirp = 0;
    options_.stripSortType = 3;
    EXPECT_EQ(Build(p), 300);
    EXPECT_EQ(Rec().errors.back(), (ErrorMessage{300, "Option error.[Strip Sort Type]"}));
    EXPECT_GT(firstGroup(p)->strips.count, 0);
    EXPECT_EQ(firstGroup(p)->triangles.count, 0);
}

TEST_F(StripBuild, NvTriStripGetsTheTrianglesTurnedForTheSpin) {
    // The input is 4 7 9 each time. Spin 2 keeps it, while spins 1 and 0 swap the last two
    // indices.
    struct Case {
        int spin;
        std::vector<int32_t> indices;
        int32_t type;
    } cases[] = {{1, {4, 9, 7}, ZQC_PRIM_LIST}, {0, {4, 9, 7}, ZQC_PRIM_LIST}, {2, {4, 7, 9}, ZQC_PRIM_LIST}};
    for (const Case& c : cases) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {{4, 7, 9}});
        options_.useNvTriStirp = 1;
        options_.nvListsOnly = 1;
        options_.stripSpinType = c.spin;
        ASSERT_EQ(Build(o), 0);
        const KXC_TRIGROUP* g = firstGroup(o);
        ASSERT_EQ(g->strips.count, 1);
        EXPECT_EQ(g->strips[0].primitiveType, c.type);
        // Compared index by index, because the order handed over is the point here and not just
        // the winding.
        EXPECT_EQ(std::vector<int32_t>(g->strips[0].indices, g->strips[0].indices + 3), c.indices);
    }
    // Lists only holds for a mesh that would make strips, too.
    {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {grid(4, 3)});
        options_.useNvTriStirp = 1;
        options_.nvListsOnly = 1;
        options_.stripSpinType = 1;
        ASSERT_EQ(Build(o), 0);
        const KXC_TRIGROUP* g = firstGroup(o);
        ASSERT_GT(g->strips.count, 0);
        for (int32_t i = 0; i < g->strips.count; ++i) EXPECT_EQ(g->strips[i].primitiveType, ZQC_PRIM_LIST);
        EXPECT_EQ(groupTriangles(g, 1), listTriangles(grid(4, 3)));
    }
    // Strips take the spin's type.
    for (int spin : {1, 2}) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {grid(3, 3)});
        options_.useNvTriStirp = 1;
        options_.nvListsOnly = 0;
        options_.stripSpinType = spin;
        ASSERT_EQ(Build(o), 0);
        // The spin number doubles as the primitive type expected: spin 1 gives type 1, spin 2
        // gives type 2.
        EXPECT_EQ(firstGroup(o)->strips[0].primitiveType, spin);
    }
}

TEST_F(StripBuild, MaximumCountIsStoredAndLimitsStrips) {
    for (Builder b : {kPattern, kClassic}) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {grid(3, 2), grid(1, 1)});
        choose(&options_, b);
        options_.stripMaxCount = -1;
        ASSERT_EQ(Build(o), 0);
        // -1 is stored as the largest int32_t, so a plain comparison with the limit works for
        // unlimited groups too.
        for (KXC_SUBOBJECT* s = o->subObjects.head; s; s = s->next) EXPECT_EQ(s->groups.head->stripMaxCount, INT32_MAX);

        KXC_OBJECT* p = makeObject(&scene, {grid(3, 2)});
        options_.stripMaxCount = 3;
        ASSERT_EQ(Build(p), 0);
        const KXC_TRIGROUP* g = firstGroup(p);
        // Three indices hold one triangle, so nothing can be joined: 3 x 2 quads of two triangles
        // each make 12 strips.
        EXPECT_EQ(g->strips.count, 12) << b;
        for (int32_t i = 0; i < g->strips.count; ++i) EXPECT_EQ(g->strips[i].vertexCount, 3);
    }
}

TEST_F(StripBuild, SortOrdersStripsByLength) {
    for (int32_t sort : {1, 2}) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {holedGrid(11, 8, 8)});
        options_.stripSortType = sort;
        options_.stripVertexNumCost = 10;  // no joins: strips of many lengths
        ASSERT_EQ(Build(o), 0);
        const KXC_TRIGROUP* g = firstGroup(o);
        // At least three strips are needed for the order to mean much; equal neighbours are
        // accepted in both directions.
        ASSERT_GT(g->strips.count, 2);
        for (int32_t i = 1; i < g->strips.count; ++i) {
            if (sort == 1) EXPECT_LE(g->strips[i - 1].vertexCount, g->strips[i].vertexCount);
            else EXPECT_GE(g->strips[i - 1].vertexCount, g->strips[i].vertexCount);
        }
    }
}

TEST_F(StripBuild, ClassicSingleTrianglesAndPairs) {
    // In the third case the strip 1 2 3 4 draws 1 2 3 and then 2 3 4, which stands at an odd place
    // and is turned to 3 2 4, the second input triangle.
    struct Case {
        Triangles tris;
        int spin;
        std::vector<int32_t> strip;
        int32_t type;
    } cases[] = {
        {{4, 7, 9}, 2, {4, 7, 9}, ZQC_PRIM_STRIP_L},
        {{4, 7, 9}, 1, {4, 9, 7}, ZQC_PRIM_STRIP_R},
        {{1, 2, 3, 3, 2, 4}, 2, {1, 2, 3, 4}, ZQC_PRIM_STRIP_L},
    };
    for (const Case& c : cases) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {c.tris});
        choose(&options_, kClassic);
        options_.stripSpinType = c.spin;
        ASSERT_EQ(Build(o), 0);
        const KXC_TRIGROUP* g = firstGroup(o);
        ASSERT_EQ(g->strips.count, 1);
        EXPECT_EQ(g->strips[0].primitiveType, c.type);
        EXPECT_EQ(std::vector<int32_t>(g->strips[0].indices, g->strips[0].indices + g->strips[0].vertexCount), c.strip);
    }
}

// Edges are told apart by both their indices in full: 65537-65538 is not
// 1-2, though their low 16 bits are.
TEST_F(StripBuild, ClassicTellsEdgesApartPastSixteenBits) {
    // Cut to 16 bits the second triangle would read 2 1 3, a perfect neighbour across edge 1-2,
    // and the two would wrongly become one strip.
    const Triangles tris = {1, 2, 3, 65538, 65537, 65539};
    for (Builder b : {kClassic, kPattern}) {
        RecordScene scene;
        KXC_OBJECT* o = makeObject(&scene, {tris});
        choose(&options_, b);
        // Keeps the classic connection from bridging the two triangles. The pattern builder is
        // held back by the costs of 1 and 1 from SetUp: a bridge makes 8 indices out of 3 + 3, two
        // more than before, where one is allowed.
        options_.connectStripLevel = 0;
        ASSERT_EQ(Build(o), 0);
        EXPECT_EQ(firstGroup(o)->strips.count, 2);
        EXPECT_EQ(groupTriangles(firstGroup(o), 2), listTriangles(tris));
    }
}

}  // namespace
