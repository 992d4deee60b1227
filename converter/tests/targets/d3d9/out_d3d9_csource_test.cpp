// The C source of every geometry and material writer compiles against the
// runtime data header, whatever the scene's names hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
