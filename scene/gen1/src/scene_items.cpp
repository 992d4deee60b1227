/*
 * Holds a scene as a tree of owned links: a Scene links to its objects, an Object to its nodes and
 * materials among others, a Node to its motion and its item. Setters go through SetLink with a
 * table of accepted types, copy constructors deep-copy through CloneLink, and destructors free
 * through DeleteLink, so a new link needs a line in all three places. The counting queries read
 * down the same tree: Scene sums over its objects, and an Object runs through the whole list
 * behind its node or material link.
 */
#include "scene_items.h"

#include <cmath>

#include "error.h"

namespace ZQR_CORE {

namespace {

// The size of each table is deduced by the SetLink template, so a further accepted type needs only
// another entry here. The static_casts further down rest on these tables: widening one lets items
// of another class reach code that casts without checking.
constexpr int32_t kObjectTypes[] = {0x2000};
constexpr int32_t kItemIDKeyTypes[] = {0x103000};
constexpr int32_t kNodeTypes[] = {0x3000};
constexpr int32_t kMaterialTypes[] = {0x9000};
constexpr int32_t kClusterTypes[] = {0x107000};
constexpr int32_t kPictureTypes[] = {0x16000};
constexpr int32_t kShaderTypes[] = {0x33000};
constexpr int32_t kLayerTypes[] = {0x20000};
constexpr int32_t kMotionTypes[] = {0x18000};
constexpr int32_t kNodeItemTypes[] = {0x4000, 0x11000, 0x12000, 0x13000, 0x15000, 0x29000, 0x31000, 0x32000};

}  // namespace

// ---- Scene -----------------------------------------------------------------

Scene::Scene() : OwnedRef(0x1000, 0), zqrVersion(kVersionText) {}

// A member left out of this list would silently take its default in the copy instead of the
// source's value, so a new field has to be added here too.
Scene::Scene(const Scene& other)
    : OwnedRef(other),
      Name(other),
      zqrVersion(other.zqrVersion),
      developerName(other.developerName),
      toolName(other.toolName),
      toolVersion(other.toolVersion),
      editorName(other.editorName),
      startFrame(other.startFrame),
      endFrame(other.endFrame),
      frameRate(other.frameRate),
      coordinatesType(other.coordinatesType),
      coordinatesBase(other.coordinatesBase),
      angleUnit(other.angleUnit),
      userData(other.userData) {
    CloneLink(this, object_, other.object_);
    CloneLink(this, cameraChange_, other.cameraChange_);
}

Scene::~Scene() {
    DeleteLink(object_);
    DeleteLink(cameraChange_);
}

// The count is ignored because a scene is a single item, not a list element. Ref's operator new is
// noexcept, so a failed allocation gives null here rather than an exception.
Ref* Scene::Create(int32_t) { return new Scene(); }

int Scene::SetObject(Ref* item) { return SetLink(this, object_, item, kObjectTypes); }
int Scene::SetCameraChange(Ref* item) { return SetLink(this, cameraChange_, item, kItemIDKeyTypes); }

namespace {

// Sum of a per-object count along the NEXT chain; a chain that loops back is
// walked once.
template <class F>
int32_t SumOverObjects(const Ref* first, F count) {
    auto* object = static_cast<const Object*>(first);
    int32_t sum = 0;
    // The shared array's element count bounds the walk. With three objects whose last NEXT leads
    // back to the first, steps runs 3, 2, 1 and the loop ends before the first is counted again;
    // an open chain ends earlier, at null.
    int32_t steps = object ? object->Count() : 0;
    while (object && steps-- > 0) {
        sum += count(*object);
        object = static_cast<const Object*>(object->GetNext());
    }
    return sum;
}

}  // namespace

int32_t Scene::CountCameras() const {
    return SumOverObjects(object_, [](const Object& o) { return o.CountNodeItems(0x13000); });
}

int32_t Scene::CountLights() const {
    return SumOverObjects(object_, [](const Object& o) { return o.CountNodeItems(0x15000); });
}

// ---- Object ----------------------------------------------------------------

Object::Object() : Chain(0x2000, DrawID(0x2000)) {}

Object::Object(const Object& other)
    : Chain(other), Name(other), scaleInheritType(other.scaleInheritType), userData(other.userData) {
    CloneLink(this, node_, other.node_);
    CloneLink(this, material_, other.material_);
    CloneLink(this, materialCluster_, other.materialCluster_);
    CloneLink(this, picture_, other.picture_);
    CloneLink(this, customShader_, other.customShader_);
    CloneLink(this, trsMotionLayer_, other.trsMotionLayer_);
}

Object::~Object() {
    DeleteLink(node_);
    DeleteLink(material_);
    DeleteLink(materialCluster_);
    DeleteLink(picture_);
    DeleteLink(customShader_);
    DeleteLink(trsMotionLayer_);
}

// With a count of 3 the result is element 0 of three that share one array; with 1 it is a lone
// element in a one-slot array. A count below 1 still yields one object, but without an array.
Ref* Object::Create(int32_t count) { return MakeList<Object>(count); }

int Object::SetNode(Ref* item) { return SetLink(this, node_, item, kNodeTypes); }
int Object::SetMaterial(Ref* item) { return SetLink(this, material_, item, kMaterialTypes); }
int Object::SetMaterialCluster(Ref* item) { return SetLink(this, materialCluster_, item, kClusterTypes); }
int Object::SetPicture(Ref* item) { return SetLink(this, picture_, item, kPictureTypes); }
int Object::SetCustomShader(Ref* item) { return SetLink(this, customShader_, item, kShaderTypes); }
int Object::SetTRSMotionLayer(Ref* item) { return SetLink(this, trsMotionLayer_, item, kLayerTypes); }

namespace {

// Calls f for every element of the list that `first` belongs to, first to last.
template <class F>
void ForEachElement(const Ref* first, F f) {
    auto* list = static_cast<const List*>(first);
    if (!list) return;
    const RefArray* array = list->GetElements();
    // An element without an array stands for a list of one, matching List::Count.
    if (!array) {
        f(*list);
        return;
    }
    // Starts at position 0 even when `first` sits further along in the array, and skips null
    // entries.
    for (uint32_t i = 0; i < array->GetCount(); ++i)
        if (auto* e = static_cast<const List*>(array->At(i))) f(*e);
}

}  // namespace

int32_t Object::CountNodeItems(int32_t type, int32_t otherType) const {
    int32_t n = 0;
    ForEachElement(node_, [&](const List& e) {
        const Ref* item = static_cast<const Node&>(e).item_;
        // One test joined by ||, so an item counts once even when both types are equal. Nodes
        // without an item add nothing.
        if (item && (item->GetType() == type || item->GetType() == otherType)) ++n;
    });
    return n;
}

int32_t Object::GetFrameCount() const {
    bool any = false;
    float first = 0, last = 0;
    ForEachElement(node_, [&](const List& e) {
        float f, l;
        // f and l are unset until this succeeds, so a node without a frame range must be left
        // before they are read.
        if (!static_cast<const Node&>(e).GetFrameRange(&f, &l)) return;
        if (!any) {
            first = f;
            last = l;
            any = true;
            return;
        }
        if (f < first) first = f;
        if (l > last) last = l;
    });
    // The span between the earliest first and the latest last key, not an inclusive count: ranges
    // 0 to 30 and 10 to 50 give 50. Fractions are cut off, and a single key frame gives 0, just as
    // no animation does.
    return any ? static_cast<int32_t>(last - first) : 0;
}

int32_t Object::GetTextureCount() const {
    int32_t n = 0;
    ForEachElement(material_, [&](const List& e) {
        int32_t textures = 0;
        // The handle takes a non-const pointer, hence the cast; the element is only queried
        // through it. A material whose count call returns nonzero is left out of the sum.
        ZQR_HANDLE h{const_cast<List*>(&e), 0, 0};
        // Materials keep their textures behind their own member; ask the schema.
        if (zqHasMember(&h, 0x10000) && zqGetValueCount(&h, 0, 0x10000, &textures) == 0) n += textures;
    });
    return n;
}

// ---- Node ------------------------------------------------------------------

Node::Node() : Sib(0x3000, DrawID(0x3000)) {}

Node::Node(const Node& other)
    : Sib(other),
      Name(other),
      rotationType(other.rotationType),
      translation(other.translation),
      rotation(other.rotation),
      quaternion(other.quaternion),
      scale(other.scale),
      initTranslation(other.initTranslation),
      initRotation(other.initRotation),
      initQuaternion(other.initQuaternion),
      initScale(other.initScale),
      envRefNode(other.envRefNode),
      rotationPivot(other.rotationPivot),
      scalePivot(other.scalePivot),
      pivotPosition(other.pivotPosition),
      pivotRotation(other.pivotRotation),
      rotationReset(other.rotationReset),
      userData(other.userData) {
    for (int i = 0; i < 3; ++i) {
        inheritT[i] = other.inheritT[i];
        inheritR[i] = other.inheritR[i];
        inheritS[i] = other.inheritS[i];
    }
    CloneLink(this, motion_, other.motion_);
    CloneLink(this, item_, other.item_);
}

Node::~Node() {
    DeleteLink(motion_);
    DeleteLink(item_);
}

Ref* Node::Create(int32_t count) { return MakeList<Node>(count); }

int Node::SetItem(Ref* item) { return SetLink(this, item_, item, kNodeItemTypes); }
int Node::SetMotion(Ref* item) { return SetLink(this, motion_, item, kMotionTypes); }

// Without a motion the result is false and neither output is written.
bool Node::GetFrameRange(float* first, float* last) const {
    return motion_ && motion_->GetFrameRange(first, last);
}

}  // namespace ZQR_CORE
