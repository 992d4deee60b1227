// Process-wide detail code of the scene file entry points: which item or list
// failed first. Writer and reader share it.
#pragma once

#include <cstdint>
#include <string>

int32_t zqFileGetDetailCode();
// Keeps a code that is already set: the innermost failure is recorded first.
void zqFileSetDetailCode(int32_t code);
void zqFileClearDetailCode();

// Tells the warning callback of zquFIOSetWarningCallback, when one is set,
// why something was refused or does not read back (all scene file forms).
void zqFileReport(int32_t itemType, const char* text);
struct ZQR_HANDLE;
// How a report names element e of `h`: `itemName` ("Item" when null or
// empty), then " ID <its ID>" where the item has IDs, else " element <e>"
// when `elementWithoutId` and `h` holds more than one element.
std::string zqFileItemLabel(ZQR_HANDLE* h, int32_t e, const char* itemName, bool elementWithoutId);
// Reports "Node ID <its ID> <what>".
void zqFileReportNode(ZQR_HANDLE* node, const char* what);
extern const char* const kNodeReachedTwice;  // a writer's refusal
extern const char* const kNodeIdTwice;        // a reader's refusal
