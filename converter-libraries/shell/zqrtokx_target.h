// What one converter library adds to the shared shell: its row of the
// converter's target table and the work of its file run.
#pragma once

#include <cstdint>

#include "driver/zqc_target.h"
#include "kxc_records.h"
#include "kxr.h"

struct ZqrToKxTarget {
    ZQCTargetId target;        // the converter's row: names, letter, byte order, back-end
    const KXRChunkType* (*optionType)();
    const char* viewerName;    // default viewer library
    // The steps after the scene has been read (phases 1, 3, 2).
    int (*runSteps)(ZQCContext* context, const KXRConvertOptions* options);
};

// Defined once in each library's own folder.
const ZqrToKxTarget& zqrtokxTarget();

// The converter's row of this library; a conversion call selects it first.
const ZQCTarget& zqrtokxRow();

// Step sequences the libraries choose from.
// The converter's steps through the library's row (a row without its
// back-end fails naming it), then the separate effect list files.
int zqrtokxRunCommonSteps(ZQCContext* context, const KXRConvertOptions* options);
// Conversion and textures, then only the effect list files; any other record
// kind asked for fails naming what is missing, before anything is written.
int zqrtokxRunEffectListSteps(ZQCContext* context, const KXRConvertOptions* options);
