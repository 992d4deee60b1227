// The Direct3D 9 build's processor envelope and morph beside the same loops
// written with glm: 100k vertices with 4 indexed weights (float or packed
// normals), and 8 targets of 50k vertices; reports the time per vertex. And
// 10,000 strips drawn through the device layer beside the same
// glDrawElements loop in plain OpenGL. The device draws in a surfaceless EGL
// context.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "kxd3d9.h"
#include "kxruntime_d3d9.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kVertices = 100000;
constexpr int kMorphVertices = 50000;
constexpr int kTargets = 8;

IDirect3DDevice9 *Device()
{
    // Built on first use and shared by the fixtures and benchmarks. It is not torn down, so the
    // release calls in the fixtures' destructors still find the device and a current context. The
    // plain OpenGL benchmark draws in this context too.
    static IDirect3DDevice9 *device = [] {
        // The device start compiles its built-in shaders: a context first.
        EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        eglInitialize(display, &major, &minor);
        eglBindAPI(EGL_OPENGL_API);
        // A compatibility profile, because the plain OpenGL benchmark compiles version 110 shaders
        // with attribute and gl_FragColor, which a core profile does not have to accept.
        const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                  EGL_NONE};
        EGLContext context = eglCreateContext(display, nullptr, EGL_NO_CONTEXT, attribs);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        IDirect3DDevice9 *d = nullptr;
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &d);
        kxInitDevice(d, &pp, 4, 4);
        return d;
    }();
    return device;
}

std::vector<KXS_MATRIX> Palette()
{
    // Matrix i turns by 0.1 * i radians about z and moves by 0.1 * i along x, so matrix 0 is the
    // identity. The translation sits in elements 12 to 14, which is also where glm::mat4 keeps it,
    // so GlmPalette can copy the 64 bytes unchanged.
    std::vector<KXS_MATRIX> p(16);
    for (int i = 0; i < 16; ++i) {
        const float c = std::cos(0.1f * i), s = std::sin(0.1f * i);
        p[i] = KXS_MATRIX{{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0.1f * i, 0, 0, 1}};
    }
    return p;
}

// A weighted, indexed list: position, 3 float weights, 4 indices, normal.
struct Skinned {
    // The descriptors point at one another and into data and mtx of this same instance: object to
    // entry to list to data. A copied or moved Skinned would still point into the old one, so it
    // is built in place and passed by reference.
    std::vector<Uint8> data;
    KXS_VTXLIST_DX_DESC list{};
    KXS_VTXLISTPTR entry{};
    KXS_MESHSET meshset{};
    KXS_SUBOBJ sub{};
    KXS_OBJECT object{};
    Sint32 mtx[16];
    std::vector<uint64_t> work;
    KXWorkObject *record = nullptr;

    explicit Skinned(bool packed)
    {
        Device();
        // Positions start at byte 0, weights at 12, indices at 24 and the normal at 28. The stride
        // is 40 bytes with float normals and 32 with packed ones.
        const Sint32 stride = 12 + 12 + 4 + (packed ? 4 : 12);
        data.assign(static_cast<size_t>(stride) * kVertices, 0);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int v = 0; v < kVertices; ++v) {
            Uint8 *p = &data[static_cast<size_t>(v) * stride];
            // Three weights are stored and the fourth is the remainder, 1 - 0.9 = 0.1, so all four
            // bones contribute. The fixed seed gives the same vertices in each run.
            const float pos[3] = {u(rng), u(rng), u(rng)}, w[3] = {0.4f, 0.3f, 0.2f};
            std::memcpy(p, pos, 12);
            std::memcpy(p + 12, w, 12);
            // Steps of 5 modulo 16 give four different matrices for a vertex: v = 14 uses 14, 3, 8
            // and 13.
            for (int k = 0; k < 4; ++k) p[24 + k] = static_cast<Uint8>((v + k * 5) % 16);
            const float n[3] = {0.0f, 0.6f, 0.8f};
            if (packed) {
                const Uint32 word = kxPackNormal(n[0], n[1], n[2]);
                std::memcpy(p + 28, &word, 4);
            } else {
                std::memcpy(p + 28, n, 12);
            }
        }
        for (int i = 0; i < 16; ++i) mtx[i] = i;
        // The last bit depends on how the normal is stored and has to agree with the stride and
        // with what the loop wrote at byte 28.
        list.format = 0x7000 | 0x400 | 0x1 | (packed ? 0x4 : 0x2);
        list.stride = stride;
        list.num = kVertices;
        list.list = data.data();
        list.blendNum = 16;
        list.mtx = mtx;
        entry = {1, &list};
        sub = {0x201, 1, &meshset, 0, nullptr};
        object.n_vtxlist = 1;
        object.vtxlistptr_list = &entry;
        object.n_node = 1;
        object.n_subobj = 1;
        object.subobj_list = &sub;
        object.type = 0x10;
        object.version = 3;
        // The record lives inside this vector. Elements of uint64_t give it 8-byte alignment, and
        // dividing by 8 and adding 1 covers any remainder: 100 bytes become 13 elements, or 104
        // bytes.
        work.assign(static_cast<size_t>(kxGetSetupObjectSize(&object, 0)) / 8 + 1, 0);
        record = reinterpret_cast<KXWorkObject *>(work.data());
        kxSetupObject(record, &object, 0);
    }
    // The destructor body runs before the members are destroyed, so the record is released while
    // work still holds it.
    ~Skinned() { kxReleaseSetupObject(record); }
};

