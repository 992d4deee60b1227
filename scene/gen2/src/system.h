// ZQR_CORE::System: the one place that knows, per type id, whether an object
// is a single item, a linked-list element or a packed list; it creates objects
// by type id and answers their interfaces, counts and releases them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interfaces.h"

namespace ZQR_CORE {

// What a comparison of elements or lists leaves out, and how close two floats
// must be to count as equal. Supplied by the caller.
class ICompareOptions {
public:
    // 1: skip ZQM_ID, 2: skip ZQM_NAME, 4: skip handle members, 8: lists of
    // different lengths compare over the shorter one.
    virtual uint8_t GetOptionBits() = 0;
    // Floats are equal when they differ by strictly less than this.
    virtual float GetTolerance() = 0;
    virtual ~ICompareOptions() = default;
};

class ISystem {
public:
    virtual IRef* Create(int32_t typeId, int32_t count) = 0;
    virtual void Release(IRef* object) = 0;
    virtual IElement* ElementOf(IRef* object) = 0;
    virtual IRef* RefOf(IRef* object) = 0;
    virtual IBaseList* BaseListOf(IRef* object) = 0;
    virtual IFastList* FastListOf(IRef* object) = 0;
    virtual IStdList* StdListOf(IRef* object) = 0;
    virtual int32_t IsFastListType(IRef* object) = 0;
    virtual IRef* ElementAt(IRef* object, int32_t index) = 0;
    virtual int32_t CheckIndex(IRef* object, int32_t index) = 0;
    virtual int32_t Count(IRef* object) = 0;
    virtual IRef* Duplicate(IRef* object, int32_t first, int32_t count) = 0;
    virtual IRef* FindByString(IRef* object, int32_t memberId, const char* text) = 0;
    // 1 when the two hold equal members, descending through what their
    // handle members link; 0 otherwise.
    virtual int32_t IsSameElement(IElement* a, IElement* b, ICompareOptions* options) = 0;
    // 1 when the two lists hold equal elements from their first on.
    virtual int32_t IsSameList(IBaseList* a, IBaseList* b, ICompareOptions* options) = 0;
    virtual int32_t ReportError(int32_t code, int32_t typeId, int32_t index, uint32_t memberId) = 0;
    virtual ~ISystem() = default;
};

enum class StorageKind { kUnknown, kSingle, kLinked, kPacked };

// The kind of a class's type id (the three list aliases are not types).
StorageKind KindOfType(int32_t typeId);

class System final : public ISystem {
public:
    IRef* Create(int32_t typeId, int32_t count) override;
    void Release(IRef* object) override;
    IElement* ElementOf(IRef* object) override;
    IRef* RefOf(IRef* object) override { return object; }
    IBaseList* BaseListOf(IRef* object) override;
    IFastList* FastListOf(IRef* object) override;
    IStdList* StdListOf(IRef* object) override;
    int32_t IsFastListType(IRef* object) override;
    IRef* ElementAt(IRef* object, int32_t index) override;
    int32_t CheckIndex(IRef* object, int32_t index) override;
    int32_t Count(IRef* object) override;
    IRef* Duplicate(IRef* object, int32_t first, int32_t count) override;
    IRef* FindByString(IRef* object, int32_t memberId, const char* text) override;
    int32_t IsSameElement(IElement* a, IElement* b, ICompareOptions* options) override;
    int32_t IsSameList(IBaseList* a, IBaseList* b, ICompareOptions* options) override;
    int32_t ReportError(int32_t code, int32_t typeId, int32_t index, uint32_t memberId) override;

    // ElementOf(ElementAt(object, index)) with the object's kind found once.
    IElement* ElementAtIndex(IRef* object, int32_t index);

    // A packed value list of count elements, each member run's numbers in
    // its rows (the later runs over the earlier), every row written once:
    // what Create and a setter run per member leave. Null, with nothing
    // made or reported, where the rows cannot take a run's numbers as they
    // are (another type, a read-only member, another count of components)
    // or the type keeps no such rows; the caller then takes those calls.
    struct MemberRun {
        uint32_t member;
        int32_t valueType;
        int32_t components;  // 0: as many as the member has
        const unsigned char* from;
        size_t step;
    };
    IRef* CreateWithRuns(int32_t typeId, int32_t count, const MemberRun* runs, int32_t runCount);

private:
    // The member-level engine of both comparisons: mask holds one flag per
    // parameter of A's class (0: skip).
    int32_t CompareMembers(IElement* a, IElement* b, ICompareOptions* options, const int32_t* mask);
};

}  // namespace ZQR_CORE

extern "C" ZQR_CORE::ISystem* zqSysGetSystem(void);
