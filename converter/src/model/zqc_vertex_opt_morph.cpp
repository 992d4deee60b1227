// Morph target arrays that do not move anything are dropped.
#include <cmath>

#include "model/zqc_model.h"

namespace {

// T must be made of floats alone, because both arrays are read as one flat run of floats; two
// KXC_FLOAT3 entries are compared as six numbers.
template <class T>
void DropIfUnmoved(KXC_MORPHTARGET* target, uint32_t flag, KXC_ARRAY<T> KXC_MORPHTARGET::*member,
                   const KXC_ARRAY<T>& base, float epsilon) {
    if (!(target->presence & flag)) return;
    KXC_ARRAY<T>& array = target->*member;
    // An array that does not run parallel to its base cannot be judged.
    if (array.count != base.count || (array.count > 0 && (!array.items || !base.items))) return;
    constexpr int32_t width = static_cast<int32_t>(sizeof(T) / sizeof(float));
    const auto* a = reinterpret_cast<const float*>(array.items);
    const auto* b = reinterpret_cast<const float*>(base.items);
    // The index is 64-bit because count times width can pass the int32_t range. The negated test
    // makes a NaN difference count as movement, so such an array stays, while a difference equal
    // to epsilon counts as unmoved.
    for (int64_t i = 0; i < int64_t(array.count) * width; ++i)
        if (!(std::fabs(a[i] - b[i]) <= epsilon)) return;
    zqcFreeArray(&array);
    target->presence &= ~flag;
}

void CompactMesh(KXC_MESH* mesh, const KXRConvertOptions* options, bool dropEmptyTargets) {
    // Only the position tolerance follows globalScale: 0.01 at a scale of 100 becomes 1. Tangents
    // and binormals share the tolerance of the normals.
    const float position = options->morphTgtVtxPosEpsilon * options->globalScale;
    const float normal = options->morphTgtVtxNorEpsilon;
    const float colour = options->morphTgtVtxColEpsilon;
    const float uv = options->morphTgtVtxUVEpsilon;
    int32_t kept = 0;
    for (int32_t t = 0; t < mesh->morphTargets.count; ++t) {
        KXC_MORPHTARGET* target = &mesh->morphTargets[t];
        DropIfUnmoved(target, 0x1, &KXC_MORPHTARGET::positions, mesh->positions, position);
        DropIfUnmoved(target, 0x2, &KXC_MORPHTARGET::normals, mesh->normals, normal);
        DropIfUnmoved(target, 0x4, &KXC_MORPHTARGET::tangents, mesh->tangents, normal);
        DropIfUnmoved(target, 0x8, &KXC_MORPHTARGET::binormals, mesh->binormals, normal);
        DropIfUnmoved(target, 0x10, &KXC_MORPHTARGET::diffuse, mesh->diffuse, colour);
        DropIfUnmoved(target, 0x20, &KXC_MORPHTARGET::specular, mesh->specular, colour);
        DropIfUnmoved(target, 0x40, &KXC_MORPHTARGET::uvs, mesh->uvs, uv);
        // 0x7f joins the seven flags tested above, so a target goes only when none of them is
        // left. Its name is freed here because the slot is then overwritten or cut off.
        if (dropEmptyTargets && (target->presence & 0x7f) == 0) {
            zqcFreeText(&target->name);
            continue;
        }
        // Kept targets slide down in order: if 0 and 2 of three stay, target 2 lands in slot 1 and
        // kept ends at 2.
        mesh->morphTargets[kept++] = *target;
    }
    mesh->morphTargets.count = kept;
    if (kept == 0) zqcFreeArray(&mesh->morphTargets);
}

}  // namespace

int zqcCompactModelMorphs(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (int32_t m = 0; m < object->meshModels.count; ++m) CompactMesh(&object->meshModels[m].mesh, options, false);
    return 0;
}

int zqcCompactMeshsetMorphs(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next) CompactMesh(mesh, options, true);
    return 0;
}
