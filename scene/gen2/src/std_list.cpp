/*
 * Implements a list as an array of pointers to separately allocated elements, so an element keeps
 * its address when the list grows or is split. Each element knows its vector and index and stands
 * in for the whole list: ownership and list calls on it are passed to the vector. The owner's
 * member points at the first element, so changes at the front must call FollowFirst. Elements that
 * change place or list need SetList, mostly through Renumber, which also drops the ID index. An
 * element outside any list behaves as a list of one.
 */
#include "std_list.h"

#include <cstring>

#include "cast_cache.h"
#include "error.h"
#include "laid_out_storage.h"
#include "library.h"
#include "new_element.h"
#include "value.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

constexpr int32_t kIdMember = 0x50000;
constexpr int32_t kFrameMember = 0x50033;

unsigned char* PrototypeStorage(ClassInfo* info) {
    // Prototypes live as long as the program and keep their storage: the
    // last one's answer stands while it is asked again.
    static IRef* last = nullptr;
    static unsigned char* lastStorage = nullptr;
    IRef* asked = info->GetPrototype();
    if (asked && asked == last) return lastStorage;
    auto* prototype = CachedCast<Element>(asked);
    unsigned char* storage = prototype ? prototype->GetObjectBase() : nullptr;
    last = asked;
    lastStorage = storage;
    return storage;
}

// Visits every handle slot the class's rows give the storage.
template <class Visit>
void ForEachHandleSlot(ClassInfo* info, unsigned char* storage, Visit visit) {
    for (int32_t i = 0; i < info->GetParameterCount(); ++i) {
        CParameter* p = info->ParameterAt(i);
        if (p->GetValueType() != ZQR2::Value::kHandle) continue;
        auto* slots = reinterpret_cast<IRef**>(storage + p->GetOffset());
        for (int32_t c = 0; c < MaskComponents(p->GetComponentMask()); ++c) visit(&slots[c]);
    }
}

// Returns the fallback when the class lacks the member or stores it as another type, so bytes are
// never read as the wrong kind.
int32_t ReadInt(ClassInfo* info, unsigned char* storage, int32_t memberId, int32_t otherwise) {
    CParameter* p = info->FindParameter(memberId);
    if (!p || p->GetValueType() != ZQR2::Value::kSint32) return otherwise;
    int32_t v;
    std::memcpy(&v, storage + p->GetOffset(), sizeof v);
    return v;
}

}  // namespace

// ---- StdListElm ------------------------------------------------------------

void* StdListElm::operator new(std::size_t size) noexcept {
    return size > UINT32_MAX ? nullptr : zqMemAlloc(nullptr, static_cast<uint32_t>(size));
}

void StdListElm::operator delete(void* pointer) noexcept { zqMemFreeObject(pointer); }

StdListElm::StdListElm(ClassInfo* info, unsigned char* storage)
    : info_(info), storage_(storage), typeId_(info->GetTypeId()) {}

// Gives zeroed storage constructed with the class's defaults, or null. The caller owns it until an
// element takes it over.
unsigned char* StdListElm::NewStorage(ClassInfo* info) {
    const uint32_t size = PlannedStorageSize(*info);
    auto* storage = static_cast<unsigned char*>(zqMemAlloc(nullptr, size ? size : 8));
    if (!storage) return nullptr;
    std::memset(storage, 0, size);
    ConstructFrom(*info, storage, PrototypeStorage(info));
    return storage;
}

// The new element belongs to no list until SetList is called.
StdListElm* StdListElm::Create(ClassInfo* info) {
    unsigned char* storage = NewStorage(info);
    if (!storage) return nullptr;
    auto* element = new StdListElm(info, storage);
    if (!element) {
        DestroyStorage(*info, storage);
        zqMemFree(nullptr, storage);
        return nullptr;
    }
    PrepareNewElement(info, storage);
    return element;
}

// The result still shares sub-objects with its source and names the source's vector. It is usable
// only after SetListAfterCopy; releasing its members before that would release the source's
// objects.
StdListElm* StdListElm::Copy() {
    unsigned char* storage = NewStorage(info_);
    if (!storage) return nullptr;
    auto* copy = new StdListElm(info_, storage);
    if (!copy) {
        DestroyStorage(*info_, storage);
        zqMemFree(nullptr, storage);
        return nullptr;
    }
    CopyInto(copy);
    return copy;
}

