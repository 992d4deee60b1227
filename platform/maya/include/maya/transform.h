// Transforms and joints: their local values and the setters that change
// them. The DAG's world matrices follow from these values.
#pragma once

#include <maya/dag.h>
#include <maya/geometry.h>

// Values in every space but kWorld are the local ones; kWorld goes through
// the inclusive matrix of the path the set was made with (else the first).
class KXMAYA_API MFnTransform : public MFnDagNode {
 public:
  MFnTransform() = default;
  explicit MFnTransform(const MObject& object, MStatus* status = nullptr);
  explicit MFnTransform(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  MVector translation(MSpace::Space space, MStatus* status = nullptr) const;
  MStatus setTranslation(const MVector& translation, MSpace::Space space);
  // Angles in the transform's own rotation order.
  MStatus getRotation(MEulerRotation& rotation) const;
  MStatus getRotation(MEulerRotation& rotation, MSpace::Space space) const;
  MStatus getRotation(double angles[3], MTransformationMatrix::RotationOrder& order) const;
  MStatus getRotation(MQuaternion& rotation, MSpace::Space space = MSpace::kTransform) const;
  MStatus getRotationQuaternion(double& x, double& y, double& z, double& w,
                                MSpace::Space space = MSpace::kTransform) const;
  MStatus setRotation(const MEulerRotation& rotation);
  MStatus setRotation(const double angles[3], MTransformationMatrix::RotationOrder order);
  MStatus setRotationQuaternion(double x, double y, double z, double w, MSpace::Space space = MSpace::kTransform);
  MTransformationMatrix::RotationOrder rotationOrder(MStatus* status = nullptr) const;
  MStatus getScale(double scale[3]) const;
  MStatus setScale(const double scale[3]);
  MPoint rotatePivot(MSpace::Space space, MStatus* status = nullptr) const;
  MPoint scalePivot(MSpace::Space space, MStatus* status = nullptr) const;
  MVector rotatePivotTranslation(MSpace::Space space, MStatus* status = nullptr) const;
  MVector scalePivotTranslation(MSpace::Space space, MStatus* status = nullptr) const;
  MStatus setRotatePivot(const MPoint& point, MSpace::Space space, bool balance = true);
  MStatus setScalePivot(const MPoint& point, MSpace::Space space, bool balance = true);
  MStatus setRotatePivotTranslation(const MVector& vector, MSpace::Space space);
  MStatus setScalePivotTranslation(const MVector& vector, MSpace::Space space);
  // The local matrix of the values above.
  MTransformationMatrix transformation(MStatus* status = nullptr) const;

 protected:
  bool Read(const char* attribute, double out[3]) const;
  MStatus Write(const char* attribute, const double values[3]);
  MMatrix World() const;

 private:
  // Where the attached node's translate, rotate, scale and rotateOrder are
  // and what its connections reach in them, kept while the node stays as it
  // was: a set held over many frames finds them once.
  struct StandardParts {
    const void* node = nullptr;
    unsigned long long order = 0, lastConnection = 0;
    size_t attrCount = 0, connectionCount = 0;
    bool known[4] = {};  // each found when first asked
    bool found[4] = {};
    unsigned index[4] = {};
    unsigned driven[4] = {};
  };
  const StandardParts& Parts(int attribute) const;
  mutable StandardParts parts_;
};

class KXMAYA_API MFnIkJoint : public MFnTransform {
 public:
  MFnIkJoint() = default;
  explicit MFnIkJoint(const MObject& object, MStatus* status = nullptr);
  explicit MFnIkJoint(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  // The joint orient ("jointOrient", turned in xyz order).
  MStatus getOrientation(MEulerRotation& orientation) const;
  MStatus getOrientation(MQuaternion& orientation) const;
  MStatus setOrientation(const MEulerRotation& orientation);
};
