/*
 * Gives one user member its own descriptors for value and motion, and owns the memory of the
 * value. Construction copies the two class rows and points a private class info at the copies, so
 * later edits stay with this element. SetType then works once: it looks the type up in kTypes,
 * allocates and prepares the components, and rewrites both rows. The destructor and KeyListType
 * use the recorded type to find the same table row again.
 */
#include "user_member_schema.h"

#include <cstring>
#include <new>

#include "class_schema.h"
#include "error.h"
#include "laid_out_storage.h"
#include "value.h"
#include "zqr_common.h"
#include "zstring.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

constexpr int32_t kUserMemberType = 0x500001;
constexpr int32_t kValueMember = 0x50006;
constexpr int32_t kMotionMember = 0x18000;

// Found at index type - 1, so the order of kTypes is the numbering of the types. The last two
// fields are the key list types accepted for motion; string rows repeat one id in both.
struct TypeRow {
    int32_t valueType;
    int32_t components;
    int32_t keyList;
    int32_t typicalKeyList;
};

// Types 1 to 24.
constexpr TypeRow kTypes[] = {
    {Value::kBool, 1, 0x101600, 0x101700},
    {Value::kSint32, 1, 0x101200, 0x101300}, {Value::kSint32, 2, 0x101200, 0x101300},
    {Value::kSint32, 3, 0x101200, 0x101300}, {Value::kSint32, 4, 0x101200, 0x101300},
    {Value::kFloat, 1, 0x100000, 0x104000},  {Value::kFloat, 2, 0x100000, 0x104000},
    {Value::kFloat, 3, 0x100000, 0x104000},  {Value::kFloat, 4, 0x100000, 0x104000},
    {Value::kUint32, 1, 0x101400, 0x101500}, {Value::kUint32, 2, 0x101400, 0x101500},
    {Value::kUint32, 3, 0x101400, 0x101500}, {Value::kUint32, 4, 0x101400, 0x101500},
    {Value::kString, 1, 0x101800, 0x101800}, {Value::kString, 2, 0x101800, 0x101800},
    {Value::kString, 3, 0x101800, 0x101800}, {Value::kString, 4, 0x101800, 0x101800},
    {Value::kFloat, 3, 0x100000, 0x104000},  // 18
    {Value::kFloat, 4, 0x100000, 0x104000},  // 19
    {Value::kFloat, 3, 0x100000, 0x104000},  // 20
    {Value::kFloat, 3, 0x100000, 0x104000},  // 21: an angle, converted in its key lists
    {Value::kFloat, 2, 0x100000, 0x104000},  // 22
    {Value::kFloat, 1, 0x100000, 0x104000},  // 23: an angle, converted in its key list
    {Value::kString, 1, 0x101800, 0x101800}, // 24
};

const MemberDescriptor& ClassRow(int32_t memberId) {
    return *zqUserMemberInfo.FindParameter(memberId)->Row();
}

}  // namespace

// The info points at rows inside this very object, so the object must stay where it was built; a
// bytewise copy would point back at the first one's rows.
UserMemberSchema::UserMemberSchema()
    : valueRow_(ClassRow(kValueMember)), motionRow_(ClassRow(kMotionMember)), info_(zqUserMemberInfo, TrackedMemory()) {
    info_.ReplaceParameter(kValueMember, CParameter(&valueRow_));
    info_.ReplaceParameter(kMotionMember, CParameter(&motionRow_));
}

UserMemberSchema::~UserMemberSchema() {
    // The strings were made by placement new in a raw block, so they are destroyed by hand before
    // the block is freed. A non-null value_ implies a valid type_, which keeps the table index in
    // range.
    if (value_ && valueRow_.valueType == Value::kString)
        for (int32_t i = 0; i < kTypes[type_ - 1].components; ++i) reinterpret_cast<String*>(value_)[i].~String();
    zqMemFree(nullptr, value_);
}

int32_t UserMemberSchema::SetType(int32_t type) {
    if (type_ != 0) return Error::Instance().Report(ZQR_ERR_MEMBER_READONLY, kUserMemberType, 0, 0);
    if (type < 1 || type > 24) return Error::Instance().Report(ZQR_ERR_MEMBER_TYPE, kUserMemberType, 0, 0);
    const TypeRow& row = kTypes[type - 1];
    const bool strings = row.valueType == Value::kString;
    // Every number takes four bytes, a bool included. Type 3, two signed integers, needs 8 bytes;
    // type 15 needs room for two String objects.
    const size_t size = strings ? row.components * sizeof(String) : row.components * 4u;
    auto* storage = static_cast<unsigned char*>(zqMemAlloc(nullptr, static_cast<uint32_t>(size)));
    // Nothing has been changed up to here, so after a failed allocation the type is still 0 and
    // may be set again.
    if (!storage) return Error::Instance().Report(ZQR_ERR_OUTOFMEMORY, kUserMemberType, 0, 0);
    std::memset(storage, 0, size);
    if (strings)
        for (int32_t i = 0; i < row.components; ++i) new (storage + i * sizeof(String)) String();
    value_ = storage;
    type_ = type;
    // One bit per component: three components give (1 << 3) - 1 = 7. The motion row shares the
    // mask, as it has one key list per component.
    const int32_t mask = (1 << row.components) - 1;
    valueRow_.valueType = row.valueType;
    valueRow_.mask = mask;
    motionRow_.valueType = Value::kHandle;
    motionRow_.mask = mask;
    // Called last, once both rows that info_ points at have their final form.
    ForgetStoragePlan(&info_);
    return ZQR_SUCCESS;
}

// Answers 0 without a type, which also keeps the index type_ - 1 from becoming -1.
int32_t UserMemberSchema::KeyListType(bool typical) const {
    if (type_ == 0) return 0;
    return typical ? kTypes[type_ - 1].typicalKeyList : kTypes[type_ - 1].keyList;
}

}  // namespace ZQR_CORE
