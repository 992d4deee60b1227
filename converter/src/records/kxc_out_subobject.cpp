// Meshsets and subobjects of the object chunk: per subobject its meshset
// array and texture number list, then the subobject array.
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "kxwriter.h"
#include "nodes/zqc_node.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

const KXCFlagName kSubObjectTypes[] = {
    {0x1, "KXD_SUBOBJTYPE_OPAQUE"},       {0x2, "KXD_SUBOBJTYPE_TRANSPARENT"},
    {0x4, "KXD_SUBOBJTYPE_PUNCHTHROUGH"}, {0x100, "KXD_SUBOBJTYPE_RIGID"},
    {0x200, "KXD_SUBOBJTYPE_PLIABLE"},    {0x10000, "KXD_SUBOBJTYPE_COLLISION"},
    {0x1000000, "KXD_SUBOBJTYPE_BILLBOARD"},
};

// One entry of a meshset array as it will be written. The group is borrowed from the object, and
// several elements may share one group.
struct MeshsetElement {
    const KXC_TRIGROUP* group;
    int32_t node, matrix;
    int32_t instanceOf;  // the instance node for a copy, -1 for the meshset itself
    // Both numbers count through the whole object and not within one subobject.
    int32_t primList, shaderList;
};

// Exactly -1 prints as the nil name; any other value prints as a number.
void PrintIndexField(KXWriter* chain, const char* macro, const char* nil, int32_t value) {
    if (value == -1) kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {macro, nil, value});
    else kxwPrint(chain, "!gi", "\t\t%s( % 6d ),\n", {macro, value});
}

// A node outside the array has no matrix and gives -1, which PrintIndexField turns into the nil
// name.
int32_t NodeMatrix(const KXC_OBJECT* object, int32_t node) {
    return node >= 0 && node < object->nodes.count ? object->nodes.items[node].matrixIndex : -1;
}

}  // namespace

void kxcOutputSubObjectList(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputSubObjectListForm(chain, object, KXC_MESHSET_SHADERLIST);
}

