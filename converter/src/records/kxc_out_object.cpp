// The object chunk: node list, the object's geometry records and the
// KXS_OBJECT record that points to them.
#include "records/kxc_out_object.h"

#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Any other vertexFormat value counts as the target's own format, whose vertex and primitive lists
// the back end writes.
constexpr int32_t kVertexFormatCommon = 1;
// These two values of uniteVertexList raise the object version from 2 to 3.
constexpr int32_t kUniteMeshset = 2, kUniteNode = 3;

// A row matches when the word cut down to mask equals value. Where mask is wider than value, the
// row also demands that the other bits of the mask are clear.
struct MaskedName {
    uint32_t value, mask;
    const char* name;
};

// Rows that share a mask exclude one another, because the masked word can equal one value at a
// time. The word 0x8004000 gives 0x8004000 under the mask 0xE01E000, so it prints the XSIIK 1BONE
// joint and not the SIIK one, whose value is 0x4000. In the same way 0x1800000 prints DOMINATE_Z
// alone and not X and Y together.
constexpr MaskedName kNodeTypeNames[] = {
    {0x1, 0x1, "KXD_NODETYPE_UNIT_TRANSLATION"},
    {0x2, 0x2, "KXD_NODETYPE_UNIT_ROTATION"},
    {0x4, 0x4, "KXD_NODETYPE_UNIT_SCALING"},
    {0x8, 0x8, "KXD_NODETYPE_UNIT_INIT_MATRIX"},
    {0x10, 0x10, "KXD_NODETYPE_HIDE"},
    {0x20, 0x20, "KXD_NODETYPE_HIDE_BRANCH"},
    {0x40, 0x40, "KXD_NODETYPE_UNIT33_INIT_MATRIX"},
    {0x80, 0x80, "KXD_NODETYPE_ORTHO33_INIT_MATRIX"},
    {0x1000, 0x1000, "KXD_NODETYPE_INHERIT_ONLY_TRANSLATION"},
    {0x2000, 0xE01E000, "KXD_NODETYPE_SIIK_EFFECTOR"},
    {0x4000, 0xE01E000, "KXD_NODETYPE_SIIK_1BONE_IK_JOINT1"},
    {0x8000, 0xE01E000, "KXD_NODETYPE_SIIK_2BONE_IK_JOINT1"},
    {0x10000, 0xE01E000, "KXD_NODETYPE_SIIK_2BONE_IK_JOINT2"},
    {0x20000, 0x8020000, "KXD_NODETYPE_SIIK_MINUS_PREFROT_Z"},
    {0xA000000, 0xE01E000, "KXD_NODETYPE_XSIIK_1BONE_IK_CHAIN_ROOT"},
    {0xC000000, 0xE01E000, "KXD_NODETYPE_XSIIK_2BONE_IK_CHAIN_ROOT"},
    {0x8002000, 0xE01E000, "KXD_NODETYPE_XSIIK_EFFECTOR"},
    {0x8004000, 0xE01E000, "KXD_NODETYPE_XSIIK_1BONE_IK_JOINT1"},
    {0x8008000, 0xE01E000, "KXD_NODETYPE_XSIIK_2BONE_IK_JOINT1"},
    {0x8010000, 0xE01E000, "KXD_NODETYPE_XSIIK_2BONE_IK_JOINT2"},
    {0x8020000, 0x8020000, "KXD_NODETYPE_XSIIK_MINUS_PREFROT_Z"},
    {0x40000, 0x40000, "KXD_NODETYPE_RESET_SCALING_X"},
    {0x80000, 0x80000, "KXD_NODETYPE_RESET_SCALING_Y"},
    {0x100000, 0x100000, "KXD_NODETYPE_RESET_SCALING_Z"},
    {0x200000, 0x200000, "KXD_NODETYPE_BBOX_DATA"},
    {0x400000, 0x400000, "KXD_NODETYPE_BBOX_PRIOR_SPHERE"},
    {0x800000, 0x1800000, "KXD_NODETYPE_BBOX_DOMINATE_X"},
    {0x1000000, 0x1800000, "KXD_NODETYPE_BBOX_DOMINATE_Y"},
    {0x1800000, 0x1800000, "KXD_NODETYPE_BBOX_DOMINATE_Z"},
};

