#include "fixed16/kxc_fixed16.h"

#include "zqc.h"

void kxcWarnPositionRange(const KXC_OBJECT* object, const char* what, const char* chosen, double value,
                          const char* holds) {
    kxcWarning("The vertex position %f of object \"%s\" is outside the range of %s, the chosen %s; %s holds it.",
               value, object->name.c_str(), chosen, what, holds);
}
