// Member rows of the element classes beyond the vectors and keys, laid out in
// row order (laid_out_storage.h); prototypes hold the defaults (zero unless
// listed below).
#include "class_schema.h"

#include <cstdlib>
#include <cstring>

#include "element.h"
#include "laid_out_storage.h"
#include "ref.h"
#include "value.h"
#include "zstring.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

// The value types as plain int32_t constants, so that the row tables can use them without a cast.
constexpr int32_t kHandle = Value::kHandle;
constexpr int32_t kUint32 = Value::kUint32;
constexpr int32_t kSint32 = Value::kSint32;
constexpr int32_t kFloat = Value::kFloat;
constexpr int32_t kBool = Value::kBool;
constexpr int32_t kString = Value::kString;
// Used by one row, the value member 0x50006 of UserMember.
constexpr int32_t kDynamic = kDynamicValue;

// The mask has one bit for each component: 1 is a single value, 7 is three and 15 is four. A
// linkKind other than 0 appears on integer rows that hold a position in a list, of the object or
// of the model. The angle flag marks rotations and angles, for float members and for the channels
// that animate them alike.
constexpr MemberDescriptor Row(int32_t id, int32_t type, int32_t mask, bool readOnly, int32_t linkKind, bool angle) {
    return {id, 0, type, mask, readOnly, linkKind, angle};
}

// Defaults are copied as raw words, so a float has to be given by its IEEE 754 bit pattern: sign
// 0, exponent 127 and an empty fraction make 1.0.
constexpr uint32_t kOne = 0x3F800000u;  // 1.0f
constexpr uint32_t kTrue = 1;
// An index of 0 is a real position in a list, so a reference that names nothing needs another
// value. Read back through a signed row these bits are -1.
constexpr uint32_t kNone = 0xFFFFFFFFu;  // -1: names nothing

// Defaults other than zero: one word (a bool: its byte) of one component.
struct Default {
    // The class and member ids together pick the row; the class id must equal the one passed to
    // Register for that class.
    int32_t typeId;
    int32_t memberId;
    // Counts from 0 within the member, so 3 is the fourth value and is valid only where the row's
    // mask reaches that far, as with 15.
    int32_t component;
    // The bits as they will lie in storage, whatever the member's type is. For a bool the lowest
    // byte alone is used.
    uint32_t word;
};

// The order of the entries is free as long as no component is listed twice, since the constructor
// of Prototype goes through the whole table for each class. An entry whose member has no row is
// passed over silently, so a mistyped id shows up as a default that stays zero.
constexpr Default kDefaults[] = {
    {0x9013, 0x33101, 0, uint32_t(-3)},  // VertexColor ZQM_MAPCHANNELRGB
    {0x9013, 0x33102, 0, uint32_t(-3)},  // VertexColor ZQM_MAPCHANNELA
    {0x28010, 0x9013, 0, kNone},         // VertexColorLayer ZQM_VERTEXCOLOR
    {0x34000, 0x4001, 0, kNone},         // TangentSpaceLayer ZQM_TANGENT
    {0x34000, 0x4002, 0, kNone},         // TangentSpaceLayer ZQM_BINORMAL
    {0x8000, 0x3000, 0, kNone},          // EnvWeight ZQM_NODE
    {0x30000, 0x3000, 0, kNone},         // SI_Chain ZQM_NODE
    {0x30100, 0x3000, 0, kNone},         // XSI_Chain ZQM_NODE
    {0x106000, 0x50004, 0, 257},         // TypicalUIDKey ZQM_TYPE
    {0x5000, 0x107000, 0, kNone},        // Polygon ZQM_MATERIALCLUSTER
    {0x5000, 0x5002, 0, kNone},          // Polygon ZQM_POLYNORMAL
    {0x5001, 0x7000, 0, kNone},          // PolyVertex ZQM_VERTEX
    {0x5001, 0x50011, 0, kNone},         // PolyVertex ZQM_NORMAL
    {0x16100, 0x16000, 0, kNone},        // CubeMapPicture ZQM_PICTURE
    // Node: identity quaternions, unit scales, every inherit flag on.
    {0x3000, 0x50018, 3, kOne}, {0x3000, 0x50019, 3, kOne},
    {0x3000, 0x50016, 0, kOne}, {0x3000, 0x50016, 1, kOne}, {0x3000, 0x50016, 2, kOne},
    {0x3000, 0x50017, 0, kOne}, {0x3000, 0x50017, 1, kOne}, {0x3000, 0x50017, 2, kOne},
    {0x3000, 0x3007, 0, kTrue}, {0x3000, 0x3008, 0, kTrue}, {0x3000, 0x3009, 0, kTrue},
    {0x3000, 0x3010, 0, kTrue}, {0x3000, 0x3011, 0, kTrue}, {0x3000, 0x3012, 0, kTrue},
    {0x3000, 0x3013, 0, kTrue}, {0x3000, 0x3014, 0, kTrue}, {0x3000, 0x3015, 0, kTrue},
    // Material: Phong, white diffuse, opaque emissive alpha, refraction 1.
    {0x9000, 0x9001, 0, 2}, {0x9000, 0x50030, 0, kOne}, {0x9000, 0x50030, 1, kOne}, {0x9000, 0x50030, 2, kOne},
    {0x9000, 0x9004, 3, kOne}, {0x9000, 0x9009, 0, kOne},
    // Texture: no picture yet, UV mapping, unit scales and repeats, whole crop.
    {0x10000, 0x50004, 0, 1}, {0x10000, 0x16000, 0, kNone}, {0x10000, 0x10003, 0, 3},
    {0x10000, 0x10007, 0, kOne}, {0x10000, 0x10008, 0, kOne}, {0x10000, 0x10009, 0, kOne},
    {0x10000, 0x10010, 0, kOne}, {0x10000, 0x10013, 0, kOne}, {0x10000, 0x10014, 0, kOne},
    {0x10000, 0x10018, 0, kOne},
    {0x107000, 0x9000, 0, kNone}, {0x107000, 0x33000, 0, kNone},  // MaterialCluster: no material or shader
    // MorphTarget and ShapeKey use all five parts.
    {0x27000, 0x22001, 0, kTrue}, {0x27000, 0x22002, 0, kTrue}, {0x27000, 0x22005, 0, kTrue},
    {0x27000, 0x22003, 0, kTrue}, {0x27000, 0x22004, 0, kTrue},
    {0x22000, 0x22001, 0, kTrue}, {0x22000, 0x22002, 0, kTrue}, {0x22000, 0x22005, 0, kTrue},
    {0x22000, 0x22003, 0, kTrue}, {0x22000, 0x22004, 0, kTrue},
    {0x20000, 0x50000, 0, kNone},  // TRSMotionLayer ID
    {0x35020, 0x35023, 0, 1},      // NURBSCurve dimension
    {0x35021, 0x50010, 3, kOne},   // NURBSCurveCP weight
    // Light colour, camera aspect.
    {0x15000, 0x15010, 0, kOne}, {0x15000, 0x15010, 1, kOne}, {0x15000, 0x15010, 2, kOne},
    {0x15000, 0x15010, 3, kOne}, {0x13000, 0x13007, 0, kOne},
    // IK: chains solved, effectors driven by their last bone.
    {0x29000, 0x50007, 0, kTrue}, {0x29100, 0x50007, 0, kTrue},
    {0x32000, 0x32101, 0, kTrue}, {0x32100, 0x32101, 0, kTrue},
    // Volumes: unit sphere, capsule and cylinder (a box starts at zero).
    {0x4020, 0x4011, 0, kOne}, {0x4030, 0x4011, 0, kOne}, {0x4030, 0x16004, 0, kOne},
    {0x4040, 0x4011, 0, kOne}, {0x4040, 0x16004, 0, kOne},
};

