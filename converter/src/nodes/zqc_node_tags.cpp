// Node and object tags in names, node usage marks and sibling order.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "nodes/zqc_node.h"
#include "driver/zqc_stages.h"

namespace {

// Turns tags in node names into flags and values, marks which nodes carry geometry or can go, and
// orders siblings. zqcApplyNodeNameTags reads the codes behind "__Kn", writes them through the
// pointers of a TagTarget and cuts them from the name. zqcMarkNodeUsage runs the marking steps in
// sequence, each building on the flags left by the one before. Those steps use index ranges and a
// backward loop that rely on the node array being in depth-first order. zqcSortSiblingNodes
// changes links only, so indices stay valid.
struct TagTarget {
    uint32_t* flags;
    uint32_t* userValue;
    int32_t* reNumber;
};

// Flags add up over several codes, while a user value or a Re number is replaced by a later code.
enum class Effect { Flags, User, Re };

struct TagEntry {
    const char* text;
    Effect effect;
    uint32_t value;
};

// Table order matters: a code applies every entry that is a prefix of it.
const TagEntry kNodeTags[] = {
    {"Bk", Effect::Flags, ZQC_NODE_BREAK},
    {"Sp", Effect::Flags, ZQC_NODE_SKIP},
    {"Fzp", Effect::Flags, ZQC_NODE_FREEZE_PARENT},
    {"Fz", Effect::Flags, ZQC_NODE_FREEZE},
    {"Cs", Effect::Flags, ZQC_NODE_CIRCUMSPHERE},
    {"Rr", Effect::Flags, ZQC_NODE_ROTATION_RESET},
    {"Hdb", Effect::Flags, ZQC_NODE_HIDE_BRANCH},
    {"Hd", Effect::Flags, ZQC_NODE_HIDE},
    {"Nb", Effect::Flags, ZQC_NODE_NO_BREAK},
    {"X", Effect::User, 0},
    {"Re1", Effect::Re, 1}, {"Re2", Effect::Re, 2}, {"Re3", Effect::Re, 3},
    {"Re4", Effect::Re, 4}, {"Re5", Effect::Re, 5}, {"Re6", Effect::Re, 6},
    {"Re7", Effect::Re, 7}, {"Re8", Effect::Re, 8}, {"Re9", Effect::Re, 9},
};

// Applied to the root's name alone. The root goes through the node table too, so Bk there sets
// both the object's skip flag and the root's break flag.
const TagEntry kObjectTags[] = {
    {"Bk", Effect::Flags, ZQC_OBJECT_SKIP},
    {"Df", Effect::Flags, ZQC_OBJECT_FOG_OFF},
    {"St", Effect::Flags, ZQC_OBJECT_SEPARATE_NODES},
};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Position of "Kn" after the first "__" run that leads to it, or npos.
size_t FindTagPrefix(const char* name) {
    // Extra underscores are stepped over: in arm___KnSp the run starts at 3 and the result is 6.
    // If something else follows the run, the search goes on behind it, so the tag in a__b__KnSp is
    // still found.
    const size_t n = std::strlen(name);
    size_t i = 0;
    while (i + 1 < n) {
        if (name[i] == '_' && name[i + 1] == '_') {
            size_t j = i + 2;
            for (;;) {
                if (j + 1 < n + 1 && name[j] == 'K' && name[j + 1] == 'n') return j;
                if (j < n && name[j] == '_') {
                    ++j;
                    continue;
                }
                break;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return static_cast<size_t>(-1);
}

uint32_t ReadUserValue(const char* rest, size_t length) {
    // Up to 13 characters and the terminator fit the buffer; a longer text gives all bits set.
    if (length >= 14) return 0xFFFFFFFFu;
    char buffer[16];
    std::memcpy(buffer, rest, length);
    buffer[length] = '\0';
    // Base 0 lets the prefix choose the number system: 12 gives 12, 0x1f gives 31 and 010 gives 8.
    // Hex digits have to be lower case, since a capital starts a new code. An empty text gives 0.
    return static_cast<uint32_t>(std::strtoul(buffer, nullptr, 0));
}

template <size_t N>
void ReadTags(const char* name, const TagEntry (&table)[N], const TagTarget& target) {
    const size_t kn = FindTagPrefix(name);
    if (kn == static_cast<size_t>(-1)) return;
    const char* p = name + kn + 2;
    // Codes run up to the next double underscore or the end of the name. Each is a capital with
    // the lower-case letters and digits behind it, so SpX12 is read as Sp and then X12.
    while (*p && !(p[0] == '_' && p[1] == '_')) {
        if (!IsUpper(*p)) {
            ++p;
            continue;
        }
        const char* code = p++;
        while (IsLowerOrDigit(*p)) ++p;
        const size_t length = static_cast<size_t>(p - code);
        for (const TagEntry& entry : table) {
            const size_t tl = std::strlen(entry.text);
            // The entry only has to begin the code, and a match does not end the loop. Fzp
            // therefore sets freeze parent and freeze, and Re12 counts as Re1.
            if (tl > length || std::memcmp(entry.text, code, tl) != 0) continue;
            switch (entry.effect) {
                case Effect::Flags: *target.flags |= entry.value; break;
                case Effect::User:
                    if (target.userValue) *target.userValue = ReadUserValue(code + tl, length - tl);
                    break;
                case Effect::Re:
                    if (target.reNumber) *target.reNumber = static_cast<int32_t>(entry.value);
                    break;
            }
        }
    }
}

bool Valid(const KXC_ARRAY<KXC_NODE>& nodes, int32_t i) { return i >= 0 && i < nodes.count; }

}  // namespace

size_t zqcNodeNameTagCut(const char* name) {
    const size_t kn = FindTagPrefix(name);
    // Two underscores always stand before Kn, so the subtraction cannot wrap. The name arm__KnSp
    // is cut to arm; a third underscore would stay in the name.
    return kn == static_cast<size_t>(-1) ? std::strlen(name) : kn - 2;
}

int zqcApplyNodeNameTags(KXC_OBJECT* object, const KXRConvertOptions*) {
    if (object->nodes.count <= 0) return 0;
    // Object tags are read first because the loop below cuts the root's name as well.
    ReadTags(object->nodes[0].name.c_str(), kObjectTags, {&object->flags, nullptr, nullptr});
    for (int32_t i = 0; i < object->nodes.count; ++i) {
        KXC_NODE& node = object->nodes[i];
        ReadTags(node.name.c_str(), kNodeTags, {&node.flags, &node.userValue, &node.reNumber});
        if (node.name.text) {
            const size_t keep = zqcNodeNameTagCut(node.name.text);
            node.name.text[keep] = '\0';
            node.name.length = keep;
        }
    }
    return 0;
}

int zqcFlagNodeGeometry(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    for (int32_t i = 0; i < nodes.count; ++i) nodes[i].flags &= ~0xfu;
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        const KXC_MESHMODEL& model = object->meshModels[m];
        const KXC_MESH& mesh = model.mesh;
        if (!Valid(nodes, model.nodeIndex)) continue;
        // The owner's flags gather in a local: the node writes in the loop
        // would otherwise keep them in memory through every corner.
        uint32_t ownerFlags = 0;
        for (int32_t v = 0; v < mesh.polygonVertices.count; ++v) {
            const KXC_POLYVERTEX& pv = mesh.polygonVertices[v];
            // A corner without weights is rigid and one with weights belongs to an envelope, so a
            // mesh with both kinds gives its owner both flags.
            if (pv.weightCount <= 0) {
                ownerFlags |= ZQC_NODE_RIGID_MESH;
                continue;
            }
            ownerFlags |= ZQC_NODE_ENVELOPE_MESH;
            for (int32_t w = 0; w < pv.weightCount; ++w) {
                const int32_t e = pv.weightStart + w;
                if (e < 0 || e >= mesh.weights.count) break;
                const int32_t bone = mesh.weights[e].node;
                if (Valid(nodes, bone)) nodes[bone].flags |= ZQC_NODE_BONE;
            }
        }
        nodes[model.nodeIndex].flags |= ownerFlags;
    }
    if ((object->flags & ZQC_OBJECT_SEPARATE_NODES) && nodes.count > 0) {
        for (int32_t top = nodes[0].firstChild, guard = 0; Valid(nodes, top) && guard < nodes.count;
             top = nodes[top].nextSibling, ++guard) {
            const int32_t next = nodes[top].nextSibling;
            // The subtree is the index range up to the next sibling: top 1 with sibling 4 covers 1
            // to 3. Without a sibling further on, it reaches to the end of the array.
            const int32_t end = (next > top && next <= nodes.count) ? next : nodes.count;
            for (int32_t i = top; i < end; ++i) {
                const uint32_t f = nodes[i].flags;
                if (f & ZQC_NODE_BONE) nodes[top].flags |= 0x10;
                if (f & ZQC_NODE_ENVELOPE_MESH) nodes[top].flags |= 0x20;
                // 0x30 holds both marks, so there is nothing left to find. The 0x20 part is what
                // zqcSeparateNodes looks for.
                if (f & ZQC_NODE_RIGID_MESH) {
                    nodes[top].flags |= 0x30;
                    break;
                }
            }
        }
    }
    return 0;
}

int zqcMarkRemovableNodes(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    // Going backwards decides children before their parents, and the root is left out. In a chain
    // 1, 2, 3 with a mesh on 1 only, 3 is marked as a leaf, then 2 because its one child is
    // broken, and 1 stays.
    for (int32_t i = nodes.count - 1; i >= 1; --i) {
        KXC_NODE& node = nodes[i];
        if (!(node.flags & (ZQC_NODE_RIGID_MESH | ZQC_NODE_ENVELOPE_MESH | ZQC_NODE_BONE))) {
            bool allBroken = true;
            for (int32_t c = node.firstChild, guard = 0; Valid(nodes, c) && guard < nodes.count;
                 c = nodes[c].nextSibling, ++guard)
                if (!(nodes[c].flags & ZQC_NODE_BREAK)) allBroken = false;
            if (allBroken) node.flags |= ZQC_NODE_BREAK;
        }
        // A skipped node is replaced by its children; with none to take its place it is simply
        // removed, even if it carries geometry.
        if ((node.flags & ZQC_NODE_SKIP) && !Valid(nodes, node.firstChild)) node.flags |= ZQC_NODE_BREAK;
    }
    return 0;
}

int zqcKeepRequiredNodes(KXC_OBJECT* object) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    for (int32_t i = 0; i < nodes.count; ++i) {
        if (!(nodes[i].flags & ZQC_NODE_NO_BREAK)) continue;
        nodes[i].flags &= ~ZQC_NODE_BREAK;
        for (int32_t a = nodes[i].parent, guard = 0; Valid(nodes, a) && guard < nodes.count;
             a = nodes[a].parent, ++guard) {
            KXC_NODE& ancestor = nodes[a];
            ancestor.flags |= ZQC_NODE_NO_BREAK;
            if (ancestor.flags & ZQC_NODE_BREAK) {
                // Clearing break on an ancestor would bring back its other children too, so they
                // take over the flag. If broken A holds the required B and also C, A and B stay
                // and C is marked. B already carries the no-break flag here, as the walk sets it
                // on its way up.
                for (int32_t c = ancestor.firstChild, g2 = 0; Valid(nodes, c) && g2 < nodes.count;
                     c = nodes[c].nextSibling, ++g2)
                    if (!(nodes[c].flags & ZQC_NODE_NO_BREAK)) nodes[c].flags |= ZQC_NODE_BREAK;
            }
            ancestor.flags &= ~ZQC_NODE_BREAK;
        }
    }
    return 0;
}

int zqcMarkNodeUsage(KXC_OBJECT* object, const KXRConvertOptions* options) {
    // The order matters: removal is decided from the geometry flags, and the no-break pass then
    // takes back marks on required nodes and their ancestors.
    zqcFlagNodeGeometry(object);
    if (options->optimizeTerminalNode) zqcMarkRemovableNodes(object);
    zqcKeepRequiredNodes(object);
    return 0;
}

int zqcSortSiblingNodes(KXC_OBJECT* object, const KXRConvertOptions* options) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    if (nodes.count <= 0) return 0;
    auto* table = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * static_cast<size_t>(nodes.count)));
    if (!table) {
        kxcError(201, "Memory allocation error[Node Sort Table]");
        return 201;
    }
    // Joints and effectors go ahead of other siblings whatever the options say; with name sorting
    // off, the stable sort keeps the rest in their present order.
    auto kindRank = [&](int32_t i) { return nodes[i].flags & (ZQC_NODE_IK_JOINT | ZQC_NODE_IK_EFFECTOR); };
    auto before = [&](int32_t a, int32_t b) {
        const uint32_t ka = kindRank(a), kb = kindRank(b);
        if (ka != kb) return ka > kb;
        if (!options->sortSiblingNode) return false;
        // Names compare byte by byte, so n10 comes before n2 and capitals before lower case. Type
        // 1 reverses this.
        const int c = std::strcmp(nodes[a].name.c_str(), nodes[b].name.c_str());
        return options->sortSiblingNodeType == 1 ? c > 0 : c < 0;
    };
    // Every sibling list is sorted on its own, so the lists can go in any order.
    auto sortList = [&](int32_t head, int32_t* headOut) {
        int32_t n = 0;
        for (int32_t c = head; Valid(nodes, c) && n < nodes.count; c = nodes[c].nextSibling) table[n++] = c;
        if (n < 2) return;
        std::stable_sort(table, table + n, before);
        for (int32_t k = 0; k < n; ++k) nodes[table[k]].nextSibling = k + 1 < n ? table[k + 1] : -1;
        *headOut = table[0];
    };
    // The root stays alone at the head of the array.
    for (int32_t i = 0; i < nodes.count; ++i) sortList(nodes[i].firstChild, &nodes[i].firstChild);
    zqcFree(table);
    return 0;
}
