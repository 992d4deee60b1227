// The item schema: record layout, defaults and links of every item type.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zqr090 {

enum ValueType : int32_t {
    kAny = -1,
    kSint32 = 1,
    kFloat = 2,
    kBool = 4,
    kUint32 = 5,
    kLink = 0x10010,
    kName = 0x30000,
    kAttribute = 0x30001,
    kBase = 0x30002,
};

enum Layout : int32_t { kArrayLayout = 0, kListLayout = 1 };

// Where a link member finds the type and element count of each component.
struct LinkTarget {
    uint32_t typeMember;   // member holding the linked type per component, or 0
    int32_t fixedType;     // or the one linked type
    uint32_t countMember;  // member holding the element count per component, or 0 (count 1)
};

struct Member {
    uint32_t id;
    int32_t valueType;
    int32_t components;
    uint32_t offset;  // byte offset in the element record
    const void* defaultValue;  // all components, or null
    LinkTarget link;
    uint32_t shared;  // 0 or 0x200000-0x2FFFFF
};

struct TypeRow {
    int32_t itemType;
    int32_t layout;
    uint32_t elementSize;  // bytes
    const Member* members;
    int32_t memberCount;
    // Indexes built with the layout.
    const Member* const* byNumber;  // by id & 0xFFF
    uint32_t numberCount;
    const Member* const* owning;  // names and links: what deletion visits
    uint32_t owningCount;
    const Member* const* defaults;  // members with a creation default
    uint32_t defaultCount;
};

// Member definition as the table states it; offsets are laid out from it.
struct MemberDef {
    uint32_t id;
    int32_t valueType;
    int32_t components;
    const void* defaultValue;
    LinkTarget link;
    uint32_t shared;
};

struct TypeDef {
    int32_t itemType;
    int32_t layout;
    const MemberDef* members;
    int32_t memberCount;
};

// The 39 item types of the schema, in table order.
const TypeDef* SchemaDefs(size_t* count);

// O(1) lookups over the laid-out schema. Every get and set looks its type up,
// so the common case is inline: the table by type slot once it is built.
constexpr int32_t kTypeSlots = 0x108;  // item types 0 .. 0x107000
extern const TypeRow* const* g_typeBySlot;
const TypeRow* FindTypeSlow(int32_t itemType);
inline const TypeRow* FindType(int32_t itemType) {
    if (itemType <= 0 || (itemType & 0xFFF) != 0 || (itemType >> 12) >= kTypeSlots) return nullptr;
    if (!g_typeBySlot) return FindTypeSlow(itemType);
    return g_typeBySlot[itemType >> 12];
}
inline const Member* FindMember(const TypeRow& row, uint32_t id) {
    if (static_cast<int32_t>(id & ~0xFFFu) != row.itemType) return nullptr;
    const uint32_t number = id & 0xFFFu;
    return number < row.numberCount ? row.byNumber[number] : nullptr;
}
const Member* FindShared(const TypeRow& row, uint32_t shared);
size_t TypeCount();
const TypeRow& TypeAt(size_t i);

inline int32_t TypeOfMember(uint32_t id) { return static_cast<int32_t>(id & ~0xFFFu); }
inline bool IsSharedId(uint32_t id) { return id >= 0x200000 && id <= 0x2FFFFF; }
inline bool IsNameValue(int32_t t) { return t == kName || t == kAttribute || t == kBase; }
// Back links point up or along a chain; every other link owns what it links.
inline bool IsBackLink(uint32_t id) { return id == 0x2011 || id == 0x3013 || id == 0x3016; }

// Bytes one component of the member takes in a record.
inline uint32_t SlotBytes(int32_t valueType) { return valueType == kLink || valueType == kName ? sizeof(void*) : 4; }

// Named ids used by the tree operations.
namespace id {
inline constexpr int32_t kScene = 0x1000, kObject = 0x2000, kNode = 0x3000, kModel = 0x4000, kPolygon = 0x6000,
                         kPolygonVertex = 0x7000, kVertex = 0x10000, kMaterial = 0x12000, kTexture = 0x13000,
                         kInstanceModel = 0x15000, kBone = 0x16000, kCamera = 0x17000, kLight = 0x18000,
                         kPicture = 0x19000, kMotion = 0x20000, kModelMotion = 0x21000, kShapeKey = 0x22000,
                         kMorphTarget = 0x31000, kVector3 = 0x38000, kUserData = 0x160000,
                         kSIIKChainRoot = 0x41000, kSIIKChain = 0x42000, kSIIKBone = 0x43000,
                         kSIIKEffector = 0x44000;
inline constexpr uint32_t kSharedId = 0x200000, kSharedFullName = 0x200001;
inline constexpr uint32_t kSceneVersion = 0x1001, kObjectNumber = 0x1006, kObjectPtr = 0x1007,
                          kSceneCameraNumber = 0x1008, kSceneLightNumber = 0x1009;
inline constexpr uint32_t kObjectId = 0x2001, kObjectName = 0x2002, kNodeNumber = 0x2005, kModelNumber = 0x2006,
                          kInstanceModelNumber = 0x2007, kBoneNumber = 0x2008, kCameraNumber = 0x2009,
                          kLightNumber = 0x200A, kNodePtr = 0x200B, kPicturePtr = 0x2010,
                          kPreviousObject = 0x2011, kNextObject = 0x2012;
inline constexpr uint32_t kNodeId = 0x3001, kNodeName = 0x3002, kNodeType = 0x3005, kNodeItemPtr = 0x3006,
                          kParentPtr = 0x3013, kChildPtr = 0x3014, kSiblingPtr = 0x3015, kPreSiblingPtr = 0x3016,
                          kMotionPtr = 0x3017;
inline constexpr uint32_t kPolygonPtr = 0x4003, kVertexPtr = 0x4005, kMaterialPtr = 0x4007;
inline constexpr uint32_t kPolygonVertexPtr = 0x6003, kPolygonVertexIndex = 0x7001, kVertexIndex = 0x10001;
inline constexpr uint32_t kTexturePtr = 0x12013, kPictureFileName = 0x19002;
inline constexpr uint32_t kItemMotionType = 0x2000D, kItemMotionPtr = 0x2000E;
inline constexpr uint32_t kShapeKeyPtr = 0x21002, kMorphTargetPtr = 0x2100D, kShapeKeyVertexPtr = 0x2200E,
                          kMorphTargetVertexPtr = 0x31011, kVector3Id = 0x38001;
}  // namespace id

}  // namespace zqr090
