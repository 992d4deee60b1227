/*
 * Gives the test element its destructor and its class description. The rows tie each member id to
 * a byte offset inside TestItemMembers, and GetObjectBase returns the address of that same base,
 * so both must keep referring to it for access by id to reach the right field.
 */
#include "test_objects.h"

#include <cstddef>

#include "value.h"

namespace gen2_test {

using ZQR2::Value;
using ZQR_CORE::MemberDescriptor;

TestItem::~TestItem() {
    for (ZQR_CORE::IRef*& owned : rotation) delete owned;  // each one empties its slot
}

ZQR_CORE::ClassInfo* TestItem::GetClassInfo() {
    // The fourth column is the component mask: 7 (1 + 2 + 4) covers the three rotation slots.
    static const MemberDescriptor rows[] = {
        {kVersionMember, int32_t(offsetof(TestItemMembers, version)), Value::kString, 1, true, 0, false},
        {kAngleUnitMember, int32_t(offsetof(TestItemMembers, angleUnit)), Value::kSint32, 1, false, 0, false},
        {kIdMember, int32_t(offsetof(TestItemMembers, id)), Value::kSint32, 1, false, 0, false},
        {kNameMember, int32_t(offsetof(TestItemMembers, name)), Value::kString, 1, false, 0, false},
        {kRotationMember, int32_t(offsetof(TestItemMembers, rotation)), Value::kHandle, 7, false, 0, false},
        {kFlagsMember, int32_t(offsetof(TestItemMembers, flags)), Value::kUint32, 1, false, 0, false},
        {kVisibleMember, int32_t(offsetof(TestItemMembers, visible)), Value::kBool, 1, false, 0, false},
        {kRollMember, int32_t(offsetof(TestItemMembers, roll)), Value::kFloat, 1, false, 0, true},
    };
    // Must precede info, which takes its address.
    static TestItem prototype;
    static ZQR_CORE::ClassInfo info(&prototype, rows, int32_t(sizeof rows / sizeof rows[0]));
    return &info;
}

}  // namespace gen2_test