// Indexed by bits 8 to 11 of the node word. Those four bits can hold 0 to 15 but there are six
// names, so the index has to be checked first.
constexpr const char* kRotateTypeNames[] = {
    "KXD_NODETYPE_ROTATE_TYPE_XYZ", "KXD_NODETYPE_ROTATE_TYPE_XZY", "KXD_NODETYPE_ROTATE_TYPE_YXZ",
    "KXD_NODETYPE_ROTATE_TYPE_YZX", "KXD_NODETYPE_ROTATE_TYPE_ZXY", "KXD_NODETYPE_ROTATE_TYPE_ZYX",
};

// The 0x40 row is reached through the C source text, since kxcObjectTypeFlags does not set that
// bit and the record adds it for the text.
constexpr KXCFlagName kObjectTypeNames[] = {
    {0x1, "KXD_OBJTYPE_OPAQUE"},           {0x2, "KXD_OBJTYPE_TRANSPARENT"},
    {0x4, "KXD_OBJTYPE_PUNCHTHROUGH"},     {0x8, "KXD_OBJTYPE_RIGID"},
    {0x10, "KXD_OBJTYPE_PLIABLE"},         {0x10000, "KXD_OBJTYPE_COMMONVTXFORM"},
    {0x20000, "KXD_OBJTYPE_NODETREE_OBJECT"}, {0x40000, "KXD_OBJTYPE_MESH_OBJECT"},
    {0x40, "KXD_OBJTYPE_COMPILED_TEXT"},   {0x80000, "KXD_OBJTYPE_PRIORITYNODE_OBJECT"},
};

// Trailing blanks pad the names so that the columns of the log table line up.
constexpr KXCFlagName kSubObjectTypeNames[] = {
    {0x1, "OPAQUE      "}, {0x2, "TRANSPARENT "}, {0x4, "PUNCHTHROUGH"}, {0x100, "RIGID  "},
    {0x200, "PLIABLE"},    {0x10000, "COLLISION"}, {0x1000000, "BILLBOARD"},
};

// A node with any of these bits stores its bone length where other nodes store a box. The XSIIK
// joint values contain the same bits, so they count as joints too.
constexpr uint32_t kJointFlags = 0x4000 | 0x8000 | 0x10000;

bool PlatformVertexFormat(const KXRConvertOptions* o) { return o->vertexFormat != kVertexFormatCommon; }

// Both conditions are needed: with the common vertex format the plain node list is written
// whatever priorityNodeObject says. When this holds, the plain node list and the subobject list
// are left out, and the record must agree with that.
bool NodesBelongToTarget(const KXRConvertOptions* o) { return o->priorityNodeObject && PlatformVertexFormat(o); }

void OutputNodeIndex(KXWriter* chain, const char* macro, int32_t index, const char* nilName) {
    // Indices beyond 16 bits cannot be stored; they read as missing.
    if (index < 0 || index > INT16_MAX) {
        // An index of 40000 exceeds 32767 and ends up here like a negative one: the text shows
        // nilName and the value passed along is -1.
        kxwPrint(chain, "!g!gs", "\t\t%s( %s ),\n", {macro, nilName, -1});
    } else {
        kxwPrint(chain, "!gs", "\t\t%s( % 6d ),\n", {macro, index});
    }
}

}  // namespace

