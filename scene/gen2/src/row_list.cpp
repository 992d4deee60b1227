/*
 * Keeps all elements of a list in one block and shows them through a single view object, whose
 * current record is base_ + cursor_. Navigation moves that pair and returns the same reference, so
 * an earlier result follows the view too. Owned objects know the address of the slot that holds
 * them, so records that change address must be passed to AdoptFrom. Changes to IDs or to the order
 * of records must invalidate ids_.
 */
#include "row_list.h"

#include <cstring>

#include "cast_cache.h"
#include "error.h"
#include "laid_out_storage.h"
#include "std_list.h"
#include "value.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

constexpr int32_t kIdMember = 0x50000;
constexpr int32_t kFrameMember = 0x50033;

unsigned char* PrototypeStorage(ClassInfo* info) {
    auto* prototype = CachedCast<Element>(info->GetPrototype());
    return prototype ? prototype->GetObjectBase() : nullptr;
}

uint32_t RecordSize(ClassInfo* info) {
    const uint32_t size = PlannedStorageSize(*info);
    // A class without laid-out bytes still gets a stride of 8, so records have distinct addresses
    // and no block of size zero is requested.
    return size ? size : 8;
}

// Gives -1 also when the member has another value type, so the raw reads in IdAt and IndexOfFrame
// touch nothing but an int32 or a float.
int32_t OffsetOf(ClassInfo* info, int32_t memberId, int32_t valueType) {
    CParameter* p = info->FindParameter(memberId);
    return p && p->GetValueType() == valueType ? p->GetOffset() : -1;
}

template <class Visit>
void ForEachHandleSlot(ClassInfo* info, unsigned char* record, Visit visit) {
    for (int32_t i = 0; i < info->GetParameterCount(); ++i) {
        CParameter* p = info->ParameterAt(i);
        if (p->GetValueType() != ZQR2::Value::kHandle) continue;
        auto* slots = reinterpret_cast<IRef**>(record + p->GetOffset());
        for (int32_t c = 0; c < MaskComponents(p->GetComponentMask()); ++c) visit(&slots[c]);
    }
}

}  // namespace

RowListVector::RowListVector(ClassInfo* info, int32_t count)
    : info_(info),
      typeId_(info->GetTypeId()),
      stride_(RecordSize(info)),
      idOffset_(OffsetOf(info, kIdMember, ZQR2::Value::kSint32)),
      frameOffset_(OffsetOf(info, kFrameMember, ZQR2::Value::kFloat)) {
    // A failed reservation leaves an empty list; the caller can tell only from the count.
    if (count <= 0 || !Reserve(count)) return;
    const unsigned char* defaults = PrototypeStorage(info);
    bool texts = false;
    // Text members are pointers, so copying the prototype's bytes would make all records share its
    // texts. One text member is enough to force the slower path.
    for (int32_t i = 0; i < info->GetParameterCount(); ++i) texts |= info->ParameterAt(i)->GetValueType() == ZQR2::Value::kString;
    for (int32_t i = 0; i < count; ++i) {
        unsigned char* record = RecordAt(i);
        // Without texts a record is its class's default bytes (handles empty).
        if (defaults && !texts) {
            std::memcpy(record, defaults, stride_);
            continue;
        }
        std::memset(record, 0, stride_);
        ConstructStorage(*info_, record);
        if (defaults) CopyPlainMembers(*info_, record, defaults);
    }
    count_ = count;
}

RowListVector::~RowListVector() {
    // Owned objects go first, while the handle slots that name them are still intact.
    for (int32_t i = 0; i < count_; ++i) ReleaseOwned(*info_, RecordAt(i));
    DestroyRecords(0, count_);
    zqMemFree(nullptr, items_);
}

int32_t RowListVector::ReportList(int32_t code, uint32_t value) {
    return Error::Instance().Report(code, typeId_, GetIndex(), value);
}

bool RowListVector::Reserve(int32_t n) {
    if (n <= capacity_) return true;
    // Grows by half, or straight to the need if that is more: from capacity 8, a need of 9 gives
    // 12 and a need of 20 gives 20.
    int64_t grown = int64_t(capacity_) + capacity_ / 2;
    if (grown < n) grown = n;
    if (grown * int64_t(stride_) > UINT32_MAX) return false;
    auto* moved = static_cast<unsigned char*>(zqMemAlloc(nullptr, static_cast<uint32_t>(grown * stride_)));
    if (!moved) return false;
    // Records move bytewise (texts and handles are plain pointers); the
    // owned objects learn their new slots from the caller.
    if (count_) std::memcpy(moved, items_, size_t(count_) * stride_);
    zqMemFree(nullptr, items_);
    items_ = moved;
    capacity_ = static_cast<int32_t>(grown);
    return true;
}

