// Identity and ownership interface of every generation-2 scene object: what a
// handle and a handle value point at.
#pragma once

#include <cstdint>

namespace ZQR_CORE {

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
    virtual IRef* Clone() = 0;

protected:
    virtual ~IRef() = default;
};

}  // namespace ZQR_CORE
