// Transfer of a caller's option record into the library's own.
#pragma once

#include "kxr.h"

// Defaults of `own` first, then every field of `own` that the caller's type
// lists under the same name and field type, then the caller's last 16 bytes
// into the record's last 16. 1, or -1 (nothing written) when an argument is null.
int ZqrToKxCopyConvertOptions(const KXRChunkType* own, const KXRChunkType* callerType, const void* callerRecord,
                              void* ownRecord);
