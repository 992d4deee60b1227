// Placeholder until the writer lands.
#include "psp/kxc_out_psp.h"

void kxcOutputVtxListPtrListPSP(KXWriter*, const KXC_OBJECT*) {}
