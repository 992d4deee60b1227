/* The loader's header seen from a C99 program: the rows, a refused image and
 * a refused big-endian one. */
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
    if (strncmp(error, "c.qko: ", 7) != 0) return 4;
    /* The Direct3D rows: both byte orders name the same kinds. */
    kxdSetPlatform(KXD_PLATFORM_DIRECT3D);
    if (kxdChunkKind(kxdPlatformChunkId(KXD_KIND_OBJECT)) != KXD_KIND_OBJECT) return 5;
    {
        Uint32 id;
        memcpy(&id, "KECA", 4);
        if (kxdChunkKind(id) != KXD_KIND_CAMERA) return 6;
    }
    {
        unsigned char shortImage[8] = {'K', 'E', 'I', 'F', 0, 0, 0, 0};
        if (kxdImageToNative(shortImage, sizeof shortImage, error, sizeof error) != -1) return 7;
    }
    kxdSetPlatform(KXD_PLATFORM_BOARD);
    return kxdIsSwapped(NULL) == 0 ? 0 : 8;
}
