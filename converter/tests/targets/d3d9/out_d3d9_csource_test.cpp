// The C source of every geometry and material writer compiles against the
// runtime data header, whatever the scene's names hold, and means what the
// binary file holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"
#include "nodes/zqc_node.h"

using namespace d3d9test;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "" when the C compiler accepts `source`, else its messages.
std::string CompileC(const std::string& source, const std::string& tag) {
    namespace fs = std::filesystem;
    const fs::path include = KX_FORMAT_INCLUDE_DIR;
    const fs::path dir = fs::temp_directory_path() / ("kx_d3d9_c_" + std::to_string(getpid()) + "_" + tag);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "records.c");
        out << "#include \"kxformat.h\"\n\n" << source;
    }
    const std::string command = "cc -std=c99 -pedantic-errors -Wall -Wno-missing-braces -Werror -c -I'" +
                                include.string() + "' -o '" + (dir / "records.o").string() + "' '" +
                                (dir / "records.c").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::string errors = status == 0 ? "" : ReadFile(dir / "errors.txt") + "(status " + std::to_string(status) + ")";
    fs::remove_all(dir);
    return errors;
}

// An object with every record kind of these writers and names that are no
// C identifiers.
struct Everything {
    Object obj{"my obj"};

    Everything() {
        KXC_NODE& n0 = obj.AddNode("root", 0);
        n0.flags = ZQC_NODE_RIGID_MESH;
        obj.AddNode("copy */ of root", 1);
        obj.instances = {{1, 0}};

        obj.AddList("empty", 1, 0x9).mesh.weightsPerVertex = 2;
        List& a = obj.AddList("list-1", 2, 0x1F | 0x20);
        for (int i = 0; i < 4; ++i) a.AddVertex({float(i), 0, 0}, {0, 0, 1}, {0.5f, 0.25f});
        List& b = obj.AddList("9skin", 1, 0x1);
        b.mesh.weightsPerVertex = 2;
        b.mesh.uvFormat = 3;
        b.palette = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 4; ++i) {
            b.AddVertex({0, float(i), 0});
            b.weights.push_back({i, 0.75f});
            b.weights.push_back({5, 0.25f});
            b.vertices.back().weightStart = 2 * i;
            b.vertices.back().weightCount = 2;
        }
        b.mesh.key = 0x201;
        // A list whose UV format has no vertex type.
        List& odd = obj.AddList("odd", 1, 0x0);
        odd.mesh.uvFormat = 0;
        odd.AddVertex({0, 0, 0});

        a.morphStore.emplace_back();
        KXC_MORPHTARGET& t = a.morphStore.back();
        zqcInitMorphTarget(&t);
        Name(t.name, "smile/2");
        t.presence = 0x1 | 0x2 | 0x10 | 0x40;
        morph.positions = a.positions;
        morph.normals = a.normals;
        morph.colours = a.diffuse;
        morph.uvs = a.uvs;
        morph.uvs[0].u = 0.9f;
        Point(t.positions, morph.positions);
        Point(t.normals, morph.normals);
        Point(t.diffuse, morph.colours);
        Point(t.uvs, morph.uvs);
        obj.morphNames.emplace_back();
        Name(obj.morphNames.back(), "smile/2");

        KXC_MATERIAL& wood = obj.AddMaterial("wood*/glass");
        wood.renderFlags = 0x1;
        wood.blend = {0x1, 2, 7, 6, 7, 0, 9, 0x1500, 9, 3, 0};
        KXC_TEXTURE& base = obj.AddTexture(0);
        base.mapKind = 1;
        base.filterMode = 1;
        base.minFilter = 9;
        base.mipmapBias = 1;
        base.wrapU = 3;
        base.uvSetId = 12;
        obj.AddTexture(0).mapKind = 20;
        KXC_MATERIAL& other = obj.AddMaterial("other");
        other.userProfile = 2;
        other.vertexNeeds = 0x9;

        KXC_SUBOBJECT& rigid = obj.AddSubObject("rgd_op_my obj", 0x101);
        KXC_TRIGROUP& g = obj.AddMeshset(rigid, "rgd_op_wood*/glass_root_root", &a,
                                         {{2, {0, 1, 2, 3}}, {1, {1, 2, 3}}, {3, {0, 1, 2}}});
        g.nodeIndex = 0;
        g.skinMatrixIndex = 0;
        KXC_SUBOBJECT& pliable = obj.AddSubObject("plb_tr_my obj", 0x202);
        pictures = {0, 1};
        Point(pliable.array, pictures);
        obj.AddMeshset(pliable, "9plb", &b, {{1, {0, 1, 2, 3}}}).materialIndex = 1;
        obj.AddMeshset(pliable, "fan", &odd, {{3, {0, 0, 0}}});
    }

    struct {
        std::vector<KXC_FLOAT3> positions, normals;
        std::vector<KXC_COLOR> colours;
        std::vector<KXC_FLOAT2> uvs;
    } morph;
    std::vector<int32_t> pictures;
};

class CSourceTest : public WriterTest {};

