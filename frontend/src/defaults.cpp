// Target option defaults. The front end's build of the option-resource
// library carries them: a new entry takes its type's defaults, an entry
// copied from another target only that target's own part.
#include "frontend/zqkg.h"

namespace zqkg {
namespace {

using TypeGetter = const KXRChunkType* (*)(void);
const TypeGetter kTypes[kTargetCount] = {
    &kxrGetPS2ConvertOptionsType,        &kxrGetGCConvertOptionsType,  &kxrGetXboxConvertOptionsType,
    &kxrGetTorvelinConvertOptionsType,   &kxrGetPSPConvertOptionsType, &kxrGetXbox360ConvertOptionsType,
    &kxrGetDirectXG20ConvertOptionsType, &kxrGetPS3ConvertOptionsType, &kxrGetGLES11ConvertOptionsType,
};

}  // namespace

const KXRChunkType* GetTargetChunkType(int row) {
  return row >= 0 && row < kTargetCount ? kTypes[row]() : nullptr;
}

void SetTargetDefaults(int row, KXRConvertOptions* record) {
  if (record && row >= 0 && row < kTargetCount) kxrSetTargetPartConvertOptions(record, kTypes[row]()->name);
}

}  // namespace zqkg
