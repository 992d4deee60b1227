// Specular light files: the PlayStation 2 and GameCube runtimes light
// highlights with a light record of their own, written for every parallel
// light into a second light file named after it with "_spec".
#pragma once

#include <cstdint>

#include "kxc_records.h"

struct KXWriter;

// What a target's specular record is called and holds.
struct KXCSpecularLightForm {
    const char* structName;  // "KXS_LIGHT_SPECULAR_GC"
    const char* block;       // "LIT_SPEC_GC"
    uint32_t type;           // LIT_TYPE of the pointer record
    const char* typeName;    // "KXD_LIGHTTYPE_SPECULAR_GC"
    bool lightColour;        // LIT_COL from colour x intensity; otherwise black
};

// The light chunk: the specular record and its pointer record under `name`.
void kxcOutputSpecularLight(KXWriter* chain, const KXC_LIGHT* light, const char* name,
                            const KXCSpecularLightForm& form);
// The "_spec" file of a parallel light: 0 and no file for the other kinds,
// or when the output is skipped; else 0 or the error of opening the output.
int kxcOutputSpecularLightFile(const KXC_LIGHT* light, const KXCSpecularLightForm& form);
// The light chunk of that file for a parallel light; false and nothing
// written for the other kinds.
bool kxcOutputSpecularLightChunk(KXWriter* chain, const KXC_LIGHT* light, const KXCSpecularLightForm& form);