void StdListElm::CopyInto(StdListElm* copy) {
    unsigned char* storage = copy->storage_;
    CopyPlainMembers(*info_, storage, storage_);
    // Owned sub-objects stay shared until SetListAfterCopy replaces them.
    unsigned char* from = storage_;
    ForEachHandleSlot(info_, storage, [&](IRef** slot) {
        *slot = *reinterpret_cast<IRef**>(from + (reinterpret_cast<unsigned char*>(slot) - storage));
    });
    copy->index_ = index_;
    copy->vector_ = vector_;
}

// Frees the storage but not the objects in its handle members. Whoever deletes a listed element
// must call ReleaseMembers first, as the vector's destructor does.
StdListElm::~StdListElm() {
    DestroyStorage(*info_, storage_);
    zqMemFree(nullptr, storage_);
}

void StdListElm::Initialize() {
    ReleaseMembers();
    // The false keeps the element's texts, so a reset doesn't lose its name.
    if (const unsigned char* defaults = PrototypeStorage(info_)) CopyPlainMembers(*info_, storage_, defaults, false);
    // The ID went back to its default, so remembered positions may be wrong.
    if (vector_) vector_->InvalidateIndex();
}

// Ownership belongs to the vector: this call and the next ones act on the list's owner, and do
// nothing or give null for an element outside any list.
IRef* StdListElm::FindAncestor(int32_t typeId) { return vector_ ? vector_->FindAncestor(typeId) : nullptr; }

IRef* StdListElm::GetOwner() { return vector_ ? vector_->GetOwner() : nullptr; }

void StdListElm::SetOwner(IRef* owner, IRef** ownerSlot) {
    if (vector_) vector_->SetOwner(owner, ownerSlot);
}

void StdListElm::Detach() {
    if (vector_) vector_->Detach();
}

// Copies the whole list, not just this element, and returns the first element of the copy.
IRef* StdListElm::Clone() { return vector_ ? vector_->Clone() : nullptr; }

int32_t StdListElm::GetID() { return ReadInt(info_, storage_, kIdMember, -1); }

float StdListElm::GetFrame() {
    CParameter* p = info_->FindParameter(kFrameMember);
    if (!p || p->GetValueType() != ZQR2::Value::kFloat) return 0.0f;
    float f;
    std::memcpy(&f, storage_ + p->GetOffset(), sizeof f);
    return f;
}

void StdListElm::SetList(StdListVector* vector, int32_t index) {
    vector_ = vector;
    index_ = index;
}

// Gives the copy its own sub-objects. The shared pointer is replaced without release, since the
// source element still owns that object; a failed clone leaves the slot empty.
void StdListElm::SetListAfterCopy(StdListVector* vector, int32_t index) {
    ForEachHandleSlot(info_, storage_, [&](IRef** slot) {
        if (!*slot) return;
        IRef* copy = (*slot)->Clone();
        *slot = copy ? copy->GetSelf() : nullptr;
        // The sub-object's owner is this element rather than its vector, so the link holds when
        // the element moves to another list.
        if (copy) copy->SetOwner(GetSelf(), slot);
    });
    SetList(vector, index);
}

void StdListElm::ReleaseMembers() { ReleaseOwned(*info_, storage_); }

int32_t StdListElm::ReportList(int32_t code, uint32_t value) {
    return Error::Instance().Report(code, typeId_, index_, value);
}

// On success the other list is used up: its elements join this one and its vector is deleted.
// Inserting a list into itself changes nothing.
int32_t StdListElm::InsertListAt(int32_t index, IBaseList* other) {
    if (!other) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
    const int32_t otherType = other->GetObject()->GetType();
    StdListVector* source = StdListVector::Of(other);
    if (otherType != typeId_ || !source) return ReportList(ZQR_ERR_SET_HANDLE_TYPE, uint32_t(otherType));
    if (source == vector_ || !vector_) return ZQR_SUCCESS;
    // A negative index turns into a huge unsigned position, which InsertVector takes as the end.
    vector_->InsertVector(static_cast<uint32_t>(index), source);
    return ZQR_SUCCESS;
}

void StdListElm::Reindex() {
    if (vector_) vector_->Renumber(0);
}

int32_t StdListElm::RemoveAt(int32_t index) {
    const int32_t n = GetCount();
    // Here -1 means this element; other indexes are positions in the whole list.
    const int32_t at = index == -1 ? index_ : index;
    if (static_cast<uint32_t>(n) <= static_cast<uint32_t>(at)) return ReportList(ZQR_ERR_HANDLE_COUNT, 0);
    // A single element stays where it is. This also covers an element outside any list, whose
    // count is 1, so vector_ is set below.
    if (n == 1) return ZQR_SUCCESS;
    return vector_->RemoveElement(at);
}

