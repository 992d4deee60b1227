// Process-wide detail code of the scene file entry points: which item or list
// failed first. Writer and reader share it.
#pragma once

#include <cstdint>

int32_t zqFileGetDetailCode();
// Keeps a code that is already set: the innermost failure is recorded first.
void zqFileSetDetailCode(int32_t code);
void zqFileClearDetailCode();

// Tells the warning callback of zquFIOSetWarningCallback, when one is set,
// why something was refused or does not read back (all scene file forms).
void zqFileReport(int32_t itemType, const char* text);
// Reports "Node ID <its ID> <what>".
struct ZQR_HANDLE;
void zqFileReportNode(ZQR_HANDLE* node, const char* what);
extern const char* const kNodeReachedTwice;  // a writer's refusal
extern const char* const kNodeIdTwice;        // a reader's refusal
