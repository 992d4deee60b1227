// What the element classes add to plain member access: the link types each
// handle member accepts, member ids served by another member, computed
// members and the object chain.
#pragma once

#include <cstdint>

#include "registry.h"
#include "value.h"

namespace ZQR_CORE {

class Element;

// The member that serves an id the class has no row for (0: none).
int32_t MemberAlias(int32_t typeId, int32_t memberId);

// The class's check of a value stored into a handle member: 0 when accepted
// (or when the class has no rule for the member), else the code reported.
int32_t CheckClassLink(Element& element, CParameter* parameter, const ZQR2::Value& value);

// Members the class answers itself; true when it did (code set).
bool GetClassValue(Element& element, int32_t memberId, ZQR2::Value& value, int32_t* code);

// Members whose set has an effect of its own; true when handled (code set).
bool SetClassValue(Element& element, int32_t memberId, const ZQR2::Value& value, int32_t* code);

}  // namespace ZQR_CORE
