// The separate effect list files of the Direct3D family; the chunk itself
// is written by the converter (d3d9/kxc_out_d3d9.h).
#pragma once

#include <cstdint>
#include <string>

#include "d3d9/kxc_out_d3d9.h"
#include "kxc_records.h"

// The separate effect list file(s) of one object, framed like every output
// file by `header` (the common header text). 0 when written or nothing to
// write, else the code of the failure.
int zqcOutputEffectListFile(const KXC_OBJECT* object, const KXRConvertOptions* options,
                            const KXEffectListTarget& target, const std::string& header);

// The common header text of the output files of this run.
std::string zqcOutputHeaderText(const KXC_SCENE* scene);
