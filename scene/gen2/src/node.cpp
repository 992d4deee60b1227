/*
 * Keeps a forest in a flat list: tree links are positions in that list, so a change of order has
 * to rewrite the links along with the pointers. Queries only read these positions and their
 * neighbours. SplitOff is the common way out of a list, and SetChild and InsertSiblings are the
 * ways in, both detaching the incoming node first where needed. Detaching can give a node another
 * list and another position, so callers read vector_ and index_ again afterwards. The tree
 * operations return bare codes; access by member ID turns a refused link into an error report.
 */
#include "node.h"

#include <cstring>
#include <memory>
#include <new>

#include "cast_cache.h"
#include "class_schema.h"
#include "error.h"
#include "laid_out_storage.h"
#include "new_element.h"
#include "value.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

constexpr int32_t kNodeType = 0x3000;
constexpr int32_t kItemMember = 0x50008;
constexpr int32_t kParentMember = 0x50025;
constexpr int32_t kChildMember = 0x50026;
constexpr int32_t kSiblingMember = 0x50027;
constexpr int32_t kPreSiblingMember = 0x50028;
constexpr int32_t kItemTypeMember = 0x800001;

}  // namespace

NodeElm::NodeElm(unsigned char* storage) : StdListElm(&zqNodeInfo, storage) {}

NodeElm* NodeElm::Create() {
    unsigned char* storage = NewStorage(&zqNodeInfo);
    if (!storage) return nullptr;
    auto* node = new NodeElm(storage);
    if (!node) {
        DestroyStorage(zqNodeInfo, storage);
        zqMemFree(nullptr, storage);
        return nullptr;
    }
    // Drawn last, once both allocations have succeeded, so a failed creation uses up no node ID.
    PrepareNewElement(&zqNodeInfo, storage);
    return node;
}

StdListElm* NodeElm::Copy() {
    unsigned char* storage = NewStorage(info_);
    if (!storage) return nullptr;
    auto* copy = new NodeElm(storage);
    if (!copy) {
        DestroyStorage(*info_, storage);
        zqMemFree(nullptr, storage);
        return nullptr;
    }
    CopyInto(copy);
    // The links are positions, copied unchanged: they fit only a list that holds the copies in the
    // same order as the originals.
    copy->parent_ = parent_;
    copy->firstChild_ = firstChild_;
    copy->childCount_ = childCount_;
    return copy;
}

void NodeElm::Initialize() {
    StdListElm::Initialize();
    parent_ = -1;
    firstChild_ = -1;
    childCount_ = 0;
}

// No checks here: the caller must know that the node is in a list and that the position lies
// within it.
NodeElm* NodeElm::At_(int32_t position) { return static_cast<NodeElm*>(vector_->items_[position]); }

// ---- queries -----------------------------------------------------------------

int32_t NodeElm::CountItems(const int32_t* types, int32_t count) {
    CParameter* item = info_->FindParameter(kItemMember);
    if (!item) return 0;
    // A node outside any list counts as a list of one, itself.
    const int32_t n = vector_ ? vector_->count_ : 1;
    int32_t found = 0;
    for (int32_t i = 0; i < n; ++i) {
        NodeElm* node = vector_ ? At_(i) : this;
        IRef* held = *reinterpret_cast<IRef**>(node->storage_ + item->GetOffset());
        if (!held) continue;
        const int32_t type = held->GetType();
        for (int32_t t = 0; t < count; ++t)
            if (types[t] == type) {
                // Leaving the inner loop counts a node once, even if its type is given twice.
                ++found;
                break;
            }
    }
    return found;
}

int32_t NodeElm::GetMotionRange(float*, float*) { return 0; }

int32_t NodeElm::GetItemType() {
    CParameter* item = info_->FindParameter(kItemMember);
    IRef* held = item ? *reinterpret_cast<IRef**>(storage_ + item->GetOffset()) : nullptr;
    return held ? held->GetType() : 0;
}

