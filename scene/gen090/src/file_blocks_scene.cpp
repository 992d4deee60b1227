// Scene, Object and Node blocks. Object chains and node trees are walked with
// loops and a work list, so long chains and deep trees cost no stack; the
// blocks stand in the file in the order the recursive form gives them.
#include <unordered_set>
#include <vector>

#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Takes the row count from the array type, so the tables below can grow without a number to keep
// in step.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    return FieldTable{f, static_cast<int32_t>(N)};
}

const KeywordTable kSceneRows = SceneKeywords();
// Cameras and lights have a count here but no link row. Objects and camera changes have both, and
// SceneBody and ReadScene handle their nested blocks by hand.
const Field kScene[] = {
    {&Row(kSceneRows, "ZQRVersion\t\t\t"), Kind::kString, 0x1001},
    {&Row(kSceneRows, "DeveloperName\t\t"), Kind::kString, 0x1002},
    {&Row(kSceneRows, "ToolName\t\t\t"), Kind::kString, 0x1003},
    {&Row(kSceneRows, "ToolVersion\t\t\t"), Kind::kString, 0x1004},
    {&Row(kSceneRows, "CoordinatesType\t\t"), Kind::kInt, 0x1011},
    {&Row(kSceneRows, "CoordinatesBase\t\t"), Kind::kFloats, 0x1012, 3, kFormVector3},
    {&Row(kSceneRows, "SceneName\t\t\t"), Kind::kString, 0x1005},
    {&Row(kSceneRows, "ObjectNumber\t\t"), Kind::kInt, 0x1006},
    {&Row(kSceneRows, "ObjectPtr\t\t\t"), Kind::kLink, 0x1007, 1, 0, 0x1006},
    {&Row(kSceneRows, "CameraNumber\t\t"), Kind::kInt, 0x1008},
    {&Row(kSceneRows, "LightNumber\t\t\t"), Kind::kInt, 0x1009},
    {&Row(kSceneRows, "CameraChangeNumber\t"), Kind::kInt, 0x100A},
    {&Row(kSceneRows, "CameraChangePtr\t\t"), Kind::kLink, 0x100B, 1, 0, 0x100A},
    {&Row(kSceneRows, "StartFrame\t\t\t"), Kind::kFloat, 0x100C},
    {&Row(kSceneRows, "EndFrame\t\t\t"), Kind::kFloat, 0x100D},
    {&Row(kSceneRows, "FrameRate\t\t\t"), Kind::kFloat, 0x100E},
    {&UserReservedRow(), Kind::kUserWords, 0x1013},
    {&UserDataRow(), Kind::kUserData, 0x1014},
};

const KeywordTable kObjectRows = ObjectKeywords();
// NodePtr and PicturePtr name no count member. ObjectBody and ReadObject pair them up themselves:
// link 0x200B with count 0x2005, and link 0x2010 with count 0x200F.
const Field kObject[] = {
    {&Row(kObjectRows, "ID\t\t\t\t\t"), Kind::kInt, 0x2001},
    {&Row(kObjectRows, "FullName\t\t\t"), Kind::kString, 0x2002},
    {&Row(kObjectRows, "NodeNumber\t\t\t"), Kind::kInt, 0x2005},
    {&Row(kObjectRows, "ModelNumber\t\t\t"), Kind::kInt, 0x2006},
    {&Row(kObjectRows, "InstanceModelNumber\t"), Kind::kInt, 0x2007},
    {&Row(kObjectRows, "BoneNumber\t\t\t"), Kind::kInt, 0x2008},
    {&Row(kObjectRows, "CameraNumber\t\t"), Kind::kInt, 0x2009},
    {&Row(kObjectRows, "LightNumber\t\t\t"), Kind::kInt, 0x200A},
    {&Row(kObjectRows, "TextureNumber\t\t"), Kind::kInt, 0x200D},
    {&Row(kObjectRows, "MaterialNumber\t\t"), Kind::kInt, 0x200E},
    {&Row(kObjectRows, "PictureNumber\t\t"), Kind::kInt, 0x200F},
    {&Row(kObjectRows, "FrameNumber\t\t\t"), Kind::kInt, 0x200C},
    {&Row(kObjectRows, "ScaleInheritType\t"), Kind::kEnum, 0x2016, 1, 0, 0, &kScaleInheritNames},
    {&Row(kObjectRows, "NodePtr\t\t\t\t"), Kind::kLink, 0x200B},
    {&Row(kObjectRows, "PicturePtr\t\t\t"), Kind::kLink, 0x2010},
    {&UserReservedRow(), Kind::kUserWords, 0x2013},
    {&UserDataRow(), Kind::kUserData, 0x2014},
    {&Row(kObjectRows, "NextObject\t\t\t"), Kind::kLink, 0x2012},
    {&Row(kObjectRows, "PreviousObject\t\t"), Kind::kLink, 0x2011, 1, 0, 0, nullptr, kReadOnly},
};

