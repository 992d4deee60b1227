// The scene file entry points. Reading and writing 0.90 files is not built
// yet: both answer "file not opened" and touch nothing.
#include "zqr090_api.h"

extern "C" {

int zquFIOExportZQRFile(ZQR090_HANDLE*, int32_t, uint32_t, const char*, int32_t*) { return ZQR090_FILE_NOT_OPENED; }

int zquFIOImportZQRFile(ZQR090_HANDLE*, const char*, uint32_t*, int32_t*) { return ZQR090_FILE_NOT_OPENED; }

}  // extern "C"