// Null means either a top-level node or a node outside any list.
NodeElm* NodeElm::GetParent() { return vector_ && parent_ >= 0 ? At_(parent_) : nullptr; }

// Here i counts from the first child, unlike RemoveChild, which takes a list position. With
// firstChild_ 4 and three children, i = 2 gives position 6.
NodeElm* NodeElm::GetChild(int32_t i) {
    if (!vector_ || i < 0 || i >= childCount_) return nullptr;
    return At_(firstChild_ + i);
}

// Siblings are neighbours in the list, so the next node is one exactly when its parent index is
// equal. Top-level nodes share the index -1 and so count as siblings while they stand side by
// side.
NodeElm* NodeElm::GetNextSibling() {
    if (!vector_ || index_ + 1 >= vector_->count_) return nullptr;
    NodeElm* next = At_(index_ + 1);
    return next->parent_ == parent_ ? next : nullptr;
}

NodeElm* NodeElm::GetPreSibling() {
    if (!vector_ || index_ <= 0) return nullptr;
    NodeElm* previous = At_(index_ - 1);
    return previous->parent_ == parent_ ? previous : nullptr;
}

// Parent indices -1, -1, 0, 0 give first 0 and length 2. The run ends at the first node with a
// parent, so a top-level node further back is not part of it. A node outside a list gives 0 and 1.
void NodeElm::TopRun(int32_t* first, int32_t* length) {
    const int32_t n = vector_ ? vector_->count_ : 1;
    int32_t f = 0;
    while (f < n && vector_ && At_(f)->parent_ != -1) ++f;
    if (f == n) f = 0;
    int32_t end = f;
    while (end < n && (!vector_ || At_(end)->parent_ == -1)) ++end;
    *first = f;
    *length = end - f;
}

// The count includes the node itself. For a top-level node it is the length of the run TopRun
// finds.
int32_t NodeElm::GetSiblingCount() {
    if (NodeElm* parent = GetParent()) return parent->childCount_;
    int32_t first = 0, length = 0;
    TopRun(&first, &length);
    return length;
}

// Climbs the parent indices until -1. It ends because a parent stands before its children, so each
// step goes to a smaller position.
bool NodeElm::IsSelfOrAncestor(NodeElm* node) {
    if (node == this) return true;
    if (!vector_ || node->vector_ != vector_) return false;
    for (int32_t p = parent_; p >= 0; p = At_(p)->parent_)
        if (p == node->index_) return true;
    return false;
}

// ---- split-off -----------------------------------------------------------------

