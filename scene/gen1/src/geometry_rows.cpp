// Member rows of the geometry items.
#include <iterator>

#include "geometry.h"
#include "scene_items.h"
#include "schema.h"

namespace ZQR_CORE {

namespace {

template <class T, size_t I, int32_t... Types>
constexpr zqMemberDescriptor ListLink(uint32_t member) {
    return LinksRow<T, I, 1, Accept<Types...>>(member);
}

// The getter is a template argument, so every getter gets its own plain function whose address can
// sit in a constant table. The item must be passed as its Ref address: the cast goes from void* to
// Ref* and then down to Model, unchecked, so any other item type is undefined behaviour. v must
// have room for an int32_t.
template <int32_t (Model::*Counter)() const>
int CountModel(void* e, int32_t, uint32_t, void* v) {
    *static_cast<int32_t*>(v) = (static_cast<Model*>(static_cast<Ref*>(e))->*Counter)();
    // Counting has no failure path, so the result code is always 0.
    return 0;
}

// Normals and polygon normals accept the same type, 0x201000, as do diffuse and specular with
// 0x202000. The item type alone therefore doesn't tell which slot a list belongs in; the member
// does. Material clusters have no slot here, and their count is computed by the model on request.
constexpr zqMemberDescriptor kModelRows[] = {
    IdRow(),
    ListLink<Model, Model::kPolygon, 0x5000>(ZQM_POLYGON),
    ListLink<Model, Model::kVertex, 0x7000>(ZQM_VERTEX),
    ListLink<Model, Model::kNormal, 0x201000>(ZQM_NORMAL),
    ListLink<Model, Model::kPolyNormal, 0x201000>(ZQM_POLYNORMAL),
    ListLink<Model, Model::kDiffuse, 0x202000>(ZQM_DIFFUSE),
    ListLink<Model, Model::kSpecular, 0x202000>(ZQM_SPECULAR),
    ListLink<Model, Model::kUV, 0x200000>(ZQM_UV),
    ListLink<Model, Model::kTangentSpace, 0x4003>(ZQM_TANGENTSPACE),
    ElementRow(ZQM_MATERIALCLUSTER, ZQR_VALUE_LINK1, nullptr, nullptr, CountModel<&Model::GetMaterialClusterCount>),
};
// One id row, eight list links and one count row. Adding or dropping a row means changing this
// number too.
static_assert(std::size(kModelRows) == 10);

// A reference gets two rows under one member: the stored index, and the item that index resolves
// to. A member number is therefore not unique within the table. ZQM_POLYNORMAL and ZQM_NORMAL both
// use Polygon::normal and both resolve in the model's kPolyNormal list, so the two names can't
// hold different normals.
constexpr zqMemberDescriptor kPolygonRows[] = {
    IdRow(),
    IndexRow<Polygon, &Polygon::materialCluster>(ZQM_MATERIALCLUSTER),
    ResolveRow<Polygon, &Polygon::materialCluster, 0x2000, Object, &Object::materialCluster_>(ZQM_MATERIALCLUSTER),
    IndexRow<Polygon, &Polygon::normal>(ZQM_POLYNORMAL),
    ResolveRowAt<Polygon, &Polygon::normal, 0x4000, Model, Model::kPolyNormal>(ZQM_POLYNORMAL),
    IndexRow<Polygon, &Polygon::normal>(ZQM_NORMAL),
    ResolveRowAt<Polygon, &Polygon::normal, 0x4000, Model, Model::kPolyNormal>(ZQM_NORMAL),
    SintRow<Polygon, &Polygon::type>(ZQM_TYPE),
    ListLink<Polygon, 0, 0x5001>(ZQM_POLYVTX),
};
// One id row, three index and resolve pairs, the type and the vertex list: 1 + 6 + 1 + 1.
static_assert(std::size(kPolygonRows) == 9);

// The four indices resolve against lists of the model (0x4000), not of the polygon. ZQM_NORMAL
// looks in kNormal here, whereas on a polygon it looks in kPolyNormal. UVs and tangent spaces are
// reached one step later, through the layer lists.
constexpr zqMemberDescriptor kPolyVertexRows[] = {
    IndexRow<PolyVertex, &PolyVertex::vertex>(ZQM_VERTEX),
    ResolveRowAt<PolyVertex, &PolyVertex::vertex, 0x4000, Model, Model::kVertex>(ZQM_VERTEX),
    IndexRow<PolyVertex, &PolyVertex::normal>(ZQM_NORMAL),
    ResolveRowAt<PolyVertex, &PolyVertex::normal, 0x4000, Model, Model::kNormal>(ZQM_NORMAL),
    IndexRow<PolyVertex, &PolyVertex::diffuse>(ZQM_DIFFUSE),
    ResolveRowAt<PolyVertex, &PolyVertex::diffuse, 0x4000, Model, Model::kDiffuse>(ZQM_DIFFUSE),
    IndexRow<PolyVertex, &PolyVertex::specular>(ZQM_SPECULAR),
    ResolveRowAt<PolyVertex, &PolyVertex::specular, 0x4000, Model, Model::kSpecular>(ZQM_SPECULAR),
    ListLink<PolyVertex, PolyVertex::kUVLayer, 0x28000>(ZQM_UVLAYER),
    ListLink<PolyVertex, PolyVertex::kTangentSpaceLayer, 0x34000>(ZQM_TANGENTSPACELAYER),
};
// Four index and resolve pairs plus two layer lists.
static_assert(std::size(kPolyVertexRows) == 10);

// A layer stores just an index; the coordinates themselves stay in the model's kUV list.
constexpr zqMemberDescriptor kUVLayerRows[] = {
    IndexRow<UVLayer, &UVLayer::uv>(ZQM_UV),
    ResolveRowAt<UVLayer, &UVLayer::uv, 0x4000, Model, Model::kUV>(ZQM_UV),
};

constexpr zqMemberDescriptor kTangentSpaceLayerRows[] = {
    IndexRow<TangentSpaceLayer, &TangentSpaceLayer::tangentSpace>(ZQM_TANGENTSPACE),
    ResolveRowAt<TangentSpaceLayer, &TangentSpaceLayer::tangentSpace, 0x4000, Model, Model::kTangentSpace>(
        ZQM_TANGENTSPACE),
};

// ZQM_WEIGHT is a list of EnvWeight items here but a plain float in kEnvWeightRows, so a member's
// value type depends on the item it is asked of.
constexpr zqMemberDescriptor kVertexRows[] = {
    IdRow(),
    F3Row<Vertex, &Vertex::position>(ZQM_POSITION),
    ListLink<Vertex, 0, 0x8000>(ZQM_WEIGHT),
};

// The node index resolves through the object's node_ field, not through a model slot as the vertex
// indices do.
constexpr zqMemberDescriptor kEnvWeightRows[] = {
    IndexRow<EnvWeight, &EnvWeight::node>(ZQM_NODE),
    ResolveRow<EnvWeight, &EnvWeight::node, 0x2000, Object, &Object::node_>(ZQM_NODE),
    FloatRow<EnvWeight, &EnvWeight::weight>(ZQM_WEIGHT),
};

constexpr zqMemberDescriptor kTangentSpaceRows[] = {
    IdRow(),
    F3Row<TangentSpace, &TangentSpace::tangent>(ZQM_TANGENT),
    F3Row<TangentSpace, &TangentSpace::binormal>(ZQM_BINORMAL),
};

// The word count and the value type are given separately and must agree: two words for F2D.
constexpr zqMemberDescriptor kUVRows[] = {
    IdRow(),
    WordsRow<UV, &UV::value, 2>(ZQM_VALUE, ZQR_VALUE_F2D),
};

// Serves both normal lists of the model, since each accepts 0x201000.
constexpr zqMemberDescriptor kVector3Rows[] = {
    IdRow(),
    F3Row<Vector3, &Vector3::value>(ZQM_VALUE),
};

constexpr zqMemberDescriptor kVector4Rows[] = {
    IdRow(),
    F4Row<Vector4, &Vector4::value>(ZQM_VALUE),
};

}  // namespace

// A const at namespace scope is local to its source file by default; extern makes these rows
// visible to the item type table, which takes their addresses. RowCount reads the same array that
// is passed beside it, so the count follows when rows are added.
extern const zqItemTypeRow kUVType = {&UV::Create, 0x200000, kListItem, kUVRows, RowCount(kUVRows), 0};
extern const zqItemTypeRow kVector3Type = {&Vector3::Create, 0x201000, kListItem, kVector3Rows, RowCount(kVector3Rows), 0};
extern const zqItemTypeRow kVector4Type = {&Vector4::Create, 0x202000, kListItem, kVector4Rows, RowCount(kVector4Rows), 0};
extern const zqItemTypeRow kPolyVertexType = {&PolyVertex::Create, 0x5001, kListItem, kPolyVertexRows,
                                              RowCount(kPolyVertexRows), 0};
extern const zqItemTypeRow kVertexType = {&Vertex::Create, 0x7000, kListItem, kVertexRows, RowCount(kVertexRows), 0};
extern const zqItemTypeRow kEnvWeightType = {&EnvWeight::Create, 0x8000, kListItem, kEnvWeightRows,
                                             RowCount(kEnvWeightRows), 0};
extern const zqItemTypeRow kUVLayerType = {&UVLayer::Create, 0x28000, kListItem, kUVLayerRows, RowCount(kUVLayerRows), 0};
extern const zqItemTypeRow kPolygonType = {&Polygon::Create, 0x5000, kListItem, kPolygonRows, RowCount(kPolygonRows), 0};
extern const zqItemTypeRow kTangentSpaceType = {&TangentSpace::Create, 0x4003, kListItem, kTangentSpaceRows,
                                                RowCount(kTangentSpaceRows), 0};
extern const zqItemTypeRow kTangentSpaceLayerType = {&TangentSpaceLayer::Create, 0x34000, kListItem,
                                                     kTangentSpaceLayerRows, RowCount(kTangentSpaceLayerRows), 0};
// The model is the one single item in this file; the other ten types are created as lists.
extern const zqItemTypeRow kModelType = {&Model::Create, 0x4000, kSingleItem, kModelRows, RowCount(kModelRows), 1};

}  // namespace ZQR_CORE
