// The member-name table behind zqGetMemberName.
#pragma once

#include <cstdint>

namespace ZQR_CORE {

void LoadMemberNames();
void ClearMemberNames();
// Entries while loaded (0 otherwise).
int32_t MemberNameCount();

}  // namespace ZQR_CORE
