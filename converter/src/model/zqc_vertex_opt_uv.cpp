// UV sets that the materials of a meshset use, and the duplicated back
// faces of double-sided materials.
#include <algorithm>
#include <iterator>
#include <new>
#include <unordered_map>
#include <vector>

#include "zqc.h"
#include "model/zqc_meshset.h"

namespace {

// A texture with this bit has its uvSetId ignored: it neither keeps a UV set in use nor gets a new
// number.
constexpr uint32_t kNotUvMapped = 0x100;

// New numbers of the UV sets that a material's UV-mapped textures use.
int MaterialUvTable(const KXC_MATERIAL& m, int32_t table[4]) {
    // Used sets keep their order and close up. With textures on sets 0 and 2 the table becomes {0,
    // -1, 1, -1} and the result is 2; several textures on one set count once.
    bool marked[4] = {};
    for (int32_t t = 0; t < m.textures.count; ++t) {
        const KXC_TEXTURE& tex = m.textures[t];
        if (!(tex.flags & kNotUvMapped) && tex.uvSetId >= 0 && tex.uvSetId < 4) marked[tex.uvSetId] = true;
    }
    int n = 0;
    for (int k = 0; k < 4; ++k) table[k] = marked[k] ? n++ : -1;
    return n;
}

// Appends a flipped copy of each item, so that item i has its counterpart at i plus the old count.
// An empty array counts as success. The array's fields are written only after the reallocation has
// succeeded.
template <class T>
bool Double(KXC_ARRAY<T>* a, T (*flip)(const T&)) {
    if (a->count == 0) return true;
    auto* items = static_cast<T*>(ZQC_REALLOC(a->items, sizeof(T) * size_t(a->count) * 2));
    if (!items) return false;
    for (int32_t i = 0; i < a->count; ++i) items[a->count + i] = flip(items[i]);
    a->items = items;
    a->count *= 2;
    a->capacity = a->count;
    return true;
}

KXC_FLOAT3 Negate(const KXC_FLOAT3& v) { return {-v.x, -v.y, -v.z}; }

}  // namespace