// The default instance of a class: storage laid out by the rows, outside the
// tracked memory so that it outlives every library period.
class Prototype : public Ref, public Element {
public:
    // Two class infos come in for a reason: info is the address of the global that is still being
    // initialised and may only be stored here, while layout is a finished one over the same rows
    // and serves for the work in this constructor. The storage comes from calloc, so a member
    // without an entry in kDefaults starts at zero.
    Prototype(int32_t typeId, ClassInfo* info, ClassInfo& layout, uint32_t size)
        : typeId_(typeId), info_(info), storage_(static_cast<unsigned char*>(std::calloc(size, 1))) {
        if (!storage_) std::abort();  // static set-up; nothing to fall back on
        // This comes before the defaults are written: the members are set up first, and the words
        // below then go into storage that is ready.
        ConstructStorage(layout, storage_);
        for (const Default& d : kDefaults) {
            // The class id is compared first, so the rows are searched only for entries that
            // belong to this class.
            CParameter* p = d.typeId == typeId ? layout.FindParameter(d.memberId) : nullptr;
            if (!p) continue;
            unsigned char* at = storage_ + p->GetOffset();
            // A bool takes one byte per component, so writing a whole word would run over the
            // bytes that follow it. Other defaults go in steps of four bytes: component 3 of a
            // node's quaternion lies 12 bytes after the member's start.
            if (p->GetValueType() == kBool) at[d.component] = static_cast<unsigned char>(d.word);
            else std::memcpy(at + 4 * d.component, &d.word, sizeof d.word);
        }
    }
    // The members are taken down while their storage still exists, and the block then goes back
    // through free because it came from calloc. By now info_ must point at a finished class info,
    // unlike in the constructor.
    ~Prototype() override {
        DestroyStorage(*info_, storage_);
        std::free(storage_);
    }
    // A copy would share storage_ and free it a second time.
    Prototype(const Prototype&) = delete;
    Prototype& operator=(const Prototype&) = delete;

    int32_t GetType() override { return typeId_; }
    // The class has two bases, Ref and Element, and the cast picks the Ref part, from which the
    // IRef pointer is made.
    IRef* GetRef() override { return static_cast<Ref*>(this); }
    // The offsets of the rows count from this address, as the constructor does when it writes the
    // defaults.
    unsigned char* GetObjectBase() override { return storage_; }
    // A prototype stands in no list, so it reports position 0.
    int32_t GetListIndex() override { return 0; }
    ClassInfo* GetClassInfo() override { return info_; }

private:
    int32_t typeId_;
    // Points at the global class info, not at the temporary one used for the layout, which is gone
    // once Register returns.
    ClassInfo* info_;
    // Owned by the prototype: allocated with calloc in the constructor and released in the
    // destructor.
    unsigned char* storage_;
};

// Prototypes live as long as the program; their class infos point at them.
template <size_t N>
ClassInfo Register(ClassInfo* self, int32_t typeId, MemberDescriptor (&rows)[N]) {
    // The layout comes first because both class infos below are built from the rows, and the
    // prototype needs the size for its storage. The row arrays are not const, so that they can be
    // passed to it.
    const uint32_t size = LayOutRows(rows, int32_t(N));
    // A helper without a prototype that breaks a circle: the prototype needs a class info to find
    // its members, and the final class info needs the prototype.
    ClassInfo layout(nullptr, rows, int32_t(N));
    // The leading :: takes the global operator new and passes by one that a base class may define.
    auto* prototype = ::new Prototype(typeId, self, layout, size);  // not on the tracked memory
    // The result is built directly in the global that Register initialises, so self has to be the
    // address of that same global. With another class's address, the prototype would report the
    // wrong class info.
    return ClassInfo(prototype, rows, int32_t(N));
}

// CustomShader
MemberDescriptor kCustomShaderRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x16001, kString, 1, false, 0, false),  // ZQM_FILENAME
    Row(0x33001, kString, 1, false, 0, false),  // ZQM_TECHNIQUENAME
    Row(0x9016, kSint32, 1, false, 0, false),  // ZQM_SHADERLANGUAGE
    Row(0x10000, kHandle, 1, false, 0, false),  // ZQM_TEXTURE
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// EnvWeight
MemberDescriptor kEnvWeightRows[] = {
    Row(0x3000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_NODE
    Row(0x8000, kFloat, 1, false, 0, false),  // ZQM_ENVWEIGHT (ZQM_WEIGHT)
};

// FreeformCurve
MemberDescriptor kFreeformCurveRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x35002, kBool, 1, false, 0, false),  // ZQM_CLOSED
    Row(0x35011, kHandle, 1, false, 0, false),  // ZQM_FREEFORMCURVE_CP
};

// FreeformCurveCP
MemberDescriptor kFreeformCurveCPRows[] = {
    Row(0x35012, kSint32, 1, false, 0, false),  // ZQM_CPTYPE
    Row(0x35013, kSint32, 1, false, 0, false),  // ZQM_LINETYPE
    Row(0x50010, kFloat, 7, false, 0, false),  // ZQM_POSITION
    Row(0x35014, kFloat, 7, false, 0, false),  // ZQM_VEC_IN
    Row(0x35015, kFloat, 7, false, 0, false),  // ZQM_VEC_OUT
};

// Material
MemberDescriptor kMaterialRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x9001, kSint32, 1, false, 0, false),  // ZQM_SHADINGTYPE
    Row(0x50031, kFloat, 7, false, 0, false),  // ZQM_AMBIENT
    Row(0x50030, kFloat, 7, false, 0, false),  // ZQM_DIFFUSE (ZQM_VTXDIFFUSE)
    Row(0x50032, kFloat, 7, false, 0, false),  // ZQM_SPECULAR (ZQM_VTXSPECULAR)
    Row(0x9011, kFloat, 1, false, 0, false),  // ZQM_SPECULARLEVEL
    Row(0x9012, kFloat, 1, false, 0, false),  // ZQM_SPECULARGLOSSINESS
    Row(0x9003, kFloat, 1, false, 0, false),  // ZQM_TRANSPARENCY
    Row(0x9004, kFloat, 15, false, 0, false),  // ZQM_EMISSIVE
    Row(0x9008, kFloat, 1, false, 0, false),  // ZQM_REFLECTION
    Row(0x9009, kFloat, 1, false, 0, false),  // ZQM_REFRACTION
    Row(0x9010, kBool, 1, false, 0, false),  // ZQM_FLAT
    Row(0x9005, kBool, 1, false, 0, false),  // ZQM_DOUBLESIDE
    Row(0x9006, kBool, 1, false, 0, false),  // ZQM_WIRE
    Row(0x9007, kBool, 1, false, 0, false),  // ZQM_IGNORELIGHT
    Row(0x10000, kHandle, 1, false, 0, false),  // ZQM_TEXTURE
    Row(0x23000, kHandle, 1, false, 0, false),  // ZQM_MATANI (ZQM_MTRANIM)
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// MaterialCluster
MemberDescriptor kMaterialClusterRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x9000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_MATERIAL
    Row(0x33000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_CUSTOMSHADER
    Row(0x9013, kSint32, 1, false, 0, false),  // ZQM_VERTEXCOLOR
    Row(0x9014, kSint32, 1, false, 0, false),  // ZQM_VERTEXSPECULARCOLOR
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// MorphTarget
MemberDescriptor kMorphTargetRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x7000, kHandle, 1, false, 0, false),  // ZQM_VERTEX
    Row(0x50011, kHandle, 1, false, 0, false),  // ZQM_NORMAL
    Row(0x4003, kHandle, 1, false, 0, false),  // ZQM_TANGENTSPACE
    Row(0x9013, kHandle, 1, false, 0, false),  // ZQM_VERTEXCOLOR
    Row(0x9015, kHandle, 1, false, 0, false),  // ZQM_TEXCOORD
    Row(0x8000, kHandle, 1, false, 0, false),  // ZQM_ENVWEIGHT (ZQM_WEIGHT)
    Row(0x22001, kBool, 1, false, 0, false),  // ZQM_USEPOSITION (ZQM_USEVERTEX)
    Row(0x22002, kBool, 1, false, 0, false),  // ZQM_USENORMAL
    Row(0x22005, kBool, 1, false, 0, false),  // ZQM_USETANGENT
    Row(0x22003, kBool, 1, false, 0, false),  // ZQM_USEVTXCOLOR (ZQM_USECOLOR)
    Row(0x22004, kBool, 1, false, 0, false),  // ZQM_USEUV
};

