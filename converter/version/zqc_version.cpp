// The version numbers of the converter's texts. Each deliverable links the
// build of its own numbers, so one converter library serves them all.
#include "driver/zqc_target.h"

const char* zqcConverterVersionNumber() { return ZQC_CONVERTER_VERSION; }

const char* zqcReaderVersionNumber() { return ZQC_READER_VERSION; }
