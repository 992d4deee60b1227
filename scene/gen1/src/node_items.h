// What a node can carry besides a model: instances, bones, cameras, lights and
// the parts of an IK chain.
#pragma once

#include "ref.h"
#include "userdata.h"
#include "values.h"
#include "zstring.h"

namespace ZQR_CORE {

// Refers to its source node by name, not by pointer, so nothing here ties the lifetimes of the two
// together.
class Instance : public OwnedRef {
public:
    Instance();
    Instance(const Instance&) = default;
    Ref* Clone() const override { return new Instance(*this); }
    Ref* NewInstance() const override { return new Instance(); }
    // The count is ignored: a single item is one object.
    static Ref* Create(int32_t) { return new Instance(); }

    String sourceNodeName;
    UserDataHolder userData;
};

// Holds no values beyond the user data; its ID and type code are kept by the base class.
class Bone : public OwnedRef {
public:
    Bone();
    Bone(const Bone&) = default;
    Ref* Clone() const override { return new Bone(*this); }
    Ref* NewInstance() const override { return new Bone(); }
    static Ref* Create(int32_t) { return new Bone(); }

    UserDataHolder userData;
};

class Camera : public OwnedRef {
public:
    Camera();
    Camera(const Camera&) = default;
    Ref* Clone() const override { return new Camera(*this); }
    Ref* NewInstance() const override { return new Camera(); }
    static Ref* Create(int32_t) { return new Camera(); }

    int32_t type = 0;
    CFXYZ target;
    float roll = 0;
    CFXYZ upTarget;
    int32_t fovType = 0;
    // The aspect starts at 1 where the other numbers start at 0, since a ratio of 0 would describe
    // no image.
    float angle = 0, nearZ = 0, farZ = 0, imageAspect = 1.0f;
    UserDataHolder userData;
};

class Light : public OwnedRef {
public:
    Light();
    Light(const Light&) = default;
    Ref* Clone() const override { return new Light(*this); }
    Ref* NewInstance() const override { return new Light(); }
    static Ref* Create(int32_t) { return new Light(); }

    int32_t type = 0, vectorType = 0, decline = 0;
    // Starts as opaque white, while the intensity, angles and ranges start at 0.
    CFRGBA color{1, 1, 1, 1};
    CFXYZ vector, target;
    float outerAngle = 0, innerAngle = 0, outerRange = 0, innerRange = 0;
    float nearRangeStart = 0, nearRangeEnd = 0, farRangeStart = 0, farRangeEnd = 0;
    float intensity = 0;
    UserDataHolder userData;
};

// Holds the chain through its one link, which takes an SI_Chain list (see kChainRootRows), so the
// elements are reached from the root by walking that list.
class SI_ChainRoot : public WithLinks<1, OwnedRef> {
public:
    SI_ChainRoot();
    SI_ChainRoot(const SI_ChainRoot&) = default;
    Ref* Clone() const override { return new SI_ChainRoot(*this); }
    Ref* NewInstance() const override { return new SI_ChainRoot(); }
    static Ref* Create(int32_t) { return new SI_ChainRoot(); }

    int32_t ik = 1;  // on, as the scene files assume when they say nothing
    UserDataHolder userData;
};

// An element of the list under a chain root. It names its node by number and does not own it, so
// deleting the chain leaves the node alone.
class SI_Chain : public List {
public:
    // The argument is the ID, so every new element begins with ID 0; the type comes from GetType.
    SI_Chain() : List(0) {}
    SI_Chain(const SI_Chain&) = default;
    // List types clone through CloneListElement, where the single items just call their copy
    // constructor.
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x30000; }
    Ref* NewInstance() const override { return new SI_Chain(); }
    static Ref* Create(int32_t n) { return MakeList<SI_Chain>(n); }

    int32_t node = 0;
};

// Unlike Bone, it stores values of its own: a length and a preferred angle of three parts.
class SI_Bone : public OwnedRef {
public:
    SI_Bone();
    SI_Bone(const SI_Bone&) = default;
    Ref* Clone() const override { return new SI_Bone(*this); }
    Ref* NewInstance() const override { return new SI_Bone(); }
    static Ref* Create(int32_t) { return new SI_Bone(); }

    float length = 0;
    CFXYZ preferAngle;
    UserDataHolder userData;
};

// Has no values beyond the user data, so its type code is what sets it apart from Bone.
class SI_Effector : public OwnedRef {
public:
    SI_Effector();
    SI_Effector(const SI_Effector&) = default;
    Ref* Clone() const override { return new SI_Effector(*this); }
    Ref* NewInstance() const override { return new SI_Effector(); }
    static Ref* Create(int32_t) { return new SI_Effector(); }

    UserDataHolder userData;
};

}  // namespace ZQR_CORE
