// Node-ex records: with `priorityNodeObject` an object is written as a tree of
// extended node records ("kxnodeex_" + node) in place of its subobject list,
// each mesh node carrying its own lists of materials, vertex lists and the
// like. The tables and the records are the same on every target that writes
// them; a target brings the writers of its per-node lists.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "kxc_records.h"

struct KXWriter;

// Node kinds; the value is also the record's type bit.
inline constexpr int32_t KXC_NODEEX_NONE = 0;  // mesh objects: a node none of its meshsets belongs to
inline constexpr int32_t KXC_NODEEX_NULL = 1;
inline constexpr int32_t KXC_NODEEX_MESH = 2;
inline constexpr int32_t KXC_NODEEX_SIBONE = 4;

// Subobject kind bits a node-ex record carries: opaque, translucent,
// punch-through, rigid, pliable.
inline constexpr uint32_t KXC_NODEEX_KIND_BITS = 0x307;

struct KXCNodeExMeshset {
    const KXC_TRIGROUP* group;
    uint32_t kind;  // of its subobject, KXC_NODEEX_KIND_BITS only
    int32_t node;
    int32_t matrix;      // skin matrix index, -1 none
    int32_t material;    // object material index
    int32_t vertexList;  // object vertex list index, -1 none
    // Numbers in the owning node's lists; -1 while the meshset is left out.
    int32_t localMaterial, localVertexList, localPrimList;
};

// The meshsets of one node that use one material.
struct KXCNodeExMaterialSet {
    uint32_t kind;
    int32_t material;  // object material index
    int32_t number;    // position in the node's material list
    int32_t shader;    // first meshset of the whole object using the material
    std::vector<int32_t> meshsets;  // meshset table indices, meshset order
};

struct KXCNodeExNode {
    int32_t kind;
    uint32_t meshKind;  // union of its meshsets' kind bits
    std::vector<int32_t> materials;  // object material indices, object order; position = node-local number
    std::vector<KXCNodeExMaterialSet> sets;  // one per entry of `materials`
    std::vector<const KXC_MESH*> vertexLists;  // first use order
    std::vector<int32_t> primLists;  // meshset table indices (one primitive list each), first use order
    std::vector<int32_t> textures;   // object texture indices, ascending; position = node-local number
    std::string name;      // C identifier of "kxnodeex_" + name
    std::string listName;  // owner name of its lists; never the object's own name
};

struct KXCNodeExTables {
    bool meshObject;
    bool listsWritten;  // a node-tree object points at no per-node lists
    std::vector<KXCNodeExMeshset> meshsets;  // every meshset of the object, meshset order
    std::vector<KXCNodeExNode> nodes;        // one per node of the tree
};

// Builds the tables of `object` over the nodes of `tree` (the object itself,
// or for a mesh object its node-tree object). A meshset whose node or
// material does not exist is reported (100) and left out; the result is 100
// then, else 0.
int kxcBuildNodeExTables(const KXC_OBJECT* object, const KXC_OBJECT* tree, KXCNodeExTables* tables);

// Writes one target list of one mesh node; writes nothing when the node's
// list would be empty.
// A target may capture indexes it builds once per object.
using KXCNodeExListWriter = std::function<void(KXWriter* chain, const KXC_OBJECT* object,
                                               const KXCNodeExTables& tables, const KXCNodeExNode& node)>;

// The per-node lists (each family for every mesh node before the next
// family; none for a node-tree object), the node-ex records and the pointer
// list "kxnodeexptrlist_" + object. False when no node has a record, so
// there is no pointer list to point at.
bool kxcOutputNodeExList(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree,
                         std::span<const KXCNodeExListWriter> families);
