/*
 * Keeps the ID links between list elements matched in both directions, for plain chains and for
 * trees that add sibling links. A setter writes its own side, has the neighbour write the matching
 * side, then brings both into one shared array, because links are looked up there. Removal joins
 * the neighbours first and leaves the array entry to List::Remove.
 */
#include "chain.h"

#include "error.h"

namespace ZQR_CORE {

Chain* Chain::Lookup(int32_t id) const {
    if (id == -1) return nullptr;
    return static_cast<Chain*>(FindElementByID(id));
}

Chain* Chain::GetNext() const { return Lookup(GetNextID()); }
Chain* Chain::GetPrev() const { return Lookup(GetPrevID()); }

// The own link is written before the neighbour is called, which ends the mutual calls: when 4 gets
// next 7, 7 stores prev 4, sees that 4 already has next 7 and does not call back. Null clears this
// side only, and a type mismatch returns false with no link changed.
bool Chain::SetNext(Chain* b) {
    if (!b) {
        SetNextID(-1);
        return true;
    }
    if (b->GetType() != GetType()) return false;
    SetNextID(b->GetID());
    if (b->GetPrevID() != GetID()) b->SetPrev(this);
    Merge(b);
    return true;
}

bool Chain::SetPrev(Chain* b) {
    if (!b) {
        SetPrevID(-1);
        return true;
    }
    if (b->GetType() != GetType()) return false;
    SetPrevID(b->GetID());
    if (b->GetNextID() != GetID()) b->SetNext(this);
    JoinInto(b);
    return true;
}

int32_t Chain::JoinInto(List* other) {
    if (!other) return ZQR_ERR_SET_HANDLE_NULL;
    if (other->GetType() != GetType()) {
        Report(ZQR_ERR_SET_HANDLE_TYPE, GetType(), Count(), static_cast<uint32_t>(other->GetType()));
        return ZQR_ERR_SET_HANDLE_TYPE;
    }
    if (other == this || (GetElements() && GetElements() == other->GetElements())) return 0;
    return MoveElements(this, other);
}

void Chain::SetID(int32_t id) {
    // Read first, because the loop finds the links to rewrite by the old value.
    const int32_t old = GetID();
    if (RefArray* array = GetElements()) {
        for (uint32_t i = 0; i < array->GetCount(); ++i) {
            auto* e = static_cast<Chain*>(array->At(i));
            if (!e) continue;
            if (e->GetNextID() == old) e->SetNextID(id);
            if (e->GetPrevID() == old) e->SetPrevID(id);
        }
    }
    List::SetID(id);
}

int32_t Chain::Remove(int32_t index) {
    RefArray* array = GetElements();
    if (!array) return ZQR_ERR_HANDLE_COUNT;
    Chain* x = index == -1 ? this : static_cast<Chain*>(array->GetAt(index));
    if (!x) return ZQR_ERR_HANDLE_COUNT;
    Chain* f = x->GetNext();
    Chain* p = x->GetPrev();
    // An element linked to itself counts as having no neighbour, otherwise it would be linked back
    // in.
    if (f == x) f = nullptr;
    if (p == x) p = nullptr;
    // Removing 2 from 1-2-3 stores prev 1 in 3 and, through the setter, next 3 in 1. The second
    // call matters for a tail, where f is null and p's next must become -1.
    if (f) f->SetPrev(p);
    if (p) {
        p->SetNext(f);
    } else if (f) {
        if (Ref** slot = array->GetOwnerSlot()) *slot = f;
    }
    return List::Remove(index);
}

void Sib::SetID(int32_t id) {
    const int32_t old = GetID();
    if (RefArray* array = GetElements()) {
        for (uint32_t i = 0; i < array->GetCount(); ++i) {
            auto* e = static_cast<Sib*>(array->At(i));
            if (!e) continue;
            // Child and parent are the inherited next and prev IDs, so this loop covers
            // Chain::SetID as well.
            if (e->GetChildID() == old) e->SetChildID(id);
            if (e->GetParentID() == old) e->SetParentID(id);
            if (e->GetSiblingID() == old) e->SetSiblingID(id);
            if (e->GetPreSiblingID() == old) e->SetPreSiblingID(id);
        }
    }
    List::SetID(id);
}

Sib* Sib::GetSibling() const { return static_cast<Sib*>(Lookup(GetSiblingID())); }
Sib* Sib::GetPreSibling() const { return static_cast<Sib*>(Lookup(GetPreSiblingID())); }

bool Sib::SetSibling(Sib* b) {
    if (!b) {
        SetSiblingID(-1);
        return true;
    }
    if (b->GetType() != GetType()) return false;
    SetSiblingID(b->GetID());
    // The parent is copied only when the back link is new; the parent's own child link stays as it
    // is.
    if (b->GetPreSiblingID() != GetID()) {
        b->SetPreSibling(this);
        b->SetParentID(GetParentID());
    }
    Merge(b);
    return true;
}

bool Sib::SetPreSibling(Sib* b) {
    if (!b) {
        SetPreSiblingID(-1);
        return true;
    }
    if (b->GetType() != GetType()) return false;
    SetPreSiblingID(b->GetID());
    if (b->GetSiblingID() != GetID()) {
        b->SetSibling(this);
        b->SetParentID(GetParentID());
    }
    JoinInto(b);
    return true;
}

int32_t Sib::Remove(int32_t index) {
    RefArray* array = GetElements();
    if (!array) return ZQR_ERR_HANDLE_COUNT;
    Sib* x = index == -1 ? this : static_cast<Sib*>(array->GetAt(index));
    if (!x) return ZQR_ERR_HANDLE_COUNT;
    Sib* p = x->GetParent();
    Sib* s = x->GetSibling();
    Sib* w = x->GetPreSibling();

    x->removing_ = true;
    // Each round removes the first child, whose own Remove makes its sibling the new first child,
    // so the loop moves along the siblings. The flag on x stops a descendant that names x as its
    // child from removing it again.
    while (Sib* c = x->GetChild()) {
        if (c->removing_ || c->GetElements() != array) {
            x->SetChildID(-1);  // a child link that loops back up the tree
            break;
        }
        const int32_t before = static_cast<int32_t>(array->GetCount());
        c->Remove(-1);
        // An unchanged count means the child is still in the array, so deleting it would leave a
        // dangling entry and going on could loop forever.
        if (static_cast<int32_t>(array->GetCount()) == before) break;
        delete c;
    }
    x->removing_ = false;
    array = x->GetElements();  // still ours: only other nodes left the array

    if (s == x) s = nullptr;
    if (w == x) w = nullptr;
    if (w) {
        w->SetSibling(s);
        x->SetPreSiblingID(-1);
        x->SetSiblingID(-1);
    } else if (s && p) {
        p->SetChild(s);
        // Until here s still names x as its previous sibling.
        s->SetPreSiblingID(-1);
        x->SetSiblingID(-1);
    } else if (s) {
        if (Ref** slot = array->GetOwnerSlot()) *slot = s;
    }
    // The index is asked for again because removing the subtree may have shifted x's position.
    return List::Remove(x == this ? -1 : x->GetIndex());
}

}  // namespace ZQR_CORE
