// Removal of skipped and broken nodes, depth-first numbering, renumbering of
// everything that names a node, and the new node array.
#include <algorithm>
#include <cstring>
#include <vector>

#include "nodes/zqc_node.h"

namespace {

// Takes nodes out of an object's tree and renumbers what refers to them. zqcRemoveSkippedNodes
// edits links, translations and motion keys, then zqcNumberNodes stores in newIndex a depth-first
// number for each node still reachable from node 0 and -1 for the rest. The remap functions
// translate old indices through newIndex. zqcRelayoutNodes comes last: it walks the same links
// again to build the compact array and frees the old one, after which old indices mean nothing.
// Links must not change between numbering and relayout.
bool Valid(const KXC_ARRAY<KXC_NODE>& nodes, int32_t i) { return i >= 0 && i < nodes.count; }

// Shifts the translation keys of one node's motions in place. The values of a key start at its
// second float, so with a stride of 4 and channel 7, key 2 has x, y and z at floats 9, 10 and 11.
void AddOffset(KXC_OBJECT* object, int32_t node, const KXC_FLOAT3& offset) {
    for (KXC_MOTION* m = object->nodeMotions.head; m; m = m->next) {
        if (m->owner != node || !m->keys) continue;
        const size_t stride = zqcKeySize(m->keyType) / sizeof(float);
        float add[3];
        int values;
        switch (m->channel) {
            case 1: add[0] = offset.x; values = 1; break;
            case 2: add[0] = offset.y; values = 1; break;
            case 4: add[0] = offset.z; values = 1; break;
            case 7: add[0] = offset.x; add[1] = offset.y; add[2] = offset.z; values = 3; break;
            default: continue;
        }
        // A key type with too few floats for the channel is left alone, as the write would run
        // past the key.
        if (stride < static_cast<size_t>(values) + 1) continue;
        auto* keys = static_cast<float*>(m->keys);
        for (int32_t k = 0; k < m->keyCount; ++k)
            for (int v = 0; v < values; ++v) keys[static_cast<size_t>(k) * stride + 1 + v] += add[v];
    }
}

// Depth-first order of the nodes still linked below the root.
std::vector<int32_t> TreeOrder(const KXC_ARRAY<KXC_NODE>& nodes) {
    // Children are gathered forwards and pushed backwards, so the first child is popped first. If
    // 0 holds 1 and 2, and 1 holds 3, the order is 0, 1, 3, 2.
    std::vector<int32_t> order;
    if (nodes.count <= 0) return order;
    std::vector<int32_t> stack{0};
    std::vector<char> seen(static_cast<size_t>(nodes.count), 0);
    while (!stack.empty()) {
        const int32_t n = stack.back();
        stack.pop_back();
        if (seen[n]) continue;  // a broken link must not loop
        seen[n] = 1;
        order.push_back(n);
        std::vector<int32_t> children;
        // The size cap ends a sibling chain that loops among nodes not yet visited; seen cannot do
        // that alone, because it is set only when a node is popped.
        for (int32_t c = nodes[n].firstChild; Valid(nodes, c) && !seen[c] &&
                                              children.size() < static_cast<size_t>(nodes.count);
             c = nodes[c].nextSibling)
            children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

}  // namespace

// Works in two passes whose order is fixed: the first shifts motion keys and needs the original
// translations and child links, which the second overwrites.
int zqcRemoveSkippedNodes(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    if (nodes.count <= 0) return 0;

    // Translation channels of the children of skipped nodes take the skipped translations.
    struct Pending {
        int32_t node;
        bool has;
        KXC_FLOAT3 offset;
    };
    std::vector<Pending> stack{{0, false, {}}};
    int64_t steps = 0;
    while (!stack.empty() && steps++ < static_cast<int64_t>(nodes.count) * 4) {
        const Pending p = stack.back();
        stack.pop_back();
        const KXC_NODE& node = nodes[p.node];
        if (p.has) AddOffset(object, p.node, p.offset);
        // A skipped node hands down its own translation plus what it received, and any other node
        // ends the sum. Skipped A at x 1 above skipped B at x 2 gives B's children an offset of 3.
        Pending child{-1, false, {}};
        if (node.flags & ZQC_NODE_SKIP) {
            child.has = true;
            child.offset = node.translation;
            if (p.has) {
                child.offset.x += p.offset.x;
                child.offset.y += p.offset.y;
                child.offset.z += p.offset.z;
            }
        }
        int32_t guard = 0;
        for (int32_t c = node.firstChild; Valid(nodes, c) && guard++ < nodes.count; c = nodes[c].nextSibling) {
            child.node = c;
            stack.push_back(child);
        }
    }

    // Unlink. Each entry is the link word that holds a sibling list.
    struct List {
        int32_t* link;
        int32_t parent;
    };
    // The links are addresses inside the node array, so the array must not be reallocated while
    // this stack is in use.
    std::vector<List> lists{{&nodes[0].firstChild, 0}};
    steps = 0;
    const int64_t limit = static_cast<int64_t>(nodes.count) * 8 + 16;
    while (!lists.empty()) {
        List list = lists.back();
        lists.pop_back();
        int32_t* link = list.link;
        while (Valid(nodes, *link) && steps++ < limit) {
            KXC_NODE& node = nodes[*link];
            // Tested before the skip flag, so a node with both goes together with its subtree. The
            // link is not advanced: it now names the next sibling, which the loop tests in turn.
            if (node.flags & (ZQC_NODE_BREAK | ZQC_NODE_CIRCUMSPHERE | ZQC_NODE_FREEZE_PARENT)) {
                *link = node.nextSibling;
                continue;
            }
            if (node.flags & ZQC_NODE_SKIP) {
                if (!Valid(nodes, node.firstChild)) {
                    *link = node.nextSibling;
                    continue;
                }
                // Puts the children where the node stood: if S holds a and b and is followed by t,
                // the list becomes a, b, t. As translations are added at each splice, a skipped a
                // would later pass on the sum of both.
                int32_t last = -1;
                int32_t guard = 0;
                for (int32_t c = node.firstChild; Valid(nodes, c) && guard++ < nodes.count; c = nodes[c].nextSibling) {
                    KXC_NODE& child = nodes[c];
                    child.parent = list.parent;
                    child.translation.x += node.translation.x;
                    child.translation.y += node.translation.y;
                    child.translation.z += node.translation.z;
                    child.initTranslation.x += node.initTranslation.x;
                    child.initTranslation.y += node.initTranslation.y;
                    child.initTranslation.z += node.initTranslation.z;
                    last = c;
                }
                if (last >= 0) nodes[last].nextSibling = node.nextSibling;
                *link = node.firstChild;
                node.firstChild = -1;
                continue;  // the children now stand in this place
            }
            // A frozen node stays but loses its children; any other kept node queues its own child
            // list under its own index.
            if (node.flags & ZQC_NODE_FREEZE) node.firstChild = -1;
            else lists.push_back({&node.firstChild, *link});
            link = &node.nextSibling;
        }
    }
    return 0;
}

int zqcNumberNodes(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    // Nodes that the walk does not reach keep -1, which the remap functions read as removed.
    for (int32_t i = 0; i < nodes.count; ++i) nodes[i].newIndex = -1;
    const std::vector<int32_t> order = TreeOrder(nodes);
    for (size_t k = 0; k < order.size(); ++k) nodes[order[k]].newIndex = static_cast<int32_t>(k);
    return 0;
}

// Replaces old node indices in place, so it must run once per mesh: a second run would take new
// numbers for old ones. With vtxMinWtValue at 0.01, a weight of 0.001 on a removed node moves to
// node 0, while one of 0.5 ends with error 100.
int zqcRemapModelWeights(const KXC_ARRAY<KXC_NODE>* nodes, KXC_MESH* mesh, const KXRConvertOptions* options) {
    for (int32_t i = 0; i < mesh->weights.count; ++i) {
        KXC_WEIGHT& w = mesh->weights[i];
        if (w.node < 0) continue;
        const int32_t n = Valid(*nodes, w.node) ? (*nodes)[w.node].newIndex : -1;
        if (n >= 0) {
            w.node = n;
        } else if (w.weight >= options->vtxMinWtValue) {
            kxcError(100, "Vertex weights are attached to the skip node.");
            return 100;
        } else {
            w.node = 0;
        }
    }
    return 0;
}

int zqcRemapModels(KXC_OBJECT* object, const KXRConvertOptions* options) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    int32_t kept = 0;
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL model = object->meshModels[m];
        const int32_t n = Valid(nodes, model.nodeIndex) ? nodes[model.nodeIndex].newIndex : -1;
        if (n < 0) {
            // The local copy holds the only reference that is still followed to this model's data,
            // as its slot is about to be reused or cut off.
            zqcFreeMeshData(&model.mesh);
            zqcFreeArray(&model.polygons);
            zqcFreeTriangleList(&model.triangles);
            continue;
        }
        model.nodeIndex = n;
        object->meshModels[kept++] = model;
        if (const int r = zqcRemapModelWeights(&nodes, &object->meshModels[kept - 1].mesh, options)) {
            // Models not yet handled move down behind the kept ones, still with old node indices,
            // so that the count covers no freed model and each remaining mesh appears once.
            for (int32_t rest = m + 1; rest < object->meshModels.count; ++rest)
                object->meshModels[kept++] = object->meshModels[rest];
            object->meshModels.count = kept;
            return r;
        }
    }
    object->meshModels.count = kept;

