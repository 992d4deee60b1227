// A single item of a made-up class for tests of member access and ownership:
// one member of each value type, a three-handle member and the members the
// library looks at on enclosing objects (the scene's angle unit, a motion's
// rotation lists). Its type id is chosen per object.
#pragma once

#include <cstdint>

#include "element.h"
#include "ref.h"
#include "registry.h"
#include "zstring.h"

namespace gen2_test {

inline constexpr int32_t kVersionMember = 0x1001;    // read-only string
inline constexpr int32_t kAngleUnitMember = 0x1012;  // sint32
inline constexpr int32_t kIdMember = 0x50000;        // sint32, no link kind
inline constexpr int32_t kNameMember = 0x50001;      // string
inline constexpr int32_t kRotationMember = 0x50014;  // three handles
inline constexpr int32_t kFlagsMember = 0x9010;      // uint32
inline constexpr int32_t kVisibleMember = 0x18003;   // bool
inline constexpr int32_t kRollMember = 0x13002;      // float, angle

// The members its rows describe, in a standard-layout base of their own:
// offsetof is defined only there, not across TestItem's other bases.
struct TestItemMembers {
    ZQR_CORE::String version;
    int32_t angleUnit = 0;
    int32_t id = 0;
    ZQR_CORE::String name;
    ZQR_CORE::IRef* rotation[3] = {};
    uint32_t flags = 0;
    uint8_t visible = 1;
    float roll = 0.0f;
};

class TestItem : public TestItemMembers, public ZQR_CORE::Ref, public ZQR_CORE::Element {
public:
    explicit TestItem(int32_t type = 0x1000) : type_(type) {}
    ~TestItem() override;  // releases what its handles own

    int32_t GetType() override { return type_; }
    ZQR_CORE::IRef* GetRef() override { return static_cast<ZQR_CORE::Ref*>(this); }
    unsigned char* GetObjectBase() override {
        return reinterpret_cast<unsigned char*>(static_cast<TestItemMembers*>(this));
    }
    int32_t GetListIndex() override { return 0; }
    ZQR_CORE::ClassInfo* GetClassInfo() override;

private:
    int32_t type_;
};

}  // namespace gen2_test
