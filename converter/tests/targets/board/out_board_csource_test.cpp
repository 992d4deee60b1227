// The C source of every board writer compiles against the board family of
// the format header, whatever the scene's names hold.
#include <gtest/gtest.h>

#include <string>

#include "board/kxc_out_board.h"
#include "nodes/zqc_node.h"
#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

class BoardCSourceTest : public WriterTest {};

// Builds one object with awkward names and many kinds of record, writes it as an object chunk and
// a morph chunk, and compiles the resulting C text. The expected result of the compile is an empty
// string.
TEST_F(BoardCSourceTest, EveryRecordKindCompiles) {
    for (int32_t format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        // The three rounds vary the vertex formats together: position 0, 1, 1; normal 0, 1, 2; UV
        // 2, 2, 3; color 0, 1, 0.
        options_.vtxPosFormat = format == 0 ? 0 : 1;
        options_.vtxNrmFormat = format;
        options_.vtxUvFormat = format == 2 ? 3 : 2;
        options_.vtxColType = format & 1;
        options_.morphVtxPosFormat = 1;
        options_.floatValueComment = options_.debugComment = 1;
        Object obj("my obj");
        KXC_NODE& n0 = obj.AddNode("root", 0);
        n0.flags = ZQC_NODE_RIGID_MESH;
        // The name would close a C comment early if it were copied into one unchanged; the comment
        // options above are on for this reason to matter.
        obj.AddNode("copy */ of root", 1);
        obj.instances = {{1, 0}};
        // A list without vertices, so the writers also meet empty arrays.
        obj.AddList("empty", 1, 0x9);
        List& a = obj.AddList("list-1", 2, 0x1F | 0x20 | 0x40);
        for (int i = 0; i < 4; ++i) a.AddVertex({float(i), 0, 0}, {0, 0, 1}, {0.5f, 0.25f});
        // A C identifier cannot start with a digit, nor hold the hyphen of "list-1" above.
        List& b = obj.AddList("9skin", 1, 0x1);
        // One more than the two weights each vertex gets below, so the writers also meet a vertex
        // with fewer weights than the mesh allows.
        b.mesh.weightsPerVertex = 3;
        b.palette = {0, 1};
        for (int i = 0; i < 4; ++i) {
            b.AddVertex({0, float(i), 0});
            b.weights.push_back({0, 0.75f});
            b.weights.push_back({1, 0.25f});
            // Weights of all vertices lie in one array, two per vertex: vertex 3 owns entries 6
            // and 7.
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
        // Only the UVs differ from the base list; the other streams reuse its arrays. The vector
        // lives to the end of the round, past both captures.
        std::vector<KXC_FLOAT2> moved(a.uvs.size(), KXC_FLOAT2{0.75f, 0.5f});
        Point(t.uvs, moved);
        obj.morphNames.resize(1);
        Name(obj.morphNames[0], "smile/2");
        KXC_SUBOBJECT& s = obj.AddSubObject("rigid one", 0x101);
        obj.AddMeshset(s, "m 0", &a, {{1, {0, 1, 2, 3}}, {4, {0, 1, 2}}}).nodeIndex = 0;
        // A meshset without primitives, next to one that has two groups.
        obj.AddMeshset(s, "m-1", &b, {});
        // The quote would end a string literal early if written unescaped.
        KXC_MATERIAL& m = obj.AddMaterial("mat\"1");
        m.userProfile = 2;
        m.renderFlags = 0x80000109;
        m.blend.srcRgb = 0x302;
        m.blend.equation = 0x8006;
        KXC_TEXTURE& tex = obj.AddTexture(0);
        tex.mapKind = 1;
        tex.wrapU = 0x812D;
        tex.wrapV = 0x2901;
        tex.filterMode = 1;
        tex.magFilter = 0x2601;
        tex.minFilter = 0x2703;
        tex.mipmapBias = 1;
        tex.mipmapMaxLevel = 4;
        KXC_TEXTURE& env = obj.AddTexture(0);
        env.mapKind = 7;
        env.flags |= 0x400100;
        obj.AddMaterial("plain");
        KXC_OBJECT* o = obj.Bind();

        outtest::Capture object, morph;
        object.Run([&](KXWriter* chain) {
            kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 2);
            kxcOutputMaterialsGL(chain, o);
            kxcOutputVertexListsGL(chain, o);
            kxcOutputPrimitiveListsGL(chain, o);
            kxcOutputMeshsetListsGL(chain, o);
            kxwEndChunk(chain);
        });
        morph.Run([&](KXWriter* chain) {
            kxwBeginChunk(chain, kxcGetChunkId(0x4), KXW_SIZE_LITTLE_ENDIAN, 2);
            kxcOutputMorphTargetArraysGL(chain, o);
            kxwEndChunk(chain);
        });
        // Each chunk is checked by itself, so a reference that only the other chunk could satisfy
        // also counts.
        EXPECT_EQ(object.file.Unresolved(), 0);
        EXPECT_EQ(morph.file.Unresolved(), 0);
        // Both sources are compiled as one text, so names that clash between the object and morph
        // parts fail here too.
        EXPECT_EQ(outtest::CompileC(object.source + morph.source, "board", "kxformat_board.h"), "");
    }
}

}  // namespace
