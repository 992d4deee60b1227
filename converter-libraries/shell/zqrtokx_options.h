// Transfer of a caller's option record into the library's own.
#pragma once

#include "kxr.h"

// Defaults of `own` first, then every field of `own` that the caller's type
// lists under the same name and field type, then the caller's last 16 bytes
// into the record's last 16 when no field of `own` lies there. 1, or -1
// (nothing written) when an argument is null.
int ZqrToKxCopyConvertOptions(const KXRChunkType* own, const KXRChunkType* callerType, const void* callerRecord,
                              void* ownRecord);

// The library's own option descriptor: the earlier build's type of the same
// name as `current` (2460 bytes, reserved words at the end); null if none.
const KXRChunkType* zqrtokxOwnOptionType(const KXRChunkType* current);

// The caller's options through the library's own record into the working
// record the converter reads: `current`'s defaults, then every field the
// library's record carries. 1; -1 with `options` all zero when an argument
// is null or `current` has no such descriptor.
int zqrtokxTakeConvertOptions(const KXRChunkType* current, const KXRChunkType* callerType, const void* callerRecord,
                              KXRConvertOptions* options);
