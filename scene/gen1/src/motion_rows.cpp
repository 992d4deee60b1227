// Member rows of motions, motion layers, model motions, shape keys and morph
// targets, and of the material, texture, camera and light animations.
#include <iterator>

#include "animations.h"
#include "motion.h"
#include "schema.h"

namespace ZQR_CORE {

namespace {

using UIDKeys = Accept<0x105000, 0x106000>;

// The Accept lists hold the type codes a link takes: 0x19000 is TRSMotion, while kItem takes
// 0x21000, 0x25000 or 0x26000, the model, camera and light motions registered further down.
// userData has no row here.
constexpr zqMemberDescriptor kMotionRows[] = {
    LinksRow<Motion, Motion::kTRSMotion, 1, Accept<0x19000>>(ZQM_TRSMOTION),
    SintRow<Motion, &Motion::rotationType>(ZQM_ROTATIONTYPE),
    KeysRow<Motion, Motion::kUserFloat>(ZQM_NODEUSER_FLOAT),
    LinkTypesRow<Motion, Motion::kUserFloat, 1>(ZQM_NODEUSER_FLOATTYPE),
    LinksRow<Motion, Motion::kUserUID, 1, UIDKeys>(ZQM_NODEUSER_UID),
    LinkTypesRow<Motion, Motion::kUserUID, 1>(ZQM_NODEUSER_UIDTYPE),
    KeysRow<Motion, Motion::kDisplay>(ZQM_DISPLAY),
    LinkTypesRow<Motion, Motion::kDisplay, 1>(ZQM_DISPLAYTYPE),
    LinkTypesRow<Motion, Motion::kItem, 1>(ZQM_ITEMTYPE),
    LinksRow<Motion, Motion::kItem, 1, Accept<0x21000, 0x25000, 0x26000>>(ZQM_ITEM, R | W),
};
// Adding or dropping a row stops the build here until the number is changed too, so the table
// cannot change size by accident.
static_assert(std::size(kMotionRows) == 10);

template <class T, size_t I>
constexpr zqMemberDescriptor Xyz(uint32_t member) {
    return LinksRow<T, I, 3, FloatKeys>(member);
}

// The value rows cover all ten links: 3 translation, 3 rotation, 1 quaternion and 3 scale. The
// quaternion link takes type 0x101000 alone and has no type row.
constexpr zqMemberDescriptor kTRSMotionRows[] = {
    IdRow(),
    LinkTypesRow<TRSMotion, TRSMotion::kTranslation, 3>(ZQM_TRANSLATIONTYPE),
    Xyz<TRSMotion, TRSMotion::kTranslation>(ZQM_TRANSLATION),
    LinkTypesRow<TRSMotion, TRSMotion::kRotation, 3>(ZQM_ROTATIONTYPE),
    Xyz<TRSMotion, TRSMotion::kRotation>(ZQM_ROTATION),
    LinksRow<TRSMotion, TRSMotion::kQuaternion, 1, Accept<0x101000>>(ZQM_QUATERNION),
    LinkTypesRow<TRSMotion, TRSMotion::kScale, 3>(ZQM_SCALETYPE),
    Xyz<TRSMotion, TRSMotion::kScale>(ZQM_SCALE),
};
static_assert(std::size(kTRSMotionRows) == 8);

// The weight is link 0, the only link a layer has, so the index is written out instead of coming
// from an enum. minFrame and maxFrame are stored fields, not worked out from the keys.
constexpr zqMemberDescriptor kTRSMotionLayerRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    KeysRow<TRSMotionLayer, 0>(ZQM_WEIGHT),
    LinkTypesRow<TRSMotionLayer, 0, 1>(ZQM_WEIGHTTYPE),
    FloatRow<TRSMotionLayer, &TRSMotionLayer::minFrame>(ZQM_MINFRAME),
    FloatRow<TRSMotionLayer, &TRSMotionLayer::maxFrame>(ZQM_MAXFRAME),
};
static_assert(std::size(kTRSMotionLayerRows) == 8);

// Each link takes an element of a list type: 0x22000 is ShapeKey and 0x27000 is MorphTarget, both
// registered below as list items.
constexpr zqMemberDescriptor kModelMotionRows[] = {
    LinksRow<ModelMotion, ModelMotion::kShapeKey, 1, Accept<0x22000>>(ZQM_SHAPEKEY),
    LinksRow<ModelMotion, ModelMotion::kMorphTarget, 1, Accept<0x27000>>(ZQM_MORPHTARGET),
};

// Gives the accessors the address of the frame inside the Key base, which acc::GetWords<1> and
// acc::SetWords<1> then read and write. The cast is unchecked, so this may serve only tables whose
// items derive from Key.
void* ShapeKeyFrame(Ref* e) { return static_cast<Key*>(e)->FrameField(); }

// The six geometry lists and five use flags of a deformed shape.
#define KX_SHAPE_ROWS(T)                                                              \
    LinksRow<T, kShapeVertex, 1, Accept<0x201000>>(ZQM_VERTEX),                       \
        LinksRow<T, kShapeNormal, 1, Accept<0x201000>>(ZQM_NORMAL),                   \
        LinksRow<T, kShapeDiffuse, 1, Accept<0x202000>>(ZQM_DIFFUSE),                 \
        LinksRow<T, kShapeSpecular, 1, Accept<0x202000>>(ZQM_SPECULAR),               \
        LinksRow<T, kShapeUV, 1, Accept<0x200000>>(ZQM_UV),                           \
        LinksRow<T, kShapeTangentSpace, 1, Accept<0x4003>>(ZQM_TANGENTSPACE)
// Both macros end without a comma, so each can stand like a single entry in an initializer list. T
// must have the five flags under these exact names, as ShapeKey and MorphTarget do.
#define KX_USE_ROWS(T)                                                                \
    BoolRow<T, &T::usePosition>(ZQM_USEPOSITION), BoolRow<T, &T::useNormal>(ZQM_USENORMAL), \
        BoolRow<T, &T::useVertexColor>(ZQM_USEVTXCOLOR), BoolRow<T, &T::useUV>(ZQM_USEUV), \
        BoolRow<T, &T::useTangentSpace>(ZQM_USETANGENTSPACE)

// The frame row is spelled out with Row because its value is reached by a function, not a member
// pointer. With the six shape rows and the five flags it makes the 12 checked below.
constexpr zqMemberDescriptor kShapeKeyRows[] = {
    Row(ZQM_FRAME, ZQR_VALUE_FLOAT, &ShapeKeyFrame, acc::GetWords<1>, acc::SetWords<1>, nullptr, kFieldAccess,
        kFieldAccess, kNoAccess),
    KX_SHAPE_ROWS(ShapeKey),
    KX_USE_ROWS(ShapeKey),
};
static_assert(std::size(kShapeKeyRows) == 12);

// Four rows for the ID and names, six shape rows, two for the weight and five flags make 17. The
// weight is link 6, just past the links the shape macro uses.
constexpr zqMemberDescriptor kMorphTargetRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    KX_SHAPE_ROWS(MorphTarget),
    KeysRow<MorphTarget, MorphTarget::kWeight>(ZQM_WEIGHT),
    LinkTypesRow<MorphTarget, MorphTarget::kWeight, 1>(ZQM_WEIGHTTYPE),
    KX_USE_ROWS(MorphTarget),
};
static_assert(std::size(kMorphTargetRows) == 17);

