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

// The file run of every library: the converter's steps through the library's row (a row without its
// back-end fails naming it), then the separate effect list files.
int zqrtokxRunCommonSteps(ZQCContext* context, const KXRConvertOptions* options);

// Ends a run of either kind: the next run sends the phase notifications
// counted without options again.
void zqrtokxEndRun();
