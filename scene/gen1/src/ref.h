// Base classes of every scene object: identity, ownership, and lists whose
// elements share one array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "memory.h"

namespace ZQR_CORE {

class RefArray;

class Ref {
public:
    explicit Ref(int32_t id) : id_(id) {}
    Ref(const Ref& other) : id_(other.id_) {}
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    // A class whose item type is fixed answers it without a field, so list
    // elements, made by the million, do not carry it.
    virtual int32_t GetType() const = 0;
    virtual int32_t GetID() const { return id_; }
    virtual void SetID(int32_t id) { id_ = id; }
    virtual Ref* Clone() const = 0;
    virtual Ref* NewInstance() const = 0;
    // Where the owner is kept: a single item (OwnedRef) keeps its own, the
    // elements of a list share their array's.
    virtual void SetOwner(Ref* owner, Ref** slot) = 0;
    virtual void Detach() = 0;
    virtual Ref* FindOwnerOfType(int32_t itemType) const;
    virtual Ref* GetOwner() const = 0;
    virtual Ref** GetOwnerSlot() const = 0;

    // True when this item holds `keys` as a key list of angle values (rotation
    // keys of a TRS motion, camera roll, light cone angles ...).
    virtual bool HoldsAngleKeys(const Ref* keys) const;
    // First and last key frame of an animated item; false when it has none.
    virtual bool GetFrameRange(float* first, float* last) const;

    static void* operator new(size_t size) noexcept { return AllocateObject(size); }
    static void operator delete(void* p) noexcept { ReleaseObject(p); }

private:
    int32_t id_;
};

// An item that is no list element: it keeps its item type, its owner and the
// owner's field.
class OwnedRef : public Ref {
public:
    OwnedRef(int32_t itemType, int32_t id) : Ref(id), type_(itemType) {}
    // A copy keeps type and ID but starts without owner: it belongs to nobody
    // until a link takes it, so detaching or destroying it never touches the
    // source's owner.
    OwnedRef(const OwnedRef& other) : Ref(other), type_(other.type_) {}
    ~OwnedRef() override;

    int32_t GetType() const override { return type_; }
    void SetOwner(Ref* owner, Ref** slot) override;
    void Detach() override;
    Ref* GetOwner() const override { return owner_; }
    Ref** GetOwnerSlot() const override { return ownerSlot_; }

private:
    int32_t type_;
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

class RefArray final : public OwnedRef {
public:
    // An array with room for `capacity` entries. Small arrays keep their
    // entries inside the object, so a short list costs one allocation.
    static RefArray* Make(int32_t itemType, uint32_t capacity);
    // A one-slot array already holding `item`: what Make(itemType, 1) and one
    // Add give, without their checks. A lone element takes one per list.
    // `home` null: the default context.
    static RefArray* MakeHolding(int32_t itemType, Ref* item, zqMemContext* home = nullptr) {
        void* memory = AllocateObjectIn(home, sizeof(RefArray));
        if (!memory) return nullptr;
        auto* array = ::new (memory) RefArray(itemType, item);
        return array;
    }
    ~RefArray() override;

    Ref* Clone() const override;
    Ref* NewInstance() const override;

    void Clear();
    Ref** Erase(Ref** position);
    Ref* At(uint32_t index) const { return Data()[index]; }
    uint32_t GetCount() const { return count_; }
    // Appends; returns the new entry's index, or -1 when the storage could not grow
    // (the array is then unchanged).
    int32_t Add(Ref* item) {
        if (count_ == capacity_ && !ReserveGrowing(uint64_t(count_) + 1)) return -1;
        Data()[count_] = item;
        if (external_) IndexAdded(count_);  // inline entries carry no index
        return static_cast<int32_t>(count_++);
    }
    void PutAt(Ref* item, uint32_t index);
    Ref* Front() const { return Data()[0]; }
    Ref** Begin() const { return count_ ? Data() : nullptr; }
    Ref** End() const { return count_ ? Data() + count_ : nullptr; }
    Ref* Back() const { return Data()[count_ - 1]; }
    Ref* GetAt(int32_t index) const {
        return static_cast<uint32_t>(index) < count_ ? Data()[index] : nullptr;
    }
    uint32_t GetSize() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }

    // Position of the element with the ID, or the count when none has it. The
    // element at position `id` is tried first; then the order is: a cursor going
    // back from there, one forward from the start, one back from the end. An
    // index answers large lists in constant time with the same result.
    uint32_t FindPosition(int32_t id) const;
    void InvalidateIndex();
    bool Reserve(uint32_t capacity);
    // Room for `needed` entries, growing geometrically (at least by 16) so
    // adding entries one at a time stays linear.
    bool ReserveGrowing(uint64_t needed);

    // Arrays up to this capacity keep their entries inline. Lists this short
    // are searched without an index, so only outside storage carries one.
    static constexpr uint32_t kInlineLimit = 32;

private:
    struct IdIndex;

    RefArray(int32_t itemType, uint32_t inlineSlots) : OwnedRef(itemType, 0), capacity_(inlineSlots), external_(0) {
        for (uint32_t i = 0; i < inlineSlots; ++i) Inline()[i] = nullptr;
    }
    RefArray(int32_t itemType, Ref* item) : OwnedRef(itemType, 0), count_(1), capacity_(1), external_(0) {
        first_ = item;
    }

