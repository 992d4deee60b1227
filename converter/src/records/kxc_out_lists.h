// Writers of the morph target, name list and texture list chunks.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"

struct KXWriter;

// One entry of a name sort table.
struct KXCNameEntry {
    int32_t index;
    const char* name;
};

// Byte-wise order of the names, as the C library compares strings.
int kxcCompareNameEntry(const KXCNameEntry* a, const KXCNameEntry* b);
// The tree drawing before a node's name in the node tree comment.
std::string kxcNodeTreePrefix(const KXC_OBJECT* object, int32_t node);

void kxcOutputMorphTargetPtrs(KXWriter* chain, KXC_OBJECT* object);
void kxcOutputNodeTreeComment(KXWriter* chain, const KXC_OBJECT* object);
// `order` null: node order.
void kxcOutputNodeNames(KXWriter* chain, const KXC_OBJECT* object, const KXCNameEntry* order, int32_t count,
                        const std::string& name);
void kxcOutputTexFiles(KXWriter* chain, const KXC_OBJECT* object, const std::string& name);
void kxcOutputTexFileListRecord(KXWriter* chain, const KXC_OBJECT* object, const std::string& name);