// Node
MemberDescriptor kNodeRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x50008, kHandle, 1, false, 0, false),  // ZQM_ITEM
    Row(0x800003, kSint32, 1, false, 0, false),  // ZQM_ROTATIONTYPE
    Row(0x50012, kFloat, 7, false, 0, false),  // ZQM_TRANSLATION
    Row(0x50014, kFloat, 7, false, 0, true),  // ZQM_ROTATION
    Row(0x50018, kFloat, 15, false, 0, false),  // ZQM_QUATERNION
    Row(0x50016, kFloat, 7, false, 0, false),  // ZQM_SCALE
    Row(0x50013, kFloat, 7, false, 0, false),  // ZQM_INITTRANSLATION
    Row(0x50015, kFloat, 7, false, 0, true),  // ZQM_INITROTATION
    Row(0x50019, kFloat, 15, false, 0, false),  // ZQM_INITQUATERNION
    Row(0x50017, kFloat, 7, false, 0, false),  // ZQM_INITSCALE
    Row(0x3005, kSint32, 1, false, 0, false),  // ZQM_ENVREFNODE
    Row(0x3007, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITTX
    Row(0x3008, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITTY
    Row(0x3009, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITTZ
    Row(0x3010, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITRX
    Row(0x3011, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITRY
    Row(0x3012, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITRZ
    Row(0x3013, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITSX
    Row(0x3014, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITSY
    Row(0x3015, kBool, 1, false, 0, false),  // ZQM_PARENTINHERITSZ
    Row(0x3003, kFloat, 7, false, 0, false),  // ZQM_POSITIONPIVOT
    Row(0x3001, kFloat, 7, false, 0, true),  // ZQM_ROTATIONPIVOT
    Row(0x3002, kFloat, 7, false, 0, false),  // ZQM_SCALEPIVOT
    Row(0x18000, kHandle, 1, false, 0, false),  // ZQM_MOTION
    Row(0x3006, kBool, 1, false, 0, false),  // ZQM_ROTATIONRESET
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// NURBSCurve
MemberDescriptor kNURBSCurveRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x35023, kSint32, 1, false, 0, false),  // ZQM_DIMENSION
    Row(0x35024, kSint32, 1, false, 0, false),  // ZQM_LOOPTYPE
    Row(0x35022, kHandle, 1, false, 0, false),  // ZQM_NURBSCURVE_KNOT
    Row(0x35021, kHandle, 1, false, 0, false),  // ZQM_NURBSCURVE_CP
};

// NURBSCurveCP
MemberDescriptor kNURBSCurveCPRows[] = {
    Row(0x50010, kFloat, 15, false, 0, false),  // ZQM_POSITION
};

// NURBSCurveKnot
MemberDescriptor kNURBSCurveKnotRows[] = {
    Row(0x35004, kFloat, 1, false, 0, false),  // ZQM_KNOT
};

// Object
MemberDescriptor kObjectRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x3000, kHandle, 1, false, 0, false),  // ZQM_NODE
    Row(0x9000, kHandle, 1, false, 0, false),  // ZQM_MATERIAL
    Row(0x16000, kHandle, 1, false, 0, false),  // ZQM_PICTURE
    Row(0x107000, kHandle, 1, false, 0, false),  // ZQM_MATERIALCLUSTER
    Row(0x33000, kHandle, 1, false, 0, false),  // ZQM_CUSTOMSHADER
    Row(0x20000, kHandle, 1, false, 0, false),  // ZQM_TRSMOTIONLAYER
    Row(0x2001, kSint32, 1, false, 0, false),  // ZQM_SCALEINHERITTYPE
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// Picture
MemberDescriptor kPictureRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x16001, kString, 1, false, 0, false),  // ZQM_FILENAME
    Row(0x16002, kSint32, 1, false, 0, false),  // ZQM_ALPHATYPE
    Row(0x16003, kSint32, 1, false, 0, false),  // ZQM_WIDTH
    Row(0x16004, kSint32, 1, false, 0, false),  // ZQM_HEIGHT
    Row(0x16005, kSint32, 1, false, 0, false),  // ZQM_DEPTH
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// ShapeKey
MemberDescriptor kShapeKeyRows[] = {
    Row(0x50033, kFloat, 1, false, 0, false),  // ZQM_FRAME (ZQM_KEYFRAME)
    Row(0x7000, kHandle, 1, false, 0, false),  // ZQM_VERTEX
    Row(0x50011, kHandle, 1, false, 0, false),  // ZQM_NORMAL
    Row(0x4003, kHandle, 1, false, 0, false),  // ZQM_TANGENTSPACE
    Row(0x9013, kHandle, 1, false, 0, false),  // ZQM_VERTEXCOLOR
    Row(0x9015, kHandle, 1, false, 0, false),  // ZQM_TEXCOORD
    Row(0x22001, kBool, 1, false, 0, false),  // ZQM_USEPOSITION (ZQM_USEVERTEX)
    Row(0x22002, kBool, 1, false, 0, false),  // ZQM_USENORMAL
    Row(0x22005, kBool, 1, false, 0, false),  // ZQM_USETANGENT
    Row(0x22003, kBool, 1, false, 0, false),  // ZQM_USEVTXCOLOR (ZQM_USECOLOR)
    Row(0x22004, kBool, 1, false, 0, false),  // ZQM_USEUV
};

// SI_Chain
MemberDescriptor kSIChainRows[] = {
    Row(0x3000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_NODE
};

// TangentSpace
MemberDescriptor kTangentSpaceRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x4001, kHandle, 1, false, 0, false),  // ZQM_TANGENT
    Row(0x4002, kHandle, 1, false, 0, false),  // ZQM_BINORMAL
    Row(0x33100, kSint32, 1, false, 0, false),  // ZQM_MAPCHANNEL
};

// TangentSpaceLayer
MemberDescriptor kTangentSpaceLayerRows[] = {
    Row(0x4001, kSint32, 1, false, kLinkModelList, false),  // ZQM_TANGENT
    Row(0x4002, kSint32, 1, false, kLinkModelList, false),  // ZQM_BINORMAL
};

// TexCoord
MemberDescriptor kTexCoordRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x200000, kHandle, 1, false, 0, false),  // ZQM_IDXF2D (ZQM_VECTOR2, ZQM_UV)
    Row(0x33100, kSint32, 1, false, 0, false),  // ZQM_MAPCHANNEL
};

// Texture
MemberDescriptor kTextureRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
    Row(0x800015, kSint32, 1, false, 0, false),  // ZQM_BLENDTYPE
    Row(0x16000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_PICTURE
    Row(0x10001, kSint32, 1, false, 0, false),  // ZQM_PICTURETYPE
    Row(0x10003, kSint32, 1, false, 0, false),  // ZQM_MAPPINGMETHOD
    Row(0x34000, kSint32, 1, false, 0, false),  // ZQM_TANGENTSPACELAYER
    Row(0x28000, kSint32, 1, false, 0, false),  // ZQM_UVLAYER
    Row(0x10004, kSint32, 1, false, 0, false),  // ZQM_UVDIRECTION
    Row(0x10005, kFloat, 1, false, 0, false),  // ZQM_UOFFSET
    Row(0x10006, kFloat, 1, false, 0, false),  // ZQM_VOFFSET
    Row(0x10007, kFloat, 1, false, 0, false),  // ZQM_USCALE
    Row(0x10008, kFloat, 1, false, 0, false),  // ZQM_VSCALE
    Row(0x10009, kFloat, 1, false, 0, false),  // ZQM_UREPEAT
    Row(0x10010, kFloat, 1, false, 0, false),  // ZQM_VREPEAT
    Row(0x10011, kFloat, 1, false, 0, false),  // ZQM_UMINCROP
    Row(0x10012, kFloat, 1, false, 0, false),  // ZQM_VMINCROP
    Row(0x10013, kFloat, 1, false, 0, false),  // ZQM_UMAXCROP
    Row(0x10014, kFloat, 1, false, 0, false),  // ZQM_VMAXCROP
    Row(0x10015, kBool, 1, false, 0, false),  // ZQM_UALTERNATE
    Row(0x10016, kBool, 1, false, 0, false),  // ZQM_VALTERNATE
    Row(0x10017, kSint32, 1, false, 0, false),  // ZQM_CLAMPTYPE
    Row(0x10018, kFloat, 1, false, 0, false),  // ZQM_BLEND
    Row(0x10019, kSint32, 1, false, 0, false),  // ZQM_SPACETYPE
    Row(0x24000, kHandle, 1, false, 0, false),  // ZQM_TEXANI (ZQM_TEXANIM)
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
    Row(0x16100, kHandle, 1, false, 0, false),  // ZQM_CUBEMAPPICTURE
};

// TRSMotion
MemberDescriptor kTRSMotionRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50012, kHandle, 7, false, 0, false),  // ZQM_TRANSLATION
    Row(0x50014, kHandle, 7, false, 0, true),  // ZQM_ROTATION
    Row(0x50018, kHandle, 1, false, 0, false),  // ZQM_QUATERNION
    Row(0x50016, kHandle, 7, false, 0, false),  // ZQM_SCALE
};

