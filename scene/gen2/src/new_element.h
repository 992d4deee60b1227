// What a newly constructed element gets beyond its class's defaults: the next
// ID of its class for the numbered classes, and a scene's version, computer
// and user texts.
#pragma once

#include <cstdint>

#include "registry.h"

namespace ZQR_CORE {

// Every class's ID counter back to 0 (library start).
void ResetClassIds();
// The next ID of a numbered class (its counter then increases), -1 for the
// other classes.
int32_t DrawClassId(int32_t typeId);
// A scene's version, computer and user texts, read anew.
void SetSceneTexts(ClassInfo* info, unsigned char* storage);
// Applied to the storage of every element made by default construction.
void PrepareNewElement(ClassInfo* info, unsigned char* storage);

}  // namespace ZQR_CORE
