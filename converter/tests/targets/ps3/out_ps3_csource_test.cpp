// The C source of every PlayStation 3 writer compiles against the PlayStation
// 3 form of the format header, and the header names every vertex type the
// converter can write with its format word and record size.
#include <gtest/gtest.h>

#include <string>

#include "board/kxc_out_board.h"
#include "nodes/zqc_node.h"
#include "ps3/kxc_out_ps3.h"
#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Builds one object that reaches many kinds of PlayStation 3 record, captures the C text the
// writers print for it, and compiles that text against kxformat_ps3.h. The second test needs no
// object: it asks the type table about every odd word below 0x400000 and lets the C compiler
// confirm the header's constant and record size for each word found. In both tests an empty string
// from outtest::CompileC is the passing result.
class Ps3CSourceTest : public WriterTest {};

TEST_F(Ps3CSourceTest, EveryRecordKindCompiles) {
    // The same object is built twice, first with every format option at 0 and then at 1, because
    // the format choice changes the names of the record types.
    for (int32_t packed : {0, 1}) {
        SCOPED_TRACE(packed);
        options_.weightFormat = options_.vtxNrmFormat = options_.tangentFormat = options_.binomalFormat = packed;
        options_.vtxUvFormat = packed;
        options_.morphVtxPosFormat = options_.morphVtxNrmFormat = packed;
        options_.floatValueComment = options_.debugComment = 1;
        Object obj("my obj");
        KXC_NODE& n0 = obj.AddNode("root", 0);
        n0.flags = ZQC_NODE_RIGID_MESH;
        // The name holds a comment terminator. Debug comments are on, so a name copied unchanged
        // into a C comment would end it early and fail the compile.
        obj.AddNode("copy */ of root", 1);
        obj.instances = {{1, 0}};
        obj.AddList("empty", 1, 0x9);
        List& a = obj.AddList("list-1", 4, 0x1F);
        for (int i = 0; i < 4; ++i) a.AddVertex({float(i), 0, 0}, {0, 0, 1}, {0.5f, 0.25f});
        List& b = obj.AddList("9skin", 1, 0x20);
        // The list is declared with three weights per vertex, but each vertex below brings only
        // two, so one place per record has no weight of its own. Vertex i starts at entry 2 * i of
        // the shared array: vertex 3 uses entries 6 and 7.
        b.mesh.weightsPerVertex = 3;
        b.palette = {0, 1};
        for (int i = 0; i < 4; ++i) {
            b.AddVertex({0, float(i), 0});
            b.weights.push_back({0, 0.75f});
            b.weights.push_back({1, -0.25f});
            b.vertices.back().weightStart = 2 * i;
            b.vertices.back().weightCount = 2;
        }
        a.morphStore.emplace_back();
        KXC_MORPHTARGET& t = a.morphStore.back();
        zqcInitMorphTarget(&t);
        Name(t.name, "smile/2");
        t.presence = 0x7F;
        Point(t.positions, a.positions);
        Point(t.normals, a.normals);
        Point(t.tangents, a.tangents);
        Point(t.binormals, a.binormals);
        Point(t.diffuse, a.diffuse);
        Point(t.specular, a.specular);
        // Sized from the base list, so the target has one UV for each base UV whatever the number
        // of sets. The values differ from the base's (0.5, 0.25).
        std::vector<KXC_FLOAT2> moved(a.uvs.size(), KXC_FLOAT2{0.75f, 0.5f});
        Point(t.uvs, moved);
        // Only the first name has a target on a list. The second has none anywhere, and the null
        // descriptor is among the fragments expected below.
        obj.morphNames.resize(2);
        Name(obj.morphNames[0], "smile/2");
        Name(obj.morphNames[1], "unused");
        KXC_SUBOBJECT& s = obj.AddSubObject("rigid one", 0x101);
        obj.AddMeshset(s, "m 0", &a, {{1, {0, 1, 2, 3}}, {4, {0, 1, 2}}}).nodeIndex = 0;
        // A meshset without a single primitive run must still give C that compiles.
        obj.AddMeshset(s, "m-1", &b, {});
        KXC_MATERIAL& m = obj.AddMaterial("mat\"1");
        m.userProfile = 2;
        m.renderFlags = 0x80000109;
        m.blend.srcRgb = 0x302;
        m.blend.equation = 0x8006;
        m.blend.alphaRef = 128;
        KXC_TEXTURE& tex = obj.AddTexture(0);
        tex.mapKind = 1;
        tex.wrapU = 5;  // clamp: a border colour record
        tex.wrapV = 1;
        tex.filterMode = 1;
        tex.magFilter = 2;
        tex.minFilter = 3;
        tex.anisotropy = 4;
        tex.mipmapBias = 1;
        tex.lodBias = -0.5f;
        KXC_TEXTURE& env = obj.AddTexture(0);
        env.mapKind = 7;
        env.flags |= 0x400100;
        obj.AddMaterial("plain");
        KXC_OBJECT* o = obj.Bind();

        outtest::Capture object, morph;
        object.Run([&](KXWriter* chain) {
            kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 2);
            kxcOutputMaterialsPS3(chain, o);
            kxcOutputVertexListsPS3(chain, o, 1);
            kxcOutputPrimitiveListsPS3(chain, o);
            kxcOutputMeshsetListsGL(chain, o);
            kxcOutputVertexListsPS3(chain, o, 2);
            kxwEndChunk(chain);
        });
        morph.Run([&](KXWriter* chain) {
            kxwBeginChunk(chain, kxcGetChunkId(0x4), KXW_SIZE_LITTLE_ENDIAN, 2);
            kxcOutputMorphTargetArraysPS3(chain, o);
            kxwEndChunk(chain);
        });
        EXPECT_EQ(object.file.Unresolved(), 0);
        EXPECT_EQ(morph.file.Unresolved(), 0);
        // The object chunk goes first, so that its definitions stand ahead of the morph text in
        // the one unit that is compiled.
        const std::string source = object.source + morph.source;
        // Compiling alone would not show that a record kind was left out, so each fragment must
        // also occur in the text, in the float pass and the packed pass alike.
        for (const char* kind : {"KXS_VTXTYPE_PS3_PNCCTTTTAB", "WGT_", "NRM_", "ST3_", "TAN_", "BNRM_",
                                 "KXS_VTXLIST_PS3_DESC", "KXS_PRIMLIST_PS3_DESC", "KXS_TEXTURE_FILTERMODE",
                                 "kxmatbordercolor_", "KXS_VTXLIST_PS3_DESC_MORPH_TARGET", "COL2_4UB",
                                 "KXD_VTXTYPE_PS3_VERTEXDESC_MORPH_TARGET_NULL", "kxbonematrixlist_"})
            EXPECT_NE(source.find(kind), std::string::npos) << kind;
        EXPECT_EQ(outtest::CompileC(source, "ps3", "kxformat_ps3.h"), "") << source;
    }
}

