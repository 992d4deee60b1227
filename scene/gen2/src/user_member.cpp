/*
 * Builds and runs list elements whose value type is picked at run time. Plain members and the
 * motion slots live in the element's laid-out storage, while the value's components live in
 * schema_. SetValue sends the type member to SetType, which lets the schema fix the type and then
 * mirrors it into the storage; value and motion are refused until that has succeeded. Copying
 * takes two steps: Copy duplicates the value but only borrows the key lists, and SetListAfterCopy
 * then clones them and becomes their owner.
 */
#include "user_member.h"

#include <cstring>

#include "class_schema.h"
#include "error.h"
#include "laid_out_storage.h"
#include "node.h"
#include "value.h"
#include "zqr_common.h"
#include "zstring.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

constexpr int32_t kUserMemberType = 0x500001;
constexpr int32_t kTypeMember = 0x50004;
constexpr int32_t kValueMember = 0x50006;
constexpr int32_t kMotionMember = 0x18000;
// Slots are walked four at a time whatever the type, even when it has fewer components.
constexpr int32_t kMotionSlots = 4;

}  // namespace

// Infos are compared by address, so pass the class-wide one. A user member's own copy, as
// GetClassInfo returns it, matches neither test and would give a generic StdListElm.
StdListElm* NewListElement(ClassInfo* info) {
    if (info == &zqUserMemberInfo) return UserMember::Create();
    if (info == &zqNodeInfo) return NodeElm::Create();
    return StdListElm::Create(info);
}

// The base is constructed before schema_ exists, so it has to get the shared class info.
UserMember::UserMember(unsigned char* storage) : StdListElm(&zqUserMemberInfo, storage) {}

UserMember* UserMember::Create() {
    unsigned char* storage = NewStorage(&zqUserMemberInfo);
    if (!storage) return nullptr;
    auto* member = new UserMember(storage);
    if (!member) {
        DestroyStorage(zqUserMemberInfo, storage);
        zqMemFree(nullptr, storage);
    }
    return member;
}

IRef** UserMember::MotionSlots() {
    return reinterpret_cast<IRef**>(storage_ + zqUserMemberInfo.FindParameter(kMotionMember)->GetOffset());
}

// The value sits in the schema's own block, so its address is not storage_ plus an offset, and it
// is null until a type is set.
unsigned char* UserMember::GetMemberAddress(CParameter* parameter) {
    if (parameter->GetMemberId() == kValueMember) return schema_.ValueStorage();
    return StdListElm::GetMemberAddress(parameter);
}

// Must agree with the allocation in UserMemberSchema::SetType, because Initialize and Copy use it
// as a byte count. Type 8, three floats, gives 3 * 4 = 12.
uint32_t UserMember::PlainValueSize() {
    CParameter* value = schema_.Info()->FindParameter(kValueMember);
    if (value->GetValueType() == Value::kString || value->GetValueType() == Value::kNone) return 0;
    return uint32_t(MaskComponents(value->GetComponentMask())) * 4u;
}

int32_t UserMember::SetType(int32_t type) {
    // The schema reports with index 0 and member 0, as a type refusal should.
    const int32_t code = schema_.SetType(type);
    // Mirrored only on success, so a refused type never shows up in the stored member.
    if (code == ZQR_SUCCESS) {
        CParameter* p = zqUserMemberInfo.FindParameter(kTypeMember);
        std::memcpy(storage_ + p->GetOffset(), &type, sizeof type);
    }
    return code;
}

