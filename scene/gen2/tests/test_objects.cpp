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
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static const MemberDescriptor rows[] = {
        {kVersionMember, int32_t(offsetof(TestItem, version)), Value::kString, 1, true, 0, false},
        {kAngleUnitMember, int32_t(offsetof(TestItem, angleUnit)), Value::kSint32, 1, false, 0, false},
        {kIdMember, int32_t(offsetof(TestItem, id)), Value::kSint32, 1, false, 0, false},
        {kNameMember, int32_t(offsetof(TestItem, name)), Value::kString, 1, false, 0, false},
        {kRotationMember, int32_t(offsetof(TestItem, rotation)), Value::kHandle, 7, false, 0, false},
        {kFlagsMember, int32_t(offsetof(TestItem, flags)), Value::kUint32, 1, false, 0, false},
        {kVisibleMember, int32_t(offsetof(TestItem, visible)), Value::kBool, 1, false, 0, false},
        {kRollMember, int32_t(offsetof(TestItem, roll)), Value::kFloat, 1, false, 0, true},
    };
#pragma GCC diagnostic pop
    static TestItem prototype;
    static ZQR_CORE::ClassInfo info(&prototype, rows, int32_t(sizeof rows / sizeof rows[0]));
    return &info;
}

}  // namespace gen2_test