void RowListVector::CopyRecord(unsigned char* to, const unsigned char* from) {
    std::memset(to, 0, stride_);
    ConstructStorage(*info_, to);
    CopyPlainMembers(*info_, to, from);
    ForEachHandleSlot(info_, to, [&](IRef** slot) {
        // Reads the handle at the same distance into the source record as the slot has in the new
        // one.
        std::memcpy(slot, from + (reinterpret_cast<unsigned char*>(slot) - to), sizeof(IRef*));
    });
}

void RowListVector::DestroyRecords(int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) DestroyStorage(*info_, RecordAt(i));
}

// Tells the objects held by these records where their slots now are. Without it, an object's
// Detach or destructor would write null to the record's old address.
void RowListVector::AdoptFrom(int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i)
        ForEachHandleSlot(info_, RecordAt(i), [&](IRef** slot) {
            if (*slot) (*slot)->SetOwner(GetRef(), slot);
        });
}

// Turns the handles shared by CopyRecord into the copy's own. The old pointer is overwritten, not
// released, because the source still owns that object. Where cloning fails the slot becomes empty.
void RowListVector::CloneMembers(int32_t first) {
    for (int32_t i = first; i < count_; ++i)
        ForEachHandleSlot(info_, RecordAt(i), [&](IRef** slot) {
            if (!*slot) return;
            IRef* copy = (*slot)->Clone();
            *slot = copy ? copy->GetSelf() : nullptr;
            if (copy) copy->SetOwner(GetRef(), slot);
        });
}

int32_t RowListVector::IdAt(int32_t index) {
    if (idOffset_ < 0) return -1;
    int32_t id;
    std::memcpy(&id, RecordAt(index) + idOffset_, sizeof id);
    return id;
}

// The copy has no owner but keeps the view position. Its count is set before CloneMembers, which
// walks up to count_.
IRef* RowListVector::Clone() {
    auto* copy = new RowListVector(info_, 0);
    if (!copy) return nullptr;
    if (count_ > 0 && !copy->Reserve(count_)) {
        delete copy;
        return nullptr;
    }
    for (int32_t i = 0; i < count_; ++i) copy->CopyRecord(copy->RecordAt(i), RecordAt(i));
    copy->count_ = count_;
    copy->base_ = base_;
    copy->cursor_ = cursor_;
    copy->CloneMembers(0);
    return copy->GetRef();
}

int32_t RowListVector::SetValue(CParameter* parameter, const ZQR2::Value& value) {
    const int32_t code = Element::SetValue(parameter, value);
    if (code == ZQR_SUCCESS && parameter->GetMemberId() == kIdMember) ids_.Invalidate();
    return code;
}

unsigned char* RowListVector::GetObjectBase() {
    const int32_t at = GetIndex();
    // The unsigned comparison rejects both ends at once: position -1 becomes 4294967295, which no
    // count reaches.
    return static_cast<uint32_t>(at) < static_cast<uint32_t>(count_) ? RecordAt(at) : nullptr;
}

IRef* RowListVector::At(int32_t index) {
    // The sum is taken in 64 bits so a large index can't wrap into range. A miss leaves the view
    // where it was.
    if (!InList(base_ + int64_t(index))) return nullptr;
    cursor_ = index;
    return GetRef();
}

void RowListVector::InitializeAll() {
    const unsigned char* defaults = PrototypeStorage(info_);
    for (int32_t i = 0; i < count_; ++i) {
        // Plain copying doesn't touch handle members, so the owned objects have to be released
        // separately.
        ReleaseOwned(*info_, RecordAt(i));
        if (defaults) CopyPlainMembers(*info_, RecordAt(i), defaults);
    }
    ids_.Invalidate();
}

int32_t RowListVector::IndexOfID(int32_t id) {
    // Tries the record at the position equal to the ID first. With duplicates this need not be the
    // first match: for IDs 2, 1, 2 a search for 2 gives position 2.
    if (InList(id) && IdAt(id) == id) return id;
    return ids_.Find(id, count_, [this](int32_t i) { return IdAt(i); });
}

IRef* RowListVector::FindByID(int32_t id) {
    const int32_t at = IndexOfID(id);
    if (at < 0) return nullptr;
    // The found record becomes the new origin, so later At and Advance calls count from it.
    base_ = at;
    cursor_ = 0;
    return GetRef();
}

int32_t RowListVector::IndexOfFrame(float frame) {
    for (int32_t i = 0; i < count_; ++i) {
        float f = 0.0f;
        // Without a frame member each record counts as frame 0, so a search for 0 finds the first
        // record and other frames find none.
        if (frameOffset_ >= 0) std::memcpy(&f, RecordAt(i) + frameOffset_, sizeof f);
        if (f == frame) return i;
    }
    return -1;
}

IBaseList* RowListVector::Front() {
    base_ = cursor_ = 0;
    return this;
}

IBaseList* RowListVector::Back() {
    // On an empty list this sets position -1, for which GetObjectBase returns null.
    base_ = count_ - 1;
    cursor_ = 0;
    return this;
}