const KeywordTable kNodeRows = NodeKeywords();
// ParentPtr and PreSiblingPtr are read only: the lines are accepted in a file but not written. The
// kBool3 members step by three, from 0x3021 to 0x3024 to 0x3027, so a new member must not be
// placed between them.
const Field kNode[] = {
    {&Row(kNodeRows, "ID\t\t\t\t\t"), Kind::kInt, 0x3001},
    {&Row(kNodeRows, "FullName\t\t\t"), Kind::kString, 0x3002},
    {&Row(kNodeRows, "NodeType\t\t\t"), Kind::kEnum, 0x3005, 1, 0, 0, &kNodeTypeNames},
    {&Row(kNodeRows, "RotationType\t\t"), Kind::kEnum, 0x3008, 1, 0, 0, &kRotationTypeNames},
    {&Row(kNodeRows, "EnvelopeRefNode\t\t"), Kind::kEnum, 0x301F, 1, 0, 0, &kEnvelopeRefNames},
    {&Row(kNodeRows, "Translation\t\t\t"), Kind::kFloats, 0x300A, 3, kFormPoint3},
    {&Row(kNodeRows, "Rotation\t\t\t"), Kind::kFloats, 0x300B, 3, kFormPoint3},
    {&Row(kNodeRows, "Scale\t\t\t\t"), Kind::kFloats, 0x300D, 3, kFormPoint3},
    {&Row(kNodeRows, "InitTranslation\t\t"), Kind::kFloats, 0x300F, 3, kFormPoint3},
    {&Row(kNodeRows, "InitRotation\t\t"), Kind::kFloats, 0x3010, 3, kFormPoint3},
    {&Row(kNodeRows, "InitScale\t\t\t"), Kind::kFloats, 0x3012, 3, kFormPoint3},
    {&Row(kNodeRows, "RotationPivot\t\t"), Kind::kFloats, 0x301B, 3, kFormPoint3},
    {&Row(kNodeRows, "ScalePivot\t\t\t"), Kind::kFloats, 0x301C, 3, kFormPoint3},
    {&Row(kNodeRows, "PivotPosition\t\t"), Kind::kFloats, 0x301D, 3, kFormPoint3},
    {&Row(kNodeRows, "PivotRotation\t\t"), Kind::kFloatArray, 0x301E, 3},
    {&Row(kNodeRows, "Quaternion\t\t\t"), Kind::kFloatArray, 0x300C, 4},
    {&Row(kNodeRows, "InitQuaternion\t\t"), Kind::kFloatArray, 0x3011, 4},
    {&Row(kNodeRows, "RotationReset\t\t"), Kind::kBool, 0x3020},
    {&Row(kNodeRows, "TransInherit\t\t"), Kind::kBool3, 0x3021},
    {&Row(kNodeRows, "RotationInherit\t\t"), Kind::kBool3, 0x3024},
    {&Row(kNodeRows, "ScaleInherit\t\t"), Kind::kBool3, 0x3027},
    {&Row(kNodeRows, "NodeItemPtr\t\t\t"), Kind::kLink, 0x3006},
    {&Row(kNodeRows, "ChildPtr\t\t\t"), Kind::kLink, 0x3014},
    {&Row(kNodeRows, "SiblingPtr\t\t\t"), Kind::kLink, 0x3015},
    {&Row(kNodeRows, "MotionPtr\t\t\t"), Kind::kLink, 0x3017},
    {&UserReservedRow(), Kind::kUserWords, 0x3019},
    {&UserDataRow(), Kind::kUserData, 0x301A},
    {&Row(kNodeRows, "ParentPtr\t\t\t"), Kind::kLink, 0x3013, 1, 0, 0, nullptr, kReadOnly},
    {&Row(kNodeRows, "PreSiblingPtr\t\t"), Kind::kLink, 0x3016, 1, 0, 0, nullptr, kReadOnly},
};

