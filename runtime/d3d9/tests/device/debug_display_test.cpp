// The debug displays drawn instead of a meshset: flat colours, direction
// lines and strip colours, through our standard shader under EGL; and the
// bounding volumes of nodes.
#include <cstring>
#include <set>

#include "std_shader_fixture.h"

namespace {

// Position, normal, tangent, binormal: 48 bytes.
struct Vertex {
    // Tightly packed floats put the directions at bytes 12, 24 and 36. Build uses this stride for
    // all formats, whichever directions they announce.
    Float32 p[3], n[3], t[3], b[3];
};

// A grid strip of `columns` quads across the view at z = 0.5, one meshset
// under an identity projection.
class DebugDisplayTest : public StdShaderDeviceTest {
protected:
    // Makes a new object from scratch, so buffers of an earlier one must be released first. Each
    // entry of maps adds one texture map to the material, and stripFormat goes to the strip list
    // unchanged.
    void Build(Uint32 format, std::vector<Uint32> maps = {}, Sint32 columns = 1, Uint32 stripFormat = 0)
    {
        material = std::make_unique<StdMaterial>(maps, KXD_MATFLAG_STDSHADER_DOUBLESIDE);
        vertices.clear();
        indices.clear();
        // Emits columns + 1 pairs, bottom vertex before top: 1 column gives 4 vertices, 20 columns
        // give 42.
        for (Sint32 c = 0; c <= columns; ++c)
            for (Sint32 r = 0; r < 2; ++r) {
                // Spreads x evenly from -0.5 to 0.5; with 20 columns, pair 5 lies at -0.25.
                const Float32 x = -0.5f + static_cast<Float32>(c) / static_cast<Float32>(columns);
                vertices.push_back({{x, r ? 0.5f : -0.5f, 0.5f}, {-0.6f, -0.8f, 0}, {1, 0, 0}, {0, 1, 0}});
                // The size before the push is the new index, so the strip simply runs 0, 1, 2 and
                // so on.
                indices.push_back(static_cast<Uint16>(indices.size()));
            }
        lengths[0] = static_cast<Uint16>(indices.size());
        list = KXS_VTXLIST_DX_DESC{};
        list.format = format;
        list.stride = sizeof(Vertex);
        list.num = static_cast<Sint32>(vertices.size());
        // The descriptors point into fixture members rather than owning data, so the vectors must
        // not be resized while the object is in use.
        list.list = vertices.data();
        strips = KXS_PRIMTYPE_DX_STRIPLIST{};
        strips.format = stripFormat;
        strips.indexNum = lengths[0];
        strips.stripNum = 1;
        strips.lenPtr = lengths;
        strips.idxPtr = indices.data();
        vlist = {1, &list};
        plist = {1, &strips};
        meshset = KXS_MESHSET{};
        meshset.matrix = -1;
        sub = {0x101, 1, &meshset, 0, nullptr};
        object = KXS_OBJECT{};
        object.n_mat = 1;
        object.matptr_list = &material->entry;
        object.n_vtxlist = 1;
        object.vtxlistptr_list = &vlist;
        object.n_primlist = 1;
        object.primlistptr_list = &plist;
        object.n_node = 1;
        object.n_subobj = 1;
        object.subobj_list = &sub;
        // Source and destination are the same object: the buffers are set up in place, and the
        // release later takes that object too.
        ASSERT_EQ(kxSetupObjectBuffers(&object, &object, 0), 0);
        ASSERT_EQ(Compile(), 0);
        const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        // With identity the positions are clip coordinates: x and y of +-0.5 cover the middle half
        // of the 64-pixel target, and z of 0.5 lies inside the 0 to 1 depth range.
        kxSetProjectionMatrix(&identity, 1);
    }
    void TearDown() override
    {
        // A non-zero n_vtxlist marks buffers still to be released. Tests that release them in a
        // loop set it to 0 afterwards to prevent a second release. This runs before the base class
        // takes the device down.
        if (object.n_vtxlist) kxReleaseObjectBuffers(&object);
        StdShaderDeviceTest::TearDown();
    }
    std::vector<uint32_t> Draw(Uint32 flags)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // Dropped after the clear, so a recording holds the calls of this draw alone. The black
        // background is what the pixel checks take as unpainted.
        KxD3dClearRecording(device);
        device->BeginScene();
        kxDrawObject(&object, nullptr, nullptr, 0x80000000u, flags, 0);
        device->EndScene();
        return kxd3d_test::ReadBackBuffer(device);
    }
    static uint32_t Rgb(const Float32 c[3])
    {
        uint32_t v = 0;
        // Adding 0.5 rounds to the nearest step. Red ends up highest, as in the back buffer: cyan
        // {0, 1, 1} becomes 0x00FFFF.
        for (int i = 0; i < 3; ++i) v = v << 8 | static_cast<uint32_t>(c[i] * 255.0f + 0.5f);
        return v;
    }
    static bool Near(uint32_t a, uint32_t b)
    {
        // Compares the three colour bytes and ignores alpha; a difference of up to 2 steps per
        // channel passes.
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 2) return false;
        return true;
    }

    std::unique_ptr<StdMaterial> material;
    std::vector<Vertex> vertices;
    std::vector<Uint16> indices;
    Uint16 lengths[1] = {};
    KXS_VTXLIST_DX_DESC list{};
    KXS_PRIMTYPE_DX_STRIPLIST strips{};
    KXS_VTXLISTPTR vlist{};
    KXS_PRIMLISTPTR plist{};
    KXS_MESHSET meshset{};
    KXS_SUBOBJ sub{};
    KXS_OBJECT object{};
};

