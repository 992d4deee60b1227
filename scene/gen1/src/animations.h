// Key-list animation of materials, textures, cameras and lights.
#pragma once

#include "keys.h"
#include "ref.h"
#include "userdata.h"

namespace ZQR_CORE {

// Four item types hold their animation as links to key lists, and the Link names give positions
// among those links, so renumbering one makes it name another list. Every class passes its own
// type number to the base constructor and has a Clone that copies the item, a NewInstance that
// makes an empty one of the same type, and a static Create whose count argument is ignored. The
// camera and light motions also override HoldsAngleKeys and GetFrameRange, which the material and
// texture classes leave to their bases.
class MaterialAnimation : public WithLinks<15, OwnedRef> {
public:
    // Five further key lists follow the named ones; no member reaches them.
    enum Link { kTransparency = 0, kDiffuse = 1, kSpecular = 4, kAmbient = 7 };
    MaterialAnimation() : WithLinks(0x23000, 0) {}
    MaterialAnimation(const MaterialAnimation&) = default;
    Ref* Clone() const override { return new MaterialAnimation(*this); }
    Ref* NewInstance() const override { return new MaterialAnimation(); }
    static Ref* Create(int32_t) { return new MaterialAnimation(); }

    UserDataHolder userData;
};

class TextureAnimation : public WithLinks<4, OwnedRef> {
public:
    // The default numbering 0 to 3 fills all four links, so a further name also needs a larger
    // WithLinks count.
    enum Link { kUOffset, kVOffset, kPictureChange, kBlend };
    TextureAnimation() : WithLinks(0x24000, 0) {}
    TextureAnimation(const TextureAnimation&) = default;
    Ref* Clone() const override { return new TextureAnimation(*this); }
    Ref* NewInstance() const override { return new TextureAnimation(); }
    static Ref* Create(int32_t) { return new TextureAnimation(); }

    UserDataHolder userData;
};

class CameraMotion : public WithLinks<10, OwnedRef> {
public:
    // kTarget and kUpTarget leave room behind them: slots 1, 2, 5 and 6 have no name here. kFarZ =
    // 9 is the last of the ten links.
    enum Link { kTarget = 0, kRoll = 3, kUpTarget = 4, kAngle = 7, kNearZ = 8, kFarZ = 9 };
    CameraMotion() : WithLinks(0x25000, 0) {}
    CameraMotion(const CameraMotion&) = default;
    Ref* Clone() const override { return new CameraMotion(*this); }
    Ref* NewInstance() const override { return new CameraMotion(); }
    static Ref* Create(int32_t) { return new CameraMotion(); }
    bool HoldsAngleKeys(const Ref* keys) const override;
    bool GetFrameRange(float* first, float* last) const override;

    UserDataHolder userData;
};

class LightMotion : public WithLinks<16, OwnedRef> {
public:
    // The names after kOuterAngle count up from 7, which puts kIntensity at 15, the last of the
    // sixteen links. A name inserted among them shifts those behind it.
    enum Link {
        kColor = 0,
        kTarget = 4,
        kOuterAngle = 7,
        kInnerAngle,
        kOuterRange,
        kInnerRange,
        kNearRangeStart,
        kNearRangeEnd,
        kFarRangeStart,
        kFarRangeEnd,
        kIntensity
    };
    LightMotion() : WithLinks(0x26000, 0) {}
    LightMotion(const LightMotion&) = default;
    Ref* Clone() const override { return new LightMotion(*this); }
    Ref* NewInstance() const override { return new LightMotion(); }
    static Ref* Create(int32_t) { return new LightMotion(); }
    bool HoldsAngleKeys(const Ref* keys) const override;
    bool GetFrameRange(float* first, float* last) const override;

    UserDataHolder userData;
};

}  // namespace ZQR_CORE
