// The DAG: paths, DAG function set, the DAG walk and selection lists.
#pragma once

#include <maya/graph.h>

#include <memory>
#include <vector>

// A path from the world down to one node: the nodes below the world, top
// first. An instanced node has one path per way down to it.
class KXMAYA_API MDagPath {
 public:
  MDagPath() = default;

  bool isValid(MStatus* status = nullptr) const;
  MObject node(MStatus* status = nullptr) const;
  // The lowest transform on the path (the node itself when it is one).
  MObject transform(MStatus* status = nullptr) const;
  MFn::Type apiType(MStatus* status = nullptr) const;
  bool hasFn(MFn::Type type, MStatus* status = nullptr) const;
  unsigned length(MStatus* status = nullptr) const;
  // "|a|b"; empty for the world.
  MString fullPathName(MStatus* status = nullptr) const;
  MString partialPathName(MStatus* status = nullptr) const;
  unsigned childCount(MStatus* status = nullptr) const;
  MObject child(unsigned index, MStatus* status = nullptr) const;
  MStatus push(const MObject& child);
  // Drops `count` levels; down to the world (length 0) at most.
  MStatus pop(unsigned count = 1);
  // Onto the shape below: unchanged for a shape, the one shape child of a
  // transform that is no intermediate object; fails (path unchanged) when
  // there is none or several.
  MStatus extendToShape();
  bool isInstanced(MStatus* status = nullptr) const;
  // Position of this path among all paths to its node (0 for the first).
  unsigned instanceNumber(MStatus* status = nullptr) const;
  // Product of the local matrices from the node up to the top.
  MMatrix inclusiveMatrix(MStatus* status = nullptr) const;
  MMatrix exclusiveMatrix(MStatus* status = nullptr) const;
  bool operator==(const MDagPath& other) const;
  bool operator!=(const MDagPath& other) const { return !(*this == other); }

  static MStatus getAPathTo(const MObject& node, MDagPath& path);
  static MStatus getAllPathsTo(const MObject& node, class MDagPathArray& paths);

 private:
  friend struct kxmaya::detail::Access;
  std::vector<std::shared_ptr<kxmaya::detail::Node>> nodes_;
  bool valid_ = false;
};

class MDagPathArray : public kxmaya::ArrayOf<MDagPath> { using ArrayOf::ArrayOf; };

class KXMAYA_API MFnDagNode : public MFnDependencyNode {
 public:
  MFnDagNode() = default;
  explicit MFnDagNode(const MObject& object, MStatus* status = nullptr);
  explicit MFnDagNode(const MDagPath& path, MStatus* status = nullptr);
  MStatus setObject(const MObject& object) override;
  MStatus setObject(const MDagPath& path);

  unsigned childCount(MStatus* status = nullptr) const;
  MObject child(unsigned index, MStatus* status = nullptr) const;
  unsigned parentCount(MStatus* status = nullptr) const;
  MObject parent(unsigned index, MStatus* status = nullptr) const;
  // The path the set was made with, else the node's first path.
  MStatus getPath(MDagPath& path) const;
  MDagPath dagPath(MStatus* status = nullptr) const;
  MString fullPathName(MStatus* status = nullptr) const;
  MString partialPathName(MStatus* status = nullptr) const;
  bool isInstanced(bool indirect = true, MStatus* status = nullptr) const;
  unsigned instanceCount(bool total, MStatus* status = nullptr) const;
  bool isIntermediateObject(MStatus* status = nullptr) const;

 private:
  MDagPath path_;
};

// Walks every DAG node below the world, each instance path on its own; the
// world itself is not visited. Children keep their order.
class KXMAYA_API MItDag {
 public:
  enum TraversalType { kInvalidType = 0, kDepthFirst = 1, kBreadthFirst = 2 };

  explicit MItDag(TraversalType type = kDepthFirst, MFn::Type filter = MFn::kInvalid, MStatus* status = nullptr);

  bool isDone(MStatus* status = nullptr) const;
  MStatus next();
  MStatus reset();
  MObject item(MStatus* status = nullptr) const;
  MObject currentItem(MStatus* status = nullptr) const { return item(status); }
  MStatus getPath(MDagPath& path) const;
  MString fullPathName(MStatus* status = nullptr) const;
  unsigned depth(MStatus* status = nullptr) const;

 private:
  std::vector<MDagPath> paths_;
  size_t position_ = 0;
  TraversalType type_;
  MFn::Type filter_;
};

// Nodes and DAG paths in the order they were added; a DAG node added as a
// node counts as its first path.
class KXMAYA_API MSelectionList {
 public:
  MSelectionList() = default;

  unsigned length(MStatus* status = nullptr) const;
  bool isEmpty(MStatus* status = nullptr) const { return length(status) == 0; }
  MStatus add(const MDagPath& path);
  // A path with a component (faces of a mesh); kept as its own item.
  MStatus add(const MDagPath& path, const MObject& component);
  MStatus add(const MObject& node);
  // A node name or "|full|path"; kInvalidParameter when nothing matches.
  MStatus add(const MString& name);
  MStatus remove(unsigned index);
  MStatus clear();
  MStatus getDagPath(unsigned index, MDagPath& path) const;
  MStatus getDagPath(unsigned index, MDagPath& path, MObject& component) const;
  MStatus getDependNode(unsigned index, MObject& node) const;
  bool hasItem(const MDagPath& path, MStatus* status = nullptr) const;
  bool hasItem(const MObject& node, MStatus* status = nullptr) const;

 private:
  friend struct kxmaya::detail::Access;
  struct Item {
    MObject node;
    MDagPath path;  // invalid for a node outside the DAG
    MObject component;
  };
  std::vector<Item> items_;
};

class KXMAYA_API MItSelectionList {
 public:
  explicit MItSelectionList(const MSelectionList& list, MFn::Type filter = MFn::kInvalid, MStatus* status = nullptr);

  bool isDone(MStatus* status = nullptr) const;
  MStatus next();
  MStatus reset();
  MStatus getDagPath(MDagPath& path) const;
  MStatus getDependNode(MObject& node) const;

 private:
  void skip();
  MSelectionList list_;
  MFn::Type filter_;
  unsigned position_ = 0;
};