// The whole word goes out as one binary value, and the text is then built from its parts: the
// rotation order first, each matching flag after it on a line of its own. The word 0x107 gives
// rotation 1, hence ROTATE_TYPE_XZY, followed by UNIT_TRANSLATION, UNIT_ROTATION and UNIT_SCALING
// from the low bits 0x7.
void kxcOutputNodeTypeFlags(KXWriter* chain, uint32_t word, const char* indent) {
    kxwPrintBinary(chain, "i", {word});
    const uint32_t rotation = (word & 0xF00) >> 8;
    // Rotation values 6 to 15 have no name. They print as a number with the bits left in place, so
    // 0x700 becomes 0x00000700 and can still be combined with the flags by OR.
    if (rotation < 6) kxwPrintText(chain, "%s%s", {indent, kRotateTypeNames[rotation]});
    else kxwPrintText(chain, "%s0x%08x", {indent, word & 0xF00u});
    const uint32_t rest = word & ~0xF00u;
    // The rotation name is already out, so each flag brings its own leading separator. Bits that
    // no row covers do not show in the text, although the binary word holds them.
    for (const MaskedName& row : kNodeTypeNames)
        if ((rest & row.mask) == row.value) kxwPrintText(chain, " |\n%s%s", {indent, row.name});
    kxwPrintText(chain, "\n");
}

int32_t kxcCountPrimitiveLists(const KXC_OBJECT* object) {
    int32_t count = 0;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) count += s->groups.count;
    return count;
}

// The low three bits of each subobject key keep their places, while 0x100 moves to 0x8 and 0x200
// to 0x10. Two subobjects with the keys 0x101 and 0x202 together give 0x1B. The remaining bits
// come from the object's flags and the options, not from the subobjects.
uint32_t kxcObjectTypeFlags(const KXC_OBJECT* object, const KXRConvertOptions* o) {
    uint32_t type = 0;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        type |= s->key & 0x7;
        if (s->key & 0x100) type |= 0x8;
        if (s->key & 0x200) type |= 0x10;
    }
    if (!PlatformVertexFormat(o)) type |= 0x10000;
    if (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) type |= 0x20000;
    if (object->flags & ZQC_OBJECT_MESH_ONLY) type |= 0x40000;
    if (NodesBelongToTarget(o)) type |= 0x80000;
    return type;
}

uint32_t kxcObjectVersion(const KXRConvertOptions* o) {
    return o->uniteVertexList == kUniteMeshset || o->uniteVertexList == kUniteNode ? 3u : 2u;
}

void kxcPrintObjectSummary(const KXC_OBJECT* object) {
    kxcPrintLog("OBJECT\n");
    kxcPrintLog("\tnMaterial    : %d\n", object->materials.count);
    kxcPrintLog("\tnVtxList     : %d\n", object->meshes.count);
    kxcPrintLog("\tnPrimList    : %d\n", kxcCountPrimitiveLists(object));
    kxcPrintLog("\tnNode        : %d\n", object->nodes.count);
    kxcPrintLog("\tMaxNodeDepth : %d\n", object->maxNodeDepth);
    kxcPrintLog("\tnMtxPal      : %d\n", object->matrixCount);
    kxcPrintLog("\tnSubobj      : %d\n", object->subObjects.count);
    // Without subobjects the table heading would stand over nothing, so the summary ends here.
    if (!object->subObjects.count) return;
    kxcPrintLog("\t\tSUBOBJTYPE              nMeshset\n");
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        std::string line = "\t\t";
        // Set once a name has been added, so that the bar stands between names and not before the
        // first.
        bool any = false;
        for (const KXCFlagName& row : kSubObjectTypeNames) {
            if (!(s->key & row.flag)) continue;
            if (any) line += " | ";
            line += row.name;
            any = true;
        }
        kxcPrintLog("%s    %d\n", line.c_str(), s->groups.count);
    }
}