int32_t RowListVector::AppendList(IBaseList* other) {
    if (!other) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
    const int32_t otherType = other->GetObject()->GetType();
    auto* source = dynamic_cast<RowListVector*>(other);
    if (otherType != typeId_ || !source) return ReportList(ZQR_ERR_SET_HANDLE_TYPE, uint32_t(otherType));
    // Must come before the transfer, which would otherwise end by deleting this list.
    if (source == this) return ZQR_SUCCESS;
    unsigned char* before = items_;
    if (!Reserve(count_ + source->count_)) return ReportList(ZQR_ERR_OUTOFMEMORY, 0);
    const int32_t first = count_;
    if (source->count_) std::memcpy(RecordAt(count_), source->items_, size_t(source->count_) * stride_);
    count_ += source->count_;
    // If Reserve moved the block, the older records changed address as well and all need adopting;
    // otherwise just the appended ones do.
    AdoptFrom(items_ == before ? first : 0, count_);
    source->count_ = 0;  // the records are ours now
    // With its count at zero the destructor leaves the moved objects alone, but still empties the
    // member of the source's owner.
    delete source;
    ids_.Invalidate();
    return ZQR_SUCCESS;
}

int32_t RowListVector::SplitAt(int32_t) { return ReportList(ZQR_ERR_SET_HANDLE_TYPE, 0); }

// first counts from the view's origin, with -1 for the current record, while end is a position in
// the whole list. With base_ 2, first 1 and end 5, records 3 and 4 move out. An end below 1 or
// past the list means the list's end.
int32_t RowListVector::SplitRange(IRef** out, int32_t first, int32_t end) {
    if (end < 1 || end >= count_) end = count_;
    const int64_t start = first == -1 ? GetIndex() : base_ + int64_t(first);
    if (static_cast<uint32_t>(end) <= static_cast<uint32_t>(start)) return ReportList(ZQR_ERR_HANDLE_COUNT, 0);
    // The front of the list can't be split off: the call succeeds, moves nothing and leaves out
    // unwritten.
    if (start == 0) return ZQR_SUCCESS;
    return MoveOut(static_cast<int32_t>(start), end, out);
}

IRef* RowListVector::Advance(int32_t n) {
    if (!InList(base_ + int64_t(n))) return nullptr;
    base_ += n;
    cursor_ = 0;
    return GetRef();
}

IRef* RowListVector::SetBase(int32_t index) {
    // Not checked here; a position outside the list shows up as a null GetObjectBase.
    base_ = index;
    return GetRef();
}

IRef* RowListVector::CopyRange(int32_t first, int32_t count) {
    const int64_t start = base_ + int64_t(first);
    if (!InList(start)) return nullptr;
    // A count of 0 means up to the end: of 10 records from start 4, count 3 copies 4 to 6 and
    // count 0 copies 4 to 9. A negative count gives null.
    int64_t end = count != 0 ? start + count : count_;
    if (end > count_) end = count_;
    if (end <= start) return nullptr;
    auto* copy = new RowListVector(info_, 0);
    if (!copy) return nullptr;
    if (!copy->Reserve(static_cast<int32_t>(end - start))) {
        delete copy;
        return nullptr;
    }
    for (int64_t i = start; i < end; ++i) copy->CopyRecord(copy->RecordAt(copy->count_++), RecordAt(int32_t(i)));
    copy->CloneMembers(0);
    return copy->GetRef();
}

int32_t RowListVector::SplitOff(IRef** out, int32_t index) {
    const int64_t start = index == -1 ? GetIndex() : base_ + int64_t(index);
    if (static_cast<uint64_t>(start) >= static_cast<uint64_t>(count_)) return ReportList(ZQR_ERR_HANDLE_COUNT, 0);
    if (start == 0) return ZQR_SUCCESS;
    return MoveOut(static_cast<int32_t>(start), count_, out);
}

int32_t RowListVector::MoveOut(int32_t first, int32_t end, IRef** out) {
    if (!out) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
    auto* tail = new RowListVector(info_, 0);
    if (!tail || !tail->Reserve(end - first)) {
        delete tail;
        return ReportList(ZQR_ERR_OUTOFMEMORY, 0);
    }
    std::memcpy(tail->items_, RecordAt(first), size_t(end - first) * stride_);
    tail->count_ = end - first;
    // Closes the gap. With 6 records, first 2 and end 4, the list keeps 0, 1, 4, 5 and the tail
    // gets 2 and 3. The moved records aren't destroyed, since the tail now holds their texts and
    // objects.
    std::memmove(RecordAt(first), RecordAt(end), size_t(count_ - end) * stride_);
    count_ -= end - first;
    AdoptFrom(first, count_);
    tail->AdoptFrom(0, tail->count_);
    // The old position may lie in the part that left, so the view returns to the first record.
    base_ = cursor_ = 0;
    ids_.Invalidate();
    *out = tail->GetRef();
    return ZQR_SUCCESS;
}

}  // namespace ZQR_CORE
