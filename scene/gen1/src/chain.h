// Chains (doubly linked by ID) and trees over a chain: the links are IDs
// looked up in the shared array, never pointers.
#pragma once

#include "ref.h"

namespace ZQR_CORE {

class Chain : public List {
public:
    Chain(int32_t itemType, int32_t id) : List(id), type_(itemType) {}
    Chain(const Chain&) = default;

    int32_t GetType() const override { return type_; }

    void SetID(int32_t id) override;
    int32_t Remove(int32_t index) override;

    virtual void SetNextID(int32_t id) { nextID_ = id; }
    virtual int32_t GetNextID() const { return nextID_; }
    virtual bool SetNext(Chain* element);
    virtual Chain* GetNext() const;
    virtual void SetPrevID(int32_t id) { prevID_ = id; }
    virtual int32_t GetPrevID() const { return prevID_; }
    virtual bool SetPrev(Chain* element);
    virtual Chain* GetPrev() const;

    // Moves every element of this list into `other`'s list.
    int32_t JoinInto(List* other);

protected:
    Chain* Lookup(int32_t id) const;

private:
    int32_t type_;
    int32_t nextID_ = -1;
    int32_t prevID_ = -1;
};

// A tree: previous = parent, next = first child, plus sibling links.
class Sib : public Chain {
public:
    Sib(int32_t itemType, int32_t id) : Chain(itemType, id) {}
    Sib(const Sib& other) : Chain(other), siblingID_(other.siblingID_), preSiblingID_(other.preSiblingID_) {}

    void SetID(int32_t id) override;
    // Removes the node with its whole subtree (the subtree's nodes are destroyed).
    int32_t Remove(int32_t index) override;

    void SetParentID(int32_t id) { SetPrevID(id); }
    int32_t GetParentID() const { return GetPrevID(); }
    bool SetParent(Sib* node) { return SetPrev(node); }
    Sib* GetParent() const { return static_cast<Sib*>(GetPrev()); }
    void SetChildID(int32_t id) { SetNextID(id); }
    int32_t GetChildID() const { return GetNextID(); }
    bool SetChild(Sib* node) { return SetNext(node); }
    Sib* GetChild() const { return static_cast<Sib*>(GetNext()); }
    virtual void SetSiblingID(int32_t id) { siblingID_ = id; }
    virtual int32_t GetSiblingID() const { return siblingID_; }
    virtual bool SetSibling(Sib* node);
    virtual Sib* GetSibling() const;
    virtual void SetPreSiblingID(int32_t id) { preSiblingID_ = id; }
    virtual int32_t GetPreSiblingID() const { return preSiblingID_; }
    virtual bool SetPreSibling(Sib* node);
    virtual Sib* GetPreSibling() const;

private:
    int32_t siblingID_ = -1;
    int32_t preSiblingID_ = -1;
    bool removing_ = false;  // guards against child links that loop back
};

}  // namespace ZQR_CORE