int32_t NodeElm::SplitOff(int32_t s, int32_t n) {
    StdListVector* list = vector_;
    if (!list) return ZQR_SUCCESS;
    const int32_t count = list->count_;
    // Position 0 never leaves, so the old list cannot become empty. A first child of -1 or an
    // empty range also ends here, which lets callers pass their links unchecked.
    if (s <= 0 || n <= 0 || count == 1 || s >= count) return ZQR_SUCCESS;
    // Summed in 64 bits so that a large n cannot overflow before it is cut to the end of the list.
    if (int64_t(s) + n > count) n = count - s;

    std::unique_ptr<uint8_t[]> marked(new (std::nothrow) uint8_t[size_t(count)]());
    std::unique_ptr<int32_t[]> fields(new (std::nothrow) int32_t[size_t(count) * 4]);
    if (!marked || !fields) return 1;
    // A parent stands before its children: one pass in list order marks
    // the subtrees (nodes before s belong to no subtree of theirs).
    int32_t moving = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = At_(i)->parent_;
        marked[size_t(i)] = i >= s && (i < s + n || (p >= s && marked[size_t(p)]));
        moving += marked[size_t(i)];
    }
    if (moving == count) return ZQR_SUCCESS;

    // The last step that can fail. Nothing has been changed yet, so a return of 1 leaves the list
    // and its links intact.
    auto* split = new StdListVector(info_, 0);
    if (!split || !split->Reserve(moving)) {
        delete split;
        return 1;
    }
    // New positions in each group, then each node's fields in its group.
    int32_t* newIndex = fields.get();
    int32_t kept = 0, taken = 0;
    for (int32_t i = 0; i < count; ++i) newIndex[i] = marked[size_t(i)] ? taken++ : kept++;
    int32_t* parents = newIndex + count;
    int32_t* firsts = parents + count;
    int32_t* counts = firsts + count;
    for (int32_t i = 0; i < count; ++i) {
        NodeElm* node = At_(i);
        const uint8_t group = marked[size_t(i)];
        const int32_t p = node->parent_;
        // A parent that lands in the other group is lost, which makes the root of a moved subtree
        // a top-level node.
        parents[i] = p >= 0 && marked[size_t(p)] == group ? newIndex[p] : -1;
        firsts[i] = -1;
        counts[i] = 0;
        // Children are counted again within the node's own group. Numbering keeps their order, so
        // those left still stand together and the first one found is the new first child.
        for (int32_t c = node->firstChild_; c >= 0 && c < node->firstChild_ + node->childCount_; ++c) {
            if (marked[size_t(c)] != group) continue;
            if (counts[i]++ == 0) firsts[i] = newIndex[c];
        }
    }
    StdListElm** items = list->items_;
    int32_t w = 0;
    // w never passes i, so packing the kept nodes in place overwrites only slots already read.
    for (int32_t i = 0; i < count; ++i) {
        auto* node = static_cast<NodeElm*>(items[i]);
        node->parent_ = parents[i];
        node->firstChild_ = firsts[i];
        node->childCount_ = counts[i];
        if (marked[size_t(i)]) split->items_[split->count_++] = node;
        else items[w++] = node;
    }
    list->count_ = w;
    // Nodes before s all stay where they were, so numbering can start at s.
    list->Renumber(s);
    split->Renumber(0);
    return ZQR_SUCCESS;
}

// For a top-level node in a list that starts with one, the run begins at 0 and SplitOff leaves it
// alone: success, with nothing moved.
int32_t NodeElm::DetachSubtree() {
    if (!vector_) return ZQR_SUCCESS;
    if (parent_ >= 0) return SplitOff(index_, 1);
    int32_t first = 0, length = 0;
    TopRun(&first, &length);
    return SplitOff(first, length);
}

// SplitOff recounts this node's children, so its links are cleared on the way. Without children it
// receives -1 and 0 and does nothing.
int32_t NodeElm::DetachChildren() { return SplitOff(firstChild_, childCount_); }

// Changes links only: the children keep their places in the same list and become top-level nodes
// there.
int32_t NodeElm::ClearChildLinks() {
    for (int32_t i = 0; i < childCount_; ++i)
        if (NodeElm* child = GetChild(i)) child->parent_ = -1;
    firstChild_ = -1;
    childCount_ = 0;
    return ZQR_SUCCESS;
}

// ---- linking -------------------------------------------------------------------