    // Outside storage starts with two words: the memory context it came from
    // (the array object's own), then the index. Another library's copy of this
    // code may read, grow, and so index, a scene this copy made: what it hangs
    // on the list comes from the list's own context, so it lives and dies with
    // the scene.
    static constexpr uint32_t kOutsideWords = 2;
    static constexpr uint32_t kMaxCapacity = UINT32_MAX / sizeof(Ref*) - kOutsideWords - 1;
    Ref** Inline() const { return const_cast<Ref**>(&first_); }
    Ref** Data() const { return external_ ? outside_ : Inline(); }
    void* OutsideBlock() const { return outside_ - kOutsideWords; }
    zqMemContext* Home() const { return *reinterpret_cast<zqMemContext**>(outside_ - 2); }
    IdIndex*& IndexSlot() const { return *reinterpret_cast<IdIndex**>(outside_ - 1); }
    IdIndex* Index() const { return external_ ? IndexSlot() : nullptr; }

    uint32_t LinearFind(int32_t id, uint32_t guess) const;
    bool BuildIndex() const;
    void IndexAdded(uint32_t position);

    uint32_t count_ = 0;
    uint32_t capacity_ : 31;
    uint32_t external_ : 1;
    // Outside storage, or the first inline entry (more follow the object).
    union {
        Ref** outside_;
        Ref* first_;
    };
};

class List : public Ref {
public:
    // The item type comes from the class (GetType).
    explicit List(int32_t id) : Ref(id) {}
    // The copy joins no list; CopyElements gives it its own.
    List(const List& other) : Ref(other) {}
    ~List() override;

    void SetID(int32_t id) override;
    void SetOwner(Ref* owner, Ref** slot) override;
    void Detach() override;
    Ref* FindOwnerOfType(int32_t itemType) const override;
    Ref* GetOwner() const override;
    // An element never holds an owner's field itself; its array does.
    Ref** GetOwnerSlot() const override { return nullptr; }

    virtual int32_t Remove(int32_t index);

    void CreateElements(int32_t count);
    // As CreateElements, with element i (1 to count - 1) given by next(i).
    template <class Next>
    void CreateElementsFrom(int32_t count, Next next);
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

    // The range a clone of this element copies; set only around a Clone
    // call, so it is kept beside the elements rather than in each of them.
    void SetCloneRange(int32_t start, int32_t count) const;
    int32_t CloneStart() const;
    int32_t CloneCount() const;

    // Makes a lone element, not yet in any array, the only one of `array`
    // (made for it with MakeHolding); null leaves it without.
    void TakeArray(RefArray* array) {
        if (!array) return;
        elements_ = array;
        index_ = 0;
    }

protected:
    // Gives a lone element (new instance, or cut loose) a one-element array.
    bool EnsureArray();
    // Appends every element of `from`'s array to `into`'s and frees the emptied array.
    static int32_t MoveElements(List* from, List* into);

private:
    int32_t index_ = 0;  // fills the padding after the Ref part
    RefArray* elements_ = nullptr;
};

// Inline: every resolved set of a list member goes through it.
inline List* List::ElementAt(int32_t offset) const {
    if (!elements_) return offset == 0 ? const_cast<List*>(this) : nullptr;
    const int64_t position = int64_t(index_) + offset;
    if (position < 0 || position >= elements_->GetCount()) return nullptr;
    return static_cast<List*>(elements_->At(static_cast<uint32_t>(position)));
}

template <class Next>
void List::CreateElementsFrom(int32_t count, Next next) {
    if (count < 1) return;
    RefArray* array = RefArray::Make(GetType(), static_cast<uint32_t>(count));
    if (!array) return;
    elements_ = array;
    index_ = array->Add(this);
    for (int32_t i = 1; i < count; ++i) {
        List* e = next(i);
        if (!e) continue;
        const int32_t at = array->Add(e);
        if (at < 0) {
            delete e;
            continue;
        }
        e->index_ = at;
        if (e->elements_ && e->elements_ != array) {
            RefArray* own = e->elements_;
            e->elements_ = nullptr;
            delete own;
        }
        e->elements_ = array;
    }
}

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
// A long list gets one block for all its elements, made in order as
// CreateElements would make them.
template <class T>
Ref* MakeList(int32_t count) {
    if (count > 1) {
        if (void* block = AllocateObjects(sizeof(T), static_cast<uint32_t>(count))) {
            T* elements = static_cast<T*>(block);
            for (int32_t i = 0; i < count; ++i) ::new (static_cast<void*>(elements + i)) T();
            elements->CreateElementsFrom(count, [elements](int32_t i) -> List* { return elements + i; });
            if (!elements->GetElements())  // no array: the others would belong to nothing
                for (int32_t i = 1; i < count; ++i) delete (elements + i);
            return elements;
        }
    }
    T* first = new T();
    if (!first) return nullptr;
    if (count == 1) first->TakeArray(RefArray::MakeHolding(first->T::GetType(), first));
    else first->CreateElements(count);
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
    Key(int32_t itemType, float frame) : List(0), type_(itemType), frame_(frame) {}
    Key(const Key& other) = default;

    // Several key types share a class.
    int32_t GetType() const override { return type_; }

    float GetFrame() const { return frame_; }
    void SetFrame(float frame) { frame_ = frame; }
    float* FrameField() { return &frame_; }

private:
    int32_t type_;
    float frame_;
};

}  // namespace ZQR_CORE