// TRSMotionLayer
MemberDescriptor kTRSMotionLayerRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x8000, kHandle, 1, false, 0, false),  // ZQM_ENVWEIGHT (ZQM_WEIGHT)
};

// UserData
MemberDescriptor kUserDataRows[] = {
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x500001, kHandle, 1, false, 0, false),  // ZQM_USER_MEMBER
};

// UVLayer
MemberDescriptor kUVLayerRows[] = {
    Row(0x9015, kSint32, 1, false, kLinkModelList, false),  // ZQM_TEXCOORD
};

// VertexColor
MemberDescriptor kVertexColorRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x22003, kSint32, 1, false, 0, false),  // ZQM_USEVTXCOLOR (ZQM_USECOLOR)
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
    Row(0x15010, kHandle, 1, false, 0, false),  // ZQM_COLOR
    Row(0x33101, kSint32, 1, false, 0, false),  // ZQM_MAPCHANNELRGB
    Row(0x33102, kSint32, 1, false, 0, false),  // ZQM_MAPCHANNELA
};

// VertexColorLayer
MemberDescriptor kVertexColorLayerRows[] = {
    Row(0x9013, kSint32, 1, false, kLinkModelList, false),  // ZQM_VERTEXCOLOR
};

// XSI_Chain
MemberDescriptor kXSIChainRows[] = {
    Row(0x3000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_NODE
};

// UserMember
MemberDescriptor kUserMemberRows[] = {
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
    Row(0x50006, kDynamic, 0, false, 0, false),  // ZQM_VALUE
    Row(0x18000, kHandle, 0, false, 0, false),  // ZQM_MOTION
};

// UIDKey
MemberDescriptor kUIDKeyRows[] = {
    Row(0x50033, kFloat, 1, false, 0, false),  // ZQM_FRAME (ZQM_KEYFRAME)
    Row(0x50034, kUint32, 1, false, 0, false),  // ZQM_KEY
};

// TypicalUIDKey
MemberDescriptor kTypicalUIDKeyRows[] = {
    Row(0x50033, kFloat, 1, false, 0, false),  // ZQM_FRAME (ZQM_KEYFRAME)
    Row(0x50034, kUint32, 1, false, 0, false),  // ZQM_KEY
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
};

// IDKey
MemberDescriptor kIDKeyRows[] = {
    Row(0x50033, kFloat, 1, false, 0, false),  // ZQM_FRAME (ZQM_KEYFRAME)
    Row(0x50034, kSint32, 1, false, 0, false),  // ZQM_KEY
};

// FCurve
MemberDescriptor kFCurveRows[] = {
    Row(0x50034, kHandle, 1, false, 0, false),  // ZQM_KEY
    Row(0x61000, kHandle, 1, false, 0, false),  // ZQM_ANIMCONTROL
    Row(0x60001, kSint32, 1, false, 0, false),  // ZQM_PREREPEATTYPE
    Row(0x60002, kSint32, 1, false, 0, false),  // ZQM_POSTREPEATTYPE
};

// AnimControl
MemberDescriptor kAnimControlRows[] = {
    Row(0x1006, kFloat, 1, false, 0, false),  // ZQM_STARTFRAME
    Row(0x1007, kFloat, 1, false, 0, false),  // ZQM_ENDFRAME
    Row(0x61001, kFloat, 1, false, 0, false),  // ZQM_OFFSET
    Row(0x1008, kFloat, 1, false, 0, false),  // ZQM_FRAMERATE
};

// Curve
MemberDescriptor kCurveRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x35001, kHandle, 1, false, 0, false),  // ZQM_CURVEDATA
};

// SI_Effector
MemberDescriptor kSIEffectorRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x32101, kBool, 1, false, 0, false),  // ZQM_EFFBYLASTBONE
};

// XSI_Effector
MemberDescriptor kXSIEffectorRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x32101, kBool, 1, false, 0, false),  // ZQM_EFFBYLASTBONE
};

// XSI_Bone
MemberDescriptor kXSIBoneRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x31001, kFloat, 1, false, 0, false),  // ZQM_LENGTH
    Row(0x31002, kFloat, 7, false, 0, false),  // ZQM_PREFERANGLE
};

// SI_Bone
MemberDescriptor kSIBoneRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x31001, kFloat, 1, false, 0, false),  // ZQM_LENGTH
    Row(0x31002, kFloat, 7, false, 0, true),  // ZQM_PREFERANGLE
};

