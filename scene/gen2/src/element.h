// ZQR_CORE::Element: member access by member id or parameter for every
// element class and packed list, driven by the class's ClassInfo: type checks,
// integer conversions, angle conversion on get, link resolution, ownership of
// linked sub-objects, name splitting and default tests.
#pragma once

#include <cstdint>

#include "interfaces.h"
#include "registry.h"
#include "value.h"

namespace ZQR_CORE {

class Element : public IElement {
public:
    int32_t SetValue(CParameter* parameter, const ZQR2::Value& value) override;
    int32_t SetValueByID(int32_t memberId, const ZQR2::Value& value) override;
    int32_t GetValue(CParameter* parameter, ZQR2::Value& value) override;
    int32_t GetValueByID(int32_t memberId, ZQR2::Value& value) override;
    int32_t HasMember(int32_t memberId) override;
    CParameter* FindParameter(int32_t memberId) override;
    int32_t GetValueType(int32_t memberId) override;
    int32_t GetComponentMask(int32_t memberId) override;
    int32_t IsDefaultValue(int32_t memberId) override;

    virtual int32_t GetParameterCount();
    // The interfaces of another object (null when it has none).
    virtual IElement* ElementOf(IRef* ref);
    virtual IBaseList* BaseListOf(IRef* ref);
    // The parts of each ZQM_NAME component before and after its first "__"
    // (the whole text for both when there is none), merged into the receiver;
    // the texts stay valid until the next call of the same operation.
    virtual int32_t GetBaseName(ZQR2::Value& receiver);
    virtual int32_t GetAttributeName(ZQR2::Value& receiver);
    // Null when the element has no storage to address (a packed list viewed
    // outside itself).
    virtual unsigned char* GetMemberAddress(CParameter* parameter);
    virtual int32_t Reserved1() { return 0; }
    virtual int32_t Reserved2() { return 0; }
    virtual int32_t CheckLink(IRef* element, int32_t memberId);
    virtual int32_t CheckLinkTarget(IRef* element, int32_t memberId);
    virtual bool IsAllowedLinkType(int32_t typeId, int32_t memberId);
    // A handle value whose component is null or refers to one of the types.
    virtual bool CheckHandleComponent(const ZQR2::Value& value, int32_t component, const int32_t* types,
                                      int32_t count);
    // A handle value whose present non-null components all have listed types.
    virtual bool CheckHandleValue(const ZQR2::Value& value, const int32_t* types, int32_t count);
    virtual unsigned char* GetObjectBase() = 0;
    virtual int32_t GetListIndex() = 0;
    virtual ClassInfo* GetClassInfo() = 0;

protected:
    // The storage IsDefaultValue compares with: the class prototype's.
    virtual unsigned char* GetPrototypeBase();

    // Reports with the element's type id and list index.
    int32_t Report(int32_t code, int32_t memberId);
    bool IsAngleMember(CParameter* parameter);
    void ConvertAngle(ZQR2::Value& value);
    // Whether a key list held in the slot (one of this element's handle
    // members) is an angle channel.
    virtual bool IsAngleChannel(IRef** slot);
    int32_t ResolveLink(CParameter* parameter, unsigned char* storage, ZQR2::Value& value);

private:
    int32_t GetNamePart(ZQR2::Value& receiver, bool attribute);
    // SetValue past its shortcut for plain numbers.
    int32_t SetChecked(CParameter* parameter, const ZQR2::Value& value);
};

// Stores an object into a handle slot of the holder: the object that was there
// is detached (left alive and free), the new one is taken from its former
// owner. A null object leaves the slot empty.
void AttachLink(IRef* holder, IRef** slot, IRef* object);

// Components of a member mask: 1 to 4, or 0 for a mask other than 1, 3, 7, 15.
inline int32_t MaskComponents(int32_t mask) {
    switch (mask) {
    case 1: return 1;
    case 3: return 2;
    case 7: return 3;
    case 15: return 4;
    default: return 0;
    }
}

}  // namespace ZQR_CORE