constexpr int kSceneError = 1, kObjectError = 2, kNodeError = 34;
// Added once by ReadNode when the failing node lies below a child: error 20 becomes 100000020. An
// int has room for only 21 such steps, which is why it is not added per level.
constexpr int kChildFailure = 100000000;

int WriteUserData(Writer& w, ZQR090_HANDLE* h, uint32_t member, int depth) {
    ZQR090_HANDLE link;
    if (GetLink(h, 0, member, &link) || IsEmpty(link)) return 0;
    return WriteNested(w, &link, 1, 0, depth);
}

int SceneBody(Writer& w, ZQR090_HANDLE* h, int depth) {
    w.BeginBlock(id::kScene, depth);
    if (int r = WriteFields(w, h, 0, Fields(kScene), depth)) return r;
    w.EndBlock(depth);
    int32_t objects = 0, changes = 0;
    GetInt(h, 0, 0x1006, &objects);
    GetInt(h, 0, 0x100A, &changes);
    ZQR090_HANDLE link;
    // Only the first object is handed on. WriteObject takes no count and follows the NextObject
    // links from there.
    if (objects > 0 && !GetLink(h, 0, 0x1007, &link))
        if (int r = WriteNested(w, &link, objects, 0, depth)) return r;
    // Camera changes are written for any count other than 0, while objects need a count above 0.
    if (changes != 0 && !GetLink(h, 0, 0x100B, &link))
        if (int r = WriteNested(w, &link, changes, 0, depth)) return r;
    return WriteUserData(w, h, 0x1014, depth);
}

// Writes one object with its nodes, pictures and user data, and hands the next object back instead
// of writing it. That lets WriteObject walk the chain in a loop.
int ObjectBody(Writer& w, ZQR090_HANDLE* h, int depth, ZQR090_HANDLE* next) {
    w.BeginBlock(id::kObject, depth);
    if (int r = WriteFields(w, h, 0, Fields(kObject), depth)) return r;
    w.EndBlock(depth);
    ZQR090_HANDLE link;
    int32_t count = 0;
    // An unreadable link and an empty one are treated alike: the nodes are left out and the object
    // goes on with its pictures.
    if (!GetLink(h, 0, 0x200B, &link) && !IsEmpty(link)) {
        GetInt(h, 0, 0x2005, &count);
        if (int r = WriteNested(w, &link, count, 0, depth)) return r;
    }
    if (!GetLink(h, 0, 0x2010, &link) && !IsEmpty(link)) {
        GetInt(h, 0, 0x200F, &count);
        if (int r = WriteNested(w, &link, count, 0, depth)) return r;
    }
    if (int r = WriteUserData(w, h, 0x2014, depth)) return r;
    // If the link cannot be read, next becomes an empty handle, which WriteObject takes as the end
    // of the chain.
    if (GetLink(h, 0, 0x2012, next)) MakeEmpty(next, id::kObject);
    return 0;
}

