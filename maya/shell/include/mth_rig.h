// Queries over skins, deformer chains, IK and transforms for the scene
// export: who deforms a mesh and with which weights, how joints, effectors
// and IK handles find each other, joint rotations with their axes, world
// placements and bind-pose matrices. Three calls change the scene (IK
// blend, its keys, rotate keys); the export saves and restores around them.
// Host main thread only.
#pragma once

#include <maya/dag.h>
#include <maya/geometry.h>

// Influence kinds: 0 none, 1 member of a bind pose only, 2 skin cluster,
// 3 weight geometry filter.
int mthGetSkinClusters(const MObject& mesh, MObjectArray* deformers);
// Appends; the lists are not cleared first.
void mthGetSkinInfluences(const MObject& skinCluster, MObjectArray* objects, MIntArray* indices);
void mthGetInfluenceWeights(const MObject& transform, const MObject& shape, int influence, const MObject& deformer,
                            MFloatArray* weights);
int mthGetInfluenceKind(const MObject& node);
void mthGetClusterTransforms(const MObject& mesh, MObjectArray* transforms);
// 1 and the index of the first of entries 0..count-1 whose shape node is
// `node`; 0 and `out` untouched when none.
int mthGetShapeIDByShapeNode(const MObject& node, int* out, int count);

int mthSetIkBlend(const MObject& ikHandle, bool value);
int mthGetIkBlend(const MObject& ikHandle, bool* value);
void mthSetIkBlendKeys(const MObject& ikHandle, int value);
float mthGetIkTwist(const MObject& node);
bool mthFindJointEffector(const MObject& joint, MObject* effector);
bool mthFindJointIkHandle(const MObject& joint, MObject* handle);
bool mthFindEffectorIkHandle(const MObject& effector, MObject* handle);

// rotateAxis in the node's rotateOrder (0s when unreadable).
void mthGetRotateAxis(const MObject& node, MEulerRotation* out);
bool mthGetInheritsTransform(const MObject& node);
void mthGetWorldTranslation(const MObject& transform, float out[3]);
void mthGetWorldRotation(const MObject& transform, float out[3], int* order);
// Rotate axis x rotation x joint orient of the entry's joint; false and
// `out` untouched for any other node.
bool mthGetJointRotation(int shapeID, float out[3], int mode);
void mthSetRotateKeys(const MObject& transform, const MEulerRotation& rotation);
// MEL "getAttr <path>[index]" read as 16 numbers row by row; any other
// answer leaves the identity and says so.
bool mthGetAttrMatrix(MMatrix* out, const MString& path, int index);
float mthGetCameraNearClip(const MObject& node);
float mthGetCameraFarClip(const MObject& node);