int32_t NodeElm::SetChild(NodeElm* node) {
    if (!node) return DetachChildren();
    if (!vector_ || !node->vector_) return ZQR_ERR_SET_HANDLE_TYPE;
    // Under itself or under its own subtree, and a top-level node of this
    // list (its run holds this node's root), would make a loop.
    if (IsSelfOrAncestor(node) || (node->vector_ == vector_ && node->parent_ < 0)) return ZQR_ERR_SET_HANDLE_TYPE;
    // The refusals come before this point, so a refused link leaves both trees as they were. From
    // here on the present children are replaced, not added to.
    if (childCount_ > 0)
        if (const int32_t code = DetachChildren()) return code;
    if (node->parent_ >= 0)
        if (const int32_t code = node->DetachSubtree()) return code;

    // Read only now, since either detachment above may have put the node into a new list.
    StdListVector* other = node->vector_;
    int32_t first = 0, length = 0;
    // The whole top-level run of the node's list becomes the children, not just the node passed
    // in.
    node->TopRun(&first, &length);
    int32_t base = 0;
    if (other != vector_) {
        base = vector_->count_;
        if (!vector_->Reserve(base + other->count_)) return 1;
        for (int32_t i = 0; i < other->count_; ++i) {
            auto* moved = static_cast<NodeElm*>(other->items_[i]);
            // Positions of the other list shift by the nodes already here: with five of them,
            // parent 0 becomes 5. This must precede the merge, while the incoming nodes can still
            // be told apart, and follow Reserve, so that a failure alters no link.
            if (moved->parent_ >= 0) moved->parent_ += base;
            if (moved->firstChild_ >= 0) moved->firstChild_ += base;
        }
        vector_->InsertVector(UINT32_MAX, other);
    }
    firstChild_ = base + first;
    childCount_ = length;
    for (int32_t i = firstChild_; i < firstChild_ + childCount_; ++i) At_(i)->parent_ = index_;
    return ZQR_SUCCESS;
}

int32_t NodeElm::SetParent(NodeElm* node) {
    // The other node adopts this one through SetChild and therefore gives up the children it had.
    if (node) return node->SetChild(this);
    return parent_ >= 0 ? DetachSubtree() : ZQR_SUCCESS;
}

int32_t NodeElm::SetSibling(NodeElm* node) {
    if (node) return InsertSiblings(node, 1);
    NodeElm* parent = GetParent();
    int32_t first = 0, length = 0;
    if (parent) first = parent->firstChild_, length = parent->childCount_;
    else TopRun(&first, &length);
    // Null cuts off the siblings behind this node. With siblings at 2 to 4 and this node at 3, it
    // is SplitOff(4, 1); for the last sibling the length is 0 and nothing happens.
    return SplitOff(index_ + 1, first + length - (index_ + 1));
}

int32_t NodeElm::SetPreSibling(NodeElm* node) {
    if (node) return InsertSiblings(node, 0);
    NodeElm* parent = GetParent();
    int32_t first = 0, length = 0;
    if (parent) first = parent->firstChild_, length = parent->childCount_;
    else TopRun(&first, &length);
    // Here the node itself leaves too, together with those behind it: in a run from 2 to 4, the
    // node at 3 gives SplitOff(3, 2).
    return SplitOff(index_, first + length - index_);
}