// Writes the node with its item, motion and user data. The child and sibling are only handed back,
// so that WriteNode can put them on its work list.
int NodeBody(Writer& w, ZQR090_HANDLE* h, int depth, ZQR090_HANDLE* child, ZQR090_HANDLE* sibling) {
    w.BeginBlock(id::kNode, depth);
    if (int r = WriteFields(w, h, 0, Fields(kNode), depth)) return r;
    w.EndBlock(depth);
    ZQR090_HANDLE link;
    // Item first, then motion, as ReadNodeBody reads them. A node has no count members for these
    // two, so the count comes from the linked handle.
    for (uint32_t member : {0x3006u, 0x3017u})
        if (!GetLink(h, 0, member, &link) && !IsEmpty(link))
            if (int r = WriteNested(w, &link, link.count, 0, depth)) return r;
    if (int r = WriteUserData(w, h, 0x301A, depth)) return r;
    if (GetLink(h, 0, 0x3014, child)) MakeEmpty(child, id::kNode);
    if (GetLink(h, 0, 0x3015, sibling)) MakeEmpty(sibling, id::kNode);
    return 0;
}

}  // namespace

int WriteScene(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = SceneBody(w, h, depth);
    return r ? w.Fail(r, kSceneError) : 0;
}

// Each object of a chain was the nested block of the one before it: a failure
// passes back through every earlier object, each adding its structure line.
int WriteObject(Writer& w, ZQR090_HANDLE* first, int depth) {
    // A copy that moves along the chain, so the caller's handle keeps pointing at the first
    // object.
    ZQR090_HANDLE h = *first;
    std::unordered_set<const void*> seen;  // a chain linked into a loop would never end
    for (int before = 0;; ++before) {
        ZQR090_HANDLE next;
        // An object is recognised by its data pointer. Meeting one a second time gives kStructure
        // instead of another round through the loop.
        int r = seen.insert(h.data).second ? ObjectBody(w, &h, depth, &next) : kStructure;
        if (r) {
            r = w.Fail(r, kObjectError);
            // A failure in the third object, where before is 2, adds two structure lines. If Fail
            // answers 0, no lines are added and the walk ends there as a success.
            for (int i = 0; r && i < before; ++i) w.StructureError(depth);
            return r;
        }
        if (IsEmpty(next)) return 0;
        h = next;
    }
}

// Depth first: a node, its child's tree, then its siblings; `frames` counts
// the nodes whose nested block a node was in the recursive form.
int WriteNode(Writer& w, ZQR090_HANDLE* root, int depth) {
    struct Pending {
        ZQR090_HANDLE node;
        // The root has 0, and each step to a child or a sibling adds 1. If A has child B and B has
        // sibling D, then D stands at 2.
        int frames;
    };
    std::vector<Pending> work{{*root, 0}};
    std::unordered_set<const void*> seen;  // links that loop back would never end
    while (!work.empty()) {
        Pending p = work.back();
        work.pop_back();
        ZQR090_HANDLE child, sibling;
        // For a node seen before, NodeBody is not run and child and sibling stay unset. The error
        // branch leaves this round before either could be used.
        int r = seen.insert(p.node.data).second ? NodeBody(w, &p.node, depth, &child, &sibling) : kStructure;
        if (r) {
            r = w.Fail(r, kNodeError);
            // When Fail answers 0 the walk goes on with the nodes still waiting, but the child and
            // sibling of the failed node are not followed.
            if (!r) continue;
            for (int i = 0; i < p.frames; ++i) w.StructureError(depth);
            return r;
        }
        // The list is taken from its end, so the sibling is pushed first and the child comes out
        // first. For a root A with child B and sibling C, the whole tree of B is written before C.
        if (!IsEmpty(sibling)) work.push_back({sibling, p.frames + 1});
        if (!IsEmpty(child)) work.push_back({child, p.frames + 1});
    }
    return 0;
}

