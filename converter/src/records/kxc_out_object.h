// Writers of the object chunk and the values its record derives.
#pragma once

#include <cstdint>

#include "kxc_records.h"

struct KXWriter;

void kxcOutputNodeList(KXWriter* chain, KXC_OBJECT* object);
// NODE_TYPE: binary word; C source the rotation order and the applying flags.
void kxcOutputNodeTypeFlags(KXWriter* chain, uint32_t word, const char* indent);
void kxcPrintObjectSummary(const KXC_OBJECT* object);
// Meshsets over all subobjects: one primitive list each.
int32_t kxcCountPrimitiveLists(const KXC_OBJECT* object);
// OBJ_TYPE as computed (without the binary 0x20 and the C source 0x40).
uint32_t kxcObjectTypeFlags(const KXC_OBJECT* object, const KXRConvertOptions* options);
// Chunk version and OBJ_VERSION: 3 for vertex lists united per meshset or node.
uint32_t kxcObjectVersion(const KXRConvertOptions* options);
// Forgets the node-tree object that mesh objects take their node records
// from; each output phase starts with it.
void kxcResetNodeTreeMemory();
// The node-tree object written last (null when none), and remembering one;
// for a target's own object writer.
const KXC_OBJECT* kxcLastNodeTree();
void kxcRememberNodeTree(const KXC_OBJECT* object);
