/* The loader's header seen from a C99 program: the row and a refused image. */
#include <stdlib.h>
#include <string.h>

#include "kxdata.h"

int main(void) {
    char error[128];
    void *image = malloc(8);
    if (kxdChunkKind(kxdPlatformChunkId(KXD_KIND_CAMERA)) != KXD_KIND_CAMERA) return 1;
    if (kxdChunkKind(kxdPlatformChunkId(KXD_KIND_EFFECTS)) != 0) return 2;
    memcpy(image, "KZIF\0\0\0\0", 8);
    if (kxdOpenImage(image, 8, "c.qko", error, sizeof error) != NULL) return 3;
    return strncmp(error, "c.qko: ", 7) == 0 ? 0 : 4;
}
