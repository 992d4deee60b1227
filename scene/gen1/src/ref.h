// Base classes of every scene object: identity, ownership, and lists whose
// elements share one array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory.h"

namespace ZQR_CORE {

class RefArray;

class Ref {
public:
    Ref(int32_t itemType, int32_t id) : type_(itemType), id_(id) {}
    // A copy keeps type and ID but starts without owner: it belongs to nobody
    // until a link takes it, so detaching or destroying it never touches the
    // source's owner.
    Ref(const Ref& other) : type_(other.type_), id_(other.id_) {}
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    virtual int32_t GetType() const { return type_; }
    virtual int32_t GetID() const { return id_; }
    virtual void SetID(int32_t id) { id_ = id; }
    virtual Ref* Clone() const = 0;
    virtual Ref* NewInstance() const = 0;
    virtual void SetOwner(Ref* owner, Ref** slot);
    virtual void Detach();
    virtual Ref* FindOwnerOfType(int32_t itemType) const;
    virtual Ref* GetOwner() const { return owner_; }
    virtual Ref** GetOwnerSlot() const { return ownerSlot_; }

    // True when this item holds `keys` as a key list of angle values (rotation
    // keys of a TRS motion, camera roll, light cone angles ...).
    virtual bool HoldsAngleKeys(const Ref* keys) const;
    // First and last key frame of an animated item; false when it has none.
    virtual bool GetFrameRange(float* first, float* last) const;

    static void* operator new(size_t size) noexcept { return Allocate(size); }
    static void operator delete(void* p) noexcept { Release(p); }

private:
    int32_t type_;
    int32_t id_;
    Ref* owner_ = nullptr;
    Ref** ownerSlot_ = nullptr;
};

// Number of elements an item stands for: the count of a list's shared array,
// 1 for a single item, 0 for none.
int32_t ElementCount(const Ref* item);

// Links `item` into an owner's field. A refused type reports
// ZQR_ERR_SET_HANDLE_TYPE and leaves the field alone. The item held before is
// detached (it stays alive and is the caller's); an item owned elsewhere leaves
// its former owner first, so no two fields ever own one item.
int SetLink(Ref* owner, Ref*& field, Ref* item, const int32_t* accepted, size_t acceptedCount);

template <size_t N>
int SetLink(Ref* owner, Ref*& field, Ref* item, const int32_t (&accepted)[N]) {
    return SetLink(owner, field, item, accepted, N);
}

// Replaces a copied link by a deep copy of what it refers to.
void CloneLink(Ref* owner, Ref*& field, const Ref* source);

// Deletes what a link owns; the item's destructor nulls the field.
void DeleteLink(Ref*& field);

class RefArray : public Ref {
public:
    RefArray(int32_t itemType, uint32_t capacity);
    RefArray(const RefArray& other);
    ~RefArray() override;

    Ref* Clone() const override;
    Ref* NewInstance() const override;

    void Clear();
    Ref** Erase(Ref** position);
    Ref* At(uint32_t index) const { return storage_[index]; }
    uint32_t GetCount() const { return count_; }
    // Appends; returns the new entry's index, or -1 when the storage could not grow
    // (the array is then unchanged).
    int32_t Add(Ref* item);
    void PutAt(Ref* item, uint32_t index);
    Ref* Front() const { return storage_[0]; }
    Ref** Begin() const { return count_ ? storage_ : nullptr; }
    Ref** End() const { return count_ ? storage_ + count_ : nullptr; }
    Ref* Back() const { return storage_[count_ - 1]; }
    Ref* GetAt(int32_t index) const {
        return static_cast<uint32_t>(index) < count_ ? storage_[index] : nullptr;
    }
    uint32_t GetSize() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }

    // Position of the element with the ID, or the count when none has it. The
    // element at position `id` is tried first; then the order is: a cursor going
    // back from there, one forward from the start, one back from the end. An
    // index answers large lists in constant time with the same result.
    uint32_t FindPosition(int32_t id) const;
    void InvalidateIndex() { indexValid_ = false; }
    bool Reserve(uint32_t capacity);
    // Room for `needed` entries, growing geometrically (at least by 16) so
    // adding entries one at a time stays linear.
    bool ReserveGrowing(uint64_t needed);

private:
    struct IdSlot {
        int32_t id;
        uint32_t positionPlus1;  // 0: empty slot
    };

