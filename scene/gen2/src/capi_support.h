// What the C interface's functions share: the handle's object, reaching the
// element at an index, and reports in the handle's name.
#pragma once

#include <cstdint>

#include "interfaces.h"
#include "system.h"
#include "zqr2.h"

namespace ZQR_CORE {

inline IRef* HandleObject(const ZQR_HANDLE* h) { return h ? static_cast<IRef*>(h->object) : nullptr; }

inline void SetHandleObject(ZQR_HANDLE* h, IRef* object) { h->object = object; }

// The library's own system object: calls on it bind directly, not through
// the interface's table.
inline System* Sys() { return static_cast<System*>(zqSysGetSystem()); }

// Reports with the handle's type id; returns the code.
int32_t ReportForHandle(int32_t code, const ZQR_HANDLE* h, int32_t index, uint32_t member);

// The element at the index of the handle's object; on failure the access
// failure is reported (3 empty handle, 6 index outside the list, else 4) and
// its code returned.
int32_t ReachElement(const ZQR_HANDLE* h, int32_t index, uint32_t member, IElement** element);

// Value kind of a member descriptor's type and mask (0 outside the table).
int32_t ValueKind(int32_t valueType, int32_t mask);

}  // namespace ZQR_CORE