// Writes one NODE record per node, in array order, because the parent, child and sibling fields
// are indices into this same array. An object without nodes gets no array at all, and its record
// then shows the list as absent.
void kxcOutputNodeList(KXWriter* chain, KXC_OBJECT* object) {
    if (!object->nodes.count) return;
    const std::string name = kxcCIdent(object->name);
    kxwPrintBinary(chain, "A16");
    // OutputObjectRecord points to this array by the same prefix and the same kxcCIdent name, so
    // the two must change together.
    kxcOutputArrayHead(chain, "KXS_NODE", "kxnodelist_", name);
    for (int32_t i = 0; i < object->nodes.count; ++i) {
        const KXC_NODE& n = object->nodes[i];
        const std::string comment = kxcCComment(n.name.c_str());
        kxwPrintText(chain, "%s/* Node %d : %s */\n", {"\t", i, comment});
        kxwPrintText(chain, "\tNODE(\n");
        kxwPrintText(chain, "%s%s(\n", {"\t\t", "NODE_TYPE"});
        kxcOutputNodeTypeFlags(chain, n.runtimeFlags, "\t\t\t");
        kxwPrintText(chain, "%s),\n", {"\t\t"});
        OutputNodeIndex(chain, "NODE_MATRIX", n.matrixIndex, "KXD_MTXIDX_NIL");
        OutputNodeIndex(chain, "NODE_PARENT", n.parent, "KXD_NODEIDX_NIL");
        OutputNodeIndex(chain, "NODE_CHILD", n.firstChild, "KXD_NODEIDX_NIL");
        OutputNodeIndex(chain, "NODE_SIBLING", n.nextSibling, "KXD_NODEIDX_NIL");
        kxcOutputFloat3Field(chain, "NODE_TRN", n.translation, ",\n");
        kxcOutputAngle3Field(chain, "NODE_ROT", n.rotation, ",\n");
        kxcOutputFloat3Field(chain, "NODE_SCL", n.scale, ",\n");
        kxwPrintText(chain, "%s%s(\n", {"\t\t", "NODE_INVINIT_MTX"});
        kxcOutputMatrix44(chain, n.inverseInitMatrix, "\t\t\t");
        kxwPrintText(chain, "%s),\n", {"\t\t"});
        kxcOutputFloat3Field(chain, "NODE_CENTER", n.sphereCentre, ",\n");
        kxcOutputFloatField(chain, "NODE_RADIUS", n.radius, ",\n");
        kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"NODE_USER", n.userValue});
        // The three branches each write three closing fields, so a record has the same number of
        // fields whatever its node is. The joint test comes first: a joint with a radius still
        // stores its bone length and not its box. The last field of each branch goes without a
        // comma because the closing bracket follows.
        if (n.runtimeFlags & kJointFlags) {
            kxcOutputFloatField(chain, "NODE_BONE_LEN", n.boneLength, ",\n");
            kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"NODE_RSV1", 0});
            kxwPrint(chain, "!gi", "\t\t%s( 0x%08x )\n", {"NODE_RSV2", 0});
        } else if (n.radius != 0.0f) {
            // Half the box size is stored: a box of 4 x 2 x 6 gives 2, 1 and 3.
            kxcOutputFloatField(chain, "NODE_BBXSIZE", n.boxSize.x * 0.5f, ",\n");
            kxcOutputFloatField(chain, "NODE_BBYSIZE", n.boxSize.y * 0.5f, ",\n");
            kxcOutputFloatField(chain, "NODE_BBZSIZE", n.boxSize.z * 0.5f, "\n");
        } else {
            // With neither a bone length nor a radius there is nothing to store, and zeros hold
            // the three places.
            kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"NODE_RSV0", 0});
            kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"NODE_RSV1", 0});
            kxwPrint(chain, "!gi", "\t\t%s( 0x%08x )\n", {"NODE_RSV2", 0});
        }
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

