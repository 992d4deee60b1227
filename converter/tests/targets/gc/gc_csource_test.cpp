// The C source of every GameCube writer compiles against the GameCube form
// of the format header, and the header's records have the sizes of the rows
// the binary holds.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "targets/gc/gc_test_support.h"

using namespace d3d9test;
using namespace gctest;

namespace {

// Builds one object that mixes rigid and weighted lists, several primitives and morph targets,
// runs the GameCube object and morph target writers on it, and compiles their joined C source. The
// second test uses the same compile helper to check record sizes, through declarations that are
// legal C only when the size matches. In both, an empty string from CompileC means success.
class GcCSourceTest : public GcWriterTest {};

TEST_F(GcCSourceTest, EveryRecordKindCompiles) {
    struct Form {
        int32_t posFormat, morphPosFormat, nrmFormat, morphNrmFormat, displayList;
    };
    for (const Form& f : {Form{0, 0, 0, 0, 1}, Form{6, 1, 1, 1, 0}, Form{9, 7, 2, 2, 1}, Form{1, 10, 1, 4, 0}}) {
        SCOPED_TRACE(f.posFormat);
        options_.vtxNrmFormat = f.nrmFormat;
        options_.morphVtxNrmFormat = f.morphNrmFormat;
        options_.displayList = f.displayList;
        options_.debugComment = options_.floatValueComment = 1;
        // The names here hold spaces, hyphens, a slash and a leading digit, none of which a C
        // identifier can have, so the source compiles only if the writers turn them into legal
        // identifiers.
        Object obj("my obj");
        obj.AddNode("root", 0);
        List& a = obj.AddList("list-1", 4, 0x1F);
        // 6 % 3 and 9 % 3 give 0 and 1 % 3 gives 1, so the last row is the one that writes this
        // list with UV format 1.
        a.mesh.uvFormat = f.posFormat % 3;
        for (int i = 0; i < 4; ++i) a.AddVertex({float(i), 0.5f, -0.25f}, {0, 0, 1}, {0.5f, 0.25f});
        List& b = obj.AddList("9skin", 1, 0x9);
        for (int i = 0; i < 3; ++i) {
            b.AddVertex({0, float(i), 0});
            // The start is read before this vertex's weights are pushed. The three vertices start
            // at 0, 1 and 3 and take 1, 2 and 3 weights of 1, 1/2 and 1/3, so each set sums to
            // one.
            b.vertices.back().weightStart = int32_t(b.weights.size());
            b.vertices.back().weightCount = i + 1;
            for (int k = 0; k <= i; ++k) b.weights.push_back({k, 1.0f / float(i + 1)});
        }
        List& c = obj.AddList("two", 1, 0x1);
        c.AddVertex({0, 0, 0});
        c.weights = {{1, 0.5f}, {2, 0.5f}};
        c.vertices.back().weightStart = 0;
        c.vertices.back().weightCount = 2;
        // A deque keeps its elements in place as it grows, so the first target's UVs stay valid
        // when the second target's are added.
        std::deque<std::vector<KXC_FLOAT2>> uvs;
        for (List* l : {&a, &b}) {
            l->morphStore.emplace_back();
            KXC_MORPHTARGET& t = l->morphStore.back();
            zqcInitMorphTarget(&t);
            Name(t.name, "smile/2");
            t.presence = 0x53;
            Point(t.positions, l->positions);
            Point(t.normals, l->normals);
            Point(t.diffuse, l->diffuse);
            Point(t.uvs, uvs.emplace_back(l->uvs.size(), KXC_FLOAT2{0.75f, 0.5f}));
        }
        obj.morphNames.resize(2);
        Name(obj.morphNames[0], "smile/2");
        Name(obj.morphNames[1], "unused");
        KXC_SUBOBJECT& s = obj.AddSubObject("rigid one", 0x101);
        obj.AddMeshset(s, "m 0", &a, {{1, {0, 1, 2, 3}}, {2, {3, 2, 1}}});
        obj.AddMeshset(s, "m-1", &b, {{1, {0, 1, 2}}});
        obj.AddMeshset(s, "m2", &c, {{1, {0, 0, 0}}});
        KXC_OBJECT* o = obj.Bind();
        o->posFormat = f.posFormat;
        o->morphPosFormat = f.morphPosFormat;

        Capture object, morph;
        object.Run([&](KXWriter* chain) { kxcOutputGcObject(chain, o, &options_); }, 0);
        morph.Run([&](KXWriter* chain) { kxcOutputGcMorphTargets(chain, o); }, kxwChunkId("KGMT"));
        EXPECT_EQ(object.file.Unresolved(), 0);
        EXPECT_EQ(morph.file.Unresolved(), 0);
        // The two sources are joined into one translation unit, so a name defined by both would
        // fail to compile.
        const std::string source = object.source + morph.source;
        EXPECT_EQ(outtest::CompileC(source, "gc", "kxformat_gc.h"), "") << source;
    }
}

// Element sizes of the arrays the binary writes row by row.
TEST(GcFormatHeader, RowRecordsHaveTheSizesOfTheirBinaryRows) {
    std::string checks;
    int n = 0;
    // A wrong size makes the array length -1, which C rejects. The first call adds "typedef char
    // size1[sizeof(KXS_VTXMEMBERTYPE_GC_POS_F32) == 12 ? 1 : -1];", and the counter keeps the
    // typedef names distinct.
    auto size = [&](const std::string& type, int bytes) {
        checks += "typedef char size" + std::to_string(++n) + "[sizeof(" + type + ") == " + std::to_string(bytes) +
                  " ? 1 : -1];\n";
    };
    size("KXS_VTXMEMBERTYPE_GC_POS_F32", 12);
    for (int bits = 0; bits <= 16; bits += 2) size("KXS_VTXMEMBERTYPE_GC_POS_S16_" + std::to_string(bits), 6);
    size("KXS_VTXMEMBERTYPE_GC_NRM_S8", 3);
    size("KXS_VTXMEMBERTYPE_GC_NBT_S16", 6);
    size("KXS_VTXMEMBERTYPE_GC_COL_U32", 4);
    size("KXS_VTXMEMBERTYPE_GC_TEX_S16_10", 4);
    size("KXS_VTXMEMBERTYPE_GC_WEIGHT_2", 4);
    size("KXS_VTXMEMBER_GC_WEIGHT", 4);
    size("KXS_VTXMEMBERTYPE_GC_WEIGHT_N", 4);
    size("KXS_VTXIDXTYPE_GC_P16_N16_T16", 6);
    size("KXS_VTXIDXTYPE_GC_PNW16_T16", 4);
    size("KXS_VTXIDXTYPE_GC_P16_NBT16_C16_T16_T16_T16_T16", 12);
    size("KXS_VTXIDXTYPE_GC_PW16", 2);
    // The macros scale and round as the converter does.
    checks += "static const Sint16 r[3] = { KXD_GC_S16(1.0, 14), KXD_GC_S16(-0.5, 0), KXD_GC_S16(0.25, 8) };\n";
    checks += "typedef char word[KXD_IDXTYPE_GC_P16_N16_T16 == 0x00C9002Au ? 1 : -1];\n";
    EXPECT_EQ(outtest::CompileC(checks, "gcsizes", "kxformat_gc.h"), "");
}

}  // namespace
