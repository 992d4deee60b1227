// The version text of the name-attribute codecs.
#include "kxnametag.h"

extern "C" const char* kxMatNameAttrGetVersion(void) {
    return "KX Material Name Attribute Version 0.33.00 Build:" __DATE__ " " __TIME__;
}
