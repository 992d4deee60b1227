/*
 * Keeps named byte blocks as entries of a list, each entry owning a private copy of its bytes.
 * UserDataHolder sits on top and points to the list's first entry: its SetData builds a new entry,
 * which either becomes that first entry or joins the existing list, and its GetData searches from
 * there by name. Bytes enter an entry through Store, for both setting and copying.
 */
#include "userdata.h"

#include <cstring>

#include "memory.h"
#include "zqr.h"

namespace ZQR_CORE {

// If memory runs out, the copy keeps the name but has size 0 and no bytes.
UserDataItem::UserDataItem(const UserDataItem& other) : List(other), name_(other.name_) {
    Store(other.data_, other.size_);
}

// The bytes live with the entry, whichever context is the default when they
// are stored or the entry dies.
UserDataItem::~UserDataItem() { zqMemFree(ObjectContext(this), data_); }

// Gets the new block before releasing the old one, so a failed allocation leaves the entry as it
// was and bytes may point into the entry's own data. Null bytes with a positive size store zeros;
// a size of 0 or less empties the entry.
bool UserDataItem::Store(const void* bytes, int32_t size) {
    if (size < 0) size = 0;
    void* block = nullptr;
    if (size > 0) {
        block = zqMemAlloc(ObjectContext(this), static_cast<uint32_t>(size));
        if (!block) return false;
        if (bytes) std::memcpy(block, bytes, static_cast<size_t>(size));
        else std::memset(block, 0, static_cast<size_t>(size));
    }
    if (data_) zqMemFree(ObjectContext(this), data_);
    data_ = block;
    size_ = size;
    return true;
}

UserDataItem* UserDataItem::FindByName(const char* name, int32_t* index) const {
    const RefArray* array = GetElements();
    if (!array || !name) return nullptr;
    for (uint32_t i = 0; i < array->GetCount(); ++i) {
        auto* e = static_cast<UserDataItem*>(array->At(i));
        if (e && std::strcmp(e->name_.CStr(), name) == 0) {
            if (index) *index = static_cast<int32_t>(i);
            return e;
        }
    }
    return nullptr;
}

// An entry without an element array takes the name and bytes itself; later calls search the list.
int32_t UserDataItem::SetData(const char* name, const void* bytes, int32_t size) {
    if (!GetElements()) {
        if (!EnsureArray()) return 1;
        name_.Assign(name);
        return Store(bytes, size) ? 0 : 1;
    }
    if (UserDataItem* found = FindByName(name)) return found->Store(bytes, size) ? 0 : 1;
    auto* added = static_cast<UserDataItem*>(NewInstance());
    if (!added) return 1;
    added->name_.Assign(name);
    if (!added->Store(bytes, size) || Join(added) < 0) {
        delete added;
        return 1;
    }
    return 0;
}

UserDataHolder::UserDataHolder(const UserDataHolder& other) {
    if (other.first_) Adopt(other.first_->Clone());
}

UserDataHolder::~UserDataHolder() { DeleteLink(first_); }

void UserDataHolder::Adopt(Ref* list) {
    first_ = list;
    // No item owns the list; the slot lets its death clear our pointer.
    if (list) list->SetOwner(nullptr, &first_);
}

// The entry's own SetData also gives it an element array, which FindByName needs once the entry
// heads the list.
int32_t UserDataHolder::SetData(const char* name, const void* bytes, int32_t size) {
    auto* entry = new UserDataItem();
    if (!entry) return 1;
    const int32_t r = entry->SetData(name, bytes, size);
    if (r != 0) {
        delete entry;
        return r;
    }
    if (!first_) {
        Adopt(entry);
        return 0;
    }
    // Appended even when the name exists: reading by name finds the older one.
    auto* list = static_cast<List*>(first_);
    if (list->Join(entry) < 0) {
        delete entry;
        return 1;
    }
    return 0;
}

int32_t UserDataHolder::GetCount() const { return ElementCount(first_); }

// *size is only written, never read as a capacity, so buffer must hold the whole entry. Call with
// a null buffer first to learn the size.
int32_t UserDataHolder::GetData(const char* name, void* buffer, int32_t* size) const {
    UserDataItem* found = first_ ? First()->FindByName(name) : nullptr;
    if (!found) return ZQR_ERR_NOTFOUNDTARGET;
    if (size) *size = found->GetSize();
    if (buffer && found->GetSize() > 0) std::memcpy(buffer, found->GetBytes(), static_cast<size_t>(found->GetSize()));
    return 0;
}

}  // namespace ZQR_CORE
