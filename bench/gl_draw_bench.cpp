// Object drawing under EGL: 1,000 meshsets drawn by kxDrawObject beside a
// plain loop of glMultiDrawElements over the same arrays, in a 1x1
// viewport so that the processor's share dominates. Cases: one shared
// material or a material for every meshset, beside one shared vertex list
// or a list for every meshset.
#include "egl_context.h"

#include "kxruntime_gl.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kMeshsets = 1000;

// The descriptors point into the vectors and members beside them, so each vector gets its final
// size before an address in it is taken, and a Scene must not be copied or moved. The drawing
// functions take it by reference.
struct Scene {
    struct Vertex {
        Float32 pos[3];
        Uint8 col[4];
    };
    std::vector<Vertex> vertices;
    std::vector<KXS_VTXARRAY_GL> arrays;
    std::vector<KXS_VTXLIST_GL_DESC> vdesc;
    std::vector<KXS_VTXLISTPTR> vptr;
    // One strip of four indices serves all meshsets. Indices are relative to the list in use, so 0
    // to 3 fit each list.
    Uint16 index[4] = {0, 1, 2, 3};
    Sint32 count[1] = {4};
    Uint16 *starts[1] = {index};
    KXS_PRIMLIST_GL_DESC pdesc = {};
    KXS_PRIMLISTPTR pptr = {};
    std::vector<KXS_MATERIAL_STDSHADER_COLOR> colours;
    KXS_MATERIAL_LOGIC logic = {};
    std::vector<KXS_MATERIAL_STDSHADER_DESC> descs;
    std::vector<KXS_MATERIALPTR> mats;
    std::vector<KXS_MESHSET> ms;
    KXS_SUBOBJ sub = {};
    KXS_MATRIX palette[1];
    KXS_OBJECT obj = {};

    Scene(bool sharedMaterial, bool sharedList)
    {
        const int lists = sharedList ? 1 : kMeshsets, materials = sharedMaterial ? 1 : kMeshsets;
        vertices.resize(4 * lists);
        // Bit 0 of v picks the side and bit 1 the height: lower left, lower right, upper left,
        // upper right. In that order a strip makes two triangles that fill the quad. All lists
        // hold the same quad.
        for (int l = 0; l < lists; ++l)
            for (int v = 0; v < 4; ++v)
                vertices[4 * l + v] = {{v & 1 ? 0.5f : -0.5f, v & 2 ? 0.5f : -0.5f, 0}, {200, 100, 50, 255}};
        arrays.resize(2 * lists);
        vdesc.resize(lists);
        vptr.resize(lists);
        for (int l = 0; l < lists; ++l) {
            arrays[2 * l] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, sizeof(Vertex), vertices[4 * l].pos};
            arrays[2 * l + 1] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, sizeof(Vertex),
                                 vertices[4 * l].col};
            vdesc[l] = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_COL, 4, 2, &arrays[2 * l], 0, nullptr, 0,
                        nullptr, 0};
            vptr[l] = {KXD_VTXTYPE_GL_VERTEXDESC, &vdesc[l]};
        }
        // The one primitive has four indices of two bytes each, hence the 8.
        pdesc = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, count, KXD_DATATYPE_GL_UNSIGNED_SHORT, starts, 1, 8, index, 0};
        pptr = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &pdesc};
        colours.resize(materials);
        descs.resize(materials);
        mats.resize(materials);
        for (int l = 0; l < materials; ++l) {
            for (int i = 0; i < 4; ++i) colours[l].diffuse[i] = colours[l].ambient[i] = 1.0f;
            descs[l] = {};
            descs[l].flag = KXD_MATFLAG_DISABLE_LIGHTING;
            descs[l].pColor = &colours[l];
            descs[l].pLogic = &logic;
            mats[l] = {KXD_MATTYPE_GL_STDSHADERDESC, &descs[l]};
        }
        ms.resize(kMeshsets);
        for (int k = 0; k < kMeshsets; ++k) {
            // The remaining fields stay zero; only the material and list numbers differ between
            // cases. In the unshared cases neighbouring meshsets never have the same number, so no
            // setup can be carried over from the one before.
            ms[k] = {};
            ms[k].material = sharedMaterial ? 0 : k;
            ms[k].vtxList = sharedList ? 0 : k;
        }
        sub = {KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_RIGID, kMeshsets, ms.data(), 0, nullptr};
        kxMakeUnitMatrix(&palette[0]);
        obj.n_mat = materials;
        obj.matptr_list = mats.data();
        obj.n_vtxlist = lists;
        obj.vtxlistptr_list = vptr.data();
        obj.n_primlist = 1;
        obj.primlistptr_list = &pptr;
        obj.n_node = 1;
        obj.n_subobj = 1;
        obj.subobj_list = &sub;
        obj.version = 3;
    }
};

