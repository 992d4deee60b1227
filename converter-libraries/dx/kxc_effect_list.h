// Effect lists of the Direct3D family: per object, the effect files its
// custom shaders name, their techniques and each meshset's technique index.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"

struct KXWriter;

// Where and how one library writes its effect lists.
struct KXEffectListTarget {
    char letter;          // platform letter: chunk id "K?EF", extension "?te"/"?ke"
    bool bigEndian;       // byte order of the binary data
};

// "K" + letter + "EF".
uint32_t kxcEffectListChunkId(char letter);

// Technique index per meshset, subobjects and their meshsets in order; -1
// for a material without technique.
int32_t kxcTechniqueIndexCount(const KXC_OBJECT* object);

// Writes the effect list chunk of one object to every writer of the chain.
void kxcOutputEffectList(KXWriter* chain, const KXC_OBJECT* object, const KXEffectListTarget& target);

// The separate effect list file(s) of one object, framed like every output
// file by `header` (the common header text). 0 when written or nothing to
// write, else the code of the failure.
int zqcOutputEffectListFile(const KXC_OBJECT* object, const KXRConvertOptions* options,
                            const KXEffectListTarget& target, const std::string& header);

// The common header text of the output files of this run.
std::string zqcOutputHeaderText(const KXC_SCENE* scene);
