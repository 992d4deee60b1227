// Writers of the camera and light chunks.
#pragma once

#include <cstdint>

struct KXWriter;

// A rotation order field "\t\t<macro>( <name> ),\n"; binary the runtime order
// value (working codes 2 and 3 swap), 0 for an unknown code.
void kxcOutputRotateType(KXWriter* chain, const char* macro, int32_t order);
