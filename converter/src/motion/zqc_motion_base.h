// The converter's use of motion base information: recording the node trees
// of a conversion and dropping node channels that match a recorded pose.
#pragma once

#include "motion/kx_typed_struct_tvo.h"
#include "kxc_records.h"

int zqcMakeMotionBaseInfo(TvoInfo* info, const KXC_SCENE* scene, const KXRConvertOptions* options);
int zqcFillMotionBaseInfoOut(TvoInfo* info, const KXC_SCENE* scene);
// The file goes into the output folder, named after the scene with every
// character other than a letter or digit replaced.
int zqcWriteMotionBaseInfo(const TvoInfo* info, const KXRConvertOptions* options);
int zqcReadMotionBaseInfo(TvoInfo** info, const char* fileName);
void zqcFreeMotionBaseInfo(TvoInfo* info);
int zqcExtractDiffMotion(KXC_OBJECT* object, const TvoInfo* info, const KXRConvertOptions* options);
int zqcMotionMatchesBase(const TvoNode* node, const KXC_MOTION* motion, const KXRConvertOptions* options);
// The information the run loaded, or null.
const TvoInfo* zqcLoadedMotionBaseInfo();
