// Shared working record of the two VQ compressors: distinct 2x2 vectors with
// weights, the per-level vector grids, the codebook and its refinement.
#pragma once

#include <cstdint>

#include "ttlib.h"

namespace ttvq {

struct Vector {
    uint8_t texels[16];  // four texels (x,y) (x+1,y) (x,y+1) (x+1,y+1), bytes B G R A
    int32_t weight;
    int32_t distance;
    uint8_t index;
};

struct Entry {
    uint8_t texels[16];
    int64_t sums[16];
    int64_t weight;
};

struct Context {
    int format = 0;
    int freeInput = 0;
    int levelCount = 0;
    int gridWidth[TT_MAX_LEVELS] = {};
    int gridHeight[TT_MAX_LEVELS] = {};
    uint32_t* positions[TT_MAX_LEVELS] = {};  // distinct vector per grid position
    uint8_t last[16] = {};                    // the last level's quantised vector
    int64_t total = 0;
    Vector* vectors = nullptr;  // distinct vectors in key order
    int32_t distinct = 0;
    int codebookSize = 0;
    int inUse = 0;
    Entry entries[256] = {};
};

// Steps 1 and 2 of both compressors; 0 or the result code (message shown).
int InitContext(Context& c, const PVR_Input* input, const VQSettings* settings);
void FreeContext(Context& c);

// Cuts every level into quantised 2x2 vectors and merges equal keys: the
// distinct vectors end in ascending key order with the bytes of their first
// occurrence and their counts as weights. Keys are `keyBytes` long, compared
// as unsigned bytes; sorting keeps this O(n log n) on sorted input.
using KeyMaker = void (*)(const uint8_t* vector, int format, uint8_t* key);
int MergeVectors(Context& c, PVR_Input* input, int keyBytes, KeyMaker makeKey);

int64_t Distance(const uint8_t* a, const uint8_t* b, int format, int64_t best);
int Nearest(const uint8_t* vector, const Entry* entries, int count, int format, int64_t best, int64_t* distance);
// Passes of refinement over every `step`-th distinct vector.
void Refine(Context& c, int passes, int step);
void Match(Context& c);
// The output record, its type code, codebook and indices, and the 1x1 rule.
int BuildOutput(Context& c, const VQSettings* settings, PVR_VQOutput** out);
void Progress(float fraction);
// Algorithm 3's initial codebook: grid positions (row-major over the a x b
// vector grid of level 0) that the entries copy; returns the entry count.
int SamplePositions(int64_t a, int64_t b, int entries, int64_t* out);

// The priority map's source values (row-major, top row first); none when unset.
const uint8_t* PriorityValues(int* width, int* height);
// Adds the priority of each position to its vector's weight; 0 or 2001, 1001.
int ApplyPriority(Context& c, int mipmapOn);

}  // namespace ttvq
