// Placeholder until the mapping lands.
#include "psp/kxc_out_psp.h"

int kxcMapMaterialsPSP(KXC_OBJECT*, const KXRConvertOptions*) { return 0; }