// XSI_ChainRoot
MemberDescriptor kXSIChainRootRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50007, kBool, 1, false, 0, false),  // ZQM_IK
    Row(0x30100, kHandle, 1, false, 0, false),  // ZQM_XSICHAIN
};

// SI_ChainRoot
MemberDescriptor kSIChainRootRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50007, kBool, 1, false, 0, false),  // ZQM_IK
    Row(0x30000, kHandle, 1, false, 0, false),  // ZQM_SICHAIN
};

// LightMotion
MemberDescriptor kLightMotionRows[] = {
    Row(0x15010, kHandle, 15, false, 0, false),  // ZQM_COLOR
    Row(0x13001, kHandle, 7, false, 0, false),  // ZQM_TARGET
    Row(0x15001, kHandle, 1, false, 0, true),  // ZQM_OUTERANGLE
    Row(0x15002, kHandle, 1, false, 0, true),  // ZQM_INNERANGLE
    Row(0x15003, kHandle, 1, false, 0, false),  // ZQM_OUTERRANGE
    Row(0x15004, kHandle, 1, false, 0, false),  // ZQM_INNERRANGE
    Row(0x15005, kHandle, 1, false, 0, false),  // ZQM_NEARRANGE_START
    Row(0x15006, kHandle, 1, false, 0, false),  // ZQM_NEARRANGE_END
    Row(0x15007, kHandle, 1, false, 0, false),  // ZQM_FARRANGE_START
    Row(0x15008, kHandle, 1, false, 0, false),  // ZQM_FARRANGE_END
    Row(0x10002, kHandle, 1, false, 0, false),  // ZQM_INTENSITY
};

// CameraMotion
MemberDescriptor kCameraMotionRows[] = {
    Row(0x13001, kHandle, 7, false, 0, false),  // ZQM_TARGET
    Row(0x13002, kHandle, 1, false, 0, true),  // ZQM_ROLL
    Row(0x13006, kHandle, 7, false, 0, false),  // ZQM_UPTARGET
    Row(0x13003, kHandle, 1, false, 0, true),  // ZQM_ANGLE
    Row(0x13004, kHandle, 1, false, 0, false),  // ZQM_NEARZ
    Row(0x13005, kHandle, 1, false, 0, false),  // ZQM_FARZ
};

// TextureAnimation
MemberDescriptor kTextureAnimationRows[] = {
    Row(0x10005, kHandle, 1, false, 0, false),  // ZQM_UOFFSET
    Row(0x10006, kHandle, 1, false, 0, false),  // ZQM_VOFFSET
    Row(0x10009, kHandle, 1, false, 0, false),  // ZQM_UREPEAT
    Row(0x10010, kHandle, 1, false, 0, false),  // ZQM_VREPEAT
    Row(0x10007, kHandle, 1, false, 0, false),  // ZQM_USCALE
    Row(0x10008, kHandle, 1, false, 0, false),  // ZQM_VSCALE
    Row(0x24001, kHandle, 1, false, 0, false),  // ZQM_PICTURECHANGE
    Row(0x10018, kHandle, 1, false, 0, false),  // ZQM_BLEND
};

// MaterialAnimation
MemberDescriptor kMaterialAnimationRows[] = {
    Row(0x9003, kHandle, 1, false, 0, false),  // ZQM_TRANSPARENCY
    Row(0x50030, kHandle, 7, false, 0, false),  // ZQM_DIFFUSE (ZQM_VTXDIFFUSE)
    Row(0x50032, kHandle, 7, false, 0, false),  // ZQM_SPECULAR (ZQM_VTXSPECULAR)
    Row(0x50031, kHandle, 7, false, 0, false),  // ZQM_AMBIENT
    Row(0x9004, kHandle, 15, false, 0, false),  // ZQM_EMISSIVE
};

// ModelMotion
MemberDescriptor kModelMotionRows[] = {
    Row(0x22000, kHandle, 1, false, 0, false),  // ZQM_SHAPEKEY
    Row(0x27000, kHandle, 1, false, 0, false),  // ZQM_MORPHTARGET
};

// CubeMapPicture
MemberDescriptor kCubeMapPictureRows[] = {
    Row(0x16000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_PICTURE
};

// Motion
MemberDescriptor kMotionRows[] = {
    Row(0x19000, kHandle, 1, false, 0, false),  // ZQM_TRSMOTION
    Row(0x800003, kSint32, 1, false, 0, false),  // ZQM_ROTATIONTYPE
    Row(0x18001, kHandle, 1, false, 0, false),  // ZQM_NODEUSER_FLOAT
    Row(0x18002, kHandle, 1, false, 0, false),  // ZQM_NODEUSER_UID
    Row(0x18003, kHandle, 1, false, 0, false),  // ZQM_DISPLAY
    Row(0x50008, kHandle, 1, false, 0, false),  // ZQM_ITEM
};

// Light
MemberDescriptor kLightRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
    Row(0x800020, kSint32, 1, false, 0, false),  // ZQM_VECTORTYPE
    Row(0x15011, kSint32, 1, false, 0, false),  // ZQM_DECLINETYPE
    Row(0x15010, kFloat, 15, false, 0, false),  // ZQM_COLOR
    Row(0x15009, kFloat, 7, false, 0, false),  // ZQM_VECTOR
    Row(0x13001, kFloat, 7, false, 0, false),  // ZQM_TARGET
    Row(0x15001, kFloat, 1, false, 0, true),  // ZQM_OUTERANGLE
    Row(0x15002, kFloat, 1, false, 0, true),  // ZQM_INNERANGLE
    Row(0x15003, kFloat, 1, false, 0, false),  // ZQM_OUTERRANGE
    Row(0x15004, kFloat, 1, false, 0, false),  // ZQM_INNERRANGE
    Row(0x15005, kFloat, 1, false, 0, false),  // ZQM_NEARRANGE_START
    Row(0x15006, kFloat, 1, false, 0, false),  // ZQM_NEARRANGE_END
    Row(0x15007, kFloat, 1, false, 0, false),  // ZQM_FARRANGE_START
    Row(0x15008, kFloat, 1, false, 0, false),  // ZQM_FARRANGE_END
    Row(0x10002, kFloat, 1, false, 0, false),  // ZQM_INTENSITY
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// Bone
MemberDescriptor kBoneRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
};

// Camera
MemberDescriptor kCameraRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
    Row(0x13001, kFloat, 7, false, 0, false),  // ZQM_TARGET
    Row(0x13002, kFloat, 1, false, 0, true),  // ZQM_ROLL
    Row(0x13006, kFloat, 7, false, 0, false),  // ZQM_UPTARGET
    Row(0x13008, kSint32, 1, false, 0, false),  // ZQM_FOVTYPE
    Row(0x13003, kFloat, 1, false, 0, true),  // ZQM_ANGLE
    Row(0x13004, kFloat, 1, false, 0, false),  // ZQM_NEARZ
    Row(0x13005, kFloat, 1, false, 0, false),  // ZQM_FARZ
    Row(0x13007, kFloat, 1, false, 0, false),  // ZQM_IMAGEASPECT
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// Instance
MemberDescriptor kInstanceRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x11001, kString, 1, false, 0, false),  // ZQM_SOURCENODENAME
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// Vertex
MemberDescriptor kVertexRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x50010, kFloat, 7, false, 0, false),  // ZQM_POSITION
    Row(0x8000, kHandle, 1, false, 0, false),  // ZQM_ENVWEIGHT (ZQM_WEIGHT)
};