void PerVertex(benchmark::State &state, int vertices)
{
    // The rate is vertices times iterations per second, and kInvert turns it into seconds per
    // vertex. The console shows it with an SI suffix: 2 ms for 100,000 vertices is 2e-8 s, printed
    // as 20n.
    state.counters["ns_per_vertex"] =
        benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

// Each measured call sits in a function of its own so that an instruction
// count (callgrind --toggle-collect) can name it; a first call outside it
// makes the driver's buffer storage.
__attribute__((noinline)) void KxEnvelope(const Skinned &s, const KXS_MATRIX *palette)
{
    kxCalcSoftwareEnvelope(s.record, palette, nullptr);
}

void BM_D3d9Envelope(benchmark::State &state)
{
    // Arg 0 runs float normals, Arg 1 packed ones.
    Skinned s(state.range(0) != 0);
    const std::vector<KXS_MATRIX> palette = Palette();
    kxCalcSoftwareEnvelope(s.record, palette.data(), nullptr);
    for (auto _ : state) KxEnvelope(s, palette.data());
    PerVertex(state, kVertices);
}
BENCHMARK(BM_D3d9Envelope)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same palette in glm types, with the normal matrices worked out ahead of the timed loop. The
// inverse transpose of the upper 3x3 keeps normals perpendicular under any invertible matrix; for
// the pure rotations used here it equals the rotation.
struct GlmPalette {
    std::vector<glm::mat4> m = std::vector<glm::mat4>(16);
    std::vector<glm::mat3> nm = std::vector<glm::mat3>(16);
    GlmPalette()
    {
        const std::vector<KXS_MATRIX> palette = Palette();
        for (int i = 0; i < 16; ++i) {
            std::memcpy(&m[i], palette[i].m, 64);
            nm[i] = glm::transpose(glm::inverse(glm::mat3(m[i])));
        }
    }
};

__attribute__((noinline)) void GlmEnvelope(const Skinned &s, const GlmPalette &g, Uint8 *o)
{
    const Uint8 *p = s.data.data();
    for (int v = 0; v < kVertices; ++v, p += s.list.stride, o += 24) {
        glm::vec3 pos, n, w3;
        // memcpy reads the fields from a byte buffer without alignment or aliasing trouble. Twelve
        // bytes at 28 are a float normal, so this loop must be given a Skinned built with packed =
        // false.
        std::memcpy(&pos, p, 12);
        std::memcpy(&w3, p + 12, 12);
        std::memcpy(&n, p + 28, 12);
        const float w[4] = {w3.x, w3.y, w3.z, 1.0f - w3.x - w3.y - w3.z};
        glm::vec3 acc(0.0f), accn(0.0f);
        for (int k = 0; k < 4; ++k) {
            // Weights of almost nothing skip their matrix work. With 0.4, 0.3, 0.2 and 0.1 none is
            // skipped, so the loop does the full four matrices per vertex.
            if (!(w[k] > 0.0001f)) continue;
            const int j = p[24 + k];
            acc += w[k] * glm::vec3(g.m[j] * glm::vec4(pos, 1.0f));
            accn += w[k] * (g.nm[j] * n);
        }
        // Position and normal are written as 24 bytes per vertex, which sets the size of the
        // caller's buffer. The blended normal is not normalized.
        std::memcpy(o, &acc, 12);
        std::memcpy(o + 12, &accn, 12);
    }
}

void BM_D3d9Envelope_glm(benchmark::State &state)
{
    Skinned s(false);
    const GlmPalette g;
    std::vector<Uint8> out(static_cast<size_t>(24) * kVertices);
    GlmEnvelope(s, g, out.data());
    for (auto _ : state) {
        GlmEnvelope(s, g, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    PerVertex(state, kVertices);
}
BENCHMARK(BM_D3d9Envelope_glm)->Unit(benchmark::kMillisecond);

// Position and normal lists morphed by difference targets.
struct Morphing {
    // Each target is a chain of pointers: targets[k] to targetEntries[k] to targetLists[k] to
    // deltas[k]. As in Skinned, the links lead into this same instance, so it must stay where it
    // was built.
    std::vector<Float32> source;
    std::vector<std::vector<Float32>> deltas;
    KXS_VTXLIST_DX_DESC list{};
    KXS_VTXLISTPTR entry{};
    KXS_OBJECT object{};
    std::vector<KXS_VTXLIST_DX_DESC_MORPH_TARGET> targetLists;
    std::vector<KXS_VTXLISTPTR> targetEntries;
    std::vector<KXS_MORPHTARGETPTR> targets;
    KXS_MORPHTARGETLIST targetList{};
    std::vector<uint64_t> memory;
    KXS_OBJECT *copy = nullptr;

    Morphing()
    {
        Device();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1, 1);
        source.resize(static_cast<size_t>(6) * kMorphVertices);
        for (float &f : source) f = u(rng);
        list.format = 0x1 | 0x2;
        list.stride = 24;
        list.num = kMorphVertices;
        list.list = source.data();
        entry = {1, &list};
        object.n_vtxlist = 1;
        object.vtxlistptr_list = &entry;
        // The vectors get their final size before the loop takes addresses of their elements;
        // growing them later would leave those pointers dangling.
        deltas.resize(kTargets);
        targetLists.resize(kTargets);
        targetEntries.resize(kTargets);
        targets.resize(kTargets);
        for (int k = 0; k < kTargets; ++k) {
            deltas[k].resize(source.size());
            for (float &f : deltas[k]) f = 0.1f * u(rng);
            KXS_VTXLIST_DX_DESC_MORPH_TARGET &t = targetLists[k];
            t = {};
            t.morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32_DIFF | KXD_VTXMEMBER_DX_MORPH_TARGET_NRM_F32_DIFF;
            t.stride = 24;
            t.num = kMorphVertices;
            t.list = deltas[k].data();
            targetEntries[k] = {KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET, &t};
            targets[k] = {1, &targetEntries[k]};
        }
        targetList = {kTargets, targets.data()};
        memory.assign(static_cast<size_t>(kxGetSetupMorphObjectSize(&object, &targetList, 0x3FF)) / 8 + 1, 0);
        copy = reinterpret_cast<KXS_OBJECT *>(memory.data());
        kxSetupMorphObject(copy, &object, &targetList, 0x3FF);
    }
    // Runs before memory is destroyed, since copy points into it.
    ~Morphing() { kxReleaseMorphObject(copy); }
};

__attribute__((noinline)) void KxMorph(const Morphing &m, const Float32 *weights)
{
    kxCalcMorph(m.copy, &m.object, &m.targetList, weights, 0x3);
}

void BM_D3d9Morph(benchmark::State &state)
{
    Morphing m;
    // No weight is zero, so no target can be left out of the work. The glm version uses the same
    // values.
    const Float32 weights[kTargets] = {0.1f, 0.2f, 0.3f, 0.1f, 0.05f, 0.05f, 0.1f, 0.1f};
    kxCalcMorph(m.copy, &m.object, &m.targetList, weights, 0x3);
    for (auto _ : state) KxMorph(m, weights);
    PerVertex(state, kMorphVertices);
}
BENCHMARK(BM_D3d9Morph)->Unit(benchmark::kMillisecond);

__attribute__((noinline)) void GlmMorph(const Morphing &m, const Float32 *weights, std::vector<glm::vec3> &out)
{
    // Starting again from the source also discards the previous result; without this the deltas
    // would pile up from one iteration to the next.
    std::memcpy(out.data(), m.source.data(), out.size() * sizeof(glm::vec3));
    for (int k = 0; k < kTargets; ++k) {
        const auto *d = reinterpret_cast<const glm::vec3 *>(m.deltas[k].data());
        // Positions and normals alternate as vec3 values and take the same formula, so one loop
        // over 2 * kMorphVertices values handles both. A delta of 0.05 with weight 0.2 adds 0.01.
        for (size_t i = 0; i < out.size(); ++i) out[i] += weights[k] * d[i];
    }
}

void BM_D3d9Morph_glm(benchmark::State &state)
{
    Morphing m;
    const Float32 weights[kTargets] = {0.1f, 0.2f, 0.3f, 0.1f, 0.05f, 0.05f, 0.1f, 0.1f};
    std::vector<glm::vec3> out(static_cast<size_t>(2) * kMorphVertices);
    GlmMorph(m, weights, out);
    for (auto _ : state) {
        GlmMorph(m, weights, out);
        benchmark::DoNotOptimize(out.data());
    }
    PerVertex(state, kMorphVertices);
}
BENCHMARK(BM_D3d9Morph_glm)->Unit(benchmark::kMillisecond);

// 10,000 four-vertex strips of one list: through the device layer (one
// indexed draw per strip) and as the plain OpenGL loop.
constexpr int kStrips = 10000;

struct Strips {
    std::vector<Float32> vertices;
    std::vector<Uint16> indices, lengths;
    KXS_VTXLIST_DX_DESC list{};
    KXS_PRIMTYPE_DX_STRIPLIST strips{};
    KXS_VTXLISTPTR ventry{};
    KXS_PRIMLISTPTR pentry{};
    KXS_OBJECT object{};

    Strips()
    {
        Device();
        vertices.resize(static_cast<size_t>(kStrips) * 4 * 3);
        for (int s = 0; s < kStrips; ++s)
            for (int v = 0; v < 4; ++v) {
                Float32 *p = &vertices[(static_cast<size_t>(s) * 4 + v) * 3];
                // Strips fill a 100 x 100 grid with cells 0.02 wide, each holding a square of
                // 0.01. Strip 205 is in column 5, row 2, and starts at x = -0.9, y = -0.96. The
                // bits of v give the corner order a strip needs to cover the square with two
                // triangles.
                p[0] = (s % 100) * 0.02f - 1.0f + (v & 1) * 0.01f;
                p[1] = (s / 100) * 0.02f - 1.0f + (v >> 1) * 0.01f;
                p[2] = 0.5f;
            }
        // Strip s uses indices 4s to 4s + 3. The highest index is 39,999, which fits 16 bits; more
        // than 16,384 strips would not.
        for (int i = 0; i < kStrips * 4; ++i) indices.push_back(static_cast<Uint16>(i));
        lengths.assign(kStrips, 4);
        list.format = 0x1;
        list.stride = 12;
        list.num = kStrips * 4;
        list.list = vertices.data();
        strips.indexNum = kStrips * 4;
        strips.stripNum = kStrips;
        strips.lenPtr = lengths.data();
        strips.idxPtr = indices.data();
        ventry = {1, &list};
        pentry = {1, &strips};
        object.n_vtxlist = 1;
        object.vtxlistptr_list = &ventry;
        object.n_primlist = 1;
        object.primlistptr_list = &pentry;
        kxSetupObjectBuffers(&object, &object, 0);
    }
    ~Strips() { kxReleaseObjectBuffers(&object); }
};

void BM_D3d9Strips(benchmark::State &state)
{
    Strips s;
    IDirect3DDevice9 *device = Device();
    for (auto _ : state) {
        device->BeginScene();
        kxSetFixedVertexDeclaration(kxGetVertexListOwnDeclaration(&s.list), nullptr);
        // Null shaders select the fixed-function pipeline, which takes its layout from the
        // declaration set just before.
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        kxDrawMeshsetStrips(&s.ventry, &s.pentry);
        device->EndScene();
        // Waits until the drawing is done, so the time covers the execution as well as the calls
        // and no work runs over into the next iteration. The OpenGL loop ends the same way.
        glFinish();
    }
    state.counters["strips"] = kStrips;
}
BENCHMARK(BM_D3d9Strips)->Unit(benchmark::kMillisecond);

void BM_D3d9Strips_gl(benchmark::State &state)
{
    // Supplies the same vertices and indices as the device version, and its constructor makes the
    // context current that the GL calls below need.
    Strips s;
    const char *vs = "#version 110\nattribute vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    const char *fs = "#version 110\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    // A binding takes effect at the next link, so it has to come before glLinkProgram.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLuint vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    // The vertex array records the index buffer binding and the attribute setup, so it must be
    // bound before both.
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * 4), s.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * 2), s.indices.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glEnableVertexAttribArray(0);
    glUseProgram(program);
    for (auto _ : state) {
        size_t start = 0;
        // With a bound index buffer the pointer argument is a byte offset: strip 3 starts at index
        // 12, which is byte 24.
        for (int k = 0; k < kStrips; ++k, start += 4)
            glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, reinterpret_cast<const void *>(start * 2));
        glFinish();
    }
    glBindVertexArray(0);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    state.counters["strips"] = kStrips;
}
BENCHMARK(BM_D3d9Strips_gl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
