// ZQR_CORE::Ref: the owner base of every object that is allocated on its own
// (single items, vectors of both list kinds). An object has at most one owner;
// the owner's member that holds the handle is emptied when the object goes.
#pragma once

#include <cstddef>

#include "interfaces.h"

namespace ZQR_CORE {

class Ref : public IRef {
public:
    // Objects live on the library's tracked memory; null when it runs out.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* pointer) noexcept;

    int32_t GetType() override { return 0; }
    void Initialize() override {}
    IRef* FindAncestor(int32_t typeId) override;
    IRef* GetOwner() override { return owner_; }
    void SetOwner(IRef* owner, IRef** ownerSlot) override;
    void Detach() override;
    IRef* GetSelf() override { return this; }
    IRef* Clone() override { return nullptr; }
    ~Ref() override;

    virtual void CopyOwner(const Ref& other);
    IRef** GetOwnerSlot() const { return ownerSlot_; }

protected:
    Ref() = default;
    // A copy starts free: sharing the source's owner slot would let the copy
    // empty the source owner's member.
    Ref(const Ref&) : IRef() {}
    Ref& operator=(const Ref&) = delete;

private:
    IRef* owner_ = nullptr;
    IRef** ownerSlot_ = nullptr;
};

}  // namespace ZQR_CORE
