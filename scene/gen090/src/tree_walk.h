// Walks over the object chain and node trees of a scene, without recursion.
#pragma once

#include <unordered_set>
#include <vector>

#include "records.h"
#include "schema.h"

namespace zqr090 {

// Objects from `first` along NextObject; stops when visit returns true.
template <class F>
void* ForEachObject(void* first, F&& visit) {
    const Member& next = M(id::kObject, id::kNextObject);
    CycleGuard guard;
    for (void* o = first; o && !guard.Seen(o); o = PointerSlot(o, next))
        if (visit(o)) return o;
    return nullptr;
}

// Node records under and after `root` in search order: for each node the
// subtree under ChildPtr, then the nodes along SiblingPtr, then the node
// itself (so a descendant comes before its ancestor). Stops when visit
// returns true and gives that node.
template <class F>
void* ForEachNode(void* root, F&& visit) {
    if (!root) return nullptr;
    const Member& child = M(id::kNode, id::kChildPtr);
    const Member& sibling = M(id::kNode, id::kSiblingPtr);
    struct Frame {
        void* node;
        int stage;
    };
    std::vector<Frame> stack{{root, 0}};
    std::unordered_set<void*> seen{root};
    auto push = [&](void* n) {
        if (n && seen.insert(n).second) stack.push_back({n, 0});
    };
    while (!stack.empty()) {
        Frame& top = stack.back();
        void* node = top.node;
        switch (top.stage++) {
            case 0: push(PointerSlot(node, child)); break;
            case 1: push(PointerSlot(node, sibling)); break;
            default:
                stack.pop_back();
                if (visit(node)) return node;
        }
    }
    return nullptr;
}

}  // namespace zqr090