TEST_F(CSourceTest, Direct3DFormCompilesAgainstTheFormatHeader) {
    options_.debugComment = 1;
    options_.vtxNrmFormat = 2;
    options_.tangentFormat = 1;
    options_.binomalFormat = 1;
    options_.weightFormat = 1;
    Everything e;
    KXC_OBJECT* o = e.obj.Bind();
    Chain chain;
    kxcOutputVertexListsDX(chain, o, 0);
    kxcOutputMaterials(chain, o);
    kxcOutputVertexListsDX(chain, o, 1);
    kxcOutputStripListsDX(chain, o);
    kxcOutputSubObjectList(chain, o);
    kxcOutputVertexListsDX(chain, o, 2);
    kxcOutputMorphTargetVertexListsDX(chain, o);
    const Output out = chain.Finish();
    EXPECT_EQ(CompileC(out.text, "dx"), "") << out.text;
    EXPECT_TRUE(out.Has("kxmat_wood__glass"));
    EXPECT_TRUE(out.Has("kxvertex__9skin"));
    EXPECT_TRUE(out.Has("kxmorphtgtptr_smile_2"));
}

TEST_F(CSourceTest, CommonFormCompilesAgainstTheFormatHeader) {
    options_.debugComment = 1;
    options_.vertexFormat = 1;
    for (int unite : {0, 1}) {
        SCOPED_TRACE(unite);
        options_.commonVtxUnitePosNrmIdx = unite;
        Everything e;
        e.obj.lists[2].mesh.weightsPerVertex = 4;
        e.obj.lists[2].weights.resize(16, KXC_WEIGHT{-1, 0});
        KXC_OBJECT* o = e.obj.Bind();
        Chain chain;
        kxcOutputMaterials(chain, o);
        kxcOutputCommonVtxDesc(chain, o);
        kxcOutputCommonStripList(chain, o);
        kxcOutputSubObjectList(chain, o);
        kxcOutputMorphTargetVertexListsCommon(chain, o);
        const Output out = chain.Finish();
        EXPECT_EQ(CompileC(out.text, "common" + std::to_string(unite)), "") << out.text;
    }
}

// The render states of both numberings compiled from the C source equal the
// binary's: Direct3D 9 values, and the Xbox 360's own, which the header's
// Direct3D 9 names do not give.
TEST_F(CSourceTest, RenderStatesCompileToTheBinaryValues) {
    Object obj("obj");
    obj.AddMaterial("m").blend = {0x19, 6, 7, 1, 16, 0x11223344, 4, 0x1506, 4, 3, 0x80};
    KXC_TEXTURE& aniso = obj.AddTexture(0);
    aniso.mapKind = 1;
    aniso.filterMode = 1;
    aniso.anisotropy = 4.0f;
    aniso.minFilter = 5;
    aniso.magFilter = 1;
    aniso.wrapV = 2;
    KXC_TEXTURE& plain = obj.AddTexture(0);
    plain.mapKind = 5;
    plain.filterMode = 1;
    plain.minFilter = 1;
    plain.magFilter = 0;
    plain.wrapU = 6;
    plain.wrapV = 3;  // no name
    obj.AddMaterial("n").blend = {0x1, 12, 2, 0, 9, 0, 2, 0x150F, 7, 0, 0};
    KXC_OBJECT* o = obj.Bind();

    // Bytes before each record's first pointer; pointers are host-sized in C.
    struct Record {
        const char* label;
        const char* c;
        size_t at, bytes;
    };
    const Record records[] = {
        {"kxmatlogic_m", "kxmatlogic_m", 0, 28},        {"kxmatlogic_n", "kxmatlogic_n", 0, 28},
        {"kxmatfiltermode_0_m", "kxmatfiltermode_0_m", 0, 8}, {"kxmatfiltermode_1_m", "kxmatfiltermode_1_m", 0, 8},
        {"kxmattexmap_m", "&kxmattexmap_m[0]", 0, 40},  {"kxmattexmap_m", "&kxmattexmap_m[1]", 64, 40},
    };
    const struct {
        const char* name;
        void (*write)(KXWriter*, const KXC_OBJECT*);
        const char* depthFunc;
    } writers[] = {
        {"direct3d9", kxcOutputMaterials, "MAT_STD_DEPTHFUNC( KXD_CMPFUNC_STDSHADER_LEQUAL ),"},
        {"xbox360", kxcOutputMaterialsX360, "MAT_STD_DEPTHFUNC( 3 /* KXD_CMPFUNC_STDSHADER_LEQUAL */ ),"},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        Chain chain;
        w.write(chain, o);
        const Output out = chain.Finish();
        EXPECT_NE(out.text.find(w.depthFunc), std::string::npos) << out.text;
        std::string checks =
            "#include <stdio.h>\n#include <string.h>\n"
            "static int Check(const char *name, const void *record, const unsigned char *expected, size_t count) {\n"
            "    const unsigned char *bytes = (const unsigned char *)record;\n"
            "    size_t i;\n"
            "    for (i = 0; i < count; ++i)\n"
            "        if (bytes[i] != expected[i]) {\n"
            "            printf(\"%s byte %u: %02x, binary %02x\\n\", name, (unsigned)i, bytes[i], expected[i]);\n"
            "            return 1;\n"
            "        }\n"
            "    return 0;\n"
            "}\n"
            "int main(void) {\n    int failed = 0;\n";
        for (const Record& r : records) {
            const size_t at = out.Label(r.label) + r.at;
            ASSERT_LE(at + r.bytes, out.bin.size());
            std::string bytes;
            for (size_t i = 0; i < r.bytes; ++i) bytes += std::to_string(out.bin[at + i]) + ",";
            checks += "    { static const unsigned char b[] = {" + bytes + "};\n      failed |= Check(\"" + r.c +
                      "\", " + r.c + ", b, sizeof b); }\n";
        }
        checks += "    return failed;\n}\n";
        EXPECT_EQ(outtest::RunC(out.text + checks, w.name), "") << out.text;
    }
}

}  // namespace