// Points to main's local context and stays null when creating it failed. It is set before the
// benchmarks run.
kxgl_test::EglContext *g_context = nullptr;

// On false the benchmark is already marked as skipped, and the caller must return before making
// any GL call.
bool Ready(benchmark::State &state)
{
    if (g_context) return true;
    state.SkipWithError("no EGL context");
    return false;
}

// One frame of each path. The counted ones sit in functions of their own so
// that an instruction count (callgrind --toggle-collect) can name them; a
// first frame outside them compiles the driver's shaders.
void FrameKx(const Scene &s)
{
    // glFinish waits until the frame is complete, so a frame's work can't pile up in the next
    // one's time. The plain path ends the same way.
    kxDrawObject(&s.obj, s.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    glFinish();
}

void FramePlain(const Scene &s)
{
    // No list has the number -1, so the first meshset always sets the pointers. After that they
    // change only with the list: once a frame when shared, 1000 times when not.
    Sint32 bound = -1;
    for (const KXS_MESHSET &m : s.ms) {
        // The matrix is loaded for every meshset though it never changes. Materials are not looked
        // at, so this path does the same work for either material setting.
        glLoadMatrixf(s.palette[0].m);
        if (m.vtxList != bound) {
            const KXS_VTXARRAY_GL *a = s.vdesc[m.vtxList].pArray;
            glVertexPointer(3, GL_FLOAT, a[0].stride, a[0].ptr);
            glColorPointer(4, GL_UNSIGNED_BYTE, a[1].stride, a[1].ptr);
            bound = m.vtxList;
        }
        // `starts` holds addresses in client memory, not offsets, so no element array buffer may
        // be bound here.
        glMultiDrawElements(GL_TRIANGLE_STRIP, s.count, GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void *const *>(s.starts), 1);
    }
    glFinish();
}

__attribute__((noinline)) void DrawKx(const Scene &s) { FrameKx(s); }
__attribute__((noinline)) void DrawPlain(const Scene &s) { FramePlain(s); }

// CPU time divided by iterations times meshsets: a frame of 500 us shows as 500n.
void PerMeshset(benchmark::State &state)
{
    state.counters["per_meshset"] = benchmark::Counter(
        kMeshsets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Draw_kx(benchmark::State &state)
{
    if (!Ready(state)) return;
    Scene s(state.range(0) != 0, state.range(1) != 0);
    FrameKx(s);
    for (auto _ : state) DrawKx(s);
    PerMeshset(state);
}

void BM_Draw_plain(benchmark::State &state)
{
    if (!Ready(state)) return;
    Scene s(state.range(0) != 0, state.range(1) != 0);
    // FramePlain only sets pointers and loads matrices, so the arrays must be enabled and the
    // modelview stack selected before its first frame.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    FramePlain(s);
    for (auto _ : state) DrawPlain(s);
    PerMeshset(state);
}

}  // namespace

// The product gives four cases, each pairing a shared or separate material with a shared or
// separate list; 1 means shared.
BENCHMARK(BM_Draw_kx)->ArgNames({"shared_material", "shared_list"})->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw_plain)->ArgNames({"shared_material", "shared_list"})->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Declared before the target so that it outlives it.
    kxgl_test::EglContext context;
    std::unique_ptr<kxgl_test::Offscreen> target;
    if (context.Create()) {
        target = std::make_unique<kxgl_test::Offscreen>(1);
        const Sint32 size[2] = {1, 1};
        kxSetScreenSize(size);
        g_context = &context;
    } else {
        // The run goes on without a context: each benchmark then reports itself as skipped and the
        // program still returns 0.
        std::fprintf(stderr, "EGL: %s\n", context.error().c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Releases the offscreen target while the context still exists.
    target.reset();
    return 0;
}