// Reads the scene's rows first, since the counts stored by them decide which nested blocks to
// expect. A later failure deletes the scene handle before it is reported.
int ReadScene(Reader& r, ZQR090_HANDLE* target) {
    int rc = zqCreateHandle(target, 1, id::kScene);
    if (rc) return r.Fail(rc, kSceneError);
    Presence present;
    rc = OpenBlock(r, "Scene");
    if (!rc) rc = ReadFields(r, target, 0, Fields(kScene), &present);
    int32_t objects = 0, changes = 0;
    if (!rc) rc = GetInt(target, 0, 0x1006, &objects);
    if (!rc) rc = GetInt(target, 0, 0x100A, &changes);
    if (!rc && objects != 0) {
        // Asks for one object whatever the count says, because ReadObject makes a handle per
        // object and links the others behind the first.
        rc = ReadNested(r, target, 0, 0x1007, id::kObject, 1);
        // The link was made with a count of 1, so the number from the file is stored again
        // afterwards: a scene with 5 objects keeps 5 in member 0x1006.
        if (!rc) rc = SetInt(target, 0, 0x1006, objects);
    }
    if (!rc && changes != 0) rc = ReadNested(r, target, 0, 0x100B, 0x104000, changes);
    if (!rc && present.Has(Fields(kScene), 0x1014)) rc = ReadNested(r, target, 0, 0x1014, id::kUserData, 1);
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kSceneError);
    }
    return 0;
}

int ReadObject(Reader& r, ZQR090_HANDLE* target) {
    // Every object created so far, in file order. It is needed both to link an object to the one
    // before it and to delete them all after a failure.
    std::vector<ZQR090_HANDLE> chain;
    int rc = 0;
    for (;;) {
        ZQR090_HANDLE h;
        MakeEmpty(&h, id::kObject);
        if ((rc = zqCreateHandle(&h, 1, id::kObject))) break;
        // Added as soon as it exists and before its block is read, so a failure anywhere below
        // also deletes this object.
        chain.push_back(h);
        Presence present;
        const FieldTable table = Fields(kObject);
        rc = OpenBlock(r, "Object");
        if (!rc) rc = ReadFields(r, &h, 0, table, &present);
        int32_t nodes = 0, pictures = 0;
        if (!rc) rc = GetInt(&h, 0, 0x2005, &nodes);
        if (!rc) rc = GetInt(&h, 0, 0x200F, &pictures);
        // The link line tells whether the nested block follows, and the count member tells how
        // many items to ask for. Nodes, pictures and user data come in the order ObjectBody writes
        // them.
        if (!rc && present.Has(table, 0x200B)) rc = ReadNested(r, &h, 0, 0x200B, id::kNode, nodes);
        if (!rc && present.Has(table, 0x2010)) rc = ReadNested(r, &h, 0, 0x2010, id::kPicture, pictures);
        if (!rc && present.Has(table, 0x2014)) rc = ReadNested(r, &h, 0, 0x2014, id::kUserData, 1);
        if (rc) break;
        // The object before the newest gets the link: with three in the chain, the one at index 1
        // is linked to the third. The first object has none before it.
        if (chain.size() > 1) rc = SetLink(&chain[chain.size() - 2], 0, 0x2012, h);
        // A NextObject line means that a further Object block follows, so the loop goes on only
        // then.
        if (rc || !present.Has(table, 0x2012)) break;
    }
    if (rc) {
        // Deletes from the last object to the first. With three objects i takes the values 2, 1
        // and 0, and an empty chain gives no round, so the unsigned index never wraps inside the
        // loop.
        for (size_t i = chain.size(); i-- > 0;) zqDeleteModule(&chain[i]);
        MakeEmpty(target, id::kObject);
        return r.Fail(rc, kObjectError);
    }
    *target = chain.front();
    return 0;
}

