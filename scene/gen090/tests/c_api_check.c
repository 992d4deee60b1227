/* The public header as a C99 host sees it: every pointer type is usable. */
#include "zqr090.h"

#include <stddef.h>

struct Bound {
    zqr090_zqSysInitSystem_t init;
    zqr090_zqCreateHandle_t create;
    zqr090_zqGetValueFloatX4_t getFloat4;
    zqr090_zquFIOImportZQRFile_t import;
};

int zqr090_c_api_check(void);
int zqr090_c_api_check(void) {
    struct Bound bound = {NULL, NULL, NULL, NULL};
    ZQR090_HANDLE h = {NULL, 0x3000, 0, ZQR090_LAYOUT_ARRAY, NULL, NULL, NULL};
    return (int)(sizeof bound + sizeof h) + ZQR090_ERR_BUFFER_NULL;
}
