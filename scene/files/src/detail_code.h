// Process-wide detail code of the scene file entry points: which item or list
// failed first. Writer and reader share it.
#pragma once

#include <cstdint>

int32_t zqFileGetDetailCode();
// Keeps a code that is already set: the innermost failure is recorded first.
void zqFileSetDetailCode(int32_t code);
void zqFileClearDetailCode();
