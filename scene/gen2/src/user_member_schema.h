// The two members of a user member whose form its type decides (ZQM_VALUE and
// ZQM_MOTION): each user member has its own two rows and its own copy of the
// class info pointing at them, fixed once by SetType.
#pragma once

#include <cstdint>

#include "registry.h"

namespace ZQR_CORE {

class UserMemberSchema {
public:
    UserMemberSchema();
    ~UserMemberSchema();
    UserMemberSchema(const UserMemberSchema&) = delete;
    UserMemberSchema& operator=(const UserMemberSchema&) = delete;

    // Fixes the value's type, components and storage, and one animation key
    // list per component for the motion. A type already set gives
    // ZQR_ERR_MEMBER_READONLY, one outside 1-24 ZQR_ERR_MEMBER_TYPE (both
    // reported); ZQR_ERR_OUTOFMEMORY when the value storage cannot be made.
    int32_t SetType(int32_t type);
    int32_t GetType() const { return type_; }
    ClassInfo* Info() { return &info_; }
    // The value's components (null before the type is set).
    unsigned char* ValueStorage() { return value_; }
    // Key list types of the motion's lists: plain and typical.
    int32_t KeyListType(bool typical) const;

private:
    MemberDescriptor valueRow_;
    MemberDescriptor motionRow_;
    ClassInfo info_;
    int32_t type_ = 0;
    unsigned char* value_ = nullptr;
};

}  // namespace ZQR_CORE
