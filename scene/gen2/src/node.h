// ZQR_CORE::Node: the transform hierarchy of an object, encoded in its node
// list by indices. Every node knows its parent, its first child and its child
// count; the children of a node stand next to one another, and a parent
// stands before its children, so position 0 holds a top-level node (the one
// the owner's member refers to).
#pragma once

#include <cstdint>

#include "std_list.h"

namespace ZQR_CORE {

class NodeElm : public StdListElm {
public:
    // A new top-level node with the next node ID; null when memory runs out.
    static NodeElm* Create();

    void Initialize() override;
    StdListElm* Copy() override;

    int32_t SetValueByID(int32_t memberId, const ZQR2::Value& value) override;
    int32_t GetValueByID(int32_t memberId, ZQR2::Value& value) override;
    // Splitting detaches the node at the position with its subtree; an
    // appended list's top-level run becomes this node's next siblings.
    int32_t SplitAt(int32_t index) override;
    int32_t AppendList(IBaseList* other) override;

    // Nodes of this node's list whose item has one of the types.
    int32_t CountItems(const int32_t* types, int32_t count);
    // Key frame range of the node's motion: none is known, so 0 and start
    // and end untouched.
    int32_t GetMotionRange(float* start, float* end);
    int32_t GetItemType();

    NodeElm* GetParent();
    NodeElm* GetChild(int32_t i);
    int32_t GetChildCount() const { return childCount_; }
    NodeElm* GetNextSibling();
    NodeElm* GetPreSibling();
    int32_t GetSiblingCount();

    // Tree operations: 0, ZQR_ERR_SET_HANDLE_TYPE for a link that would make
    // a node its own ancestor, 1 when memory for the work runs out.
    int32_t SetParent(NodeElm* node);
    int32_t SetChild(NodeElm* node);
    int32_t SetSibling(NodeElm* node);
    int32_t SetPreSibling(NodeElm* node);
    // The node with its subtree leaves the list (nothing for a top-level node).
    int32_t DetachSubtree();
    int32_t DetachChildren();
    int32_t ClearChildLinks();
    // Takes the child at an absolute position out of the run: it becomes a
    // top-level node just behind its former siblings. 1 done, 0 outside.
    int32_t RemoveChild(int32_t index);
    void UnlinkFromParent();

    int32_t ParentIndex() const { return parent_; }
    int32_t FirstChildIndex() const { return firstChild_; }

private:
    NodeElm(unsigned char* storage);
    NodeElm* At_(int32_t position);
    // The first top-level node of the list and the length of the run from it.
    void TopRun(int32_t* first, int32_t* length);
    // Moves the subtrees of n sibling nodes from s into a new list.
    int32_t SplitOff(int32_t s, int32_t n);
    // The node's top-level run next to this node: after it (1) or before (0).
    int32_t InsertSiblings(NodeElm* node, int32_t after);
    // Whether the node is this one or stands above it.
    bool IsSelfOrAncestor(NodeElm* node);
    // Refuses a tree link with the offending value.
    int32_t RefuseLink(int32_t memberId, IRef* value);

    int32_t parent_ = -1;
    int32_t firstChild_ = -1;
    int32_t childCount_ = 0;
};

}  // namespace ZQR_CORE
