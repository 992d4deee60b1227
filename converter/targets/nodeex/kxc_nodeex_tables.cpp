// Node-ex tables: meshsets grouped by node, with each mesh node's materials,
// vertex lists, primitive lists, material sets and textures.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "nodeex/kxc_nodeex.h"
#include "nodes/zqc_node.h"
#include "records/kxc_out_common.h"

namespace {

constexpr uint32_t kGeometry = ZQC_NODE_RIGID_MESH | ZQC_NODE_ENVELOPE_MESH;
// Chain root, chain bone, effector.
constexpr uint32_t kChainElement = ZQC_NODE_IK_ROOT | ZQC_NODE_IK_JOINT | ZQC_NODE_IK_EFFECTOR;

int32_t KindOf(const KXC_NODE& node, bool meshObject) {
    if (meshObject) return KXC_NODEEX_NONE;
    if (node.flags & kGeometry) return KXC_NODEEX_MESH;
    if (node.flags & kChainElement) return KXC_NODEEX_SIBONE;
    return KXC_NODEEX_NULL;
}

// The object's own pointer lists use its name; a node of the same name
// must not take their labels.
void NameNodes(const KXC_OBJECT* object, const KXC_OBJECT* tree, std::vector<KXCNodeExNode>& nodes) {
    const std::string objectName = kxcCIdent(object->name);
    std::unordered_set<std::string> taken{objectName};
    for (int32_t i = 0; i < tree->nodes.count; ++i) {
        nodes[i].name = kxcCIdent(tree->nodes[i].name);
        taken.insert(nodes[i].name);
    }
    for (KXCNodeExNode& n : nodes) {
        n.listName = n.name;
        if (n.name != objectName) continue;
        do n.listName += "_node";
        while (taken.count(n.listName));
        taken.insert(n.listName);
    }
}

}  // namespace

int kxcBuildNodeExTables(const KXC_OBJECT* object, const KXC_OBJECT* tree, KXCNodeExTables* t) {
    int result = 0;
    t->meshObject = (object->flags & ZQC_OBJECT_MESH_ONLY) != 0;
    t->listsWritten = (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) == 0;
    t->meshsets.clear();
    t->nodes.assign(static_cast<size_t>(std::max(tree->nodes.count, 0)), KXCNodeExNode{});
    const int32_t nodeCount = static_cast<int32_t>(t->nodes.size());
    const int32_t materialCount = std::max(object->materials.count, 0);
    const int32_t textureCount = std::max(object->pictures.count, 0);

    std::unordered_map<const KXC_MESH*, int32_t> listIndex;
    int32_t lists = 0;
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) listIndex.emplace(l, lists++);

    // Meshsets, and per material the first one that uses it.
    std::vector<int32_t> firstUse(static_cast<size_t>(materialCount), -1);
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            const auto list = g->meshset ? listIndex.find(g->meshset) : listIndex.end();
            const int32_t k = static_cast<int32_t>(t->meshsets.size());
            t->meshsets.push_back({g, s->key & KXC_NODEEX_KIND_BITS, g->nodeIndex, g->skinMatrixIndex,
                                   g->materialIndex, list != listIndex.end() ? list->second : -1, -1, -1, -1});
            if (g->materialIndex >= 0 && g->materialIndex < materialCount && firstUse[g->materialIndex] < 0)
                firstUse[g->materialIndex] = k;
        }
    }

    for (int32_t i = 0; i < nodeCount; ++i) t->nodes[i].kind = KindOf(tree->nodes[i], t->meshObject);
    NameNodes(object, tree, t->nodes);

    // Meshsets bucketed by node, meshset order kept within a bucket.
    std::vector<int32_t> start(static_cast<size_t>(nodeCount) + 1, 0);
    for (const KXCNodeExMeshset& m : t->meshsets) {
        const bool nodeOk = m.node >= 0 && m.node < nodeCount;
        const bool materialOk = m.material >= 0 && m.material < materialCount;
        if (nodeOk && materialOk) {
            ++start[m.node + 1];
            continue;
        }
        kxcError(100, nodeOk ? "The meshset has no valid material.[Meshset \"%s\"]"
                             : "The meshset belongs to no node of the node tree.[Meshset \"%s\"]",
                 m.group->name.c_str());
        result = 100;
    }
    for (int32_t i = 0; i < nodeCount; ++i) start[i + 1] += start[i];
    std::vector<int32_t> byNode(static_cast<size_t>(start[nodeCount]));
    {
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t k = 0; k < static_cast<int32_t>(t->meshsets.size()); ++k) {
            const KXCNodeExMeshset& m = t->meshsets[k];
            if (m.node >= 0 && m.node < nodeCount && m.material >= 0 && m.material < materialCount)
                byNode[fill[m.node]++] = k;
        }
    }

    // Scratch maps shared by all nodes; a stamp tells whose entry it is.
    std::vector<int32_t> materialStamp(static_cast<size_t>(materialCount), -1), materialSlot(materialStamp.size());
    std::vector<int32_t> listStamp(static_cast<size_t>(lists), -1), listSlot(listStamp.size());
    std::vector<int32_t> textureStamp(static_cast<size_t>(textureCount), -1);
    for (int32_t j = 0; j < nodeCount; ++j) {
        if (start[j] == start[j + 1]) continue;
        KXCNodeExNode& node = t->nodes[j];
        node.kind = KXC_NODEEX_MESH;
        for (int32_t b = start[j]; b < start[j + 1]; ++b) {
            const int32_t k = byNode[b];
            KXCNodeExMeshset& m = t->meshsets[k];
            node.meshKind |= m.kind;
            if (materialStamp[m.material] != j) {
                materialStamp[m.material] = j;
                node.materials.push_back(m.material);
                const KXC_MATERIAL& material = object->materials[m.material];
                for (int32_t x = 0; x < material.textures.count; ++x) {
                    const int32_t p = material.textures[x].pictureIndex;
                    if (p < 0 || p >= textureCount || textureStamp[p] == j) continue;
                    textureStamp[p] = j;
                    node.textures.push_back(p);
                }
            }
            if (m.vertexList >= 0) {
                if (listStamp[m.vertexList] != j) {
                    listStamp[m.vertexList] = j;
                    listSlot[m.vertexList] = static_cast<int32_t>(node.vertexLists.size());
                    node.vertexLists.push_back(m.group->meshset);
                }
                m.localVertexList = listSlot[m.vertexList];
            }
            m.localPrimList = static_cast<int32_t>(node.primLists.size());
            node.primLists.push_back(k);
        }
        // Materials and textures are numbered in object order.
        std::sort(node.materials.begin(), node.materials.end());
        std::sort(node.textures.begin(), node.textures.end());
        node.sets.resize(node.materials.size());
        for (size_t n = 0; n < node.materials.size(); ++n) {
            const int32_t material = node.materials[n];
            materialSlot[material] = static_cast<int32_t>(n);
            node.sets[n] = {0, material, static_cast<int32_t>(n), firstUse[material], {}};
        }
        for (int32_t b = start[j]; b < start[j + 1]; ++b) {
            const int32_t k = byNode[b];
            KXCNodeExMeshset& m = t->meshsets[k];
            m.localMaterial = materialSlot[m.material];
            KXCNodeExMaterialSet& set = node.sets[m.localMaterial];
            set.kind |= m.kind;
            set.meshsets.push_back(k);
        }
    }
    return result;
}
