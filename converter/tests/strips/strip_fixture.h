// Shared helpers of the strip tests: objects with triangle groups, meshes,
// and the decoding of strips back into triangles.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <random>
#include <vector>

#include "kxc_records.h"
#include "support/zqc_test_support.h"
#include "strips/zqc_strip.h"

namespace strip_test {

using Tri = std::array<int32_t, 3>;
using Triangles = std::vector<int32_t>;  // three indices each

inline bool proper(int32_t a, int32_t b, int32_t c) { return a != b && b != c && a != c; }

// Rotated so the smallest index leads: equal triangles of equal winding compare equal.
inline Tri canonical(int32_t a, int32_t b, int32_t c) {
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}

inline std::vector<Tri> listTriangles(const Triangles& t, bool flip = false) {
    std::vector<Tri> out;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        if (proper(t[i], t[i + 1], t[i + 2]))
            out.push_back(flip ? canonical(t[i], t[i + 2], t[i + 1]) : canonical(t[i], t[i + 1], t[i + 2]));
    std::sort(out.begin(), out.end());
    return out;
}

// Triangles of a strip; `restart` separates strips inside one list.
inline void stripTriangles(const int32_t* s, int32_t n, bool flip, std::vector<Tri>* out, int32_t restart = -1) {
    int32_t start = 0;
    for (int32_t i = 0; i <= n; ++i) {
        if (i < n && s[i] != restart) continue;
        for (int32_t k = start; k + 2 < i; ++k) {
            int32_t a = s[k], b = s[k + 1], c = s[k + 2];
            if ((k - start) & 1) std::swap(a, b);
            if (flip) std::swap(a, b);
            if (proper(a, b, c)) out->push_back(canonical(a, b, c));
        }
        start = i + 1;
    }
}

inline std::vector<Tri> sorted(std::vector<Tri> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A right strip (type 1) lists its triangles against their winding; so do
// lists made for right strips.
inline std::vector<Tri> groupTriangles(const KXC_TRIGROUP* g, int spin, int32_t restart = -1) {
    std::vector<Tri> out;
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips[i];
        if (s.primitiveType == ZQC_PRIM_LIST) {
            Triangles t(s.indices, s.indices + s.vertexCount);
            auto l = listTriangles(t, spin != 2);
            out.insert(out.end(), l.begin(), l.end());
        } else {
            stripTriangles(s.indices, s.vertexCount, s.primitiveType == ZQC_PRIM_STRIP_R, &out, restart);
        }
    }
    return sorted(out);
}

inline Triangles grid(int32_t w, int32_t h) {
    Triangles v;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            v.insert(v.end(), {a, b, c, b, d, c});
        }
    return v;
}

inline Triangles randomMesh(unsigned seed, int32_t triangles, int32_t vertices) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> pick(0, vertices - 1);
    Triangles v;
    for (int32_t t = 0; t < triangles * 3; ++t) v.push_back(pick(rng));
    return v;
}

// A grid with some triangles dropped at random: many small pieces and odd shapes.
inline Triangles holedGrid(unsigned seed, int32_t w, int32_t h) {
    std::mt19937 rng(seed);
    Triangles all = grid(w, h), out;
    for (size_t i = 0; i + 2 < all.size(); i += 3)
        if (rng() % 3) out.insert(out.end(), {all[i], all[i + 1], all[i + 2]});
    return out;
}

// Three triangles on one edge, a duplicate, triangles with repeated corners.
inline Triangles oddMesh() { return {0, 1, 2, 1, 0, 3, 0, 1, 4, 0, 1, 2, 5, 5, 6, 2, 1, 6, 7, 7, 7, 2, 6, 8}; }

// An object of one subobject per entry of `groups`, each holding one triangle group.
inline KXC_OBJECT* makeObject(RecordScene* scene, const std::vector<Triangles>& groups, int32_t material = 3) {
    KXC_OBJECT* o = scene->AddObject("obj");
    for (const Triangles& t : groups) {
        auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
        zqcInitSubObject(s);
        zqcListAppend(&o->subObjects, s);
        auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
        zqcInitTriangleGroup(g);
        zqcAppendTriGroup(&s->groups, g);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            KXC_TRIANGLE* tri = zqcGrowArray(&g->triangles);
            zqcInitTriangle(tri);
            tri->materialIndex = material;
            tri->wordCount = 3;
            for (int k = 0; k < 3; ++k) tri->inlineData[k] = t[i + k];
        }
    }
    return o;
}

inline KXC_TRIGROUP* firstGroup(KXC_OBJECT* o) { return o->subObjects.head->groups.head; }

}  // namespace strip_test
