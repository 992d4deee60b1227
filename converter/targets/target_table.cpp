// The target table. A back-end fills its row's last field; the rest is what
// every converter library of the target states about its files.
#include "driver/zqc_target.h"

const ZQCBackEnd* zqcDxg20BackEnd();
const ZQCBackEnd* zqcX360BackEnd();
const ZQCBackEnd* zqcGcBackEnd();
const ZQCBackEnd* zqcBoardBackEnd();
const ZQCBackEnd* zqcPs3BackEnd();
const ZQCBackEnd* zqcPspBackEnd();
const ZQCBackEnd* zqcPs2BackEnd();
const ZQCBackEnd* zqcXboxBackEnd();

const ZQCTarget* zqcTargetTable() {
    static const ZQCTarget rows[ZQC_TARGET_COUNT] = {
        {ZQC_TARGET_PSP, "ZqrToKxPSP", "PSP", 'U', 0, false, 0, "nothing", zqcPspBackEnd()},
        {ZQC_TARGET_PS2, "ZqrToKxPS2", "PlayStation2", 'S', 0, false, 0, "nothing", zqcPs2BackEnd()},
        {ZQC_TARGET_GC, "ZqrToKxGC", "GAMECUBE", 'G', 0, true, 32, "nothing", zqcGcBackEnd()},
        {ZQC_TARGET_XBOX, "ZqrToKxXB", "DirectX Generation1.1", 'X', 'Y', false, 0, "nothing", zqcXboxBackEnd()},
        {ZQC_TARGET_BOARD, "ZqrToKxQV", "Torveline", 'Q', 0, false, 0, "nothing", zqcBoardBackEnd()},
        // The Xbox 360 writes the Direct3D 9 records in its own numbering; its
        // letter and byte order are the row's.
        {ZQC_TARGET_X360, "ZqrToKxX360", "Xbox360", 'E', 0, true, 0, "nothing", zqcX360BackEnd()},
        {ZQC_TARGET_PS3, "ZqrToKxPS3", "PLAYSTATION3", 'C', 0, true, 0, "nothing", zqcPs3BackEnd()},
        {ZQC_TARGET_DXG20, "ZqrToKxDXG20", "DirectX Generation2.0", 'Z', 0, false, 0, "nothing", zqcDxg20BackEnd()},
    };
    return rows;
}