    uint32_t LinearFind(int32_t id, uint32_t guess) const;
    bool BuildIndex() const;
    IdSlot* Probe(int32_t id) const;
    void IndexAdded(uint32_t position);

    uint32_t capacity_ = 0;
    Ref** storage_ = nullptr;
    uint32_t count_ = 0;

    mutable IdSlot* table_ = nullptr;
    mutable uint32_t tableSize_ = 0;  // power of two
    mutable uint32_t tableUsed_ = 0;
    mutable bool indexValid_ = false;
    mutable bool duplicates_ = false;
    // IDs that run on from the first element's ID need no table: the position
    // is the ID minus the first one.
    mutable bool consecutive_ = false;
    mutable int32_t firstId_ = 0;
};

class List : public Ref {
public:
    List(int32_t itemType, int32_t id) : Ref(itemType, id) {}
    // The copy joins no list; CopyElements gives it its own.
    List(const List& other) : Ref(other) {}
    ~List() override;

    void SetID(int32_t id) override;
    void SetOwner(Ref* owner, Ref** slot) override;
    void Detach() override;
    Ref* FindOwnerOfType(int32_t itemType) const override;
    Ref* GetOwner() const override;

    virtual int32_t Remove(int32_t index);

    void CreateElements(int32_t count);
    int32_t Join(List* element);
    bool CopyElements(const List& source);
    void Renumber();
    // Position of the element with the ID in the shared array (the count when
    // none has it); its index goes to *outIndex when found.
    uint32_t FindByID(int32_t id, int32_t* outIndex = nullptr) const;
    List* FindElementByID(int32_t id) const;
    int32_t Merge(List* other);

    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    RefArray* GetElements() const { return elements_; }
    void SetElements(RefArray* elements) { elements_ = elements; }
    // Element `offset` places after this one in the shared array, or null.
    List* ElementAt(int32_t offset) const;
    int32_t Count() const { return elements_ ? static_cast<int32_t>(elements_->GetCount()) : 1; }

    void SetCloneRange(int32_t start, int32_t count) const {
        cloneStart_ = start;
        cloneCount_ = count;
    }
    int32_t CloneStart() const { return cloneStart_; }

protected:
    // Gives a lone element (new instance, or cut loose) a one-element array.
    bool EnsureArray();
    // Appends every element of `from`'s array to `into`'s and frees the emptied array.
    static int32_t MoveElements(List* from, List* into);

private:
    int32_t index_ = 0;
    RefArray* elements_ = nullptr;
    mutable int32_t cloneStart_ = 0;
    mutable int32_t cloneCount_ = 0;
};

// Clone of a list element: copies of `count` elements from position
// index + start (count 0: to the end), as one new list without owner.
template <class T>
Ref* CloneListElement(const T& element) {
    const T* source = &element;
    if (element.CloneStart() != 0) {
        source = static_cast<const T*>(element.ElementAt(element.CloneStart()));
        if (!source) return nullptr;  // range outside the list
    }
    T* copy = new T(*source);
    if (!copy) return nullptr;
    if (!copy->CopyElements(element)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Makes the first of `count` new elements of a list class in one shared array.
template <class T>
Ref* MakeList(int32_t count) {
    T* first = new T();
    if (first) first->CreateElements(count);
    return first;
}

// An item class with N owned links kept in one array: copies clone them,
// destruction deletes them.
template <size_t N, class Base>
class WithLinks : public Base {
public:
    using Base::Base;
    WithLinks(const WithLinks& other) : Base(other) {
        for (size_t i = 0; i < N; ++i) CloneLink(this, links_[i], other.links_[i]);
    }
    ~WithLinks() override {
        for (size_t i = 0; i < N; ++i) DeleteLink(links_[i]);
    }

    Ref* links_[N] = {};
};

class Key : public List {
public:
    Key(int32_t itemType, float frame) : List(itemType, 0), frame_(frame) {}
    Key(const Key& other) = default;

    float GetFrame() const { return frame_; }
    void SetFrame(float frame) { frame_ = frame; }
    float* FrameField() { return &frame_; }

private:
    float frame_;
};

}  // namespace ZQR_CORE