// Polygon
MemberDescriptor kPolygonRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x107000, kSint32, 1, false, kLinkObjectList, false),  // ZQM_MATERIALCLUSTER
    Row(0x5002, kSint32, 1, false, kLinkModelList, false),  // ZQM_POLYNORMAL
    Row(0x50004, kSint32, 1, false, 0, false),  // ZQM_TYPE
    Row(0x5001, kHandle, 1, false, 0, false),  // ZQM_POLYVTX
};

// PolyVertex
MemberDescriptor kPolyVertexRows[] = {
    Row(0x7000, kSint32, 1, false, kLinkModelList, false),  // ZQM_VERTEX
    Row(0x50011, kSint32, 1, false, kLinkModelList, false),  // ZQM_NORMAL
    Row(0x34000, kHandle, 1, false, 0, false),  // ZQM_TANGENTSPACELAYER
    Row(0x28010, kHandle, 1, false, 0, false),  // ZQM_VERTEXCOLORLAYER
    Row(0x28000, kHandle, 1, false, 0, false),  // ZQM_UVLAYER
};

// Cylinder
MemberDescriptor kCylinderRows[] = {
    Row(0x4011, kFloat, 1, false, 0, false),  // ZQM_RADIUS
    Row(0x16004, kFloat, 1, false, 0, false),  // ZQM_HEIGHT
};

// Capsule
MemberDescriptor kCapsuleRows[] = {
    Row(0x4011, kFloat, 1, false, 0, false),  // ZQM_RADIUS
    Row(0x16004, kFloat, 1, false, 0, false),  // ZQM_HEIGHT
};

// Box
MemberDescriptor kBoxRows[] = {
    Row(0x16003, kFloat, 1, false, 0, false),  // ZQM_WIDTH
    Row(0x16004, kFloat, 1, false, 0, false),  // ZQM_HEIGHT
    Row(0x16005, kFloat, 1, false, 0, false),  // ZQM_DEPTH
};

// Sphere
MemberDescriptor kSphereRows[] = {
    Row(0x4011, kFloat, 1, false, 0, false),  // ZQM_RADIUS
};

// Model
MemberDescriptor kModelRows[] = {
    Row(0x50000, kSint32, 1, false, 0, false),  // ZQM_ID
    Row(0x4005, kHandle, 1, false, 0, false),  // ZQM_PRIMITIVE
    Row(0x5000, kHandle, 1, false, 0, false),  // ZQM_POLYGON
    Row(0x7000, kHandle, 1, false, 0, false),  // ZQM_VERTEX
    Row(0x50011, kHandle, 1, false, 0, false),  // ZQM_NORMAL
    Row(0x5002, kHandle, 1, false, 0, false),  // ZQM_POLYNORMAL
    Row(0x4003, kHandle, 1, false, 0, false),  // ZQM_TANGENTSPACE
    Row(0x9013, kHandle, 1, false, 0, false),  // ZQM_VERTEXCOLOR
    Row(0x9015, kHandle, 1, false, 0, false),  // ZQM_TEXCOORD
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

// Scene
MemberDescriptor kSceneRows[] = {
    Row(0x1001, kString, 1, true, 0, false),  // ZQM_ZQRVERSION
    Row(0x1002, kString, 1, false, 0, false),  // ZQM_DEVELOPERNAME
    Row(0x1013, kString, 1, false, 0, false),  // ZQM_COMPUTERNAME
    Row(0x1014, kString, 1, false, 0, false),  // ZQM_USERNAME
    Row(0x1003, kString, 1, false, 0, false),  // ZQM_TOOLNAME
    Row(0x1004, kString, 1, false, 0, false),  // ZQM_TOOLVERSION
    Row(0x1005, kString, 1, false, 0, false),  // ZQM_EDITORNAME
    Row(0x50001, kString, 1, false, 0, false),  // ZQM_NAME
    Row(0x2000, kHandle, 1, false, 0, false),  // ZQM_OBJECT
    Row(0x14000, kHandle, 1, false, 0, false),  // ZQM_CAMERACHANGE
    Row(0x61000, kHandle, 1, false, 0, false),  // ZQM_ANIMCONTROL
    Row(0x1009, kSint32, 1, false, 0, false),  // ZQM_COORDINATESTYPE
    Row(0x1010, kFloat, 7, false, 0, false),  // ZQM_COORDINATESBASE
    Row(0x1012, kSint32, 1, false, 0, false),  // ZQM_ANGLEUNIT
    Row(0x500000, kHandle, 1, false, 0, false),  // ZQM_USER_DATA
};

}  // namespace

