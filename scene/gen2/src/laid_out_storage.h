// Member storage laid out by a class's rows: each member after the previous
// one at its natural alignment. The classes without fields of their own keep
// their members this way (single items and the prototypes).
#pragma once

#include <cstdint>

#include "registry.h"

namespace ZQR_CORE {

// Gives each row its offset; returns the storage size.
uint32_t LayOutRows(MemberDescriptor* rows, int32_t count);
// The storage size the class's parameters take.
uint32_t StorageSize(ClassInfo& info);
// Zeroed storage becomes valid: its strings are constructed.
void ConstructStorage(ClassInfo& info, unsigned char* storage);
// Copies numbers and texts (texts only when asked); handle members of the
// copy stay empty.
void CopyPlainMembers(ClassInfo& info, unsigned char* to, const unsigned char* from, bool texts = true);
// StorageSize, remembered per class.
uint32_t PlannedStorageSize(ClassInfo& info);
// ConstructStorage, then CopyPlainMembers from the defaults (when given), by
// a walk over the rows remembered per class.
void ConstructFrom(ClassInfo& info, unsigned char* storage, const unsigned char* defaults);
// The class's parameters or rows changed: its remembered walk is stale.
void ForgetStoragePlan(const ClassInfo* info);
// Destroys every object the handle members own.
void ReleaseOwned(ClassInfo& info, unsigned char* storage);
// Destroys the strings; the storage itself is the caller's.
void DestroyStorage(ClassInfo& info, unsigned char* storage);

}  // namespace ZQR_CORE
