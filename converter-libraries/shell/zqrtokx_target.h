// What one converter library adds to the shared shell: its target data and
// the work of its file run.
#pragma once

#include <cstdint>

#include "kxc_records.h"
#include "kxr.h"

struct ZqrToKxTarget {
    const char* libraryName;   // "ZqrToKxPSP"
    const char* targetText;    // in the banners: "PSP", "DirectX Generation2.0" ...
    char letter;               // platform letter of chunk ids and extensions
    char reverseLetter;        // with the option reverseEndian, 0 when it changes nothing
    bool bigEndian;            // byte order of the binary files
    const KXRChunkType* (*optionType)();
    const char* viewerName;    // default viewer library
    // What a file run cannot write yet, for the message that says so.
    const char* missing;
    // The steps after the scene has been read (phases 1, 3, 2).
    int (*runSteps)(ZQCContext* context, const KXRConvertOptions* options);
};

// Defined once in each library's own folder.
const ZqrToKxTarget& zqrtokxTarget();

// Platform letter in force for these options.
char zqrtokxLetter(const ZqrToKxTarget& target, const KXRConvertOptions* options);

// Step sequences the libraries choose from.
// The converter's common records as they stand (DirectX Generation 2.0),
// then the separate effect list files.
int zqrtokxRunCommonSteps(ZQCContext* context, const KXRConvertOptions* options);
// Conversion and textures, then only the effect list files; any other record
// kind asked for fails naming what is missing.
int zqrtokxRunEffectListSteps(ZQCContext* context, const KXRConvertOptions* options);
// Fails at once: the target's back-end is not part of this build.
int zqrtokxRunMissingBackEnd(ZQCContext* context, const KXRConvertOptions* options);
