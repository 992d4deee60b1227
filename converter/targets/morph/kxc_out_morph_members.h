// Morph target members as the PSP and the PlayStation 2 write them: per
// meshset and target the member arrays (positions, normals, colours and
// texture coordinates, absolute or as differences, in the order of the
// meshset's vertex stream) and their descriptor, then per morph target of the
// object its list over the vertex lists. The two differ in their names, the
// vertex order and the scales of the values.
#pragma once

#include <cstdint>

#include "kxc_records.h"

struct KXWriter;

struct KXCMorphMemberForm {
    const char* tag;             // "PSP" or "PS2" in record, constant and array names
    const char* descriptorType;  // the descriptor record
    const char* listType;        // per-target list kind of a present descriptor; "_NULL" follows for none
    int32_t listNullValue;
    bool indexed;                // vertices in list order, else in strip order with a blank line per strip
    KXC_FLOAT3 positionScale;    // divides positions
    KXC_FLOAT2 uvScale;          // divides texture coordinate differences
    double colourScale, texturedColourScale, alphaScale;  // colour bytes are value x scale
};

void kxcOutputMorphMembers(KXWriter* chain, const KXC_OBJECT* object, const KXCMorphMemberForm& form);
