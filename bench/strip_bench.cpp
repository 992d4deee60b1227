// Strips a grid, a sphere and a character-like mesh with each strip builder
// and with meshoptimizer's stripifier as the reference, and prints index
// count, strip count, vertex cache misses per triangle (16 entries), time,
// the peak resident size so far and a hash of the strips (to compare two
// builds). The pattern builder runs with the costs of the DirectX Generation
// 2.0 settings too (2 per vertex, 8 per strip), its default there.
#include <meshoptimizer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kxc_records.h"
#include "support/bench_memory.h"
#include "strips/zqc_strip.h"

namespace {

using Triangles = std::vector<int32_t>;

struct Mesh {
    std::string name;
    Triangles tris;
    int32_t vertices;
};

// A regular grid of n x n vertices.
Mesh grid(int32_t n) {
    Mesh m{"grid " + std::to_string(n) + "x" + std::to_string(n), {}, n * n};
    for (int32_t y = 0; y + 1 < n; ++y)
        for (int32_t x = 0; x + 1 < n; ++x) {
            const int32_t a = y * n + x, b = a + 1, c = a + n, d = c + 1;
            m.tris.insert(m.tris.end(), {a, b, c, b, d, c});
        }
    return m;
}

// A tube of `rings` x `segments` quads with its seam split (UV seam) and
// optional poles, appended to `m`.
// With `alternate` the quads are split along alternating diagonals, as
// modelling tools often leave them.
void tube(Mesh* m, int32_t rings, int32_t segments, bool poles, bool alternate = false) {
    const int32_t base = m->vertices, row = segments + 1;
    m->vertices += (rings + 1) * row;
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s) {
            const int32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            if (alternate && (r + s) % 2) m->tris.insert(m->tris.end(), {a, c, d, a, d, b});
            else m->tris.insert(m->tris.end(), {a, c, b, b, c, d});
        }
    if (!poles) return;
    const int32_t top = m->vertices++, bottom = m->vertices++;
    for (int32_t s = 0; s < segments; ++s) {
        m->tris.insert(m->tris.end(), {top, base + s, base + s + 1});
        const int32_t last = base + rings * row;
        m->tris.insert(m->tris.end(), {bottom, last + s + 1, last + s});
    }
}

Mesh sphere() {
    Mesh m{"sphere 128x256", {}, 0};
    tube(&m, 126, 256, true);
    return m;
}

// A torso, a head, two arms and two legs, each its own closed piece.
Mesh character() {
    Mesh m{"character", {}, 0};
    tube(&m, 40, 48, true);  // torso
    tube(&m, 24, 32, true);  // head
    for (int i = 0; i < 2; ++i) tube(&m, 60, 20, true);  // arms
    for (int i = 0; i < 2; ++i) tube(&m, 80, 24, true);  // legs
    for (int i = 0; i < 10; ++i) tube(&m, 6, 8, true);   // fingers
    return m;
}

// A grid of w x h quads split along alternating diagonals: 4,500 triangles
// at 75 x 30, the grid whose wider searches grew quadratically.
Mesh alternatingGrid(int32_t w, int32_t h) {
    Mesh m{"alternating grid " + std::to_string(w) + "x" + std::to_string(h), {}, (w + 1) * (h + 1)};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            if ((x + y) % 2) m.tris.insert(m.tris.end(), {a, b, d, a, d, c});
            else m.tris.insert(m.tris.end(), {a, b, c, b, d, c});
        }
    return m;
}

// 8,560 triangles in closed pieces of mixed diagonals, like a game
// character's body parts.
Mesh smallCharacter() {
    Mesh m{"character 8560", {}, 0};
    tube(&m, 30, 32, true, true);  // torso
    tube(&m, 20, 24, true, true);  // head
    for (int i = 0; i < 2; ++i) tube(&m, 40, 12, true, true);  // arms
    for (int i = 0; i < 2; ++i) tube(&m, 50, 16, true, true);  // legs
    for (int i = 0; i < 10; ++i) tube(&m, 3, 4, true, true);   // fingers
    tube(&m, 1, 8, false, true);                               // collar
    return m;
}

