// ID counters seeded from a scene, vertex order and vertex renumbering.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include "memory.h"
#include "records.h"
#include "system.h"
#include "tree_walk.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// Code 4 is kept apart from the others because most callers here turn an empty handle into a plain
// 0.
int CheckOf(ZQR090_HANDLE* h, int32_t type) {
    if (!h) return 3;
    if (IsEmpty(*h)) return 4;
    return h->itemType == type ? 0 : 5;
}

// Calls f(record) for every element of a handle of either layout.
template <class F>
void ForEachElement(ZQR090_HANDLE h, F&& f) {
    // The handle is a copy, so walking doesn't touch the caller's. An unknown type or an empty
    // handle calls f not once.
    const TypeRow* row = FindType(h.itemType);
    if (!row || IsEmpty(h)) return;
    if (h.layout == kListLayout) {
        ListNode* node = FirstNode(h);
        for (int32_t i = 0; i < h.count && node; ++i, node = node->next) f(node->record);
    } else {
        for (int32_t i = 0; i < h.count; ++i) f(ArrayElement(h, row->elementSize, i));
    }
}

// The type must have a row with an ID member; neither lookup is tested.
int32_t IdOf(void* record, int32_t type) { return IntSlot(record, *FindShared(*FindType(type), id::kSharedId)); }

using Highest = std::optional<int32_t>;

// The first value is taken as it is, so negative IDs count too: -5 and then -3 give -3, where
// starting from 0 would give 0.
void Raise(Highest& highest, int32_t value) { highest = highest ? std::max(*highest, value) : value; }

// Highest ID among the elements of h, none when it has no elements.
Highest HighestId(const ZQR090_HANDLE& h) {
    Highest highest;
    ForEachElement(h, [&](void* record) { Raise(highest, IdOf(record, h.itemType)); });
    return highest;
}

// The next item takes the ID after the highest one present: taking the
// highest itself would give two items one ID.
void Seed(int32_t type, Highest highest) { *IdCounter(type) = highest ? *highest + 1 : 0; }

ZQR090_HANDLE Link(void* record, int32_t type, uint32_t member, int32_t n = 0) {
    return LinkedHandle(record, type, M(type, member), n);
}

// Polygon and material IDs start over with each model; a model without any seeds 0.
void SeedFromModel(void* model) {
    Seed(id::kPolygon, HighestId(Link(model, id::kModel, id::kPolygonPtr)));
    Seed(id::kMaterial, HighestId(Link(model, id::kModel, id::kMaterialPtr)));
}

// Replaces the sint32 member of every element through the map (-1 when absent).
void Remap(const ZQR090_HANDLE& h, const Member& member, const std::unordered_map<int32_t, int32_t>& map) {
    // Each element is looked up once by its old value, so replacements don't chain: with 0 to 2
    // and 2 to 5 in the map, a 0 ends as 2.
    ForEachElement(h, [&](void* record) {
        auto it = map.find(IntSlot(record, member));
        SetIntSlot(record, member, 0, it == map.end() ? -1 : it->second);
    });
}

}  // namespace

extern "C" {

int zqSysSetCurrentScene(ZQR090_HANDLE* scene) {
    // An empty scene is accepted and leaves the counter as it was, which differs from a scene
    // without objects, where the counter becomes 0.
    if (int r = CheckOf(scene, id::kScene)) return r == 4 ? 0 : r;
    Highest highest;
    // Objects with IDs 0, 4 and 2 make the next one 5; gaps are not filled.
    ForEachObject(PointerSlot(ElementAt(scene, 0), M(id::kScene, id::kObjectPtr)), [&](void* object) {
        Raise(highest, IdOf(object, id::kObject));
        return false;
    });
    Seed(id::kObject, highest);
    return 0;
}

// One walk over the nodes collects the highest node ID and the highest ID of each item type, and
// the counters are set afterwards.
int zqSysSetCurrentObject(ZQR090_HANDLE* object) {
    if (int r = CheckOf(object, id::kObject)) return r == 4 ? 0 : r;
    void* record = ElementAt(object, 0);
    const int32_t itemTypes[] = {id::kModel, id::kCamera, id::kLight, id::kBone, id::kInstanceModel};
    std::unordered_map<int32_t, Highest> highest;
    Highest highestNode;
    const Member& nodeType = M(id::kNode, id::kNodeType);
    ForEachNode(PointerSlot(record, M(id::kObject, id::kNodePtr)), [&](void* node) {
        Raise(highestNode, IdOf(node, id::kNode));
        const int32_t type = IntSlot(node, nodeType);
        // Nodes of other types count for the node ID alone.
        if (std::find(std::begin(itemTypes), std::end(itemTypes), type) == std::end(itemTypes)) return false;
        const ZQR090_HANDLE item = Link(node, id::kNode, id::kNodeItemPtr);
        if (IsEmpty(item)) return false;
        Raise(highest[type], IdOf(item.data, type));
        return false;
    });
    Seed(id::kNode, highestNode);
    // A type that no node carried gets an empty entry from the lookup here and so starts at 0.
    for (int32_t type : itemTypes) Seed(type, highest[type]);
    Seed(id::kPicture, HighestId(Link(record, id::kObject, id::kPicturePtr)));
    // These three restart at 0 without a look at what the object holds.
    Seed(id::kSIIKChainRoot, std::nullopt);
    Seed(id::kSIIKBone, std::nullopt);
    Seed(id::kSIIKEffector, std::nullopt);
    return 0;
}

int zqSysSetCurrentModel(ZQR090_HANDLE* model) {
    if (int r = CheckOf(model, id::kModel)) return r == 4 ? 0 : r;
    SeedFromModel(ElementAt(model, 0));
    return 0;
}

int zqSysSetCurrentMaterial(ZQR090_HANDLE* materials, int32_t index) {
    if (int r = CheckOf(materials, id::kMaterial)) return r == 4 ? 0 : r;
    if (index < 0 || index >= materials->count) return 6;
    // Only the textures of the chosen material are counted, so texture IDs are numbered per
    // material.
    Seed(id::kTexture, HighestId(Link(ElementAt(materials, index), id::kMaterial, id::kTexturePtr)));
    return 0;
}

// Puts the vertex elements in ascending order of their index; equal indices keep their order.
int zqSortVertex(ZQR090_HANDLE* model) {
    if (int r = CheckOf(model, id::kModel)) return r == 4 ? 0 : r;
    const ZQR090_HANDLE vertices = Link(ElementAt(model, 0), id::kModel, id::kVertexPtr);
    // Vertices in storage that isn't tracked are left unsorted, and the call still returns 0.
    if (IsEmpty(vertices) || vertices.count < 2 || !IsTracked(vertices.data)) return 0;
    const uint32_t size = FindType(id::kVertex)->elementSize;
    const Member& index = M(id::kVertex, id::kVertexIndex);
    std::vector<int32_t> order(static_cast<size_t>(vertices.count));
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted instead of elements, whose size is known only at run time. Indices 2,
    // 0, 1 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return IntSlot(ArrayElement(vertices, size, a), index) < IntSlot(ArrayElement(vertices, size, b), index);
    });
    // The sorted copy is built apart because its sources are spread over the block, then written
    // back to the same address so that links to the vertices hold.
    std::vector<char> sorted(static_cast<size_t>(vertices.count) * size);
    for (size_t i = 0; i < order.size(); ++i)
        std::memcpy(&sorted[i * size], ArrayElement(vertices, size, order[i]), size);
    std::memcpy(vertices.data, sorted.data(), sorted.size());
    return 0;
}

