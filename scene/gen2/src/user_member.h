// ZQR_CORE::UserMember: a linked-list element whose value type is chosen once
// per element (ZQM_TYPE, 1-24). Its ZQM_VALUE and ZQM_MOTION descriptors are
// its own (UserMemberSchema); the value is stored apart from the element.
#pragma once

#include <cstdint>

#include "std_list.h"
#include "user_member_schema.h"

namespace ZQR_CORE {

class UserMember : public StdListElm {
public:
    // A user member without a type; null when memory runs out.
    static UserMember* Create();

    ClassInfo* GetClassInfo() override { return schema_.Info(); }
    unsigned char* GetMemberAddress(CParameter* parameter) override;
    int32_t SetValue(CParameter* parameter, const ZQR2::Value& value) override;
    // Empties the value and drops the animation; name and type stay.
    void Initialize() override;
    StdListElm* Copy() override;
    void SetListAfterCopy(StdListVector* vector, int32_t index) override;

    // Fixes the type once (see UserMemberSchema::SetType); ZQM_TYPE follows.
    int32_t SetType(int32_t type);
    int32_t GetUserType() const { return schema_.GetType(); }

protected:
    bool IsAngleChannel(IRef** slot) override;

private:
    explicit UserMember(unsigned char* storage);
    IRef** MotionSlots();
    // Bytes of the value's number components, 0 for strings and no type.
    uint32_t PlainValueSize();

    UserMemberSchema schema_;
};

}  // namespace ZQR_CORE
