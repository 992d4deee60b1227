// XENode: one node of an exported object's hierarchy. A node reads its kind,
// its local transform and its rest transform relative to its parent, makes
// the payload its kind calls for and builds its child nodes, recursively,
// numbering them in depth-first pre-order through the owning object.
#pragma once

#include "xe/node_info.h"

namespace xsiexp {

class XEObject;

// Rotation orders as the host numbers them: 0 XYZ, 1 XZY, 2 YXZ, 3 YZX,
// 4 ZXY, 5 ZYX (the first axis turns first).
class XENode : public XENodeInfo {
 public:
  // The top node of `owner`, on the owner's own reference.
  explicit XENode(XEObject* owner);
  // A child node below `parent`.
  XENode(XEObject* owner, const XSI::CRef& ref, XENode* parent);
  ~XENode() override;

  void Sample(int frameIndex, double frame) override;
  void Read() override;
  // Samples what belongs to one mixer layer in this node and its subtree.
  virtual void SampleLayer(int frameIndex, double frame, int layer);

  virtual bool InheritsTranslation() const { return inheritsTranslation_; }
  virtual bool InheritsRotation() const { return inheritsRotation_; }
  virtual bool InheritsScaling() const { return inheritsScaling_; }
  virtual XEBase* GetPayload() const { return payload_; }
  virtual void Initialize();
  virtual XENode* NewChild(XEObject* owner, const XSI::CRef& ref, XENode* parent);
  virtual void CreateTRSMotion() {}
  virtual void CreateModel() {}
  virtual void CreateChainRoot();
  virtual void CreateJoint();
  virtual void CreateEffector();
  virtual void CreateInstance() {}
  virtual void CreateCamera() {}
  virtual void CreateLight() {}
  // Numbers, reads and builds this node and its whole subtree.
  virtual void Build();
  virtual void ReadTransform();
  virtual void ComputeRestTransform();
  virtual XSI::CRefArray GetExportChildren() const;

  // Arcsine of a, with the opposite sign at and beyond the limits (+pi/2
  // for a <= -1, -pi/2 for a >= 1).
  static double ClampedAsin(double a);
  // Euler angles of a row-major 3x3 rotation matrix for a rotation order;
  // false at a gimbal lock. All three angles come out negated.
  static bool MatrixToEuler(const double m[9], int order, double& x, double& y, double& z);
  static bool MatrixToEulerXYZ(const double m[9], double& x, double& y, double& z);
  static bool MatrixToEulerXZY(const double m[9], double& x, double& y, double& z);
  static bool MatrixToEulerYXZ(const double m[9], double& x, double& y, double& z);
  static bool MatrixToEulerYZX(const double m[9], double& x, double& y, double& z);
  static bool MatrixToEulerZXY(const double m[9], double& x, double& y, double& z);
  static bool MatrixToEulerZYX(const double m[9], double& x, double& y, double& z);
  // Row-major rotation matrix of a unit quaternion (w, x, y, z).
  static void QuaternionToMatrix(double w, double x, double y, double z, double m[9]);
  // Angles of the order XYZ, in degrees.
  static void QuaternionToEulerDegrees(double w, double x, double y, double z, double& ax, double& ay,
                                       double& az);

  int Kind() const { return kind_; }
  // Bone roll and effector placement of a chain, after its payload.
  void ApplyChainRules();
  int RotationOrder() const { return rotationOrder_; }
  const double* Translation() const { return translation_; }
  const double* Rotation() const { return rotation_; }
  const double* Scaling() const { return scaling_; }
  const double* RestTranslation() const { return restTranslation_; }
  const double* RestRotation() const { return restRotation_; }
  const double* RestScaling() const { return restScaling_; }
  bool KeepsParentRotation() const { return keepsParentRotation_; }

 protected:
  double restTranslation_[3] = {};
  double restRotation_[3] = {};
  double restScaling_[3] = {};
  double translation_[3] = {};
  double rotation_[3] = {};
  double scaling_[3] = {};
  int kind_ = 0;
  XEObject* owner_ = nullptr;
  XEBase* payload_ = nullptr;          // owned
  XEBase* trsMotion_ = nullptr;        // owned
  XEBaseArray* layerMotions_ = nullptr;  // owned
  XEBase* displayMotion_ = nullptr;    // owned
  bool inheritsTranslation_ = false;
  bool inheritsRotation_ = false;
  bool inheritsScaling_ = false;
  bool keepsParentRotation_ = false;
  int rotationOrder_ = 0;
  bool skipCurveLists_ = false;
};

}  // namespace xsiexp
