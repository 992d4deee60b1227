/*
 * Links an object to its owner and to the owner's member that points at it; Detach and the
 * destructor both empty that member.
 */
#include "ref.h"

#include "library.h"

namespace ZQR_CORE {

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, which callers test for.
void* Ref::operator new(std::size_t size) noexcept {
    return size > UINT32_MAX ? nullptr : zqMemAlloc(nullptr, static_cast<uint32_t>(size));
}

void Ref::operator delete(void* pointer) noexcept { zqMemFreeObject(pointer); }

IRef* Ref::FindAncestor(int32_t typeId) {
    IRef* at = owner_;
    while (at && at->GetType() != typeId) at = at->GetOwner();
    return at;
}

void Ref::SetOwner(IRef* owner, IRef** ownerSlot) {
    owner_ = owner ? owner->GetSelf() : nullptr;
    ownerSlot_ = ownerSlot;
}

void Ref::Detach() {
    owner_ = nullptr;
    if (ownerSlot_) *ownerSlot_ = nullptr;
    ownerSlot_ = nullptr;
}

Ref::~Ref() {
    if (ownerSlot_) *ownerSlot_ = nullptr;
    owner_ = nullptr;
    ownerSlot_ = nullptr;
}

void Ref::CopyOwner(const Ref& other) {
    owner_ = other.owner_;
    ownerSlot_ = other.ownerSlot_;
}

}  // namespace ZQR_CORE