namespace {

// Reads one node with its item, motion and user data, but not its relatives. The two flags report
// whether a child and a sibling follow in the file, and they are set only on success.
int ReadNodeBody(Reader& r, ZQR090_HANDLE* h, bool* child, bool* sibling) {
    if (zqCreateHandle(h, 1, id::kNode)) return 20;
    const FieldTable table = Fields(kNode);
    Presence present;
    int rc = OpenBlock(r, "Node", 21, 22);
    if (!rc) rc = ReadFields(r, h, 0, table, &present);
    if (!rc && present.Has(table, 0x3006)) {
        int32_t type = 0;
        // The item block is read by node type, so the NodeType value must already be stored by
        // ReadFields.
        GetInt(h, 0, 0x3005, &type);
        switch (type) {
            case 0x4000: case 0x15000: case 0x16000: case 0x17000: case 0x18000:
            case 0x41000: case 0x43000: case 0x44000:
                rc = ReadNested(r, h, 0, 0x3006, type, 1);
                break;
            // For any other type no item block is read. The link is emptied and the type set to 0,
            // so the node stays in the tree without an item.
            default: {
                ZQR090_HANDLE none;
                MakeEmpty(&none, 0);
                SetLink(h, 0, 0x3006, none);
                SetInt(h, 0, 0x3005, 0);
                break;
            }
        }
    }
    if (!rc && present.Has(table, 0x3017)) rc = ReadNested(r, h, 0, 0x3017, id::kMotion, 1);
    if (!rc && present.Has(table, 0x301A)) rc = ReadNested(r, h, 0, 0x301A, id::kUserData, 1);
    if (rc) {
        // A node that fails here is deleted at once, as it is not linked into the tree yet and
        // deleting the root would not reach it.
        zqDeleteModule(h);
        return rc;
    }
    *child = present.Has(table, 0x3014);
    *sibling = present.Has(table, 0x3015);
    return 0;
}

}  // namespace

// Nodes are linked as soon as they are read, so a sibling list grows at its
// end and the tree is whole for deletion whenever a later node fails.
int ReadNode(Reader& r, ZQR090_HANDLE* target) {
    // A node whose child's tree is being read. It is kept so that its sibling, which stands after
    // that whole tree in the file, can still be attached to it.
    struct Open {
        ZQR090_HANDLE node;
        bool sibling;
        // The state of the node's own level, put back when reading returns to its sibling.
        bool belowChild;
    };
    std::vector<Open> open;
    // Where the next node read is to be linked. It has no meaning while attachMember is 0, that
    // is, until the root has been read.
    ZQR090_HANDLE attachTo;
    uint32_t attachMember = 0;  // 0: the root
    bool belowChild = false;
    ZQR090_HANDLE root;
    MakeEmpty(&root, id::kNode);
    for (;;) {
        ZQR090_HANDLE h;
        MakeEmpty(&h, id::kNode);
        bool child = false, sibling = false;
        int rc = ReadNodeBody(r, &h, &child, &sibling);
        // Links the node before its own relatives are read, so everything up to this point hangs
        // on the root.
        if (!rc && attachMember) rc = SetLink(&attachTo, 0, attachMember, h);
        if (rc) {
            // A node that was read but could not be linked does not belong to the tree, so it
            // needs its own deletion before the root's.
            if (!IsEmpty(h) && attachMember) zqDeleteModule(&h);
            if (!IsEmpty(root)) zqDeleteModule(&root);
            MakeEmpty(target, id::kNode);
            // Once, however deep: a sum per level would overflow.
            if (belowChild) rc += kChildFailure;
            return r.Fail(rc, kNodeError);
        }
        if (!attachMember) root = h;
        // The child goes first because its tree stands in the file before the sibling. With A
        // having child B and sibling C, A is kept in open, B is attached through 0x3014, and C is
        // later attached to A through 0x3015.
        if (child) {
            open.push_back({h, sibling, belowChild});
            attachTo = h;
            attachMember = 0x3014;
            belowChild = true;
            continue;
        }
        // Without a child nothing has to be kept: the next block is this node's sibling, so a long
        // sibling list adds no entries to open. belowChild stays as it is because the level does
        // not change.
        if (sibling) {
            attachTo = h;
            attachMember = 0x3015;
            continue;
        }
        while (!open.empty() && !open.back().sibling) open.pop_back();
        // Nodes without a sibling to come have just been dropped, as their levels are finished. If
        // none is left, the tree is complete.
        if (open.empty()) break;
        attachTo = open.back().node;
        // Goes back to the level of the kept node. Without this, a failing sibling of the root
        // would be reported as a failure below a child.
        belowChild = open.back().belowChild;
        attachMember = 0x3015;
        open.pop_back();
    }
    *target = root;
    return 0;
}

}  // namespace zqr090::file