// Sets each vertex index to the vertex's position and carries the change into polygon corners,
// shape keys and morph targets. Unlike the calls above, an empty handle gives 4.
int zqSetReNumberingVertexID(ZQR090_HANDLE* node) {
    if (int r = CheckOf(node, id::kNode)) return r;
    void* record = ElementAt(node, 0);
    if (IntSlot(record, M(id::kNode, id::kNodeType)) != id::kModel) return 5;
    // From old vertex index to new; every later step depends on it.
    std::unordered_map<int32_t, int32_t> map;
    const ZQR090_HANDLE model = Link(record, id::kNode, id::kNodeItemPtr);
    if (!IsEmpty(model)) {
        const ZQR090_HANDLE vertices = Link(model.data, id::kModel, id::kVertexPtr);
        const Member& vertexIndex = M(id::kVertex, id::kVertexIndex);
        int32_t i = 0;
        map.reserve(static_cast<size_t>(std::max(vertices.count, 0)));
        ForEachElement(vertices, [&](void* vertex) {
            // The old index must enter the map before the next line overwrites it. Indices 10, 30,
            // 30 become 0, 1, 2, and corners naming 30 go to 1.
            map.emplace(IntSlot(vertex, vertexIndex), i);  // a repeated index keeps its first place
            SetIntSlot(vertex, vertexIndex, 0, i++);
        });
        const Member& cornerIndex = M(0x7000, id::kPolygonVertexIndex);
        // With an empty map every corner would turn into -1, so corners without vertices are left
        // alone.
        if (!map.empty())
            ForEachElement(Link(model.data, id::kModel, id::kPolygonPtr), [&](void* polygon) {
                Remap(Link(polygon, id::kPolygon, id::kPolygonVertexPtr), cornerIndex, map);
            });
    }
    const ZQR090_HANDLE motion = Link(record, id::kNode, id::kMotionPtr);
    if (IsEmpty(motion) || map.empty()) return 0;
    // ItemMotionType names the model (as files store it) or the model motion
    // (as setting the link stores it); the link reads a model motion for both.
    const ZQR090_HANDLE itemMotion = Link(motion.data, id::kMotion, id::kItemMotionPtr);
    // The type is tested before emptiness, so an empty link of another type also gives 5. Vertices
    // and corners are already renumbered by then.
    if (itemMotion.itemType != id::kModelMotion) return 5;
    if (IsEmpty(itemMotion)) return 0;
    const Member& vectorId = M(id::kVector3, id::kVector3Id);
    // The vectors of a key name their vertex by ID, so the same map applies; an ID without a
    // vertex becomes -1.
    ForEachElement(Link(itemMotion.data, id::kModelMotion, id::kShapeKeyPtr), [&](void* key) {
        Remap(Link(key, id::kShapeKey, id::kShapeKeyVertexPtr), vectorId, map);
    });
    ForEachElement(Link(itemMotion.data, id::kModelMotion, id::kMorphTargetPtr), [&](void* target) {
        Remap(Link(target, id::kMorphTarget, id::kMorphTargetVertexPtr), vectorId, map);
    });
    return 0;
}

}  // extern "C"