#undef KX_SHAPE_ROWS
#undef KX_USE_ROWS

// Transparency is one link and each colour three, so the four value rows reach ten links. A type
// row must use the same first link and count as its value row, or the two would speak of different
// key lists.
constexpr zqMemberDescriptor kMaterialAnimationRows[] = {
    KeysRow<MaterialAnimation, MaterialAnimation::kTransparency>(ZQM_TRANSPARENCY),
    Xyz<MaterialAnimation, MaterialAnimation::kDiffuse>(ZQM_DIFFUSE),
    Xyz<MaterialAnimation, MaterialAnimation::kSpecular>(ZQM_SPECULAR),
    Xyz<MaterialAnimation, MaterialAnimation::kAmbient>(ZQM_AMBIENT),
    LinkTypesRow<MaterialAnimation, MaterialAnimation::kTransparency, 1>(ZQM_TRANSPARENCYTYPE),
    LinkTypesRow<MaterialAnimation, MaterialAnimation::kDiffuse, 3>(ZQM_DIFFUSETYPE),
    LinkTypesRow<MaterialAnimation, MaterialAnimation::kSpecular, 3>(ZQM_SPECULARTYPE),
    LinkTypesRow<MaterialAnimation, MaterialAnimation::kAmbient, 3>(ZQM_AMBIENTTYPE),
};

