// Resource tree internals that the .kxr reader and the option lists share.
#pragma once

#include <cstdio>

#include <cstddef>

#include "kxr.h"

namespace kxr {

// Appends a chunk of a type the resource does not know; its lines are kept
// as text and written back as they were.
KXRChunk* AddRawChunk(KXRAllRes* res, const char* typeName);
bool AppendRaw(KXRAllRes* res, KXRChunk* chunk, const char* data, size_t size);

// kxrParseField through the chunk's name index.
void ParseFieldIndexed(KXRAllRes* res, KXRChunk* chunk, void* record, const char* name, const char* rest,
                       const char* entryName = nullptr);

// The entry whose number is current, or null.
KXREntry* CurrentEntry(const KXRChunk* chunk);

// kxrReadRes for a resource whose chunks of the `skip` types are about to be
// replaced: those chunks are made (in their places, with their current
// numbers) but their entries are neither made nor parsed.
// With keepRaw, every chunk but those of the skipped types (read without
// their entries) and of type `parsed` is kept as its text.
int32_t ReadResReplacing(KXRAllRes* res, FILE* stream, const char* const* skip, int32_t skipCount, bool keepRaw,
                         const char* parsed);

}  // namespace kxr
