// Placeholder until the writer lands.
#include "psp/kxc_out_psp.h"

void kxcOutputMorphTargetPSP(KXWriter*, const KXC_OBJECT*) {}