// Picture change names its own key type, 0x102000, and so uses LinksRow where the other three
// values use KeysRow.
constexpr zqMemberDescriptor kTextureAnimationRows[] = {
    KeysRow<TextureAnimation, TextureAnimation::kUOffset>(ZQM_UOFFSET),
    KeysRow<TextureAnimation, TextureAnimation::kVOffset>(ZQM_VOFFSET),
    LinksRow<TextureAnimation, TextureAnimation::kPictureChange, 1, Accept<0x102000>>(ZQM_PICTURECHANGE),
    KeysRow<TextureAnimation, TextureAnimation::kBlend>(ZQM_BLEND),
    LinkTypesRow<TextureAnimation, TextureAnimation::kUOffset, 1>(ZQM_UOFFSETTYPE),
    LinkTypesRow<TextureAnimation, TextureAnimation::kVOffset, 1>(ZQM_VOFFSETTYPE),
    LinkTypesRow<TextureAnimation, TextureAnimation::kPictureChange, 1>(ZQM_PICTURECHANGETYPE),
    LinkTypesRow<TextureAnimation, TextureAnimation::kBlend, 1>(ZQM_BLENDTYPE),
};

// Six values, each with a value row and a type row. Their links add up to 3 + 1 + 3 + 1 + 1 + 1 =
// 10, the number CameraMotion::GetFrameRange scans, so a link added here has to be counted there
// as well.
constexpr zqMemberDescriptor kCameraMotionRows[] = {
    Xyz<CameraMotion, CameraMotion::kTarget>(ZQM_TARGET),
    LinkTypesRow<CameraMotion, CameraMotion::kTarget, 3>(ZQM_TARGETTYPE),
    KeysRow<CameraMotion, CameraMotion::kRoll>(ZQM_ROLL),
    LinkTypesRow<CameraMotion, CameraMotion::kRoll, 1>(ZQM_ROLLTYPE),
    Xyz<CameraMotion, CameraMotion::kUpTarget>(ZQM_UPTARGET),
    LinkTypesRow<CameraMotion, CameraMotion::kUpTarget, 3>(ZQM_UPTARGETTYPE),
    KeysRow<CameraMotion, CameraMotion::kAngle>(ZQM_ANGLE),
    LinkTypesRow<CameraMotion, CameraMotion::kAngle, 1>(ZQM_ANGLETYPE),
    KeysRow<CameraMotion, CameraMotion::kNearZ>(ZQM_NEARZ),
    LinkTypesRow<CameraMotion, CameraMotion::kNearZ, 1>(ZQM_NEARZTYPE),
    KeysRow<CameraMotion, CameraMotion::kFarZ>(ZQM_FARZ),
    LinkTypesRow<CameraMotion, CameraMotion::kFarZ, 1>(ZQM_FARZTYPE),
};
static_assert(std::size(kCameraMotionRows) == 12);

