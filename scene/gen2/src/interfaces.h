// The abstract interfaces every generation-2 scene object is reached through:
// identity and ownership (IRef), reflective member access (IElement) and list
// navigation (IBaseList, and IStdList or IFastList by list kind).
#pragma once

#include <cstdint>

namespace ZQR2 {
class Value;
}

namespace ZQR_CORE {

class CParameter;

class IRef {
public:
    // The class's type id (its ZQM_* id).
    virtual int32_t GetType() = 0;
    // Every member back to its default.
    virtual void Initialize() = 0;
    // Nearest owner up the chain with the type id; never the object itself.
    virtual IRef* FindAncestor(int32_t typeId) = 0;
    virtual IRef* GetOwner() = 0;
    // ownerSlot: the owner's member that holds the handle to this object.
    virtual void SetOwner(IRef* owner, IRef** ownerSlot) = 0;
    // Forgets the owner and empties the owner's member.
    virtual void Detach() = 0;
    virtual IRef* GetSelf() = 0;
    // A deep copy (a new object), or for a value element its owned
    // sub-objects copied in place.
    virtual IRef* Clone() = 0;
    virtual ~IRef() = default;
};

class IElement {
public:
    virtual int32_t SetValue(CParameter* parameter, const ZQR2::Value& value) = 0;
    // Unknown member: ZQR_ERR_MEMBER_TYPE, reported.
    virtual int32_t SetValueByID(int32_t memberId, const ZQR2::Value& value) = 0;
    // The requested type is the value's own; 0 asks for the member's type.
    virtual int32_t GetValue(CParameter* parameter, ZQR2::Value& value) = 0;
    virtual int32_t GetValueByID(int32_t memberId, ZQR2::Value& value) = 0;
    // 0 when the class has the member, ZQR_ERR_MEMBER_TYPE (not reported) when not.
    virtual int32_t HasMember(int32_t memberId) = 0;
    virtual CParameter* FindParameter(int32_t memberId) = 0;
    virtual int32_t GetValueType(int32_t memberId) = 0;
    virtual int32_t GetComponentMask(int32_t memberId) = 0;
    // 1 when the member holds the class prototype's value.
    virtual int32_t IsDefaultValue(int32_t memberId) = 0;
    virtual IRef* GetRef() = 0;
    virtual ~IElement() = default;
};

class IBaseList {
public:
    // The element at the index relative to the list view, null outside it.
    virtual IRef* At(int32_t index) = 0;
    virtual void InitializeAll() = 0;
    virtual IRef* FindByID(int32_t id) = 0;
    virtual int32_t IndexOfID(int32_t id) = 0;
    virtual int32_t IndexOfFrame(float frame) = 0;
    virtual int32_t GetIndex() = 0;
    virtual int32_t GetCount() = 0;
    virtual IBaseList* Front() = 0;
    virtual IBaseList* Back() = 0;
    virtual IRef* GetObject() = 0;
    // Moves every element of another list of the same type to the end.
    virtual int32_t AppendList(IBaseList* other) = 0;
    virtual int32_t SplitAt(int32_t index) = 0;
    // The range [first, end) becomes a list of its own, handed back through
    // out by packed lists.
    virtual int32_t SplitRange(IRef** out, int32_t first, int32_t end) = 0;
    virtual ~IBaseList() = default;
};

// Linked lists, seen from a vector or from one of its elements.
class IStdList : public IBaseList {
public:
    // The first element of a new list of copies of count elements from first
    // (0: to the end).
    virtual IRef* CopyRange(int32_t first, int32_t count) = 0;
    virtual IStdList* GetVectorList() = 0;
};

class IFastList : public IBaseList {
public:
    virtual IElement* AsElement() = 0;
    virtual IRef* Advance(int32_t n) = 0;
    // Moves the view base without any check.
    virtual IRef* SetBase(int32_t index) = 0;
    // A new list of copies of count elements from first (0: to the end).
    virtual IRef* CopyRange(int32_t first, int32_t count) = 0;
    // The elements from the index on become a list of their own.
    virtual int32_t SplitOff(IRef** out, int32_t index) = 0;
    // The storage of the element at the index from the view base and the
    // distance to the next one's (the same between all elements), for runs
    // of plain numbers; null outside the list. Writing through it leaves ID
    // lookups to the caller.
    virtual unsigned char* RowAt(int32_t index, uint32_t* stride) = 0;
};

}  // namespace ZQR_CORE