// These globals are initialised at run time, in the order written here. Each passes its own
// address before it is built, which is allowed because the address is only stored. A new class
// needs a line here and an entry in RegisteredClasses; its type id must agree with the one in
// kDefaults and in the link rules.
ClassInfo zqCustomShaderInfo = Register(&zqCustomShaderInfo, 0x33000, kCustomShaderRows);
// The node is a position in the object's list and starts at -1, so a fresh weight belongs to no
// node; the weight itself starts at 0.
ClassInfo zqEnvWeightInfo = Register(&zqEnvWeightInfo, 0x8000, kEnvWeightRows);
// The control points lie under 0x35011, the type id of the class on the next line. A request for
// 0x35003 reaches them through MemberAlias.
ClassInfo zqFreeformCurveInfo = Register(&zqFreeformCurveInfo, 0x35010, kFreeformCurveRows);
// Position, incoming and outgoing vector are three floats each. No defaults are listed, so a new
// control point has nine zeros there.
ClassInfo zqFreeformCurveCPInfo = Register(&zqFreeformCurveCPInfo, 0x35011, kFreeformCurveCPRows);
// A new material has shading type 2, diffuse (1, 1, 1), emissive (0, 0, 0, 1) and refraction 1.
// Ambient, specular and transparency have no entry in kDefaults and stay at 0.
ClassInfo zqMaterialInfo = Register(&zqMaterialInfo, 0x9000, kMaterialRows);
// Material and shader start at -1 because 0 would already name the first entry of the object's
// list. The two vertex colour members are plain numbers without a link kind and start at 0.
ClassInfo zqMaterialClusterInfo = Register(&zqMaterialClusterInfo, 0x107000, kMaterialClusterRows);
// Six of the rows are handles, each with a link rule whose refusal names the target's own index.
// The members 0x7000 and 0x50011 take lists of three-component vectors here, not objects of type
// 0x7000. The five flags for the parts in use start as true.
ClassInfo zqMorphTargetInfo = Register(&zqMorphTargetInfo, 0x27000, kMorphTargetRows);
// The defaults make a new node an identity transform: translation and rotation zero, scales (1, 1,
// 1), quaternions (0, 0, 0, 1). The nine inherit flags start as true, so a node follows its parent
// until told otherwise. The same holds for the initial transform members, which have entries of
// their own.
ClassInfo zqNodeInfo = Register(&zqNodeInfo, 0x3000, kNodeRows);
// The dimension starts at 1. Requests for 0x35003 and 0x35004 are led by MemberAlias to the
// handles for control points (0x35021) and knots (0x35022).
ClassInfo zqNURBSCurveInfo = Register(&zqNURBSCurveInfo, 0x35020, kNURBSCurveRows);
// Position and weight share one row of four floats, the weight last. It starts at 1, giving (0, 0,
// 0, 1); with weight 0 a control point has no influence on a rational curve.
ClassInfo zqNURBSCurveCPInfo = Register(&zqNURBSCurveCPInfo, 0x35021, kNURBSCurveCPRows);
// Here 0x35004 is the knot value itself, whereas on the curve the same id is an alias for the
// whole knot list. The generic value id 0x50006 also leads to it.
ClassInfo zqNURBSCurveKnotInfo = Register(&zqNURBSCurveKnotInfo, 0x35022, kNURBSCurveKnotRows);
ClassInfo zqObjectInfo = Register(&zqObjectInfo, 0x2000, kObjectRows);
// There is no row for the name 0x50001; MemberAlias leads that id to the file name 0x16001. Width,
// height and depth are integers here, while the volumes use the same ids for floats.
ClassInfo zqPictureInfo = Register(&zqPictureInfo, 0x16000, kPictureRows);
// Close to the rows of a morph target, with a frame in place of id and name and without the weight
// handle. The link rules differ as well: a refusal here carries index 0 instead of the element's
// own.
ClassInfo zqShapeKeyInfo = Register(&zqShapeKeyInfo, 0x22000, kShapeKeyRows);
// The single member is a node's position in the object's list, -1 until it is set.
ClassInfo zqSI_ChainInfo = Register(&zqSI_ChainInfo, 0x30000, kSIChainRows);
// The members 0x4001 and 0x4002 are handles here and accept lists of three-component vectors. In
// TangentSpaceLayer the same ids are integers that point into the model's lists.
ClassInfo zqTangentSpaceInfo = Register(&zqTangentSpaceInfo, 0x4003, kTangentSpaceRows);
// Both positions start at -1, so a layer created without values refers to no tangent or binormal.
ClassInfo zqTangentSpaceLayerInfo = Register(&zqTangentSpaceLayerInfo, 0x34000, kTangentSpaceLayerRows);
// The coordinates lie under 0x200000 and accept two-component vectors. The generic value id
// 0x50006 is an alias for the same handle.
ClassInfo zqTexCoordInfo = Register(&zqTexCoordInfo, 0x9015, kTexCoordRows);
// With scales and repeats at 1, offsets and lower crops at 0 and upper crops at 1, a new texture
// covers its whole picture once. The picture is a position in the object's list and starts at -1.
// A request for 0x200000 is led to the UV layer number 0x28000.
ClassInfo zqTextureInfo = Register(&zqTextureInfo, 0x10000, kTextureRows);
// Translation, rotation and scale hold three handles each, one curve per axis, and the link rule
// tests each of them. The quaternion has a single handle, because its keys (type 0x101000) carry
// the whole rotation.
ClassInfo zqTRSMotionInfo = Register(&zqTRSMotionInfo, 0x19000, kTRSMotionRows);
// The one class in this table whose id starts at -1 instead of 0, so an unset layer id cannot be
// mistaken for layer 0.
ClassInfo zqTRSMotionLayerInfo = Register(&zqTRSMotionLayerInfo, 0x20000, kTRSMotionLayerRows);
// Classes that carry user data hold it in a handle member numbered 0x500000, the same number as
// this type, which is what the Own rules for that member rely on.
ClassInfo zqUserDataInfo = Register(&zqUserDataInfo, 0x500000, kUserDataRows);
// Unlike the vertex colour layer, this position has no entry in kDefaults, so it starts at 0, the
// first coordinate set of the model.
ClassInfo zqUVLayerInfo = Register(&zqUVLayerInfo, 0x28000, kUVLayerRows);
// The two map channels are signed rows that start at -3; kDefaults stores this as the word
// 0xFFFFFFFD, which reads back as -3. The colours accept four-component vectors, and 0x50006 is an
// alias for them.
ClassInfo zqVertexColorInfo = Register(&zqVertexColorInfo, 0x9013, kVertexColorRows);
// Starts at -1, naming no colour. Requests for 0x15010 or 0x50006 on a layer give this position,
// not a colour.
ClassInfo zqVertexColorLayerInfo = Register(&zqVertexColorLayerInfo, 0x28010, kVertexColorLayerRows);
// The row looks like that of SI_Chain, but the array is separate: each Register call lays out its
// own rows, and the link rules tell the two chain types apart.
ClassInfo zqXSI_ChainInfo = Register(&zqXSI_ChainInfo, 0x30100, kXSIChainRows);
// The value and motion rows are the only ones in these tables with mask 0, so the row itself
// promises no component for them. Code that walks the mask bits finds none here.
ClassInfo zqUserMemberInfo = Register(&zqUserMemberInfo, 0x500001, kUserMemberRows);
// The key is unsigned, so values from 0x80000000 up are not read as negative. The id 0x50000 is an
// alias for the key, since the class has no id row of its own.
ClassInfo zqUIDKeyInfo = Register(&zqUIDKeyInfo, 0x105000, kUIDKeyRows);
// Adds a type to the rows of UIDKey, starting at 257. Both key classes are accepted for a motion's
// 0x18002 channels.
ClassInfo zqTypicalUIDKeyInfo = Register(&zqTypicalUIDKeyInfo, 0x106000, kTypicalUIDKeyRows);
// The key is signed, in contrast to the two classes above. Lists of this type are what the picture
// change channel (0x24001) of a texture animation accepts.
ClassInfo zqIDKeyInfo = Register(&zqIDKeyInfo, 0x102000, kIDKeyRows);
// The key member takes any list type named in kKeyLists, so one curve class serves the different
// kinds of keys. The repeat types before and after the keys start at 0.
ClassInfo zqFCurveInfo = Register(&zqFCurveInfo, 0x60000, kFCurveRows);
// All four members are floats and start at 0, the frame rate included, so a reader must expect 0
// there until it is set.
ClassInfo zqAnimControlInfo = Register(&zqAnimControlInfo, 0x61000, kAnimControlRows);
// A shell around the real curve: the data member accepts either a freeform curve (0x35010) or a
// NURBS curve (0x35020), and the node holds this type as its item.
ClassInfo zqCurveInfo = Register(&zqCurveInfo, 0x35000, kCurveRows);
// The flag that lets the last bone drive the effector starts as true.
ClassInfo zqSI_EffectorInfo = Register(&zqSI_EffectorInfo, 0x32000, kSIEffectorRows);
// Has the same members as SI_Effector, but the defaults go by type id, so the flag needs a second
// entry in kDefaults for 0x32100.
ClassInfo zqXSI_EffectorInfo = Register(&zqXSI_EffectorInfo, 0x32100, kXSIEffectorRows);
ClassInfo zqXSI_BoneInfo = Register(&zqXSI_BoneInfo, 0x31100, kXSIBoneRows);
// The preferred angle is marked as an angle here but not in the rows of XSI_Bone, so the two
// arrays cannot be merged although their ids match.
ClassInfo zqSI_BoneInfo = Register(&zqSI_BoneInfo, 0x31000, kSIBoneRows);
// Solving is on by default. The chain handle accepts type 0x30100, so a chain of the SI kind is
// refused here.
ClassInfo zqXSI_ChainRootInfo = Register(&zqXSI_ChainRootInfo, 0x29100, kXSIChainRootRows);
// The counterpart with chains of type 0x30000; its solving flag has an entry of its own in
// kDefaults.
ClassInfo zqSI_ChainRootInfo = Register(&zqSI_ChainRootInfo, 0x29000, kSIChainRootRows);
// Sixteen handles in all: four for the colour, three for the target and nine single channels. The
// link rule for each member tests all its components against the float channel types.
ClassInfo zqLightMotionInfo = Register(&zqLightMotionInfo, 0x26000, kLightMotionRows);
// Ten handles: three each for target and up target, one each for roll, angle, near and far plane.
// The ids are those of the camera's own float members, so an id names the value on one class and
// its channel on the other.
ClassInfo zqCameraMotionInfo = Register(&zqCameraMotionInfo, 0x25000, kCameraMotionRows);
// Seven of the eight channels take float curves. The picture change takes ID keys instead, since
// it switches between whole numbers and has nothing to blend.
ClassInfo zqTextureAnimationInfo = Register(&zqTextureAnimationInfo, 0x24000, kTextureAnimationRows);
// The masks repeat those of the matching material members: one handle for transparency, three each
// for the colours and four for the emissive value. A change of a mask in the material rows has to
// be made here too.
ClassInfo zqMaterialAnimationInfo = Register(&zqMaterialAnimationInfo, 0x23000, kMaterialAnimationRows);
// The link rules treat the two members differently: shape keys are tested in every component, the
// morph target in the first.
ClassInfo zqModelMotionInfo = Register(&zqModelMotionInfo, 0x21000, kModelMotionRows);
// Holds a picture by its position in the object's list, -1 for none, as the texture does for its
// plain picture.
ClassInfo zqCubeMapPictureInfo = Register(&zqCubeMapPictureInfo, 0x16100, kCubeMapPictureRows);
// A node reaches its animation through this class: the transform channels, the user channels, and
// the item, which may be a model, camera or light motion. GetItemMotion reads that last member on
// behalf of cameras and lights.
ClassInfo zqMotionInfo = Register(&zqMotionInfo, 0x18000, kMotionRows);
// The colour starts at (1, 1, 1, 1), but intensity, ranges and angles start at 0. There is no
// motion row: GetClassValue finds a light's animation through its node.
ClassInfo zqLightInfo = Register(&zqLightInfo, 0x15000, kLightRows);
// Has an id and nothing else, yet it counts in the same total as the two longer bone classes when
// an object is asked for 0x12000.
ClassInfo zqBoneInfo = Register(&zqBoneInfo, 0x12000, kBoneRows);
// The image aspect starts at 1, while angle, near and far plane start at 0 and must be set before
// a projection can be made from them. As with lights, the motion is looked up through the node.
ClassInfo zqCameraInfo = Register(&zqCameraInfo, 0x13000, kCameraRows);
// The source node is given by name, as a string, not by handle or list position.
ClassInfo zqInstanceInfo = Register(&zqInstanceInfo, 0x11000, kInstanceRows);
// The corners of polygons refer to these by position in the model's list. The weights hang on the
// vertex as a handle, because one vertex can follow several nodes.
ClassInfo zqVertexInfo = Register(&zqVertexInfo, 0x7000, kVertexRows);
// The cluster is a position in the object's list, the normal one in the model's; both start at -1.
// A request for 0x50011 is led to the polygon normal 0x5002.
ClassInfo zqPolygonInfo = Register(&zqPolygonInfo, 0x5000, kPolygonRows);
// Vertex and normal are positions in the model's lists, -1 until set. The three layer members are
// handles, and each accepts the type that has the same number as the member.
ClassInfo zqPolyVertexInfo = Register(&zqPolyVertexInfo, 0x5001, kPolyVertexRows);
// Radius and height start at 1. The height uses 0x16004, the id under which a picture keeps an
// integer, so the value type depends on the class and not on the id.
ClassInfo zqCylinderInfo = Register(&zqCylinderInfo, 0x4040, kCylinderRows);
ClassInfo zqCapsuleInfo = Register(&zqCapsuleInfo, 0x4030, kCapsuleRows);
// No entry in kDefaults belongs to this type, so width, height and depth are 0 until they are set,
// unlike the other three volumes.
ClassInfo zqBoxInfo = Register(&zqBoxInfo, 0x4010, kBoxRows);
ClassInfo zqSphereInfo = Register(&zqSphereInfo, 0x4020, kSphereRows);
// Apart from the id each member is a handle. The primitive accepts any of the four volume types,
// and normals and polygon normals both accept three-component vectors.
ClassInfo zqModelInfo = Register(&zqModelInfo, 0x4000, kModelRows);
// The version string is the one row in these tables marked read-only. Camera and light totals are
// no rows either: GetSceneValue adds them up over the objects.
ClassInfo zqSceneInfo = Register(&zqSceneInfo, 0x1000, kSceneRows);

