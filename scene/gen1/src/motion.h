// Animation of nodes, models and motion layers: every animated value is a key
// list; these items only hold, copy and delete them and report their frame range.
#pragma once

#include "keys.h"
#include "name.h"
#include "ref.h"
#include "userdata.h"

namespace ZQR_CORE {

// Five links, of which kItem can hold a model, camera or light motion, as its Accept list in
// motion_rows.cpp says. GetFrameRange therefore asks it through the virtual call.
class Motion : public WithLinks<5, OwnedRef> {
public:
    enum Link { kTRSMotion, kUserFloat, kUserUID, kDisplay, kItem };
    Motion() : WithLinks(0x18000, 0) {}
    Motion(const Motion&) = default;
    Ref* Clone() const override { return new Motion(*this); }
    Ref* NewInstance() const override { return new Motion(); }
    // One object is made whatever count is given, unlike the list types, which pass theirs to
    // MakeList.
    static Ref* Create(int32_t) { return new Motion(); }
    bool GetFrameRange(float* first, float* last) const override;

    int32_t rotationType = 0;
    UserDataHolder userData;
};

// One element of a list. Its ten links are three translation, three rotation, one quaternion and
// three scale key lists.
class TRSMotion : public WithLinks<10, List> {
public:
    // Each value is the first link of its group: kRotation + 2 = 5 is the last rotation link, and
    // 6 is the quaternion.
    enum Link { kTranslation = 0, kRotation = 3, kQuaternion = 6, kScale = 7 };
    // Every track is numbered 1 when made.
    TRSMotion() : WithLinks(1) {}
    TRSMotion(const TRSMotion&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    // The base constructor is given an ID here, not a type, so the type code comes from this
    // override.
    int32_t GetType() const override { return 0x19000; }
    Ref* NewInstance() const override { return new TRSMotion(); }
    static Ref* Create(int32_t n) { return MakeList<TRSMotion>(n); }
    bool HoldsAngleKeys(const Ref* keys) const override;
    // Over this element's ten key lists only.
    bool GetFrameRange(float* first, float* last) const override;
};

// Its single link is the weight key list, which the member rows reach as link 0.
class TRSMotionLayer : public WithLinks<1, List>, public Name {
public:
    TRSMotionLayer() : WithLinks(0) {}
    TRSMotionLayer(const TRSMotionLayer&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x20000; }
    Ref* NewInstance() const override { return new TRSMotionLayer(); }
    static Ref* Create(int32_t n) { return MakeList<TRSMotionLayer>(n); }

    float minFrame = 0, maxFrame = 0;
};

class ModelMotion : public WithLinks<2, OwnedRef> {
public:
    // Both links point at lists, so one link is enough for any number of shape keys or morph
    // targets.
    enum Link { kShapeKey, kMorphTarget };
    ModelMotion() : WithLinks(0x21000, 0) {}
    ModelMotion(const ModelMotion&) = default;
    Ref* Clone() const override { return new ModelMotion(*this); }
    Ref* NewInstance() const override { return new ModelMotion(); }
    static Ref* Create(int32_t) { return new ModelMotion(); }
    bool GetFrameRange(float* first, float* last) const override;

    UserDataHolder userData;
};

// The geometry lists of a deformed model shape, shared by shape keys and morph targets.
enum ShapeLink { kShapeVertex, kShapeNormal, kShapeDiffuse, kShapeSpecular, kShapeUV, kShapeTangentSpace };

// The ShapeLink values index the six links. The type code goes to the base constructor, so GetType
// is not overridden.
class ShapeKey : public WithLinks<6, Key> {
public:
    ShapeKey() : WithLinks(0x22000, 0.0f) {}
    ShapeKey(const ShapeKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new ShapeKey(); }
    static Ref* Create(int32_t n) { return MakeList<ShapeKey>(n); }

    int32_t usePosition = 1, useNormal = 1, useVertexColor = 1, useUV = 1, useTangentSpace = 1;
};

class MorphTarget : public WithLinks<7, List>, public Name {
public:
    // Comes right after the six ShapeLink values 0 to 5, so both kinds of index share links_
    // without overlap; a new shape link would have to move it.
    static constexpr size_t kWeight = 6;
    MorphTarget();
    MorphTarget(const MorphTarget&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x27000; }
    Ref* NewInstance() const override { return new MorphTarget(); }
    static Ref* Create(int32_t n) { return MakeList<MorphTarget>(n); }

    int32_t usePosition = 1, useNormal = 1, useVertexColor = 1, useUV = 1, useTangentSpace = 1;
};

}  // namespace ZQR_CORE