TEST_F(DebugDisplayTest, ColourModesPaintTheMeshsetInTheirColour)
{
    Float32 random[3];
    // The expected colour comes from the library's own generator with seed 0, so the test checks
    // which seed the draw picks, not a fixed colour.
    kxRandomColor(0, random);
    const Float32 white[3] = {1, 1, 1}, cyan[3] = {0, 1, 1}, blue[3] = {0, 0, 1};
    struct Case {
        Uint32 flags;
        size_t maps;
        const Float32 *rgb;
    } cases[] = {
        {0x1000, 0, white},   // wire
        {0x2000, 2, cyan},    // two textures
        {0x2000, 9, white},   // counts above 7 take the colour of 7
        {0x4000, 0, random},  // meshset 0 of sub-object 0
        {0x6000, 0, blue},    // unweighted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " maps " << c.maps);
        Build(0x2, std::vector<Uint32>(c.maps, 0x2));
        const std::vector<uint32_t> pixels = Draw(c.flags);
        // Row 32, column 32 of a 64-wide image, well inside the quad.
        const uint32_t centre = pixels[32 * 64 + 32] & 0xFFFFFF;
        EXPECT_TRUE(Near(centre, Rgb(c.rgb))) << std::hex << centre << " want " << Rgb(c.rgb);
        kxReleaseObjectBuffers(&object);
        // The next Build resets the object anyway; the zero is for TearDown after the last case.
        object.n_vtxlist = 0;
    }
}