namespace {

// Writes the record that ties the chunk together. It refers to the lists by prefix and object
// name, so each prefix here has to match the one its list was written under. Every count that has
// a pointer field beside it also decides whether that pointer is present, apart from the node
// list, which depends on who wrote the nodes.
void OutputObjectRecord(KXWriter* chain, KXC_OBJECT* object, const KXRConvertOptions* o, bool nodeExWritten) {
    const std::string name = kxcCIdent(object->name);
    const bool targetNodes = NodesBelongToTarget(o);
    const int32_t primLists = kxcCountPrimitiveLists(object);
    kxcOutputArrayHead(chain, "KXS_OBJECT", "kxobj_", name, true);
    kxwPrintText(chain, "\tOBJECT(\n");
    kxcOutputFloat3Field(chain, "OBJ_CENTER", object->centre, ",\n");
    kxcOutputFloatField(chain, "OBJ_RADIUS", object->radius, ",\n");
    kxcOutputIntField(chain, "OBJ_N_MAT", object->materials.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_MATPTR_LIST", "kxmatptrlist_", name, object->materials.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_VTXLIST", object->meshes.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_VTXLISTPTR_LIST", "kxvtxlistptrlist_", name, object->meshes.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_PRIMLIST", primLists, ",\n");
    kxcOutputPointerField(chain, "OBJ_PRIMLISTPTR_LIST", "kxprimlistptrlist_", name, primLists > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_NODE", object->nodes.count, ",\n");
    kxcOutputIntField(chain, "OBJ_MAXNODEDEPTH", object->maxNodeDepth, ",\n");
    // The node pointer has three forms: the plain list, the target's own list, or none when the
    // target should have written one but did not.
    if (!targetNodes) {
        kxcOutputPointerField(chain, "OBJ_NODELIST", "kxnodelist_", name, object->nodes.count > 0, ",\n");
    } else if (nodeExWritten) {
        // The target's list holds another type than KXS_NODE, so the C source needs the cast to
        // initialise this field.
        kxwPrint(chain, "!g!gP2", "%s%s( (KXS_NODE *)%s%s ),\n", {"\t\t", "OBJ_NODELIST", "kxnodeexptrlist_", name});
    } else {
        kxcOutputPointerField(chain, "OBJ_NODELIST", "", "", false, ",\n");
    }
    kxcOutputIntField(chain, "OBJ_N_MTXPAL", object->matrixCount, ",\n");
    // kxcOutputObject leaves the subobject list out under the same condition, so the count has to
    // read 0 and the pointer has to be absent.
    const int32_t subObjects = targetNodes ? 0 : object->subObjects.count;
    kxcOutputIntField(chain, "OBJ_N_SUBOBJ", subObjects, ",\n");
    kxcOutputPointerField(chain, "OBJ_SUBOBJ_LIST", "kxsubobjlist_", name, subObjects > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_TEX", object->pictures.count, "");
    kxwPrintText(chain, ",\n");
    const uint32_t type = kxcObjectTypeFlags(object, o);
    // Binary and C source differ here on purpose of the format: the binary word gets 0x20, the
    // text gets 0x40. A type of 0x9 is stored as 0x29, while the text is made from 0x49 and names
    // OPAQUE, RIGID and COMPILED_TEXT.
    kxwPrintBinary(chain, "i", {type | 0x20u});
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "OBJ_TYPE"});
    kxcOutputFlagNames(chain, type | 0x40u, kObjectTypeNames, std::size(kObjectTypeNames), "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
    kxwPrint(chain, "!gi", "\t\t%s( %u ),\n", {"OBJ_VERSION", kxcObjectVersion(o)});
    // These are full extents, unlike the halved sizes in the node records: a box from -5 to 5
    // gives 10.
    const KXC_FLOAT3 size{object->boxMax.x - object->boxMin.x, object->boxMax.y - object->boxMin.y,
                          object->boxMax.z - object->boxMin.z};
    kxcOutputFloatField(chain, "OBJ_BBXSIZE", size.x, ",\n");
    kxcOutputFloatField(chain, "OBJ_BBYSIZE", size.y, ",\n");
    kxcOutputFloatField(chain, "OBJ_BBZSIZE", size.z, "");
    kxwPrintText(chain, "\n%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

}  // namespace

namespace {

// A back end may leave a step null when its target has nothing to write there; the step is then
// passed over without an error.
void Run(ZQCObjectStep step, KXWriter* chain, const KXC_OBJECT* object) {
    if (step) step(chain, object);
}

// A mesh object's node records come from the node-tree object written last.
const KXC_OBJECT* g_lastNodeTree = nullptr;

}  // namespace

void kxcResetNodeTreeMemory() { g_lastNodeTree = nullptr; }
const KXC_OBJECT* kxcLastNodeTree() { return g_lastNodeTree; }
// Keeps the pointer and no copy, so the object has to stay alive until the mesh objects that use
// it are written or the memory is reset.
void kxcRememberNodeTree(const KXC_OBJECT* object) { g_lastNodeTree = object; }

// Writes one object as one chunk: the lists first, then the record that names them. The common
// vertex format uses the shared writers for vertices and primitives, and other formats use the
// steps of the target's back end.
int kxcOutputObject(KXWriter* chain, KXC_OBJECT* object, uint32_t /*dataKind*/, const KXRConvertOptions* options) {
    const KXRConvertOptions* o = options ? options : kxcRecordOptions();
    const ZQCTarget* target = zqcCurrentTarget();
    if (!target->backEnd) return zqcCheckTargetBackEnd();
    const ZQCBackEnd& back = *target->backEnd;
    // A target with its own object writer takes over completely. Neither the summary nor the chunk
    // below is made, and remembering the node tree is left to that writer.
    if (back.outputObject) return back.outputObject(chain, object, o);
    const bool platform = PlatformVertexFormat(o);
    const bool vertexLists = object->meshes.count > 0;
    kxcPrintObjectSummary(object);

    uint32_t kind = KXC_DATA_OBJECT;
    // The node-tree flag is tested first and wins if both flags are set.
    if (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) kind = KXC_DATA_NODETREEOBJECT;
    else if (object->flags & ZQC_OBJECT_MESH_ONLY) kind = KXC_DATA_MESHOBJECT;
    kxwBeginChunk(chain, zqcTargetChunkId(kind), KXW_SIZE_LITTLE_ENDIAN, kxcObjectVersion(o));
    kxwPrintText(chain, "/* OBJECT START */\n\n");
    // The vertex data is written in two parts around everything else: this head before the lists,
    // and the data itself after the object record.
    if (platform && vertexLists) Run(back.vertexHead, chain, object);
    if (object->nodes.count && !NodesBelongToTarget(o)) kxcOutputNodeList(chain, object);
    if (object->materials.count) Run(back.materials, chain, object);
    if (vertexLists) {
        if (platform) Run(back.vertexLists, chain, object);
        else kxcOutputCommonVtxDesc(chain, object);
    }
    if (kxcCountPrimitiveLists(object)) {
        if (platform) Run(back.primitiveLists, chain, object);
        else kxcOutputCommonStripList(chain, object);
    }
    if (object->subObjects.count && !NodesBelongToTarget(o)) Run(back.subObjectLists, chain, object);
    bool nodeExWritten = false;
    // A target that owns the nodes but has no nodeExList step leaves nodeExWritten false, and the
    // record then has no node pointer.
    if (NodesBelongToTarget(o) && back.nodeExList) {
        const bool meshOnly = (object->flags & ZQC_OBJECT_MESH_ONLY) != 0;
        // A mesh object takes its node records from the remembered tree, so the node-tree object
        // has to be written before it. Any other object supplies its own nodes.
        const KXC_OBJECT* tree = meshOnly ? g_lastNodeTree : object;
        if (!tree) {
            // Control goes on after the error, and the object record is written without a node
            // pointer.
            kxcError(100, "The mesh object has no node-tree object written before it.[Object \"%s\"]",
                     object->name.c_str());
        } else if (tree->nodes.count > 0) {
            nodeExWritten = back.nodeExList(chain, object, tree);
        }
    }
    // Remembered in every vertex format, and after the lookup above.
    if (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) g_lastNodeTree = object;
    // The record follows the lists because its pointer fields use their names.
    OutputObjectRecord(chain, object, o, nodeExWritten);
    if (platform && vertexLists) Run(back.vertexData, chain, object);
    kxwPrintText(chain, "/* OBJECT END */\n\n");
    kxwEndChunk(chain);
    return 0;
}