    kept = 0;
    for (int32_t i = 0; i < object->instances.count; ++i) {
        KXC_INDEXPAIR pair = object->instances[i];
        const int32_t a = Valid(nodes, pair.first) ? nodes[pair.first].newIndex : -1;
        const int32_t b = Valid(nodes, pair.second) ? nodes[pair.second].newIndex : -1;
        // An instance needs both of its nodes; losing either one drops the pair.
        if (a < 0 || b < 0) continue;
        object->instances[kept++] = {a, b};
    }
    object->instances.count = kept;
    return 0;
}

int zqcRemapNodeMotions(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    for (KXC_MOTION* m = object->nodeMotions.head; m;) {
        // Read before the motion can be freed.
        KXC_MOTION* next = m->next;
        const int32_t n = Valid(nodes, m->owner) ? nodes[m->owner].newIndex : -1;
        if (n < 0) {
            zqcRemoveMotion(&object->nodeMotions, m);
            zqcFreeMotion(m);
        } else {
            m->owner = n;
        }
        m = next;
    }
    return 0;
}

int zqcSortNodeMotions(KXC_MOTIONLIST* list) {
    std::vector<KXC_MOTION*> motions;
    for (KXC_MOTION* m = list->head; m; m = m->next) motions.push_back(m);
    // The sort is stable, so motions of one owner keep their relative order. With the pointers
    // held in the vector, the list can be emptied and rebuilt.
    std::stable_sort(motions.begin(), motions.end(),
                     [](const KXC_MOTION* a, const KXC_MOTION* b) { return a->owner < b->owner; });
    list->head = list->tail = nullptr;
    list->count = 0;
    for (KXC_MOTION* m : motions) zqcAppendMotion(list, m);
    return 0;
}