int zqcBuildUvTables(KXC_OBJECT* object) {
    try {
        std::vector<uint8_t> done;
        std::vector<int32_t> map;
        // The groups of each meshset, in subobject and group order.
        std::unordered_map<const KXC_MESH*, std::vector<KXC_TRIGROUP*>> groupsOf;
        for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next)
                if (g->meshset) groupsOf[g->meshset].push_back(g);
        for (KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next) {
            // Ends as the largest set count among the groups of this meshset, so single vertices
            // may have a lower uvCount. It stays 0 if no group has a valid material.
            mesh->uvSetCount = 0;
            done.assign(size_t(mesh->polygonVertices.count), 0);
            for (KXC_TRIGROUP* g : groupsOf[mesh]) {
                // Without a valid material there is no table, so this group leaves its vertices
                // with their old sets.
                if (g->materialIndex < 0 || g->materialIndex >= object->materials.count) continue;
                int32_t table[4];
                const int n = MaterialUvTable(object->materials[g->materialIndex], table);
                mesh->uvSetCount = std::max(mesh->uvSetCount, n);
                for (int32_t i = 0; i < g->triangles.count; ++i) {
                    const int32_t* corner = zqcTriangleData(&g->triangles[i]);
                    for (int c = 0; c < 3; ++c) {
                        const int32_t v = corner[c];
                        // A vertex shared by groups of one meshset is moved once only;
                        // a second move would read the sets from their new places.
                        if (v < 0 || v >= mesh->polygonVertices.count || done[size_t(v)]) continue;
                        done[size_t(v)] = 1;
                        KXC_POLYVERTEX& vertex = mesh->polygonVertices[v];
                        // With the table {0, -1, 1, -1}, a vertex holding the UVs {7, 8, 9} ends
                        // as {7, 9, 0, 0} with a uvCount of 2. A set that the material uses but
                        // the vertex lacks gets UV index 0.
                        int32_t uv[4] = {};
                        for (int k = 0; k < 4; ++k)
                            if (table[k] >= 0) uv[table[k]] = k < vertex.uvCount ? vertex.uv[k] : 0;
                        std::copy(uv, uv + 4, vertex.uv);
                        vertex.uvCount = n;
                    }
                }
            }
            // UVs that no vertex names any more go.
            if (mesh->uvs.count == 0) continue;
            // The map is filled in two stages: first -1 stands for unused and 0 for used, then the
            // compaction loop replaces each 0 with the new index of that UV. Vertices that no
            // group reaches count as users too.
            map.assign(size_t(mesh->uvs.count), -1);
            for (int32_t v = 0; v < mesh->polygonVertices.count; ++v) {
                const KXC_POLYVERTEX& vertex = mesh->polygonVertices[v];
                for (int32_t k = 0; k < std::clamp(vertex.uvCount, 0, 4); ++k)
                    if (vertex.uv[k] >= 0 && vertex.uv[k] < mesh->uvs.count) map[size_t(vertex.uv[k])] = 0;
            }
            int32_t next = 0;
            // next never passes u, so the move down in place overwrites only entries that were
            // already handled. If UVs 0, 2 and 3 of four are used, they land at 0, 1 and 2. Each
            // entry is tested before it gets its number, so a new index of 0 is not taken for the
            // mark.
            for (int32_t u = 0; u < mesh->uvs.count; ++u)
                if (map[size_t(u)] == 0) {
                    map[size_t(u)] = next;
                    mesh->uvs[next] = mesh->uvs[u];
                    for (int32_t m = 0; m < mesh->morphTargets.count; ++m) {
                        KXC_MORPHTARGET& t = mesh->morphTargets[m];
                        if (u < t.uvs.count) t.uvs[next] = t.uvs[u];
                    }
                    ++next;
                }
            // This must run before mesh->uvs.count is lowered, since equality with the old count
            // is what shows a morph array to be parallel to its base.
            for (int32_t m = 0; m < mesh->morphTargets.count; ++m) {
                KXC_MORPHTARGET& t = mesh->morphTargets[m];
                if (t.uvs.count == mesh->uvs.count) t.uvs.count = next;
            }
            mesh->uvs.count = next;
            for (int32_t v = 0; v < mesh->polygonVertices.count; ++v) {
                KXC_POLYVERTEX& vertex = mesh->polygonVertices[v];
                // The bound is map.size(), the UV count before compaction, because the indices
                // still have their old values here. An index outside that range is left as it is.
                for (int32_t k = 0; k < std::clamp(vertex.uvCount, 0, 4); ++k)
                    if (vertex.uv[k] >= 0 && vertex.uv[k] < int32_t(map.size()))
                        vertex.uv[k] = std::max(map[size_t(vertex.uv[k])], 0);
            }
        }
    } catch (const std::bad_alloc&) {
        kxcError(201, "Memory allocation error [Use UV Table]");
        return 201;
    }
    // Textures are renumbered only after all meshsets are done, because the tables above are built
    // from the old uvSetId values and one material can serve many groups. Sets 0 and 2 renumbered
    // too early would read as 0 and 1, and a later group would take the wrong UVs from its
    // vertices.
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        int32_t table[4];
        MaterialUvTable(m, table);
        for (int32_t t = 0; t < m.textures.count; ++t) {
            KXC_TEXTURE& tex = m.textures[t];
            // A set number outside the table stays for the UV index check to report.
            if (!(tex.flags & kNotUvMapped) && tex.uvSetId >= 0 && tex.uvSetId < 4)
                tex.uvSetId = std::max(table[tex.uvSetId], 0);
        }
    }
    return 0;
}

