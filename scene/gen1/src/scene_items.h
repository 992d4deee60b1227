// The items at the top of a scene: the scene, its objects and their nodes.
#pragma once

#include <vector>

#include "chain.h"
#include "name.h"
#include "userdata.h"
#include "values.h"
#include "zstring.h"

namespace ZQR_CORE {

// The member rows take pointers to these public fields and copy values straight in and out. The
// two links differ: writes go through SetObject and SetCameraChange, so a new writable link needs
// a setter as well.
class Scene : public OwnedRef, public Name {
public:
    Scene();
    Scene(const Scene& other);
    ~Scene() override;
    Ref* Clone() const override { return new Scene(*this); }
    Ref* NewInstance() const override { return new Scene(); }
    static Ref* Create(int32_t count);

    int SetObject(Ref* item);
    int SetCameraChange(Ref* item);
    Ref* GetObject() const { return object_; }
    int32_t CountCameras() const;
    int32_t CountLights() const;

    String zqrVersion, developerName, toolName, toolVersion, editorName;
    float startFrame = 0, endFrame = 0, frameRate = 0;
    int32_t coordinatesType = 0;
    CF3D coordinatesBase;
    // zqConvertAngle compares this with the requested unit and leaves values alone when the two
    // match. Unit 0 is radians, since a request for 0 multiplies by the degrees-to-radians factor.
    int32_t angleUnit = 0;
    Ref* object_ = nullptr;
    Ref* cameraChange_ = nullptr;
    UserDataHolder userData;
};

class Object : public Chain, public Name {
public:
    Object();
    Object(const Object& other);
    ~Object() override;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new Object(); }
    static Ref* Create(int32_t count);

    int SetNode(Ref* item);
    int SetMaterial(Ref* item);
    int SetMaterialCluster(Ref* item);
    int SetPicture(Ref* item);
    int SetCustomShader(Ref* item);
    int SetTRSMotionLayer(Ref* item);

    // Number of nodes whose item has one of the types.
    int32_t CountNodeItems(int32_t type, int32_t otherType = -1) const;
    int32_t GetFrameCount() const;
    int32_t GetTextureCount() const;

    Ref* node_ = nullptr;
    Ref* material_ = nullptr;
    Ref* materialCluster_ = nullptr;
    Ref* picture_ = nullptr;
    Ref* customShader_ = nullptr;
    Ref* trsMotionLayer_ = nullptr;
    int32_t scaleInheritType = 0;
    UserDataHolder userData;
};

class Node : public Sib, public Name {
public:
    Node();
    Node(const Node& other);
    ~Node() override;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new Node(); }
    static Ref* Create(int32_t count);

    int SetItem(Ref* item);
    int SetMotion(Ref* item);
    bool GetFrameRange(float* first, float* last) const override;

    // World values of the node for the current (initial false) or initial pose.
    void GetWorldMatrix(double m[16], bool initial) const;
    // The member rows hand in three consecutive floats of the caller's buffer and report success
    // without a check, so an implementation has to write all three.
    void GetWorldTranslation(float* x, float* y, float* z, bool initial) const;
    void GetWorldRotation(float* x, float* y, float* z, bool initial) const;
    void GetWorldScale(float* x, float* y, float* z, bool initial) const;

    int32_t rotationType = 0;
    // The rows copy a CF3D as 12 raw bytes and a CF4D as 16, so both types have to begin with
    // their packed 32-bit components.
    CF3D translation;
    CF3D rotation;
    // The 1 in the last component makes the default an identity rotation; all zeros would not
    // describe a rotation.
    CF4D quaternion{0, 0, 0, 1};
    CF3D scale{1, 1, 1};
    CF3D initTranslation;
    CF3D initRotation;
    CF4D initQuaternion{0, 0, 0, 1};
    CF3D initScale{1, 1, 1};
    int32_t envRefNode = 0;
    // One flag per axis in x, y, z order, all set by default. They are int32_t to suit the bool
    // rows, which copy four bytes; with one-byte flags a write would spill into the neighbours.
    int32_t inheritT[3] = {1, 1, 1};
    int32_t inheritR[3] = {1, 1, 1};
    int32_t inheritS[3] = {1, 1, 1};
    CF3D rotationPivot, scalePivot, pivotPosition, pivotRotation;
    Ref* motion_ = nullptr;
    Ref* item_ = nullptr;
    int32_t rotationReset = 0;
    UserDataHolder userData;

    // The node and its ancestors, root last; stops at a parent link that loops.
    std::vector<const Node*> Ancestry() const;
};

}  // namespace ZQR_CORE