using LM = LightMotion;
// Eleven value rows come first, then eleven type rows in the same order. Colour takes four links,
// target three and the nine others one each, which gives the 16 that LightMotion::GetFrameRange
// scans.
constexpr zqMemberDescriptor kLightMotionRows[] = {
    LinksRow<LM, LM::kColor, 4, FloatKeys>(ZQM_COLOR),
    Xyz<LM, LM::kTarget>(ZQM_TARGET),
    KeysRow<LM, LM::kOuterAngle>(ZQM_OUTERANGLE),
    KeysRow<LM, LM::kInnerAngle>(ZQM_INNERANGLE),
    KeysRow<LM, LM::kOuterRange>(ZQM_OUTERRANGE),
    KeysRow<LM, LM::kInnerRange>(ZQM_INNERRANGE),
    KeysRow<LM, LM::kNearRangeStart>(ZQM_NEARRANGE_START),
    KeysRow<LM, LM::kNearRangeEnd>(ZQM_NEARRANGE_END),
    KeysRow<LM, LM::kFarRangeStart>(ZQM_FARRANGE_START),
    KeysRow<LM, LM::kFarRangeEnd>(ZQM_FARRANGE_END),
    KeysRow<LM, LM::kIntensity>(ZQM_INTENSITY),
    LinkTypesRow<LM, LM::kColor, 4>(ZQM_COLORTYPE),
    LinkTypesRow<LM, LM::kTarget, 3>(ZQM_TARGETTYPE),
    LinkTypesRow<LM, LM::kOuterAngle, 1>(ZQM_OUTERANGLETYPE),
    LinkTypesRow<LM, LM::kInnerAngle, 1>(ZQM_INNERANGLETYPE),
    LinkTypesRow<LM, LM::kOuterRange, 1>(ZQM_OUTERRANGETYPE),
    LinkTypesRow<LM, LM::kInnerRange, 1>(ZQM_INNERRANGETYPE),
    LinkTypesRow<LM, LM::kNearRangeStart, 1>(ZQM_NEARRANGE_STARTTYPE),
    LinkTypesRow<LM, LM::kNearRangeEnd, 1>(ZQM_NEARRANGE_ENDTYPE),
    LinkTypesRow<LM, LM::kFarRangeStart, 1>(ZQM_FARRANGE_STARTTYPE),
    LinkTypesRow<LM, LM::kFarRangeEnd, 1>(ZQM_FARRANGE_ENDTYPE),
    LinkTypesRow<LM, LM::kIntensity, 1>(ZQM_INTENSITYTYPE),
};
static_assert(std::size(kLightMotionRows) == 22);

}  // namespace

// A const object at namespace scope has internal linkage by default; extern lets other files refer
// to the row. The type code has to equal the one the class reports, while the row count follows
// the table by itself.
extern const zqItemTypeRow kMotionType = {&Motion::Create, 0x18000, kSingleItem, kMotionRows, RowCount(kMotionRows), 1};
// List types go with kListItem and a last value of 0, single items with kSingleItem and 1. Their
// Create functions differ to match: a list's uses the count it is given.
extern const zqItemTypeRow kTRSMotionType = {&TRSMotion::Create, 0x19000, kListItem, kTRSMotionRows,
                                             RowCount(kTRSMotionRows), 0};
extern const zqItemTypeRow kTRSMotionLayerType = {&TRSMotionLayer::Create, 0x20000, kListItem, kTRSMotionLayerRows,
                                                  RowCount(kTRSMotionLayerRows), 0};
extern const zqItemTypeRow kModelMotionType = {&ModelMotion::Create, 0x21000, kSingleItem, kModelMotionRows,
                                               RowCount(kModelMotionRows), 1};
extern const zqItemTypeRow kShapeKeyType = {&ShapeKey::Create, 0x22000, kListItem, kShapeKeyRows,
                                            RowCount(kShapeKeyRows), 0};
// The same code stands in the MorphTarget constructor, in its GetType and in the Accept list of
// kModelMotionRows; a change must reach all of them.
extern const zqItemTypeRow kMorphTargetType = {&MorphTarget::Create, 0x27000, kListItem, kMorphTargetRows,
                                               RowCount(kMorphTargetRows), 0};
extern const zqItemTypeRow kMaterialAnimationType = {&MaterialAnimation::Create, 0x23000, kSingleItem,
                                                     kMaterialAnimationRows, RowCount(kMaterialAnimationRows), 1};
extern const zqItemTypeRow kTextureAnimationType = {&TextureAnimation::Create, 0x24000, kSingleItem,
                                                    kTextureAnimationRows, RowCount(kTextureAnimationRows), 1};
// This code and 0x26000 are also in the Accept list of Motion::kItem, which is what lets a camera
// or light motion be linked below a Motion.
extern const zqItemTypeRow kCameraMotionType = {&CameraMotion::Create, 0x25000, kSingleItem, kCameraMotionRows,
                                                RowCount(kCameraMotionRows), 1};
extern const zqItemTypeRow kLightMotionType = {&LightMotion::Create, 0x26000, kSingleItem, kLightMotionRows,
                                               RowCount(kLightMotionRows), 1};

}  // namespace ZQR_CORE