int zqcDuplicateDoubleSided(KXC_OBJECT* object) {
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            if (g->materialIndex < 0 || g->materialIndex >= object->materials.count) continue;
            KXC_MATERIAL& material = object->materials[g->materialIndex];
            if (!(material.flags & 0x40)) continue;
            // Here the material is changed and no geometry is copied. Clearing 0x40 also makes
            // later groups with this material stop at the test above.
            if (!(material.vertexNeeds & 0x1)) {
                material.renderFlags |= 0x1;
                material.flags = (material.flags | 0x1) & ~0x40u;
                continue;
            }
            KXC_MESH* mesh = g->meshset;
            if (!mesh) continue;
            // The old counts serve as offsets to the back side, so they are taken before any array
            // grows. They are read anew for each group, because an earlier group of the same
            // meshset may have doubled the arrays already.
            const int32_t normals = mesh->normals.count, tangents = mesh->tangents.count,
                          binormals = mesh->binormals.count, vertices = mesh->polygonVertices.count;
            struct Kind {
                KXC_ARRAY<KXC_FLOAT3> KXC_MESH::*base;
                KXC_ARRAY<KXC_FLOAT3> KXC_MORPHTARGET::*morph;
                const char* message;
            } kinds[] = {
                {&KXC_MESH::normals, &KXC_MORPHTARGET::normals, "Memory allocation error [Duplicate Double Side Polygon Normal]"},
                {&KXC_MESH::tangents, &KXC_MORPHTARGET::tangents, "Memory allocation error [Duplicate Double Side Polygon Tangent]"},
                {&KXC_MESH::binormals, &KXC_MORPHTARGET::binormals, "Memory allocation error [Duplicate Double Side Polygon Binormal]"},
            };
            for (const Kind& k : kinds) {
                // Kept from before the doubling; afterwards the base count would no longer match a
                // morph array that is parallel to it.
                const int32_t baseCount = (mesh->*k.base).count;
                bool ok = Double(&(mesh->*k.base), Negate);
                for (int32_t m = 0; ok && m < mesh->morphTargets.count; ++m) {
                    KXC_ARRAY<KXC_FLOAT3>& a = mesh->morphTargets[m].*k.morph;
                    // Morph arrays stay parallel to their base.
                    if (a.count == baseCount) ok = Double(&a, Negate);
                }
                if (!ok) {
                    kxcError(201, "%s", k.message);
                    return 201;
                }
            }
            if (vertices > 0) {
                auto* items = static_cast<KXC_POLYVERTEX*>(
                    ZQC_REALLOC(mesh->polygonVertices.items, sizeof(KXC_POLYVERTEX) * size_t(vertices) * 2));
                if (!items) {
                    kxcError(201, "Memory allocation error [Duplicate Double Side Polygon Vertex]");
                    return 201;
                }
                // With 10 vertices and 6 normals, vertex 3 with normal 2 gets the back vertex 13
                // with normal 8. Only these three indices shift; the copy names the same weight
                // run and the same UVs as its front vertex. For an array that is empty the offset
                // is 0.
                for (int32_t v = 0; v < vertices; ++v) {
                    KXC_POLYVERTEX copy = items[v];
                    copy.normal += normals;
                    copy.tangent += tangents;
                    copy.binormal += binormals;
                    items[vertices + v] = copy;
                }
                mesh->polygonVertices.items = items;
                mesh->polygonVertices.count = mesh->polygonVertices.capacity = vertices * 2;
            }
            const int32_t count = g->triangles.count;
            if (count == 0) continue;
            auto* tris = static_cast<KXC_TRIANGLE*>(ZQC_REALLOC(g->triangles.items, sizeof(KXC_TRIANGLE) * size_t(count) * 2));
            if (!tris) {
                kxcError(201, "Memory allocation error [Duplicate Double Side Polygon]");
                return 201;
            }
            for (int32_t i = 0; i < count; ++i) {
                KXC_TRIANGLE copy = tris[i];
                // Read from the reallocated block, as corners held inline move together with their
                // triangle.
                const int32_t* from = zqcTriangleData(&tris[i]);
                // The copy keeps its corners inline; its own block is not shared.
                copy.data = nullptr;
                copy.matrices = nullptr;
                copy.wordCount = std::clamp(copy.wordCount, 3, int32_t(std::size(copy.inlineData)));
                std::copy(from, from + copy.wordCount, copy.inlineData);
                // Swapping the first and last corner reverses the winding, so the copy faces the
                // other way. With 10 old vertices, the corners (4, 5, 6) become (16, 15, 14).
                // Words past the third keep their values.
                copy.inlineData[0] = from[2] + vertices;
                copy.inlineData[1] = from[1] + vertices;
                copy.inlineData[2] = from[0] + vertices;
                tris[count + i] = copy;
            }
            g->triangles.items = tris;
            g->triangles.count = g->triangles.capacity = count * 2;
        }
    return 0;
}
