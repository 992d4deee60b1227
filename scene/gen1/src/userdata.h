// Named blocks of bytes that items can carry. The C interface does not reach
// them; exporters and tools use them directly.
#pragma once

#include <cstdint>

#include "ref.h"
#include "zstring.h"

namespace ZQR_CORE {

class UserDataItem : public List {
public:
    UserDataItem() : List(0) {}
    UserDataItem(const UserDataItem& other);
    ~UserDataItem() override;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x500000; }
    Ref* NewInstance() const override { return new UserDataItem(); }

    // First entry of the list with the name (bytes compared exactly), or null.
    UserDataItem* FindByName(const char* name, int32_t* index = nullptr) const;
    // Stores a copy of the bytes under the name: replaces an entry of that
    // name, else appends one. 0, or 1 when memory ran out.
    int32_t SetData(const char* name, const void* bytes, int32_t size);

    const String& GetName() const { return name_; }
    int32_t GetSize() const { return size_; }
    const void* GetBytes() const { return data_; }

private:
    bool Store(const void* bytes, int32_t size);

    String name_;
    int32_t size_ = 0;
    void* data_ = nullptr;
};

// The user data of one item: owns its list and copies it with the item.
class UserDataHolder {
public:
    UserDataHolder() = default;
    UserDataHolder(const UserDataHolder& other);
    UserDataHolder& operator=(const UserDataHolder&) = delete;
    ~UserDataHolder();

    int32_t SetData(const char* name, const void* bytes, int32_t size);
    int32_t GetCount() const;
    // Size (and, with a buffer, the bytes) of the first entry of the name;
    // ZQR_ERR_NOTFOUNDTARGET when there is none.
    int32_t GetData(const char* name, void* buffer, int32_t* size) const;
    UserDataItem* First() const { return static_cast<UserDataItem*>(first_); }

private:
    void Adopt(Ref* list);

    Ref* first_ = nullptr;
};

}  // namespace ZQR_CORE