int zqcRelayoutNodes(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    if (nodes.count <= 0) return 0;
    const std::vector<int32_t> order = TreeOrder(nodes);
    auto* fresh = static_cast<KXC_NODE*>(ZQC_MALLOC(sizeof(KXC_NODE) * (order.size() ? order.size() : 1)));
    if (!fresh) {
        kxcError(201, "Memory allocation error[Node Sort]");
        return 201;
    }
    // Maps old indices to new ones. Nodes outside the tree keep -1, so a link to one of them turns
    // into an empty link.
    std::vector<int32_t> position(static_cast<size_t>(nodes.count), -1);
    for (size_t k = 0; k < order.size(); ++k) position[order[k]] = static_cast<int32_t>(k);
    auto at = [&](int32_t old) { return Valid(nodes, old) ? position[old] : -1; };
    for (size_t k = 0; k < order.size(); ++k) {
        KXC_NODE copy = nodes[order[k]];
        copy.parent = k == 0 ? -1 : at(copy.parent);
        copy.firstChild = at(copy.firstChild);
        copy.nextSibling = k == 0 ? -1 : at(copy.nextSibling);
        copy.newIndex = static_cast<int32_t>(k);
        fresh[k] = copy;
    }
    // IK chain roots name their joints and effector by index.
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t old = order[k];
        if (!(nodes[old].flags & (ZQC_NODE_IK_EFFECTOR | ZQC_NODE_IK_JOINT))) continue;
        // The search reads the old nodes and writes only to the new ones. If ids were compared in
        // the new copy, a slot just changed from 5 to 3 could match again when the node with old
        // index 3 comes up.
        int32_t root = nodes[old].parent;
        for (int32_t guard = 0; Valid(nodes, root) && !(nodes[root].flags & ZQC_NODE_IK_ROOT) && guard < nodes.count;
             ++guard)
            root = nodes[root].parent;
        if (!Valid(nodes, root) || position[root] < 0) continue;
        if (!(nodes[root].flags & (ZQC_NODE_SI_CHAIN | ZQC_NODE_XSI_CHAIN))) continue;
        for (int j = 0; j < 3; ++j)
            if (nodes[root].chainNodeIds[j] == old) fresh[position[root]].chainNodeIds[j] = static_cast<int32_t>(k);
    }
    // The old array has to live until here, since the chain search above still reads its parents,
    // flags and ids.
    zqcFree(nodes.items);
    nodes.items = fresh;
    nodes.count = static_cast<int32_t>(order.size());
    nodes.capacity = nodes.count;
    return 0;
}
