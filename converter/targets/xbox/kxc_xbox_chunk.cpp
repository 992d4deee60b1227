// Xbox chunk ids: the platform letter follows the byte order the options ask for.
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "xbox/kxc_out_xbox.h"

uint32_t kxcGetChunkIdXB(uint32_t dataKindBit) {
    return kxwDataChunkId(kxcRecordOptions()->reverseEndian ? 'Y' : 'X', dataKindBit);
}
