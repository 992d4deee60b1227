// Linked element lists: StdListVector owns an array of pointers to its
// elements; each StdListElm knows its vector and its index, and stands for
// the list (a handle of a linked list holds an element; list operations called
// on an element are carried out by its vector). Elements keep their members
// in storage laid out by their class's rows, like single items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "element.h"
#include "id_index.h"
#include "ref.h"
#include "registry.h"

namespace ZQR_CORE {

class StdListVector;

class StdListElm : public IRef, public IStdList, public Element {
public:
    // A default element of the class, drawing its class's next ID where the
    // class is numbered; null when memory runs out.
    static StdListElm* Create(ClassInfo* info);

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* pointer) noexcept;

    // ---- IRef: identity here, ownership that of the vector ----
    int32_t GetType() override { return typeId_; }
    void Initialize() override;
    IRef* FindAncestor(int32_t typeId) override;
    IRef* GetOwner() override;
    void SetOwner(IRef* owner, IRef** ownerSlot) override;
    void Detach() override;
    IRef* GetSelf() override { return static_cast<IRef*>(this); }
    // Clones the whole list; the first element of the copy.
    IRef* Clone() override;
    // Destroys this element only; its vector is not told.
    ~StdListElm() override;

    virtual int32_t GetID();
    virtual float GetFrame();
    virtual void SetList(StdListVector* vector, int32_t index);
    // On a fresh copy: owned sub-objects are replaced by their copies, then
    // vector and index are recorded.
    virtual void SetListAfterCopy(StdListVector* vector, int32_t index);
    virtual void ReleaseMembers();
    virtual int32_t InsertListAt(int32_t index, IBaseList* other);
    virtual void Reindex();
    virtual int32_t RemoveAt(int32_t index);
    // A copy of every member (owned sub-objects still shared with this one),
    // without a list; null when memory runs out.
    virtual StdListElm* Copy();
    // Fills a blank element of the same class as Copy does.
    void CopyInto(StdListElm* copy);

    // ---- IBaseList / IStdList: answered for the element's list ----
    IRef* At(int32_t index) override;
    void InitializeAll() override;
    IRef* FindByID(int32_t id) override;
    int32_t IndexOfID(int32_t id) override;
    int32_t IndexOfFrame(float frame) override;
    int32_t GetIndex() override { return index_; }
    int32_t GetCount() override;
    IBaseList* Front() override;
    IBaseList* Back() override;
    IRef* GetObject() override { return GetSelf(); }
    int32_t AppendList(IBaseList* other) override;
    int32_t SplitAt(int32_t index) override;
    int32_t SplitRange(IRef** out, int32_t first, int32_t end) override;
    IRef* CopyRange(int32_t first, int32_t count) override;
    IStdList* GetVectorList() override;

    // ---- Element ----
    int32_t SetValue(CParameter* parameter, const ZQR2::Value& value) override;
    IRef* GetRef() override { return GetSelf(); }
    unsigned char* GetObjectBase() override { return storage_; }
    int32_t GetListIndex() override { return index_; }
    ClassInfo* GetClassInfo() override { return info_; }

    StdListVector* GetVector() const { return vector_; }

protected:
    StdListElm(ClassInfo* info, unsigned char* storage);
    // Makes storage for the class and fills it with the prototype's values.
    static unsigned char* NewStorage(ClassInfo* info);
    // Reports a list failure with the element's type id and index.
    int32_t ReportList(int32_t code, uint32_t value);

    ClassInfo* info_;
    unsigned char* storage_;
    int32_t typeId_;
    int32_t index_ = 0;
    StdListVector* vector_ = nullptr;
};

class StdListVector : public Ref, public IStdList {
public:
    // count default elements of the class.
    StdListVector(ClassInfo* info, int32_t count);
    // Releases what every element owns, then the elements.
    ~StdListVector() override;

    int32_t GetType() override { return typeId_; }

    // ---- IBaseList / IStdList ----
    IRef* At(int32_t index) override;
    void InitializeAll() override;
    IRef* FindByID(int32_t id) override;
    int32_t IndexOfID(int32_t id) override;
    int32_t IndexOfFrame(float frame) override;
    int32_t GetIndex() override { return 0; }
    int32_t GetCount() override { return count_; }
    IBaseList* Front() override;
    IBaseList* Back() override;
    IRef* GetObject() override { return this; }
    int32_t AppendList(IBaseList* other) override;
    int32_t SplitAt(int32_t index) override;
    int32_t SplitRange(IRef** out, int32_t first, int32_t end) override;
    IRef* CopyRange(int32_t first, int32_t count) override;
    IStdList* GetVectorList() override { return this; }
    IRef* Clone() override;

    // Moves the other vector's elements in before the position (at the end
    // when the position is not below the count); the other vector is deleted.
    void InsertVector(uint32_t position, StdListVector* other);
    // Takes the element at the position out into a new vector of its own.
    int32_t RemoveElement(int32_t position);
    void Renumber(int32_t from);
    void InvalidateIndex() { ids_.Invalidate(); }
    StdListElm* ElementAt(int32_t index) { return items_[index]; }
    ClassInfo* GetClassInfo() const { return info_; }

    // The vector behind a list interface of either side (null for others).
    static StdListVector* Of(IBaseList* list);

private:
    // The node tree moves nodes between lists itself.
    friend class NodeElm;

    bool Reserve(int32_t n);
    int32_t Report(int32_t code, int32_t index);
    // The owner's member follows the list's first element when it changes.
    void FollowFirst();

    ClassInfo* info_;
    int32_t typeId_;
    StdListElm** items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    IdIndex ids_;
};

// A default element of the class (user members are elements of their own
// kind).
StdListElm* NewListElement(ClassInfo* info);

// Releases an object as the library owns it: the whole list of a linked-list
// element, else the object itself. Null does nothing.
void ReleaseObject(IRef* object);

// The named vectors: each only fixes its class.
template <ClassInfo* Info>
class NamedStdListVector : public StdListVector {
public:
    explicit NamedStdListVector(int32_t count = 0) : StdListVector(Info, count) {}
};

}  // namespace ZQR_CORE
