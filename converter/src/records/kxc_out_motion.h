// Writers of the motion chunks.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"

struct KXWriter;

// The channel constant of a sub-motion type word for a motion type; null
// when no channel of that motion type has the word's channel bits.
const char* kxcFindChannelName(int32_t motionType, uint32_t subMotionType);
void kxcOutputMotionType(KXWriter* chain, int32_t motionType);
void kxcOutputSubMotionType(KXWriter* chain, int32_t motionType, uint32_t word, const char* indent,
                            const char* innerIndent);
void kxcOutputSubMotionIpType(KXWriter* chain, uint32_t word, const char* indent, const char* innerIndent);
// One key array; false when the channel has no key structure or no keys
// (then nothing is written).
bool kxcOutputMotionKeys(KXWriter* chain, const KXC_MOTION* motion, int32_t motionType);
void kxcOutputSubMotions(KXWriter* chain, KXC_MOTIONLIST* motions, int32_t motionType, const std::string& name);