// Works in two passes. The first writes the meshset array and the texture number list of each
// subobject and notes their name and size; the second writes the subobject array, which refers to
// those lists by name. An object without subobjects writes nothing.
void kxcOutputSubObjectListForm(KXWriter* chain, const KXC_OBJECT* object, KXCMeshsetForm form) {
    const KXRConvertOptions* o = kxcRecordOptions();
    if (!object->subObjects.head) return;
    // Maps each mesh to its place in the object's mesh list, since a meshset names its vertex list
    // by number.
    std::unordered_map<const KXC_MESH*, int32_t> listIndex;
    int32_t n = 0;
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) listIndex.emplace(l, n++);

    struct SubObjectOut {
        std::string name;
        int32_t elements;
    };
    std::vector<SubObjectOut> written;
    // Declared outside the loop so that the numbering runs on from one subobject to the next.
    int32_t primList = 0, shaderList = 0;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        std::vector<MeshsetElement> elements;
        for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            // Each element takes a shader list number of its own, while a primitive list number is
            // shared by a group and its copies. A group with two instances followed by a plain
            // group gives the primitive lists 0, 0, 0, 1 and the shader lists 0, 1, 2, 3.
            elements.push_back({g, g->nodeIndex, g->skinMatrixIndex, -1, primList, shaderList++});
            const bool rigidMesh = g->nodeIndex >= 0 && g->nodeIndex < object->nodes.count &&
                                   (object->nodes.items[g->nodeIndex].flags & ZQC_NODE_RIGID_MESH);
            // Copies are made when the subobject is rigid and the group's node carries the rigid
            // mesh flag. Other groups are written once.
            if ((s->key & 0x100) && rigidMesh) {
                for (int32_t i = 0; i < object->instances.count; ++i) {
                    const KXC_INDEXPAIR& pair = object->instances.items[i];
                    // In a pair, second is the node that owns the mesh and first is the node that
                    // shows it again.
                    if (pair.second != g->nodeIndex) continue;
                    // The copy keeps the group's geometry, material and primitive list, but takes
                    // the node and matrix of the instance so that it is placed there.
                    elements.push_back({g, pair.first, NodeMatrix(object, pair.first), pair.first, primList,
                                        shaderList++});
                }
            }
            // Advanced after the copies, because they draw the same primitives as the group.
            ++primList;
        }
        const std::string name = kxcCIdent(s->name);
        // Added for empty subobjects too: the second pass walks the subobjects in the same order
        // and reads this vector in step. The count includes the copies.
        written.push_back({name, static_cast<int32_t>(elements.size())});
        // An empty subobject gets no array, and its record then holds NULL.
        if (!elements.empty()) {
            kxcOutputArrayHead(chain, "KXS_MESHSET", "kxmeshsetlist_", name);
            for (const MeshsetElement& e : elements) {
                const KXC_TRIGROUP* g = e.group;
                if (o->debugComment) {
                    if (e.instanceOf < 0) {
                        const std::string comment = kxcCComment(g->name.c_str());
                        kxwPrintText(chain, "%s/* Meshset : %s */\n", {"\t", comment});
                    } else {
                        const char* node = e.instanceOf < object->nodes.count
                                               ? object->nodes.items[e.instanceOf].name.c_str()
                                               : "";
                        const std::string comment = kxcCComment(node);
                        kxwPrintText(chain, "%s/* Instance Meshset : Node %s */\n", {"\t", comment});
                    }
                }
                const auto it = listIndex.find(g->meshset);
                // A group whose mesh is not in the object's list gets -1.
                const int32_t vtxList = it != listIndex.end() ? it->second : -1;
                kxwPrintText(chain, "%s%s(\n", {"\t", "MSST"});
                kxcPrint(chain, "!gfff", "\t\t%s( % #.6fF, % #.6fF, % #.6fF ),\n",
                         {"MSST_CENTER", g->vector.x, g->vector.y, g->vector.z});
                kxcPrint(chain, "!gf", "\t\t%s( % #.6fF ),\n", {"MSST_RADIUS", g->radius});
                // The reserved form prints the node as a plain number, even for -1, where the
                // other form uses the nil name.
                if (form == KXC_MESHSET_RESERVED) kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"MSST_NODE", e.node});
                else PrintIndexField(chain, "MSST_NODE", "KXD_NODEIDX_NIL", e.node);
                PrintIndexField(chain, "MSST_MATRIX", "KXD_MTXIDX_NIL", e.matrix);
                kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"MSST_MATERIAL", g->materialIndex});
                kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"MSST_VTXLIST", vtxList});
                kxwPrint(chain, "!gi", "\t\t%s( %d )", {"MSST_PRIMLIST", e.primList});
                kxwPrintText(chain, ",\n");
                // The two forms end differently: three zero fields here, or one shader list
                // number. The last field is left without a comma, and the line after the branches
                // closes the record for both.
                if (form == KXC_MESHSET_RESERVED) {
                    kxwPrint(chain, "!gi", "\t\t%s( %u ),\n", {"MSST_RESERVED2", 0});
                    kxwPrint(chain, "!gi", "\t\t%s( %u ),\n", {"MSST_RESERVED1", 0});
                    kxwPrint(chain, "!gi", "\t\t%s( %u )", {"MSST_RESERVED0", 0});
                } else {
                    kxwPrint(chain, "!gi", "\t\t%s( %d )", {"MSST_SHADERLIST", e.shaderList});
                }
                kxwPrintText(chain, "\n%s),\n", {"\t"});
            }
            kxcOutputArrayEnd(chain);
        }
        if (s->array.count > 0) {
            kxcOutputArrayHead(chain, "Sint32", "kxtexnumlist_", name);
            kxwPrintText(chain, "\t");
            // Each number is followed by a comma, the last one too, which a C initialiser list
            // allows.
            for (int32_t i = 0; i < s->array.count; ++i) kxwPrint(chain, "i", "%d, ", {s->array.items[i]});
            kxwPrintText(chain, "\n");
            kxcOutputArrayEnd(chain);
        }
    }

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_SUBOBJ", "kxsubobjlist_", objectName);
    size_t k = 0;
    // The index k has to advance with s, as it is the one link between a subobject and what the
    // first pass noted about it.
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next, ++k) {
        const SubObjectOut& w = written[k];
        kxwPrintText(chain, "\t%s(\n", {"SUBOBJ"});
        kxwPrintText(chain, "%s%s(\n", {"\t\t", "SOBJ_TYPE"});
        kxcOutputFlags(chain, s->key, kSubObjectTypes, static_cast<int>(std::size(kSubObjectTypes)), "\t\t\t");
        kxwPrintText(chain, "%s),\n", {"\t\t"});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SOBJ_N_MSST", w.elements});
        // The pointer is written under the same test that decided whether the array exists; a
        // change to one test needs the same change to the other.
        if (w.elements > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"SOBJ_MSSTLIST", "kxmeshsetlist_", w.name});
        else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"SOBJ_MSSTLIST"});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SOBJ_N_TEX", s->array.count});
        if (s->array.count > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"SOBJ_TEXNUMLIST", "kxtexnumlist_", w.name});
        else kxwPrint(chain, "!g!gP0", "\t\t%s( %s )\n", {"SOBJ_TEXNUMLIST", "NULL"});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}
