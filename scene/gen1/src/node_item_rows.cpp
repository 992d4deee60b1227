// Member rows of instances, bones, cameras, lights and IK chain items.
#include <iterator>

#include "node_items.h"
#include "scene_items.h"
#include "schema.h"

namespace ZQR_CORE {

namespace {

constexpr zqMemberDescriptor kInstanceRows[] = {
    IdRow(),
    StringRow<Instance, &Instance::sourceNodeName>(ZQM_SOURCENODENAME),
};

// Bone has no value fields of its own, so the ID is its single row.
constexpr zqMemberDescriptor kBoneRows[] = {IdRow()};

// The two vectors are served as one three-float member each, the rest as single values; with the
// ID that makes ten.
constexpr zqMemberDescriptor kCameraRows[] = {
    IdRow(),
    SintRow<Camera, &Camera::type>(ZQM_TYPE),
    F3Row<Camera, &Camera::target>(ZQM_TARGET),
    FloatRow<Camera, &Camera::roll>(ZQM_ROLL),
    F3Row<Camera, &Camera::upTarget>(ZQM_UPTARGET),
    SintRow<Camera, &Camera::fovType>(ZQM_FOVTYPE),
    FloatRow<Camera, &Camera::angle>(ZQM_ANGLE),
    FloatRow<Camera, &Camera::nearZ>(ZQM_NEARZ),
    FloatRow<Camera, &Camera::farZ>(ZQM_FARZ),
    FloatRow<Camera, &Camera::imageAspect>(ZQM_IMAGEASPECT),
};
static_assert(std::size(kCameraRows) == 10);

// Rows find their fields by member pointer, so their order need not follow the class: the inner
// angle comes first here, the outer angle first in Light. One ID, three integers, one colour, two
// vectors and nine floats make 16.
constexpr zqMemberDescriptor kLightRows[] = {
    IdRow(),
    SintRow<Light, &Light::type>(ZQM_TYPE),
    SintRow<Light, &Light::vectorType>(ZQM_VECTORTYPE),
    SintRow<Light, &Light::decline>(ZQM_DECLINE),
    F4Row<Light, &Light::color>(ZQM_COLOR),
    F3Row<Light, &Light::vector>(ZQM_VECTOR),
    F3Row<Light, &Light::target>(ZQM_TARGET),
    FloatRow<Light, &Light::innerAngle>(ZQM_INNERANGLE),
    FloatRow<Light, &Light::outerAngle>(ZQM_OUTERANGLE),
    FloatRow<Light, &Light::innerRange>(ZQM_INNERRANGE),
    FloatRow<Light, &Light::outerRange>(ZQM_OUTERRANGE),
    FloatRow<Light, &Light::nearRangeStart>(ZQM_NEARRANGE_START),
    FloatRow<Light, &Light::nearRangeEnd>(ZQM_NEARRANGE_END),
    FloatRow<Light, &Light::farRangeStart>(ZQM_FARRANGE_START),
    FloatRow<Light, &Light::farRangeEnd>(ZQM_FARRANGE_END),
    FloatRow<Light, &Light::intensity>(ZQM_INTENSITY),
};
static_assert(std::size(kLightRows) == 16);

// Link 0 is the only link of a chain root, and 0x30000 is SI_Chain, so the link takes a list of
// chain elements. ik is an int32_t in the class but goes through BoolRow.
constexpr zqMemberDescriptor kChainRootRows[] = {
    IdRow(),
    BoolRow<SI_ChainRoot, &SI_ChainRoot::ik>(ZQM_IK),
    LinksRow<SI_ChainRoot, 0, 1, Accept<0x30000>>(ZQM_SICHAIN),
};

// Two rows share ZQM_NODE and the field SI_Chain::node. IndexRow is given the number alone,
// ResolveRow also the type 0x2000 and Object::node_, which it needs to get from that number to an
// item.
constexpr zqMemberDescriptor kChainRows[] = {
    IndexRow<SI_Chain, &SI_Chain::node>(ZQM_NODE),
    ResolveRow<SI_Chain, &SI_Chain::node, 0x2000, Object, &Object::node_>(ZQM_NODE),
};

constexpr zqMemberDescriptor kSIBoneRows[] = {
    IdRow(),
    FloatRow<SI_Bone, &SI_Bone::length>(ZQM_LENGTH),
    F3Row<SI_Bone, &SI_Bone::preferAngle>(ZQM_PREFERANGLE),
};

constexpr zqMemberDescriptor kEffectorRows[] = {IdRow()};

}  // namespace

// The code in each row must match the one the class passes to its base constructor or returns from
// GetType. extern gives these const rows external linkage.
extern const zqItemTypeRow kInstanceType = {&Instance::Create, 0x11000, kSingleItem, kInstanceRows,
                                            RowCount(kInstanceRows), 1};
extern const zqItemTypeRow kBoneType = {&Bone::Create, 0x12000, kSingleItem, kBoneRows, RowCount(kBoneRows), 1};
extern const zqItemTypeRow kChainRootType = {&SI_ChainRoot::Create, 0x29000, kSingleItem, kChainRootRows,
                                             RowCount(kChainRootRows), 1};
// The one list type in this table group: SI_Chain::Create uses the count it is given, where the
// Create functions of the single items ignore it.
extern const zqItemTypeRow kChainType = {&SI_Chain::Create, 0x30000, kListItem, kChainRows, RowCount(kChainRows), 0};
extern const zqItemTypeRow kSIBoneType = {&SI_Bone::Create, 0x31000, kSingleItem, kSIBoneRows, RowCount(kSIBoneRows),
                                          1};
extern const zqItemTypeRow kEffectorType = {&SI_Effector::Create, 0x32000, kSingleItem, kEffectorRows,
                                            RowCount(kEffectorRows), 1};
extern const zqItemTypeRow kCameraType = {&Camera::Create, 0x13000, kSingleItem, kCameraRows, RowCount(kCameraRows),
                                          1};
extern const zqItemTypeRow kLightType = {&Light::Create, 0x15000, kSingleItem, kLightRows, RowCount(kLightRows), 1};

}  // namespace ZQR_CORE