int32_t UserMember::SetValue(CParameter* parameter, const Value& value) {
    switch (parameter->GetMemberId()) {
    case kTypeMember:
        if (value.GetType() != Value::kSint32 && value.GetType() != Value::kUint32)
            return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, kUserMemberType, index_, kTypeMember);
        // Signed and unsigned share the same 32 bits: an unsigned 3000000000 reads as a negative
        // number here and the schema refuses it.
        return SetType(value.Sint32(0));
    case kValueMember:
        if (GetUserType() == 0)
            return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, kUserMemberType, index_, kValueMember);
        break;
    case kMotionMember: {
        const int32_t plain = schema_.KeyListType(false);
        const int32_t typical = schema_.KeyListType(true);
        bool accepted = GetUserType() != 0 && value.GetType() == Value::kHandle;
        for (int32_t i = 0; accepted && i < 4; ++i) {
            // Absent components and null references pass unchecked. For type 6, one float, a list
            // must report 0x100000 or 0x104000.
            IRef* list = ((value.GetMask() >> i) & 1) ? value.Ref(i) : nullptr;
            if (list && list->GetType() != plain && list->GetType() != typical) accepted = false;
        }
        if (!accepted) return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, kUserMemberType, 0, kMotionMember);
        break;
    }
    default:
        break;
    }
    return StdListElm::SetValue(parameter, value);
}

void UserMember::Initialize() {
    if (unsigned char* value = schema_.ValueStorage()) {
        CParameter* p = schema_.Info()->FindParameter(kValueMember);
        if (p->GetValueType() == Value::kString) {
            // Strings are live objects and are assigned one by one; zeroing their bytes would
            // overwrite what they own.
            for (int32_t i = 0; i < MaskComponents(p->GetComponentMask()); ++i)
                reinterpret_cast<String*>(value)[i].Assign("");
        } else {
            std::memset(value, 0, PlainValueSize());
        }
    }
    IRef** slots = MotionSlots();
    for (int32_t i = 0; i < kMotionSlots; ++i) {
        IRef* list = slots[i];
        // The slot is cleared before the release, so code that runs during it cannot reach the old
        // list through this element.
        slots[i] = nullptr;
        ReleaseObject(list);
    }
}

StdListElm* UserMember::Copy() {
    UserMember* copy = Create();
    if (!copy) return nullptr;
    CopyPlainMembers(zqUserMemberInfo, copy->storage_, storage_);
    const int32_t type = GetUserType();
    if (type != 0 && copy->schema_.SetType(type) == ZQR_SUCCESS) {
        CParameter* p = schema_.Info()->FindParameter(kValueMember);
        if (p->GetValueType() == Value::kString) {
            for (int32_t i = 0; i < MaskComponents(p->GetComponentMask()); ++i)
                reinterpret_cast<String*>(copy->schema_.ValueStorage())[i] =
                    reinterpret_cast<const String*>(schema_.ValueStorage())[i];
        } else {
            std::memcpy(copy->schema_.ValueStorage(), schema_.ValueStorage(), PlainValueSize());
        }
    }
    // Until SetListAfterCopy runs, both elements point at the same lists; calling Initialize on
    // the copy before that would release the source's lists.
    std::memcpy(copy->MotionSlots(), MotionSlots(), kMotionSlots * sizeof(IRef*));  // cloned on placement
    copy->index_ = index_;
    copy->vector_ = vector_;
    return copy;
}

void UserMember::SetListAfterCopy(StdListVector* vector, int32_t index) {
    IRef** slots = MotionSlots();
    for (int32_t i = 0; i < kMotionSlots; ++i) {
        if (!slots[i]) continue;
        // The borrowed pointer is overwritten by the clone's, or by null when cloning fails, so no
        // slot still shares a list with the source.
        IRef* copy = slots[i]->Clone();
        slots[i] = copy ? copy->GetSelf() : nullptr;
        if (copy) copy->SetOwner(GetSelf(), &slots[i]);
    }
    SetList(vector, index);
}

// Decides by type and then by address: the slot pointer must lie inside this element's own motion
// slots.
bool UserMember::IsAngleChannel(IRef** slot) {
    const int32_t type = GetUserType();
    if (type != 21 && type != 23) return false;
    IRef** first = MotionSlots();
    return slot >= first && slot < first + kMotionSlots;
}

}  // namespace ZQR_CORE