TEST_F(DebugDisplayTest, ColoursRepeatForTheSameSeed)
{
    Float32 a[3], b[3], c[3];
    kxRandomColor(7, a);
    kxRandomColor(8, c);
    // Seed 8 is drawn between the two uses of seed 7, so equality shows that the result does not
    // depend on the calls before it.
    kxRandomColor(7, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    EXPECT_NE(std::memcmp(a, c, sizeof a), 0);
    for (Float32 v : a) EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    // The keys differ in their last word alone, which must be enough to change the colour.
    const Uint32 key[4] = {1, 2, 3, 4}, other[4] = {1, 2, 3, 5};
    kxHashColor(4, key, a);
    kxHashColor(4, key, b);
    kxHashColor(4, other, c);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    EXPECT_NE(std::memcmp(a, c, sizeof a), 0);
}

TEST_F(DebugDisplayTest, DirectionLinesNeedTheirDirections)
{
    kxSetNormalLineLength(0.25f);
    kxSetTangentLineLength(0.25f);
    kxSetBinormalLineLength(0.25f);
    // draws counts line batches, one for each kind of direction shown. Asking for tangents needs
    // the binormals in the format as well, hence 0 in the third row.
    struct Case {
        Uint32 format, flags;
        size_t draws;
    } cases[] = {
        {0x1, 0x100, 0},          // no normal: nothing
        {0x2, 0x100, 1},          // normals only
        {0x2 | 0x40, 0x200, 0},   // tangents without binormals: nothing
        {0x2 | 0x40 | 0x100, 0x300, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.format << " " << c.flags);
        Build(c.format);
        // Switched on after Build, which keeps the setup calls out of the counts.
        KxD3dSetRecording(device, true);
        const std::vector<uint32_t> pixels = Draw(c.flags);
        KxD3dSetRecording(device, false);
        const std::vector<std::string> draws = Lines("DrawPrimitive(");
        EXPECT_EQ(draws.size(), c.draws);
        // Primitive type 2 is a line list; the 4 lines match the 4 vertices of a one-column strip.
        for (const std::string &d : draws) EXPECT_EQ(d.rfind("DrawPrimitive(2,0,4)", 0), 0u) << d;  // 4 lines
        // The meshset itself must not be drawn along with its lines.
        EXPECT_TRUE(Lines("DrawIndexedPrimitive").empty());
        if (c.draws == 3) {
            // White normals, red tangents, green binormals.
            std::set<uint32_t> colours;
            for (uint32_t p : pixels) colours.insert(p & 0xFFFFFF);
            for (uint32_t want : {0xFFFFFFu, 0xFF0000u, 0x00FF00u}) EXPECT_TRUE(colours.count(want)) << std::hex << want;
        }
        kxReleaseObjectBuffers(&object);
        object.n_vtxlist = 0;
    }
}

TEST_F(DebugDisplayTest, LongStripsAreColouredInBatchesWithoutGaps)
{
    // A ring of 10 strip-colour vertices against a strip of 42.
    kxSetDynamicVertexBuffer(ring, 160);
    // 20 columns make the 42 vertices, and 0x10 is the strip list's colour bit that the last part
    // of the test leaves out.
    Build(0x2, {}, 20, 0x10);
    KxD3dSetRecording(device, true);
    const std::vector<uint32_t> first = Draw(0x3000);
    KxD3dSetRecording(device, false);
    // Type 5 is a triangle strip. Batches of at most 10 vertices that repeat two from the one
    // before cover 10 + 4 * 8 = 42, so at least five draws are needed.
    EXPECT_GT(Lines("DrawPrimitive(5,").size(), 4u);
    // The second draw meets a ring already used by the first, and the picture must still be
    // identical.
    const std::vector<uint32_t> again = Draw(0x3000);
    EXPECT_EQ(first, again);
    // The quad covers pixels 16..47 both ways; every inner pixel is painted.
    int unpainted = 0;
    std::set<uint32_t> colours;
    // Stays two pixels inside the quad, so rasterisation at the edges cannot affect the count.
    for (int y = 18; y < 46; ++y)
        for (int x = 18; x < 46; ++x) {
            const uint32_t p = first[static_cast<size_t>(y * 64 + x)] & 0xFFFFFF;
            if (!p) ++unpainted;
            colours.insert(p);
        }
    EXPECT_EQ(unpainted, 0);
    EXPECT_GE(colours.size(), 2u);
    // Gives the library the ring's full size back before the next build.
    kxSetDynamicVertexBuffer(ring, static_cast<Sint32>(ringBytes));

    // Without the strip list's colour bit nothing is drawn.
    kxReleaseObjectBuffers(&object);
    Build(0x2, {}, 2, 0);
    KxD3dSetRecording(device, true);
    Draw(0x3000);
    KxD3dSetRecording(device, false);
    EXPECT_TRUE(Lines("DrawPrimitive(").empty());
}

// Two nodes with spheres in the middle of the view; node 1, a child of node
// 0, is hidden. Its volume shows, in magenta, only when asked for.
TEST_F(DebugDisplayTest, HiddenNodeVolumesShowOnlyWhenAskedInMagenta)
{
    // This test does not call Build, so it registers a key, compiles and sets the projection
    // itself. The fixture's object stays empty and TearDown releases nothing.
    kxAddPrimitiveStdShaderKey(0, 0, 0, 0, 0);
    ASSERT_EQ(Compile(), 0);
    const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    kxSetProjectionMatrix(&identity, 1);
    KXS_NODE nodes[2] = {};
    for (KXS_NODE &n : nodes) {
        n.matrix = -1;
        // Links are node indices, with -1 for none; the two nodes are joined below.
        n.parent = n.child = n.sibling = -1;
        n.type = KXD_NODETYPE_UNIT_INIT_MATRIX;
        n.center[2] = 0.5f;
        std::memcpy(n.invinit_mtx, identity.m, sizeof n.invinit_mtx);
    }
    nodes[0].child = 1;
    nodes[0].radius = 0.2f;
    nodes[1].parent = 0;
    nodes[1].radius = 0.4f;
    nodes[1].type |= KXD_NODETYPE_HIDE;
    KXS_OBJECT o{};
    o.n_node = 2;
    o.nodelist = nodes;
    KXS_NODE_TRANSFORM pose[2] = {};
    // A zeroed transform would have no valid rotation and a scale of 0, which collapses the
    // volume; w = 1 and unit scale mean no change.
    for (KXS_NODE_TRANSFORM &t : pose) t.rot.w = 1, t.scl = {1, 1, 1};
    KXS_MATRIX memory[16];
    KXS_MATRIX_STACK stack{};
    kxInitMatrixStack(&stack, memory, 16);

    struct Result {
        size_t draws;
        int magenta;
    };
    // Draws one frame and returns its line-list calls and magenta pixels, so that runs differing
    // just in flags can be compared.
    auto draw = [&](Uint32 flags) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        KxD3dClearRecording(device);
        KxD3dSetRecording(device, true);
        device->BeginScene();
        kxDrawCircumspheres(&o, pose, nullptr, &stack, flags);
        device->EndScene();
        KxD3dSetRecording(device, false);
        Result r{Lines("DrawPrimitive(2,").size(), 0};
        for (uint32_t p : kxd3d_test::ReadBackBuffer(device)) {
            const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            // Dim magenta passes too, since red and blue need only exceed 40; white or grey lines
            // fail on green.
            if (red > 40 && blue > 40 && green < 8) ++r.magenta;
        }
        return r;
    };
    EXPECT_EQ(draw(0).draws, 0u);
    // The two runs differ in bit 0x10000, which adds the hidden node's volume.
    const Result shown = draw(0x200), all = draw(0x10200);
    EXPECT_EQ(shown.magenta, 0);
    EXPECT_GT(all.magenta, 0);
    EXPECT_EQ(all.draws, 2u);
    EXPECT_LT(shown.draws, 2u);
    // Hiding the branch at node 0 hides both.
    nodes[0].type |= KXD_NODETYPE_HIDE_BRANCH;
    // Node 0 carries no hide flag of its own kind, yet the branch flag removes it together with
    // its child; bit 0x10000 brings both back.
    EXPECT_EQ(draw(0x200).draws, 0u);
    EXPECT_EQ(draw(0x10200).draws, 2u);
}

}  // namespace
