// Placeholder until the writer lands.
#include "psp/kxc_out_psp.h"

void kxcOutputNodeExListPSP(KXWriter*, const KXC_OBJECT*, const KXC_OBJECT*) {}
