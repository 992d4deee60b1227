// Member rows of the scene, object and node items.
#include <iterator>

#include "scene_items.h"
#include "schema.h"

namespace ZQR_CORE {

namespace {

// The pointer has to become a Ref* first, because that is the address a handle stores. T has
// several bases, so a direct cast from void* to T* could land on the wrong part of the object. The
// result is null when the element is not a T.
template <class T>
T* As(void* e) {
    return dynamic_cast<T*>(static_cast<Ref*>(e));
}

// An empty handle gives null, which SetNeighbour takes as a request to clear the link.
Ref* HandleObject(void* v) { return ObjectOf(static_cast<ZQR_HANDLE*>(v)); }

// Neighbour links of chains and trees: IDs resolved in the shared array.
template <class T, auto Getter>
int GetNeighbour(void* e, int32_t, uint32_t, void* v) {
    T* self = As<T>(e);
    if (!self) return ZQR_ERR_HANDLE_COUNT;
    // The getter returns a Chain* or Sib*, which converts to Ref* here, so ObjectOf can later cast
    // the stored address back. A missing neighbour still succeeds and yields a handle with a null
    // object.
    MakeHandle(static_cast<ZQR_HANDLE*>(v), (self->*Getter)());
    return 0;
}

// T is the class of the element being changed and Arg the link class its setter takes. For the
// next link of an Object these are Object and Chain.
template <class T, class Arg, auto Setter>
int SetNeighbour(void* e, int32_t, uint32_t, void* v) {
    T* self = As<T>(e);
    if (!self) return ZQR_ERR_HANDLE_COUNT;
    Ref* other = HandleObject(v);
    Arg* target = other ? dynamic_cast<Arg*>(other) : nullptr;
    // Only a non-null object of the wrong class is refused here. Without the test on other, a
    // failed cast would look like an empty handle and clear the link.
    if (other && !target) return ZQR_ERR_SET_HANDLE_TYPE;
    // A setter that returns false is reported with the same code as a wrong class, so callers
    // cannot tell the two apart.
    return (self->*Setter)(target) ? 0 : ZQR_ERR_SET_HANDLE_TYPE;
}

// An accessor is a plain function pointer with no room for extra state, so the getter and the pose
// are template arguments. Each world row thus gets a function of its own.
template <void (Node::*Getter)(float*, float*, float*, bool) const, bool Initial>
int GetWorld(void* e, int32_t, uint32_t, void* v) {
    auto* f = static_cast<float*>(v);
    (static_cast<Node*>(static_cast<Ref*>(e))->*Getter)(&f[0], &f[1], &f[2], Initial);
    return 0;
}

// With no set or count accessor, KindFor answers kNoAccess for those modes, and a write to a world
// value fails with ZQR_ERR_MEMBER_TYPE.
constexpr zqMemberDescriptor WorldRow(uint32_t member, zqAccessor get) {
    return ElementRow(member, ZQR_VALUE_F3D, get, nullptr, nullptr);
}

using NodeLinkGet = Sib* (Sib::*)() const;
using NodeLinkSet = bool (Sib::*)(Sib*);

// The name rows need no field pointer: their accessors find the Name base of the element by
// dynamic_cast. The camera and light rows can only be counted, so reading ZQM_CAMERA from a scene
// gives ZQR_ERR_MEMBER_TYPE.
constexpr zqMemberDescriptor kSceneRows[] = {
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    StringRow<Scene, &Scene::zqrVersion>(ZQM_ZQRVERSION),
    StringRow<Scene, &Scene::developerName>(ZQM_DEVELOPERNAME),
    StringRow<Scene, &Scene::toolName>(ZQM_TOOLNAME),
    StringRow<Scene, &Scene::toolVersion>(ZQM_TOOLVERSION),
    StringRow<Scene, &Scene::editorName>(ZQM_EDITORNAME),
    LinkRow<Scene, &Scene::object_, &Scene::SetObject>(ZQM_OBJECT),
    CountRow<Scene, &Scene::CountCameras>(ZQM_CAMERA),
    CountRow<Scene, &Scene::CountLights>(ZQM_LIGHT),
    LinkRow<Scene, &Scene::cameraChange_, &Scene::SetCameraChange>(ZQM_CAMERACHANGE),
    FloatRow<Scene, &Scene::startFrame>(ZQM_STARTFRAME),
    FloatRow<Scene, &Scene::endFrame>(ZQM_ENDFRAME),
    FloatRow<Scene, &Scene::frameRate>(ZQM_FRAMERATE),
    SintRow<Scene, &Scene::coordinatesType>(ZQM_COORDINATESTYPE),
    F3Row<Scene, &Scene::coordinatesBase>(ZQM_COORDINATESBASE),
    SintRow<Scene, &Scene::angleUnit>(ZQM_ANGLEUNIT),
};
// Adding or removing a row has to be matched here, which stops a row from being lost unnoticed in
// an edit.
static_assert(std::size(kSceneRows) == 18);

// An OtherType of -1 is the default of CountNodeItems too and means that only Type is wanted. The
// bone row passes both 0x12000 and 0x31000, so nodes holding either type add up to one total.
template <int32_t Type, int32_t OtherType = -1>
int CountObjectItems(void* e, int32_t, uint32_t, void* v) {
    *static_cast<int32_t*>(v) = static_cast<Object*>(static_cast<Ref*>(e))->CountNodeItems(Type, OtherType);
    return 0;
}

// CountRow takes a member function without arguments; this variant takes a finished accessor,
// because CountNodeItems needs the item types. The link value type lets a lookup filtered on
// ZQR_VALUE_LINK1 find the row.
constexpr zqMemberDescriptor ObjectCountRow(uint32_t member, zqAccessor count) {
    return ElementRow(member, ZQR_VALUE_LINK1, nullptr, nullptr, count);
}

// Next and previous use element access rather than LinkRow, since the links belong to Chain and
// are reached through its methods, not through a Ref* field of Object.
constexpr zqMemberDescriptor kObjectRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    LinkRow<Object, &Object::node_, &Object::SetNode>(ZQM_NODE),
    ObjectCountRow(ZQM_MODEL, CountObjectItems<0x4000>),
    ObjectCountRow(ZQM_INSTMDL, CountObjectItems<0x11000>),
    ObjectCountRow(ZQM_BONE, CountObjectItems<0x12000, 0x31000>),
    ObjectCountRow(ZQM_CAMERA, CountObjectItems<0x13000>),
    ObjectCountRow(ZQM_LIGHT, CountObjectItems<0x15000>),
    CountRow<Object, &Object::GetFrameCount>(ZQM_FRAME),
    CountRow<Object, &Object::GetTextureCount>(ZQM_TEXTURE),
    LinkRow<Object, &Object::material_, &Object::SetMaterial>(ZQM_MATERIAL),
    LinkRow<Object, &Object::materialCluster_, &Object::SetMaterialCluster>(ZQM_MATERIALCLUSTER),
    LinkRow<Object, &Object::picture_, &Object::SetPicture>(ZQM_PICTURE),
    LinkRow<Object, &Object::customShader_, &Object::SetCustomShader>(ZQM_CUSTOMSHADER),
    LinkRow<Object, &Object::trsMotionLayer_, &Object::SetTRSMotionLayer>(ZQM_TRSMOTIONLAYER),
    SintRow<Object, &Object::scaleInheritType>(ZQM_SCALEINHERITTYPE),
    ElementRow(ZQM_NEXT, ZQR_VALUE_LINK1, GetNeighbour<Object, &Chain::GetNext>,
               SetNeighbour<Object, Chain, &Chain::SetNext>, nullptr),
    ElementRow(ZQM_PREV, ZQR_VALUE_LINK1, GetNeighbour<Object, &Chain::GetPrev>,
               SetNeighbour<Object, Chain, &Chain::SetPrev>, nullptr),
};
static_assert(std::size(kObjectRows) == 20);

template <int32_t Node::*F>
constexpr zqMemberDescriptor NodeBool(uint32_t member) {
    return WordsRow<Node, F, 1>(member, ZQR_VALUE_BOOL);
}

// The inherit flags live in arrays; one locator per element.
template <int32_t (Node::*A)[3], int I>
void* FlagOf(Ref* e) {
    // The result is the address of one flag. For inheritT and I = 2 it points 8 bytes into the
    // array, and the accessor then copies the 4 bytes found there.
    return &(static_cast<Node*>(e)->*A)[I];
}

template <int32_t (Node::*A)[3], int I>
constexpr zqMemberDescriptor InheritRow(uint32_t member) {
    // The kind must be kFieldAccess: only then does zqAccessMember run the locator. With element
    // access the accessor would copy the first word of the object itself.
    return Row(member, ZQR_VALUE_BOOL, &FlagOf<A, I>, acc::GetWords<1>, acc::SetWords<1>, nullptr, kFieldAccess,
               kFieldAccess, kFieldAccess);
}

// The item and motion links leave out C, so they can be read and set but not counted. The casts on
// the Sib methods fix the exact signature, which a template argument deduced with auto needs if a
// name is overloaded.
constexpr zqMemberDescriptor kNodeRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    LinkTypeRow<Node, &Node::item_>(ZQM_ITEMTYPE),
    LinkRow<Node, &Node::item_, &Node::SetItem>(ZQM_ITEM, R | W),
    SintRow<Node, &Node::rotationType>(ZQM_ROTATIONTYPE),
    F3Row<Node, &Node::translation>(ZQM_TRANSLATION),
    F3Row<Node, &Node::rotation>(ZQM_ROTATION),
    F4Row<Node, &Node::quaternion>(ZQM_QUATERNION),
    F3Row<Node, &Node::scale>(ZQM_SCALE),
    F3Row<Node, &Node::initTranslation>(ZQM_INITTRANSLATION),
    F3Row<Node, &Node::initRotation>(ZQM_INITROTATION),
    F4Row<Node, &Node::initQuaternion>(ZQM_INITQUATERNION),
    F3Row<Node, &Node::initScale>(ZQM_INITSCALE),
    SintRow<Node, &Node::envRefNode>(ZQM_ENVREFNODE),
    InheritRow<&Node::inheritT, 0>(ZQM_PARENTINHERITTX),
    InheritRow<&Node::inheritT, 1>(ZQM_PARENTINHERITTY),
    InheritRow<&Node::inheritT, 2>(ZQM_PARENTINHERITTZ),
    InheritRow<&Node::inheritR, 0>(ZQM_PARENTINHERITRX),
    InheritRow<&Node::inheritR, 1>(ZQM_PARENTINHERITRY),
    InheritRow<&Node::inheritR, 2>(ZQM_PARENTINHERITRZ),
    InheritRow<&Node::inheritS, 0>(ZQM_PARENTINHERITSX),
    InheritRow<&Node::inheritS, 1>(ZQM_PARENTINHERITSY),
    InheritRow<&Node::inheritS, 2>(ZQM_PARENTINHERITSZ),
    F3Row<Node, &Node::rotationPivot>(ZQM_ROTATIONPIVOT),
    F3Row<Node, &Node::scalePivot>(ZQM_SCALEPIVOT),
    F3Row<Node, &Node::pivotPosition>(ZQM_PIVOTPOSITION),
    F3Row<Node, &Node::pivotRotation>(ZQM_PIVOTROTATION),
    ElementRow(ZQM_PARENT, ZQR_VALUE_LINK1, GetNeighbour<Node, static_cast<NodeLinkGet>(&Sib::GetParent)>,
               SetNeighbour<Node, Sib, static_cast<NodeLinkSet>(&Sib::SetParent)>, nullptr),
    ElementRow(ZQM_CHILD, ZQR_VALUE_LINK1, GetNeighbour<Node, static_cast<NodeLinkGet>(&Sib::GetChild)>,
               SetNeighbour<Node, Sib, static_cast<NodeLinkSet>(&Sib::SetChild)>, nullptr),
    ElementRow(ZQM_SIBLING, ZQR_VALUE_LINK1, GetNeighbour<Node, static_cast<NodeLinkGet>(&Sib::GetSibling)>,
               SetNeighbour<Node, Sib, static_cast<NodeLinkSet>(&Sib::SetSibling)>, nullptr),
    ElementRow(ZQM_PRESIBLING, ZQR_VALUE_LINK1, GetNeighbour<Node, static_cast<NodeLinkGet>(&Sib::GetPreSibling)>,
               SetNeighbour<Node, Sib, static_cast<NodeLinkSet>(&Sib::SetPreSibling)>, nullptr),
    LinkRow<Node, &Node::motion_, &Node::SetMotion>(ZQM_MOTION, R | W),
    NodeBool<&Node::rotationReset>(ZQM_ROTATIONRESET),
    WorldRow(ZQM_WORLDTRANSLATION, GetWorld<&Node::GetWorldTranslation, false>),
    WorldRow(ZQM_INITWORLDTRANSLATION, GetWorld<&Node::GetWorldTranslation, true>),
    WorldRow(ZQM_WORLDROTATION, GetWorld<&Node::GetWorldRotation, false>),
    WorldRow(ZQM_INITWORLDROTATION, GetWorld<&Node::GetWorldRotation, true>),
    WorldRow(ZQM_WORLDSCALE, GetWorld<&Node::GetWorldScale, false>),
    WorldRow(ZQM_INITWORLDSCALE, GetWorld<&Node::GetWorldScale, true>),
};
static_assert(std::size(kNodeRows) == 41);

}  // namespace

// A const at namespace scope is local to its source file by default; extern makes the row visible
// to the type table. kSingleItem means that an index of 0 or more reaches the item itself.
extern const zqItemTypeRow kNodeType = {&Node::Create, 0x3000, kSingleItem, kNodeRows,
                                        static_cast<int32_t>(std::size(kNodeRows)), 1};
extern const zqItemTypeRow kObjectType = {&Object::Create, 0x2000, kSingleItem, kObjectRows,
                                          static_cast<int32_t>(std::size(kObjectRows)), 1};
// zqConvertAngle searches for an owner of type 0x1000 and casts it to Scene without a check, so
// this code must stay with Scene.
extern const zqItemTypeRow kSceneType = {&Scene::Create, 0x1000, kSingleItem, kSceneRows,
                                         static_cast<int32_t>(std::size(kSceneRows)), 1};

}  // namespace ZQR_CORE
