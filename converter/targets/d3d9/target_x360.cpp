// The Xbox 360 back-end: the Direct3D 9 records, written big-endian by its
// row, with the material render states in the Xbox 360's own numbering.
#include "d3d9/kxc_out_d3d9.h"
#include "driver/zqc_target.h"

const ZQCBackEnd* zqcDxg20BackEnd();

const ZQCBackEnd* zqcX360BackEnd() {
    static const ZQCBackEnd backEnd = [] {
        ZQCBackEnd b = *zqcDxg20BackEnd();
        b.materials = kxcOutputMaterialsX360;
        return b;
    }();
    return &backEnd;
}