// `count` triangles that share no vertex: every one is its own strip, the
// worst case for the strip connection.
Mesh isolated(int32_t count) {
    Mesh m{std::to_string(count) + " isolated triangles", {}, 3 * count};
    for (int32_t i = 0; i < count; ++i) m.tris.insert(m.tris.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    return m;
}

// A grid's triangles taken in turn with as many isolated triangles.
Mesh gridAndIsolated(int32_t n) {
    const Mesh g = grid(n);
    const int32_t count = int32_t(g.tris.size() / 3);
    char name[64];
    std::snprintf(name, sizeof name, "grid %dx%d + %d isolated", n, n, count);
    Mesh m{name, {}, g.vertices + 3 * count};
    for (int32_t i = 0; i < count; ++i) {
        m.tris.insert(m.tris.end(), g.tris.begin() + 3 * i, g.tris.begin() + 3 * i + 3);
        const int32_t v = g.vertices + 3 * i;
        m.tris.insert(m.tris.end(), {v, v + 1, v + 2});
    }
    return m;
}

// A grid followed by as many copies of its triangles picked at random: a
// copy has no edge it may share, so it is left over as a strip of its own
// that shares its vertices with others.
Mesh gridAndDuplicates(int32_t n) {
    Mesh m = grid(n);
    const size_t count = m.tris.size() / 3;
    uint32_t seed = 12345;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const size_t t = (seed >> 8) % count;
        m.tris.insert(m.tris.end(), {m.tris[3 * t], m.tris[3 * t + 1], m.tris[3 * t + 2]});
    }
    char name[64];
    std::snprintf(name, sizeof name, "grid %dx%d + %zu duplicates", n, n, count);
    m.name = name;
    return m;
}

struct Result {
    size_t indices = 0, strips = 0;
    double acmr = 0, ms = 0;
    uint32_t hash = 0;  // of the strips, to compare two builds
};

// Each strip drawn on its own, as the runtime does; degenerate triangles are
// not sent to the cache analysis.
double acmr(const std::vector<std::vector<int32_t>>& strips, int32_t vertices) {
    std::vector<unsigned int> list;
    for (const auto& s : strips)
        for (size_t k = 0; k + 2 < s.size(); ++k) {
            unsigned a = unsigned(s[k]), b = unsigned(s[k + 1]), c = unsigned(s[k + 2]);
            if (k & 1) std::swap(a, b);
            if (a == b || b == c || a == c) continue;
            list.insert(list.end(), {a, b, c});
        }
    if (list.empty()) return 0;
    return meshopt_analyzeVertexCache(list.data(), list.size(), size_t(vertices), 16, 0, 0).acmr;
}

Result measure(const std::vector<std::vector<int32_t>>& strips, int32_t vertices, double ms) {
    Result r;
    r.strips = strips.size();
    uint32_t h = 2166136261u;
    auto add = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
    for (const auto& s : strips) {
        r.indices += s.size();
        add(uint32_t(s.size()));
        for (int32_t v : s) add(uint32_t(v));
    }
    r.hash = h;
    r.acmr = acmr(strips, vertices);
    r.ms = ms;
    return r;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Result runMeshopt(const Mesh& m) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<unsigned int> in(m.tris.begin(), m.tris.end()), opt(in.size());
    meshopt_optimizeVertexCache(opt.data(), in.data(), in.size(), size_t(m.vertices));
    std::vector<unsigned int> out(meshopt_stripifyBound(in.size()));
    out.resize(meshopt_stripify(out.data(), opt.data(), opt.size(), size_t(m.vertices), ~0u));
    const double ms = since(start);
    std::vector<std::vector<int32_t>> strips(1);
    for (unsigned v : out) {
        if (v == ~0u) strips.emplace_back();
        else strips.back().push_back(int32_t(v));
    }
    return measure(strips, m.vertices, ms);
}

// One object with one triangle group through zqcBuildStrips.
Result runBuilder(const Mesh& m, KXRConvertOptions options) {
    KXRPoolContext pool{};
    KXRPoolContext* saved = kxrPoolGetDefault();
    kxrPoolSetDefault(&pool);
    kxrPoolInit(nullptr);
    auto* o = static_cast<KXC_OBJECT*>(ZQC_MALLOC(sizeof(KXC_OBJECT)));
    zqcInitObject(o);
    auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
    zqcInitSubObject(s);
    zqcListAppend(&o->subObjects, s);
    auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
    zqcInitTriangleGroup(g);
    zqcAppendTriGroup(&s->groups, g);
    g->triangles.count = int32_t(m.tris.size() / 3);
    g->triangles.items = static_cast<KXC_TRIANGLE*>(ZQC_MALLOC(sizeof(KXC_TRIANGLE) * size_t(g->triangles.count)));
    for (int32_t i = 0; i < g->triangles.count; ++i) {
        zqcInitTriangle(&g->triangles[i]);
        g->triangles[i].wordCount = 3;
        for (int k = 0; k < 3; ++k) g->triangles[i].inlineData[k] = m.tris[size_t(3 * i + k)];
    }

    const auto start = std::chrono::steady_clock::now();
    const int code = zqcBuildStrips(o, &options);
    const double ms = since(start);
    std::vector<std::vector<int32_t>> strips;
    for (int32_t i = 0; code == 0 && i < g->strips.count; ++i)
        strips.emplace_back(g->strips[i].indices, g->strips[i].indices + g->strips[i].vertexCount);
    kxrPoolSetDefault(saved);
    kxrPoolFreeAll(&pool);
    if (code) std::fprintf(stderr, "%s: build failed with %d\n", m.name.c_str(), code);
    return measure(strips, m.vertices, ms);
}

