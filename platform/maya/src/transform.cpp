// Transform and joint function sets over the nodes' transform attributes.
#include "scene.h"

#include <maya/transform.h>

#include <cmath>
#include <cstring>
#include <limits>

using kxmaya::detail::SetStatus;

// ---- MFnTransform

MFnTransform::MFnTransform(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnTransform::MFnTransform(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// A refused object leaves the function set on a null object instead of the former one, so later
// reads and writes fail rather than touch the previous node.
MStatus MFnTransform::setObject(const MObject& object) {
  // Cleared before the type test, so neither outcome keeps attribute positions found for another
  // node.
  parts_ = StandardParts();
  if (!object.hasFn(MFn::kTransform)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(object);
}

MStatus MFnTransform::setObject(const MDagPath& path) {
  parts_ = StandardParts();
  if (!path.hasFn(MFn::kTransform)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

namespace {

using kxmaya::detail::Attr;
using kxmaya::detail::Node;
using kxmaya::detail::PlugStep;

// The top-level attribute of that name, as findPlug finds it first; null
// when only a child could answer (findPlug then searches further).
const Attr* TopAttr(const Node& node, const char* name, uint32_t* index) {
  const size_t length = std::strlen(name);
  // The sizes are compared first, so memcmp stays inside both names and a prefix is no match:
  // "rotate" (6) does not hit "rotatePivot" (11).
  for (size_t k = 0; k < node.attrs.size(); ++k)
    if (node.attrs[k].name.size() == length && std::memcmp(node.attrs[k].name.data(), name, length) == 0) {
      *index = static_cast<uint32_t>(k);
      return &node.attrs[k];
    }
  return nullptr;
}

// The bit just above those of children 0 to 2, so a driven whole reads as 8 | 7 = 15 and a test of
// a single child's bit holds as well.
constexpr unsigned kDrivesWhole = 8;

// What the connections into a top-level attribute could drive: bit i for its
// child i, kDrivesWhole (with all children) for the attribute itself. Plugs
// no connection reaches keep their own values, so their drivers need not be
// looked for.
unsigned DrivenParts(const Node& node, uint32_t index) {
  unsigned bits = 0;
  const kxmaya::detail::Host& host = kxmaya::detail::Host::Get();
  for (uint64_t id : node.connections) {
    const kxmaya::detail::PlugRef& into = host.connections.at(id).destination;
    // A node's list also holds the connections that leave it; only those that end at it can drive
    // a value.
    if (into.node != &node) continue;
    const std::vector<PlugStep>& path = into.path;
    // No further connection could add a bit, so the search ends here. An empty path counts as
    // driving everything.
    if (path.empty() || (path[0] == PlugStep{false, index} && path.size() == 1)) return kDrivesWhole | 7;
    // Past this test the path starts at the attribute and has at least two steps, which makes
    // path[1] below valid.
    if (!(path[0] == PlugStep{false, index})) continue;
    // Array elements and children past the third have no bit. A connection into child 1 sets 1 <<
    // 1 = 2.
    if (!path[1].element && path[1].index < 3) bits |= 1u << path[1].index;
  }
  return bits;
}

// A plug of the attribute reads one number (MPlug::getValue): no compound,
// no array.
bool IsNumber(const Attr& attr) {
  return attr.type != kxmaya::detail::ValueType::Compound && !attr.isArray && kxmaya::detail::IsNumeric(attr.type);
}

// The standard attributes, named by these entries in the readers below.
const char* const kStandard[8] = {"translate",   "rotate",     "scale",
                                  "rotateOrder", "rotatePivot", "scalePivot",
                                  "rotatePivotTranslate", "scalePivotTranslate"};

// Where standard attribute `which` sits: the same on every node that shares
// the attribute layout (most nodes of a kind), so found once per layout.
// Holding the layout keeps its address from naming another.
const Attr* PlacedAttr(const Node& node, int which, uint32_t* index) {
  struct Placed {
    // Shared ownership, since the cache is matched by the layout's address.
    std::shared_ptr<const kxmaya::detail::AttrIndex> layout;
    // Kept apart from `found`, so that a missing attribute is also searched for only once.
    bool known[8] = {};
    bool found[8] = {};
    uint32_t index[8] = {};
  };
  // One layout is remembered for all callers. A node with another layout replaces it, and its
  // positions are then found again one by one as they are asked for.
  static Placed placed;
  const std::shared_ptr<const kxmaya::detail::AttrIndex>& layout = kxmaya::detail::AttrLayout(node);
  if (placed.layout != layout) {
    placed = Placed();
    placed.layout = layout;
  }
  if (!placed.known[which]) {
    placed.known[which] = true;
    placed.found[which] = TopAttr(node, kStandard[which], &placed.index[which]) != nullptr;
  }
  if (!placed.found[which]) return nullptr;
  *index = placed.index[which];
  // Only the position is shared between nodes; the attribute, with its value, is taken from this
  // node's own list.
  return &node.attrs[*index];
}

}  // namespace

// Attributes are only ever appended and a node's connection ids only grow
// or go, so the counts and the last id tell when the node changed.
const MFnTransform::StandardParts& MFnTransform::Parts(int a) const {
  // The node is dereferenced unchecked: callers first test that it exists and is alive. They ask
  // for entries 0 to 3, the ones whose position and drivers are kept per function set.
  const Node& node = *kxmaya::detail::Access::NodeOf(object_);
  unsigned long long last = node.connections.empty() ? 0 : node.connections.back();
  StandardParts& parts = parts_;
  // The address alone could name a new node placed where an old one lay, so the order is compared
  // too. The count alone would miss a swap: ids {3, 7} that become {7, 9} still number two, but
  // the last id goes from 7 to 9.
  if (parts.node != &node || parts.order != node.order || parts.attrCount != node.attrs.size() ||
      parts.connectionCount != node.connections.size() || parts.lastConnection != last) {
    // Drops all entries at once; each is found again when next asked for.
    parts = StandardParts();
    parts.node = &node;
    parts.order = node.order;
    parts.attrCount = node.attrs.size();
    parts.connectionCount = node.connections.size();
    parts.lastConnection = last;
  }
  if (!parts.known[a]) {
    uint32_t index = 0;
    parts.known[a] = true;
    parts.found[a] = PlacedAttr(node, a, &index) != nullptr;
    parts.index[a] = index;
    // Without connections the mask keeps its reset value, and the host's connection table is not
    // consulted.
    if (parts.found[a] && !node.connections.empty()) parts.driven[a] = DrivenParts(node, index);
  }
  return parts;
}

// Fills `out` from an attribute with exactly three children. Each return of false comes before the
// first write to `out`, and the pivot getters rely on this to keep their zeros.
bool MFnTransform::Read(const char* attribute, double out[3]) const {
  // The compound's children read in place: the same values as its child
  // plugs give, without making the plugs.
  const auto& node = kxmaya::detail::Access::NodeOf(object_);
  uint32_t index = 0;
  unsigned driven = 0;
  const Attr* attr = nullptr;
  if (node && node->alive) {
    // The loops compare pointers, not text, so the quick way is meant for callers that pass an
    // entry of kStandard. Any other name, such as "jointOrient", ends at a == 8 and is searched
    // for by its text.
    int a = 0;
    while (a < 3 && attribute != kStandard[a]) ++a;
    // Translate, rotate and scale keep their drivers in parts_; for the rest the connections are
    // gone through on each read.
    if (a < 3) {
      const StandardParts& parts = Parts(a);
      index = parts.index[a];
      driven = parts.driven[a];
      attr = parts.found[a] ? &node->attrs[index] : nullptr;
    } else {
      while (a < 8 && attribute != kStandard[a]) ++a;
      attr = a < 8 ? PlacedAttr(*node, a, &index) : TopAttr(*node, attribute, &index);
      driven = attr && !node->connections.empty() ? DrivenParts(*node, index) : 0;
    }
  }
  // Reached for a node that is gone as well as for a name not found at the top level; findPlug
  // decides both.
  if (!attr) {
    MStatus found;
    MPlug plug = findPlug(attribute, &found);
    if (!found || plug.numChildren() != 3) return false;
    for (unsigned i = 0; i < 3; ++i) out[i] = plug.child(i).asDouble();
    return true;
  }
  if (attr->type != kxmaya::detail::ValueType::Compound || attr->children.size() != 3) return false;
  out[0] = out[1] = out[2] = 0;
  if (attr->isArray) return true;  // an array's children need an element first
  // The stored numbers go in first, and a child that is no plain number stays 0.
  for (uint32_t i = 0; i < 3; ++i)
    if (IsNumber(attr->children[i])) out[i] = attr->children[i].number;
  for (uint32_t i = 0; i < 3; ++i) {
    // With driven == 2 only child 1 is asked for its driver; children 0 and 2 keep the stored
    // numbers.
    if (!((driven >> i) & 1) || !IsNumber(attr->children[i])) continue;
    // The steps of the child's plug: the top-level attribute, then child i, neither of them an
    // array element.
    const PlugStep path[2] = {{false, index}, {false, i}};
    kxmaya::detail::DrivenValue(*node, path, 2, &out[i]);
  }
  return true;
}

// Writes go through plugs found by name, not through the cached positions that Read uses.
MStatus MFnTransform::Write(const char* attribute, const double values[3]) {
  MStatus found;
  MPlug plug = findPlug(attribute, &found);
  if (!found || plug.numChildren() != 3) return MStatus::kInvalidParameter;
  for (unsigned i = 0; i < 3; ++i) {
    MStatus status = plug.child(i).setValue(values[i]);
    // The first failure ends the write without undoing it: if child 1 refuses, child 0 already has
    // its new value and child 2 its old one.
    if (!status) return status;
  }
  return MStatus::kSuccess;
}

// A node without a path gives the default matrix, the identity, and no error.
MMatrix MFnTransform::World() const {
  MDagPath path;
  return getPath(path) ? path.inclusiveMatrix() : MMatrix();
}

MVector MFnTransform::translation(MSpace::Space space, MStatus* status) const {
  double t[3];
  // Also read for world space, where the numbers go unused but a missing translate is still
  // reported.
  if (!Read(kStandard[0], t)) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MVector();
  }
  SetStatus(status, MStatus::kSuccess);
  if (space == MSpace::kWorld) {
    MMatrix m = World();
    // Points are row vectors here, so the translation sits in the bottom row.
    return MVector(m(3, 0), m(3, 1), m(3, 2));
  }
  return MVector(t);
}

MStatus MFnTransform::setTranslation(const MVector& translation, MSpace::Space space) {
  MVector local = translation;
  if (space == MSpace::kWorld) {
    // The parent's world matrix turns the wanted world place into a local one.
    MDagPath path;
    if (!getPath(path)) return MStatus::kInvalidParameter;
    // World is local * parent, hence local is world * inverse(parent). Under a parent moved by
    // (10, 0, 0), a wanted (12, 0, 0) is stored as (2, 0, 0). exclusiveMatrix leaves out the
    // node's own transform, which is about to change.
    MPoint p = MPoint(translation) * path.exclusiveMatrix().inverse();
    local = MVector(p.x, p.y, p.z);
  }
  const double values[3] = {local.x, local.y, local.z};
  return Write("translate", values);
}

MTransformationMatrix::RotationOrder MFnTransform::rotationOrder(MStatus* status) const {
  const auto& node = kxmaya::detail::Access::NodeOf(object_);
  // Parts needs a live node; otherwise the plug lookup below answers and supplies the status.
  const StandardParts* parts = node && node->alive ? &Parts(3) : nullptr;
  const uint32_t index = parts ? parts->index[3] : 0;
  const Attr* attr = parts && parts->found[3] ? &node->attrs[index] : nullptr;
  int order = 0;
  if (attr) {
    // As MPlug::asInt reads it: truncated, 0 when outside an int.
    SetStatus(status, MStatus::kSuccess);
    double v = attr->number;
    const PlugStep path[1] = {{false, index}};
    // The order is a single number without children, so only a connection into the attribute
    // itself matters.
    if (IsNumber(*attr) && (parts->driven[3] & kDrivesWhole))
      kxmaya::detail::DrivenValue(*node, path, 1, &v);
    v = std::trunc(v);
    // The range is tested before the cast, because converting a double outside int is undefined.
    // NaN fails both comparisons and leaves 0.
    if (IsNumber(*attr) && v >= static_cast<double>(std::numeric_limits<int>::min()) &&
        v <= static_cast<double>(std::numeric_limits<int>::max()))
      order = static_cast<int>(v);
  } else {
    MStatus found;
    MPlug plug = findPlug("rotateOrder", &found);
    SetStatus(status, found);
    order = found ? plug.asInt() : 0;
  }
  // The stored number counts as MEulerRotation does, 0 to 5 for its six orders; anything else,
  // such as 7 or -1, falls back to 0. OrderOf then translates to the other enum.
  return MTransformationMatrix::OrderOf(static_cast<MEulerRotation::RotationOrder>(order >= 0 && order <= 5 ? order : 0));
}

MStatus MFnTransform::getRotation(MEulerRotation& rotation) const { return getRotation(rotation, MSpace::kTransform); }

MStatus MFnTransform::getRotation(MEulerRotation& rotation, MSpace::Space space) const {
  double r[3];
  if (!Read(kStandard[1], r)) return MStatus::kInvalidParameter;
  // The three angles describe a rotation only together with the node's order, so the two are read
  // as a pair.
  MEulerRotation local(r[0], r[1], r[2], MTransformationMatrix::EulerOrderOf(rotationOrder()));
  if (space == MSpace::kWorld) {
    // The world rotation is split in the node's own order, so the result's order is the same in
    // both spaces.
    rotation = MEulerRotation::decompose(World(), local.order);
    return MStatus::kSuccess;
  }
  rotation = local;
  return MStatus::kSuccess;
}

// On failure neither the angles nor the order are touched.
MStatus MFnTransform::getRotation(double angles[3], MTransformationMatrix::RotationOrder& order) const {
  MEulerRotation r;
  MStatus status = getRotation(r);
  if (!status) return status;
  angles[0] = r.x, angles[1] = r.y, angles[2] = r.z;
  order = MTransformationMatrix::OrderOf(r.order);
  return MStatus::kSuccess;
}

MStatus MFnTransform::getRotation(MQuaternion& rotation, MSpace::Space space) const {
  MEulerRotation r;
  MStatus status = getRotation(r, space);
  // In world space the quaternion comes straight from the matrix instead of through the angles in
  // r; that call then serves as the check that the rotation can be read.
  if (status) rotation = space == MSpace::kWorld ? MQuaternion::fromMatrix(World()) : r.asQuaternion();
  return status;
}

MStatus MFnTransform::getRotationQuaternion(double& x, double& y, double& z, double& w, MSpace::Space space) const {
  MQuaternion q;
  MStatus status = getRotation(q, space);
  // The commas make this one statement, so all four outputs stay untouched on failure.
  if (status) x = q.x, y = q.y, z = q.z, w = q.w;
  return status;
}

MStatus MFnTransform::setRotation(const MEulerRotation& rotation) {
  const MEulerRotation::RotationOrder own = MTransformationMatrix::EulerOrderOf(rotationOrder());
  // The node's rotateOrder is never changed here. Angles given in another order are converted to
  // the same orientation in the node's order, as writing them unconverted would turn the node
  // differently.
  MEulerRotation r = rotation.order == own ? rotation : rotation.reorder(own);
  const double values[3] = {r.x, r.y, r.z};
  return Write("rotate", values);
}

MStatus MFnTransform::setRotation(const double angles[3], MTransformationMatrix::RotationOrder order) {
  return setRotation(MEulerRotation(angles[0], angles[1], angles[2], MTransformationMatrix::EulerOrderOf(order)));
}

MStatus MFnTransform::setRotationQuaternion(double x, double y, double z, double w, MSpace::Space) {
  // Decomposing in the node's own order gives angles that setRotation can write without reordering
  // them.
  return setRotation(
      MEulerRotation::decompose(MQuaternion(x, y, z, w).asMatrix(), MTransformationMatrix::EulerOrderOf(rotationOrder())));
}

MStatus MFnTransform::getScale(double scale[3]) const {
  return Read(kStandard[2], scale) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}
MStatus MFnTransform::setScale(const double scale[3]) { return Write("scale", scale); }

namespace {

MPoint Placed(const double v[3], MSpace::Space space, const MMatrix& world) {
  // An MPoint, not an MVector, so that the world matrix also applies its translation.
  MPoint p(v[0], v[1], v[2]);
  return space == MSpace::kWorld ? p * world : p;
}

}  // namespace

MPoint MFnTransform::rotatePivot(MSpace::Space space, MStatus* status) const {
  double v[3] = {0, 0, 0};
  SetStatus(status, Read(kStandard[4], v) ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // The world matrix is built only when asked for. After a failed read v is still zero, so the
  // local result is the origin and the status alone tells it from a real pivot there.
  return Placed(v, space, space == MSpace::kWorld ? World() : MMatrix());
}

MPoint MFnTransform::scalePivot(MSpace::Space space, MStatus* status) const {
  double v[3] = {0, 0, 0};
  SetStatus(status, Read(kStandard[5], v) ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return Placed(v, space, space == MSpace::kWorld ? World() : MMatrix());
}

MVector MFnTransform::rotatePivotTranslation(MSpace::Space, MStatus* status) const {
  double v[3] = {0, 0, 0};
  SetStatus(status, Read(kStandard[6], v) ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // Returned as an offset, without the matrix that the pivots pass through.
  return MVector(v);
}

MVector MFnTransform::scalePivotTranslation(MSpace::Space, MStatus* status) const {
  double v[3] = {0, 0, 0};
  SetStatus(status, Read(kStandard[7], v) ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return MVector(v);
}

MStatus MFnTransform::setRotatePivot(const MPoint& point, MSpace::Space, bool) {
  const double values[3] = {point.x, point.y, point.z};
  return Write("rotatePivot", values);
}

MStatus MFnTransform::setScalePivot(const MPoint& point, MSpace::Space, bool) {
  const double values[3] = {point.x, point.y, point.z};
  return Write("scalePivot", values);
}

MStatus MFnTransform::setRotatePivotTranslation(const MVector& vector, MSpace::Space) {
  const double values[3] = {vector.x, vector.y, vector.z};
  return Write("rotatePivotTranslate", values);
}

MStatus MFnTransform::setScalePivotTranslation(const MVector& vector, MSpace::Space) {
  const double values[3] = {vector.x, vector.y, vector.z};
  return Write("scalePivotTranslate", values);
}

MTransformationMatrix MFnTransform::transformation(MStatus* status) const {
  const auto& node = kxmaya::detail::Access::NodeOf(object_);
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  // The null test comes before the node is dereferenced for its local matrix, which leaves out the
  // parents.
  return object_.isNull() ? MTransformationMatrix() : MTransformationMatrix(kxmaya::detail::LocalMatrix(*node));
}

// ---- MFnIkJoint

MFnIkJoint::MFnIkJoint(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnIkJoint::MFnIkJoint(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// Unlike the transform's setObject this leaves parts_ alone; Parts compares it with the current
// node before each use and starts over when they differ.
MStatus MFnIkJoint::setObject(const MObject& object) {
  if (!object.hasFn(MFn::kJoint)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(object);
}

MStatus MFnIkJoint::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kJoint)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

MStatus MFnIkJoint::getOrientation(MEulerRotation& orientation) const {
  double v[3];
  // Not one of the kStandard entries, so Read looks it up by name on each call.
  if (!Read("jointOrient", v)) return MStatus::kInvalidParameter;
  // The orientation is taken as XYZ whatever the joint's rotateOrder says; that order belongs to
  // the rotate attribute.
  orientation = MEulerRotation(v[0], v[1], v[2], MEulerRotation::kXYZ);
  return MStatus::kSuccess;
}

MStatus MFnIkJoint::getOrientation(MQuaternion& orientation) const {
  MEulerRotation r;
  MStatus status = getOrientation(r);
  if (status) orientation = r.asQuaternion();
  return status;
}

MStatus MFnIkJoint::setOrientation(const MEulerRotation& orientation) {
  // Only three numbers are stored, with no order beside them, so other orders are converted to the
  // XYZ that getOrientation assumes.
  MEulerRotation r = orientation.order == MEulerRotation::kXYZ ? orientation : orientation.reorder(MEulerRotation::kXYZ);
  const double values[3] = {r.x, r.y, r.z};
  return Write("jointOrient", values);
}