IRef* StdListElm::At(int32_t index) {
    if (index == 0) return GetSelf();
    // Counts from this element, unlike the vector's own At: on element 3, At(-1) gives element 2.
    return vector_ ? vector_->At(index + index_) : nullptr;
}

void StdListElm::InitializeAll() {
    if (vector_) vector_->InitializeAll();
    else Initialize();
}

IRef* StdListElm::FindByID(int32_t id) {
    // Its own ID comes first, so among duplicates an element finds itself.
    if (GetID() == id) return GetSelf();
    return vector_ ? vector_->FindByID(id) : nullptr;
}

int32_t StdListElm::IndexOfID(int32_t id) {
    if (GetID() == id) return index_;
    return vector_ ? vector_->IndexOfID(id) : -1;
}

int32_t StdListElm::IndexOfFrame(float frame) { return vector_ ? vector_->IndexOfFrame(frame) : -1; }

int32_t StdListElm::GetCount() { return vector_ ? vector_->GetCount() : 1; }

IBaseList* StdListElm::Front() { return vector_ ? vector_->Front() : this; }

IBaseList* StdListElm::Back() { return vector_ ? vector_->Back() : this; }

int32_t StdListElm::AppendList(IBaseList* other) {
    if (!other) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
    const int32_t otherType = other->GetObject()->GetType();
    StdListVector* source = StdListVector::Of(other);
    if (otherType != typeId_ || !source) return ReportList(ZQR_ERR_SET_HANDLE_TYPE, uint32_t(otherType));
    if (source == vector_ || !vector_) return ZQR_SUCCESS;
    return vector_->AppendList(source);
}

int32_t StdListElm::SplitAt(int32_t index) {
    if (!vector_) return ReportList(ZQR_ERR_HANDLE_COUNT, uint32_t(index));
    // The -1 has to be resolved here, because the vector treats a negative index as 0 and would
    // split nothing.
    return vector_->SplitAt(index == -1 ? index_ : index);
}

int32_t StdListElm::SplitRange(IRef** out, int32_t first, int32_t end) {
    if (!vector_) return ReportList(ZQR_ERR_HANDLE_COUNT, uint32_t(first));
    // first is passed on as a position in the whole list, whereas CopyRange adds this element's
    // index: from element 2, CopyRange(1, 2) copies elements 3 and 4.
    return vector_->SplitRange(out, first, end);
}

IRef* StdListElm::CopyRange(int32_t first, int32_t count) {
    return vector_ ? vector_->CopyRange(first + index_, count) : nullptr;
}

IStdList* StdListElm::GetVectorList() { return vector_; }

int32_t StdListElm::SetValue(CParameter* parameter, const ZQR2::Value& value) {
    const int32_t code = Element::SetValue(parameter, value);
    // Writing the ID may make the vector's remembered ID positions wrong.
    if (code == ZQR_SUCCESS && parameter->GetMemberId() == kIdMember && vector_) vector_->InvalidateIndex();
    return code;
}

// ---- StdListVector -----------------------------------------------------------

StdListVector::StdListVector(ClassInfo* info, int32_t count) : info_(info), typeId_(info->GetTypeId()) {
    if (count <= 0 || int64_t(count) * int64_t(sizeof(StdListElm*)) > UINT32_MAX) return;
    // The exact room, as Reserve gives an empty vector.
    items_ = static_cast<StdListElm**>(zqMemAlloc(nullptr, static_cast<uint32_t>(count * sizeof(StdListElm*))));
    if (!items_) return;
    capacity_ = count;
    for (int32_t i = 0; i < count; ++i) {
        StdListElm* element = NewListElement(info);
        if (!element) break;  // memory ran out: the list holds what was made
        element->SetList(this, i);
        items_[count_++] = element;
    }
}

StdListVector::~StdListVector() {
    for (int32_t i = 0; i < count_; ++i) {
        // Needed before the delete, as an element's destructor doesn't release what its handles
        // hold.
        items_[i]->ReleaseMembers();
        delete items_[i];
    }
    zqMemFree(nullptr, items_);
    items_ = nullptr;
    count_ = 0;
}

