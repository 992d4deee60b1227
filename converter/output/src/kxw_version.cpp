// Alone in its file: the build stamp keeps this one from being cached.
#include "kxwriter.h"

const char* kxwGetVersionText() { return "kxWriteUtil Ver 0.02.00 Build: " __DATE__ " " __TIME__; }