int32_t NodeElm::InsertSiblings(NodeElm* node, int32_t after) {
    if (!vector_ || !node->vector_) return ZQR_ERR_SET_HANDLE_TYPE;
    if (IsSelfOrAncestor(node) || (node->vector_ == vector_ && node->parent_ < 0)) return ZQR_ERR_SET_HANDLE_TYPE;
    // A node at position 0 brings its whole list along, so there is nothing to take out first.
    if (node->index_ != 0)
        if (const int32_t code = node->DetachSubtree()) return code;
    // Taking the node out may have moved this one.
    const int32_t position = index_ + after;

    StdListVector* other = node->vector_;
    int32_t first = 0, run = 0;
    node->TopRun(&first, &run);
    const int32_t count = vector_->count_;
    const int32_t total = other->count_;
    // Room is made before any index changes, so running out of memory leaves the links of both
    // lists as they are.
    if (!vector_->Reserve(count + total)) return 1;
    NodeElm* parent = GetParent();
    const bool wasFirstChild = parent && parent->firstChild_ == index_;

    // Nodes behind the position move run places on: their parent indices,
    // and the first-child index of whoever has one of them as first child.
    // Backwards, so no index is moved twice.
    for (int32_t j = count - 1; j >= position; --j) {
        NodeElm* moved = At_(j);
        const int32_t p = moved->parent_;
        if (p < 0) continue;
        NodeElm* above = At_(p);
        if (above->firstChild_ == j) above->firstChild_ += run;
        if (p >= position) moved->parent_ = p + run;
    }
    // The run stands at the position, what stood behind it in its own list
    // (its descendants) goes to the end.
    const int32_t tail = count + run;
    // Maps a position in the other list to its place here. With first 0, run 2, position 3 and
    // count 5, tail is 7: 0 and 1 go to 3 and 4, while 2 and 3 go to 7 and 8.
    auto place = [&](int32_t i) { return i >= first && i < first + run ? position + (i - first) : tail + (i < first ? i : i - run); };
    for (int32_t i = 0; i < total; ++i) {
        auto* moved = static_cast<NodeElm*>(other->items_[i]);
        const bool inRun = i >= first && i < first + run;
        // The run takes this node's parent; descendants keep theirs, translated to its new place.
        moved->parent_ = inRun ? parent_ : (moved->parent_ >= 0 ? place(moved->parent_) : -1);
        if (moved->firstChild_ >= 0) moved->firstChild_ = place(moved->firstChild_);
    }
    StdListElm** items = vector_->items_;
    // The nodes behind the gap move first, before the run is written over their old slots. The two
    // ranges can overlap, hence memmove.
    std::memmove(items + position + run, items + position, size_t(count - position) * sizeof(StdListElm*));
    std::memcpy(items + position, other->items_ + first, size_t(run) * sizeof(StdListElm*));
    std::memcpy(items + tail, other->items_, size_t(first) * sizeof(StdListElm*));
    std::memcpy(items + tail + first, other->items_ + first + run, size_t(total - first - run) * sizeof(StdListElm*));
    vector_->count_ = count + total;
    // Set to zero before the delete, so that the dying list no longer covers nodes that now stand
    // here.
    other->count_ = 0;
    delete other;  // empties its owner's member
    vector_->Renumber(position);
    // Another node now stands at position 0, the one the owner's member refers to.
    if (position == 0) vector_->FollowFirst();

    if (parent) {
        parent->childCount_ += run;
        // Inserting in front of the first child: with index_ 3 and run 2, the loop above moved
        // firstChild_ to 5 and renumbering moved index_ to 5. Since 5 - 2 is the position,
        // firstChild_ goes back to 3, the start of the new run. Inserting behind leaves index_
        // alone and the test fails.
        if (wasFirstChild && position == index_ - run) parent->firstChild_ = position;
    }
    return ZQR_SUCCESS;
}

// Rotates within the children's run, so the list keeps its length and nothing is allocated. With
// children at 2 to 4, removing 2 moves 3 and 4 down to 2 and 3 and puts the removed node at 4;
// firstChild_ stays 2 and the count drops to 2.
int32_t NodeElm::RemoveChild(int32_t index) {
    if (!vector_ || childCount_ <= 0 || index < firstChild_ || index >= firstChild_ + childCount_) return 0;
    const int32_t last = firstChild_ + childCount_ - 1;
    StdListElm** items = vector_->items_;
    StdListElm* removed = items[index];
    static_cast<NodeElm*>(removed)->parent_ = -1;
    std::memmove(items + index, items + index + 1, size_t(last - index) * sizeof(StdListElm*));
    items[last] = removed;
    for (int32_t j = index; j <= last; ++j) {
        NodeElm* moved = At_(j);
        moved->SetList(vector_, j);
        // The children of a moved node follow it.
        for (int32_t c = 0; c < moved->childCount_; ++c) At_(moved->firstChild_ + c)->parent_ = j;
    }
    vector_->InvalidateIndex();
    if (--childCount_ == 0) firstChild_ = -1;
    return 1;
}

void NodeElm::UnlinkFromParent() {
    if (NodeElm* parent = GetParent()) parent->RemoveChild(index_);
}

// ---- list operations of the node list ------------------------------------------------

