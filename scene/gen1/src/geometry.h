// Mesh data of a node's model: polygons and their corners, vertices with skin
// weights, and the shared vector lists the corners name by ID.
#pragma once

#include "ref.h"
#include "userdata.h"
#include "values.h"

namespace ZQR_CORE {

// The model holds one link slot for each kind of mesh list. Its polygons can be walked from
// whichever element the slot refers to, as GetMaterialClusterCount does.
class Model : public WithLinks<8, OwnedRef> {
public:
    // These values index links_, so a new entry also needs the 8 in the base class raised.
    enum Link { kPolygon, kVertex, kNormal, kPolyNormal, kDiffuse, kSpecular, kUV, kTangentSpace };
    Model();
    Model(const Model&) = default;
    Ref* Clone() const override { return new Model(*this); }
    Ref* NewInstance() const override { return new Model(); }
    // The count is ignored: a model is a single object, while the list types below pass theirs to
    // MakeList.
    static Ref* Create(int32_t) { return new Model(); }

    // Number of different material cluster IDs among the polygons.
    int32_t GetMaterialClusterCount() const;

    UserDataHolder userData;
};

class Polygon : public WithLinks<1, List> {
public:
    // Draws a new ID from the polygon counter, so NewInstance uses up an ID as well.
    Polygon();
    Polygon(const Polygon&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x5000; }
    Ref* NewInstance() const override { return new Polygon(); }
    static Ref* Create(int32_t n) { return MakeList<Polygon>(n); }

    // Compared by value when clusters are counted: polygons with 3, 3 and 7 make two clusters.
    int32_t materialCluster = 0;
    int32_t normal = 0;  // polygon normal: ZQM_POLYNORMAL and ZQM_NORMAL alike
    int32_t type = 0;
};

// One corner of a polygon. It names its vertex and its shading values by ID, so several corners
// can share one entry.
class PolyVertex : public WithLinks<2, List> {
public:
    // Slots for the per-corner layer lists; the two values match the 2 in the base class.
    enum Link { kUVLayer, kTangentSpaceLayer };
    // Corners get the fixed ID 0 and use no counter, so they cannot be told apart by ID.
    PolyVertex() : WithLinks(0) {}
    PolyVertex(const PolyVertex&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x5001; }
    Ref* NewInstance() const override { return new PolyVertex(); }
    static Ref* Create(int32_t n) { return MakeList<PolyVertex>(n); }

    // Counters also start at 0, so an untouched field names the first ID drawn after a reset, not
    // a missing entry.
    int32_t vertex = 0, normal = 0, diffuse = 0, specular = 0;
};

// Per-corner entry that refers to a UV by number and holds no coordinates itself. Like the corner
// it belongs to, it has the fixed ID 0.
class UVLayer : public List {
public:
    // The default argument lets NewInstance build an empty layer, and explicit keeps a plain
    // integer from turning into a layer unnoticed.
    explicit UVLayer(int32_t uvIndex = 0) : List(0), uv(uvIndex) {}
    UVLayer(const UVLayer&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x28000; }
    Ref* NewInstance() const override { return new UVLayer(); }
    static Ref* Create(int32_t n) { return MakeList<UVLayer>(n); }

    int32_t uv;
};

// The tangent space counterpart of UVLayer: just a number, with the vectors themselves kept in
// TangentSpace.
class TangentSpaceLayer : public List {
public:
    explicit TangentSpaceLayer(int32_t index = 0) : List(0), tangentSpace(index) {}
    TangentSpaceLayer(const TangentSpaceLayer&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x34000; }
    Ref* NewInstance() const override { return new TangentSpaceLayer(); }
    static Ref* Create(int32_t n) { return MakeList<TangentSpaceLayer>(n); }

    int32_t tangentSpace;
};

// Has a drawn ID, unlike PolyVertex, because corners refer to vertices by ID.
class Vertex : public WithLinks<1, List> {
public:
    Vertex();
    Vertex(const Vertex&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x7000; }
    Ref* NewInstance() const override { return new Vertex(); }
    static Ref* Create(int32_t n) { return MakeList<Vertex>(n); }

    CFXYZ position;
};

// Ties a vertex to one node with a weight. The entry has no drawn ID; what identifies the
// influence is the node field.
class EnvWeight : public List {
public:
    EnvWeight() : List(0) {}
    EnvWeight(const EnvWeight&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x8000; }
    Ref* NewInstance() const override { return new EnvWeight(); }
    static Ref* Create(int32_t n) { return MakeList<EnvWeight>(n); }

    int32_t node = 0;
    // A new entry starts at full weight, so a vertex with several entries needs each one set.
    float weight = 1.0f;
};

// Tangent and binormal share one entry and so one ID, which keeps the pair together.
class TangentSpace : public List {
public:
    TangentSpace();
    TangentSpace(const TangentSpace&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x4003; }
    Ref* NewInstance() const override { return new TangentSpace(); }
    static Ref* Create(int32_t n) { return MakeList<TangentSpace>(n); }

    CFXYZ tangent, binormal;
};

class UV : public List {
public:
    UV();
    UV(const UV&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x200000; }
    Ref* NewInstance() const override { return new UV(); }
    static Ref* Create(int32_t n) { return MakeList<UV>(n); }

    CF2D value;
};

// Its ID comes from the counter Vector4 uses too, so the two kinds never draw the same number
// between resets: a Vector3 and then a Vector4 get 0 and 1.
class Vector3 : public List {
public:
    Vector3();
    Vector3(const Vector3&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    // This is not the counter key: DrawID has no entry for it and would return 0 each time.
    int32_t GetType() const override { return 0x201000; }
    Ref* NewInstance() const override { return new Vector3(); }
    static Ref* Create(int32_t n) { return MakeList<Vector3>(n); }

    CFXYZ value;
};

class Vector4 : public List {
public:
    Vector4();
    Vector4(const Vector4&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x202000; }
    Ref* NewInstance() const override { return new Vector4(); }
    static Ref* Create(int32_t n) { return MakeList<Vector4>(n); }

    CFXYZW value;
};

// Laid out as Vector4 with a counter of its own; the table makes Vector4 for
// the shared item type, so colours exist only as copies of a colour.
class Color : public List {
public:
    // Colours count separately from Vector4 though both report the same type, so a colour and a
    // Vector4 can carry equal type and ID. Neither value tells which class a pointer really has.
    Color();
    Color(const Color&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x202000; }
    // Keeps the class when a list makes a new element from a colour, which the item type alone
    // could not do.
    Ref* NewInstance() const override { return new Color(); }

    CFRGBA value;
};

}  // namespace ZQR_CORE
