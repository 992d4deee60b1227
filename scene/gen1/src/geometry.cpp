/*
 * Gives new mesh objects their IDs, drawn from the counter of their kind, and counts the distinct
 * material clusters of a model's polygons.
 */
#include "geometry.h"

#include <unordered_set>

#include "error.h"

namespace ZQR_CORE {

Model::Model() : WithLinks(0x4000, DrawID(0x4000)) {}
Polygon::Polygon() : WithLinks(DrawID(0x5000)) {}
Vertex::Vertex() : WithLinks(DrawID(0x7000)) {}
TangentSpace::TangentSpace() : List(DrawID(0x4003)) {}
UV::UV() : List(DrawID(0x200000)) {}
Vector3::Vector3() : List(DrawID(0x15009)) {}
Vector4::Vector4() : List(DrawID(0x15009)) {}
Color::Color() : List(DrawID(0x15010)) {}

int32_t Model::GetMaterialClusterCount() const {
    auto* polygons = static_cast<const List*>(links_[kPolygon]);
    if (!polygons) return 0;
    std::unordered_set<int32_t> seen;
    for (int32_t i = 0;; ++i) {
        // ElementAt counts from the element it is called on, so its own index is subtracted to
        // start at position 0.
        auto* p = static_cast<const Polygon*>(polygons->ElementAt(i - polygons->GetIndex()));
        if (!p) break;
        seen.insert(p->materialCluster);
    }
    return static_cast<int32_t>(seen.size());
}

}  // namespace ZQR_CORE