int32_t NodeElm::SplitAt(int32_t index) {
    // -1 stands for this node's own position.
    const int32_t at = index == -1 ? index_ : index;
    if (!vector_ || at < 0 || at >= vector_->count_) return ReportList(ZQR_ERR_HANDLE_COUNT, uint32_t(index));
    return At_(at)->DetachSubtree();
}

int32_t NodeElm::AppendList(IBaseList* other) {
    if (!other) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
    const int32_t otherType = other->GetObject()->GetType();
    StdListVector* source = StdListVector::Of(other);
    if (otherType != kNodeType || !source || source->count_ == 0)
        return ReportList(ZQR_ERR_SET_HANDLE_TYPE, uint32_t(otherType));
    // The front node has position 0, so InsertSiblings takes the entire source list and deletes
    // it; other must not be used after success.
    auto* front = static_cast<NodeElm*>(source->items_[0]);
    if (SetSibling(front) == ZQR_ERR_SET_HANDLE_TYPE) return RefuseLink(kSiblingMember, front);
    return ZQR_SUCCESS;
}

// ---- member access -------------------------------------------------------------------

int32_t NodeElm::RefuseLink(int32_t memberId, IRef* value) {
    // Reports this node's position and the type of the refused value, 0 for null.
    return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, memberId, index_,
                                    static_cast<uint32_t>(value ? value->GetType() : 0));
}

int32_t NodeElm::SetValueByID(int32_t memberId, const Value& value) {
    const bool tree = memberId == kParentMember || memberId == kChildMember || memberId == kSiblingMember ||
                      memberId == kPreSiblingMember;
    // Tree members accept handles only; a value of another type is left to the base class to
    // judge.
    if (!tree || value.GetType() != Value::kHandle) return StdListElm::SetValueByID(memberId, value);
    IRef* ref = value.Ref(0);
    NodeElm* node = nullptr;
    // A null handle passes with node still null, which the setters below take as a request to
    // detach.
    if (ref && (ref->GetType() != kNodeType || !(node = CachedCast<NodeElm>(ref)))) return RefuseLink(memberId, ref);
    int32_t code = ZQR_SUCCESS;
    switch (memberId) {
    case kParentMember: code = SetParent(node); break;
    case kChildMember: code = SetChild(node); break;
    case kSiblingMember: code = SetSibling(node); break;
    default: code = SetPreSibling(node); break;
    }
    // Only a refused link is reported here; the code for exhausted memory is returned as it is.
    if (code == ZQR_ERR_SET_HANDLE_TYPE) return RefuseLink(memberId, ref);
    return code;
}

int32_t NodeElm::GetValueByID(int32_t memberId, Value& value) {
    // The type the caller's value already has selects the answer: an integer asks for a count,
    // anything else for the node. Parent and previous sibling have no count, so those requests
    // fall through to the base class.
    const bool asCount = value.GetType() == Value::kSint32;
    switch (memberId) {
    case kChildMember:
        value.Assign(asCount ? Value(childCount_) : Value(static_cast<IRef*>(GetChild(0))));
        return ZQR_SUCCESS;
    case kSiblingMember:
        value.Assign(asCount ? Value(GetSiblingCount()) : Value(static_cast<IRef*>(GetNextSibling())));
        return ZQR_SUCCESS;
    case kParentMember:
        if (asCount) break;
        value.Assign(Value(static_cast<IRef*>(GetParent())));
        return ZQR_SUCCESS;
    case kPreSiblingMember:
        if (asCount) break;
        value.Assign(Value(static_cast<IRef*>(GetPreSibling())));
        return ZQR_SUCCESS;
    case kItemTypeMember:
        if (!asCount) break;
        value.Assign(Value(GetItemType()));
        return ZQR_SUCCESS;
    default:
        break;
    }
    return StdListElm::GetValueByID(memberId, value);
}

}  // namespace ZQR_CORE