void print(const char* builder, const Result& r) {
    std::printf("  %-24s indices %9zu  strips %7zu  ACMR(16) %.3f  time %9.1f ms  peak %7.1f MB  hash %08x\n",
                builder, r.indices, r.strips, r.acmr, r.ms, kxbench::PeakMegabytes(), r.hash);
}

}  // namespace

int main(int argc, char** argv) {
    // "--quick" skips the classic search, which tries many start orders;
    // "--hard" adds the 256-pattern search on meshes of up to 10,000
    // triangles; "--default" runs only meshoptimizer and the default builder
    // and "--search" only meshoptimizer and the pattern builder's wider
    // searches (for profiles); "--growth" the wider searches on alternating
    // grids of doubling height and tubes of doubling length, time per
    // triangle beside; any other argument
    // runs only the meshes whose name holds it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool quick = false, hard = false, defaultOnly = false, searchOnly = false, growth = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--quick") quick = true;
        else if (std::string(argv[i]) == "--hard") hard = true;
        else if (std::string(argv[i]) == "--default") defaultOnly = true;
        else if (std::string(argv[i]) == "--search") searchOnly = true;
        else if (std::string(argv[i]) == "--growth") growth = true;
        else only = argv[i];
    }
    KXRConvertOptions base{};
    base.stripSpinType = 2;
    base.stripMaxCount = -1;
    base.stripNumCost = 1;
    base.stripVertexNumCost = 1;
    base.connectStripLevel = 2;
    base.nvVertexCacheSize = 16;
    base.nvStitchStrips = 0;

    if (growth) {
        // How the searches grow with the triangle count, on the mesh that
        // costs them most (no perfect strip ends them early).
        for (int32_t h : {8, 15, 30, 60}) {
            const Mesh m = alternatingGrid(75, h);
            const double triangles = double(m.tris.size() / 3);
            std::printf("%s: %zu triangles\n", m.name.c_str(), m.tris.size() / 3);
            KXRConvertOptions o = base;
            o.newStrip = 1;
            o.stripSearchMode = 1;
            Result r = runBuilder(m, o);
            print("pattern (STANDARD)", r);
            std::printf("  %-24s %.3f ms per triangle\n", "", r.ms / triangles);
            if (h > 30) continue;
            o.stripSearchMode = 2;
            o.stripNumCost = 8;
            o.stripVertexNumCost = 2;
            r = runBuilder(m, o);
            print("pattern (HARD, 2:8)", r);
            std::printf("  %-24s %.3f ms per triangle\n", "", r.ms / triangles);
        }
        // A limb: its walks can wind along the whole tube, so they grow
        // with its length.
        for (int32_t rings : {15, 30, 60, 120}) {
            Mesh m{"alternating tube 32x" + std::to_string(rings), {}, 0};
            tube(&m, rings, 32, true, true);
            const double triangles = double(m.tris.size() / 3);
            std::printf("%s: %zu triangles\n", m.name.c_str(), m.tris.size() / 3);
            KXRConvertOptions o = base;
            o.newStrip = 1;
            o.stripSearchMode = 1;
            const Result r = runBuilder(m, o);
            print("pattern (STANDARD)", r);
            std::printf("  %-24s %.3f ms per triangle\n", "", r.ms / triangles);
        }
        return 0;
    }
    for (const Mesh& m : {grid(256), sphere(), character(), isolated(20000), isolated(80000), gridAndIsolated(100),
                          gridAndDuplicates(150), alternatingGrid(75, 30), smallCharacter()}) {
        if (!only.empty() && m.name.find(only) == std::string::npos) continue;
        std::printf("%s: %zu triangles, %d vertices\n", m.name.c_str(), m.tris.size() / 3, m.vertices);
        print("meshopt_stripify", runMeshopt(m));
        KXRConvertOptions o = base;
        o.newStrip = 1;
        if (defaultOnly) {
            o.stripNumCost = 8;
            o.stripVertexNumCost = 2;
            print("pattern (QUICK, 2:8)", runBuilder(m, o));
            continue;
        }
        if (!searchOnly) print("pattern (QUICK)", runBuilder(m, o));
        o.stripSearchMode = 1;
        print("pattern (STANDARD)", runBuilder(m, o));
        // The costs of the console targets: bridges between strips pay.
        o.stripSearchMode = 0;
        o.stripNumCost = 8;
        o.stripVertexNumCost = 2;
        if (!searchOnly) print("pattern (QUICK, 2:8)", runBuilder(m, o));
        o.stripSearchMode = 1;
        print("pattern (STANDARD, 2:8)", runBuilder(m, o));
        if (hard && m.tris.size() / 3 <= 10000) {
            o.stripSearchMode = 2;
            print("pattern (HARD, 2:8)", runBuilder(m, o));
        }
        if (searchOnly) continue;
        o = base;
        o.useNvTriStirp = 1;
        print("NvTriStrip stand-in", runBuilder(m, o));
        if (!quick) {
            o = base;
            print("classic (LEVEL1)", runBuilder(m, o));
        }
    }
    return 0;
}