// Accepts either an element or the vector itself. Null means another kind of list or an element
// outside any list, which callers with a type check report as a type error.
StdListVector* StdListVector::Of(IBaseList* list) {
    if (auto* element = CachedCast<StdListElm>(list)) return element->GetVector();
    return CachedCast<StdListVector>(list);
}

bool StdListVector::Reserve(int32_t n) {
    if (n <= capacity_) return true;
    // Grows by half or to the exact need, whichever is more, so repeated appends don't copy the
    // array each time. On failure the old array stays in use.
    int64_t grown = int64_t(capacity_) + capacity_ / 2;
    if (grown < n) grown = n;
    if (grown * int64_t(sizeof(StdListElm*)) > UINT32_MAX) return false;
    auto* moved = static_cast<StdListElm**>(zqMemAlloc(nullptr, static_cast<uint32_t>(grown * sizeof(StdListElm*))));
    if (!moved) return false;
    if (count_) std::memcpy(moved, items_, size_t(count_) * sizeof(StdListElm*));
    zqMemFree(nullptr, items_);
    items_ = moved;
    capacity_ = static_cast<int32_t>(grown);
    return true;
}

int32_t StdListVector::Report(int32_t code, int32_t index) {
    return Error::Instance().Report(code, typeId_, index, 0);
}

// Points the owner's member at the current first element. It is needed after inserting at or
// removing from position 0, since the member would otherwise still name the former first element.
// An empty list leaves the member unchanged.
void StdListVector::FollowFirst() {
    IRef** slot = GetOwnerSlot();
    if (slot && count_ > 0) *slot = items_[0]->GetSelf();
}

// Sets both vector and index, so it also takes in elements that came from another list.
void StdListVector::Renumber(int32_t from) {
    for (int32_t i = from; i < count_; ++i) items_[i]->SetList(this, i);
    ids_.Invalidate();
}

IRef* StdListVector::At(int32_t index) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(count_)) return nullptr;
    return items_[index]->GetSelf();
}

void StdListVector::InitializeAll() {
    for (int32_t i = 0; i < count_; ++i) items_[i]->Initialize();
    ids_.Invalidate();
}

int32_t StdListVector::IndexOfID(int32_t id) {
    // IDs that equal their position are answered without the index. For IDs 2, 1, 2 a search for 2
    // therefore gives position 2, not 0.
    if (id >= 0 && id < count_ && items_[id]->GetID() == id) return id;
    return ids_.Find(id, count_, [this](int32_t i) { return items_[i]->GetID(); });
}

IRef* StdListVector::FindByID(int32_t id) {
    const int32_t at = IndexOfID(id);
    return at < 0 ? nullptr : items_[at]->GetSelf();
}

int32_t StdListVector::IndexOfFrame(float frame) {
    for (int32_t i = 0; i < count_; ++i)
        if (items_[i]->GetFrame() == frame) return i;
    return -1;
}

IBaseList* StdListVector::Front() { return count_ > 0 && items_[0] ? items_[0] : nullptr; }

IBaseList* StdListVector::Back() { return count_ > 0 && items_[count_ - 1] ? items_[count_ - 1] : nullptr; }

void StdListVector::InsertVector(uint32_t position, StdListVector* other) {
    // Room is made before anything moves, so a failure leaves both lists as they were.
    if (!Reserve(count_ + other->count_)) {
        Error::Instance().Report(ZQR_ERR_OUTOFMEMORY, typeId_, count_, 0);
        return;
    }
    const int32_t n = other->count_;
    const int32_t at = position >= static_cast<uint32_t>(count_) ? count_ : static_cast<int32_t>(position);
    // Opens a gap for the newcomers: inserting 2 elements at position 1 of 4 moves positions 1 to
    // 3 up to 3 to 5, and the new ones take 1 and 2.
    std::memmove(items_ + at + n, items_ + at, size_t(count_ - at) * sizeof(StdListElm*));
    std::memcpy(items_ + at, other->items_, size_t(n) * sizeof(StdListElm*));
    count_ += n;
    // Keeps the destructor from deleting the elements that were just taken over.
    other->count_ = 0;
    delete other;  // clears the absorbed list's owner member
    // The newcomers still name the deleted vector until this runs.
    Renumber(at);
    if (at == 0) FollowFirst();
}

int32_t StdListVector::AppendList(IBaseList* other) {
    StdListVector* source = Of(other);
    if (!source || source == this) return ZQR_SUCCESS;
    if (source->typeId_ != typeId_)
        return Report(ZQR_ERR_SET_HANDLE_TYPE, 0);
    // The largest position is past any count and so means the end.
    InsertVector(UINT32_MAX, source);
    return ZQR_SUCCESS;
}