// Gives the classes of this file together with the vector and key classes defined elsewhere. The
// array is static, so the caller must not free it.
ClassInfo* const* RegisteredClasses(int32_t* count) {
    // The array holds addresses, which are fixed before any constructor runs. The class infos
    // behind them are usable only once their own initialisation is done, so code running during
    // static set-up must not look inside them.
    static ClassInfo* const classes[] = {
    &zqVector2Info,
    &zqVector3Info,
    &zqVector4Info,
    &zqFloatKeyInfo,
    &zqTypicalFloatKeyInfo,
    &zqSint32KeyInfo,
    &zqTypicalSint32KeyInfo,
    &zqUint32KeyInfo,
    &zqTypicalUint32KeyInfo,
    &zqBoolKeyInfo,
    &zqTypicalBoolKeyInfo,
    &zqStringKeyInfo,
    &zqQuatKeyInfo,
    &zqItemIDKeyInfo,
    &zqCustomShaderInfo,
    &zqEnvWeightInfo,
    &zqFreeformCurveInfo,
    &zqFreeformCurveCPInfo,
    &zqMaterialInfo,
    &zqMaterialClusterInfo,
    &zqMorphTargetInfo,
    &zqNodeInfo,
    &zqNURBSCurveInfo,
    &zqNURBSCurveCPInfo,
    &zqNURBSCurveKnotInfo,
    &zqObjectInfo,
    &zqPictureInfo,
    &zqShapeKeyInfo,
    &zqSI_ChainInfo,
    &zqTangentSpaceInfo,
    &zqTangentSpaceLayerInfo,
    &zqTexCoordInfo,
    &zqTextureInfo,
    &zqTRSMotionInfo,
    &zqTRSMotionLayerInfo,
    &zqUserDataInfo,
    &zqUVLayerInfo,
    &zqVertexColorInfo,
    &zqVertexColorLayerInfo,
    &zqXSI_ChainInfo,
    &zqUserMemberInfo,
    &zqUIDKeyInfo,
    &zqTypicalUIDKeyInfo,
    &zqIDKeyInfo,
    &zqFCurveInfo,
    &zqAnimControlInfo,
    &zqCurveInfo,
    &zqSI_EffectorInfo,
    &zqXSI_EffectorInfo,
    &zqXSI_BoneInfo,
    &zqSI_BoneInfo,
    &zqXSI_ChainRootInfo,
    &zqSI_ChainRootInfo,
    &zqLightMotionInfo,
    &zqCameraMotionInfo,
    &zqTextureAnimationInfo,
    &zqMaterialAnimationInfo,
    &zqModelMotionInfo,
    &zqCubeMapPictureInfo,
    &zqMotionInfo,
    &zqLightInfo,
    &zqBoneInfo,
    &zqCameraInfo,
    &zqInstanceInfo,
    &zqVertexInfo,
    &zqPolygonInfo,
    &zqPolyVertexInfo,
    &zqCylinderInfo,
    &zqCapsuleInfo,
    &zqBoxInfo,
    &zqSphereInfo,
    &zqModelInfo,
    &zqSceneInfo,
    };
    // The count follows the array, 73 entries at present, and a caller that does not need it may
    // pass null.
    if (count) *count = int32_t(sizeof classes / sizeof classes[0]);
    return classes;
}

}  // namespace ZQR_CORE