// A runtime that reads the binary word finds the record the C text names.
TEST_F(Ps3CSourceTest, HeaderNamesEveryVertexTypeWithItsWordAndSize) {
    // Bit 0 is set in every word, hence the start at 1 and the step of 2. The highest word with a
    // name has four half sets, 0x24 in its upper bits, which lies below the limit.
    std::string checks;
    int types = 0;
    for (uint32_t word = 1; word < 0x400000; word += 2) {
        const KXCVtxTypePS3 type = kxcFindVtxTypePS3(word);
        if (!type.constantName) continue;
        ++types;
        const std::string n = std::to_string(types);
        // An array size of -1 does not compile, so a struct of the wrong size stops the build at
        // its typedef. The running number keeps the typedef names apart.
        checks += "typedef char size" + n + "[sizeof(" + type.structName +
                  ") == " + std::to_string(kxcGetVtxStridePS3(word)) + " ? 1 : -1];\n";
        // A second colour alone too: its name is not a first colour's.
        checks += "typedef char word" + n + "[" + type.constantName + " == " + std::to_string(word) +
                  "u ? 1 : -1];\n";
    }
    // Without this count an emptied table would pass, as there would be nothing to compile.
    EXPECT_EQ(types, 1092);
    EXPECT_EQ(outtest::CompileC(checks, "ps3types", "kxformat_ps3.h"), "");
}

}  // namespace