int32_t StdListVector::SplitAt(int32_t index) {
    const int32_t at = index < 0 ? 0 : index;
    if (static_cast<uint32_t>(count_) <= static_cast<uint32_t>(at)) return Report(ZQR_ERR_HANDLE_COUNT, index);
    if (at == 0) return ZQR_SUCCESS;
    return SplitRange(nullptr, at, count_);
}

// Moves the elements from first up to, not including, end into a new list without an owner. The
// out parameter is not written; the new list is reached through its elements, whose addresses
// don't change. With 6 elements, first 2 and end 4, this list keeps 0, 1, 4, 5. A start of 0
// succeeds without splitting.
int32_t StdListVector::SplitRange(IRef**, int32_t first, int32_t end) {
    const int32_t start = first < 0 ? 0 : first;
    if (end < 1 || end >= count_) end = count_;
    if (static_cast<uint32_t>(end) <= static_cast<uint32_t>(start)) return Report(ZQR_ERR_HANDLE_COUNT, first);
    if (start == 0) return ZQR_SUCCESS;
    auto* tail = new StdListVector(info_, 0);
    if (!tail || !tail->Reserve(end - start)) {
        delete tail;
        return Report(ZQR_ERR_OUTOFMEMORY, first);
    }
    for (int32_t i = start; i < end; ++i) {
        // Uses the tail's count before it is raised, so the moved elements are numbered from 0.
        items_[i]->SetList(tail, tail->count_);
        tail->items_[tail->count_++] = items_[i];
    }
    std::memmove(items_ + start, items_ + end, size_t(count_ - end) * sizeof(StdListElm*));
    count_ -= end - start;
    // The elements behind the gap have moved down. The first one is untouched, so the owner's
    // member needs no update.
    Renumber(start);
    return ZQR_SUCCESS;
}

// Puts the element into a list of its own. The position must be in range and the list longer than
// one, which RemoveAt checks. The new list is allocated first, so running out of memory changes
// nothing.
int32_t StdListVector::RemoveElement(int32_t position) {
    auto* alone = new StdListVector(info_, 0);
    if (!alone || !alone->Reserve(1)) {
        delete alone;
        return Report(ZQR_ERR_OUTOFMEMORY, position);
    }
    StdListElm* moved = items_[position];
    std::memmove(items_ + position, items_ + position + 1, size_t(count_ - position - 1) * sizeof(StdListElm*));
    --count_;
    Renumber(position);
    moved->SetList(alone, 0);
    alone->items_[alone->count_++] = moved;
    // The owner's member still names the element that left, so it is moved to the new first one.
    if (position == 0) FollowFirst();
    return ZQR_SUCCESS;
}

IRef* StdListVector::CopyRange(int32_t first, int32_t count) {
    if (first < 0 || first >= count_) return nullptr;
    // A count of 0 means up to the end, and a range past the end is cut: with 5 elements, first 3
    // and count 4 copies elements 3 and 4.
    int64_t end = count != 0 ? int64_t(first) + count : count_;
    if (end > count_) end = count_;
    if (end <= first) return nullptr;  // a negative count copies nothing
    auto* copy = new StdListVector(info_, 0);
    if (!copy || !copy->Reserve(static_cast<int32_t>(end - first))) {
        delete copy;
        return nullptr;
    }
    for (int64_t i = first; i < end; ++i) {
        StdListElm* element = items_[i]->Copy();
        // When memory runs out, the elements copied so far are kept and returned as a shorter
        // list.
        if (!element) break;
        copy->items_[copy->count_] = element;
        // Must follow each Copy at once: were the copy deleted while it still shared sub-objects,
        // the source's would be released.
        element->SetListAfterCopy(copy, copy->count_);
        ++copy->count_;
    }
    if (copy->count_ == 0) {
        delete copy;
        return nullptr;
    }
    return copy->items_[0]->GetSelf();
}

// Copies from position 0 to the end; an empty list gives null.
IRef* StdListVector::Clone() { return CopyRange(0, 0); }

void ReleaseObject(IRef* object) {
    if (!object) return;
    if (auto* element = CachedCast<StdListElm>(object)) {
        // An element's handle stands for its list, so releasing it deletes the vector with all its
        // elements.
        delete element->GetVector();  // an element outside any list is left alone
        return;
    }
    delete object;
}

}  // namespace ZQR_CORE
