/*
 * kxdata.h - board runtime data files ("KQIF") turned into the host records
 * of kxformat.h for the runtime library and the viewer.
 *
 * C99. A file is read whole; every chunk the board recognises is expanded
 * into host records in one arena per file. A record the file shares (one
 * offset named by several pointers) is one host record, so callers may
 * compare pointers. Vertex, index, key and string arrays stay in the file
 * image and are pointed at there. Everything is checked before use: a file
 * that is foreign, truncated or inconsistent is refused with a message
 * naming the file and the field.
 */
#ifndef KXDATA_H
#define KXDATA_H

#ifndef KXFORMAT_BOARD
#define KXFORMAT_BOARD
#endif
#include "kxformat.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Chunk kinds, numbered as the viewer's tables number them; 0 = none. */
enum {
    KXD_KIND_TEXLIST = 1,
    KXD_KIND_OBJECT = 2,
    KXD_KIND_NODE_MOTION = 3,
    KXD_KIND_MORPH_MOTION = 4,
    KXD_KIND_CAMERA_MOTION = 5,
    KXD_KIND_LIGHT_MOTION = 6,
    KXD_KIND_MATERIAL_MOTION = 7,
    KXD_KIND_LIGHT = 8,
    KXD_KIND_CAMERA = 9,
    KXD_KIND_MORPHTARGETS = 10,
    KXD_KIND_NODENAMES = 11,
    KXD_KIND_EFFECTS = 12
};

/* Index of the platform row: 0 header, 1..12 the kinds, then these. */
#define KXD_ROW_HEADER 0
#define KXD_ROW_KOF0 13
#define KXD_ROW_KEND 14
#define KXD_ROW_KFN0 15
#define KXD_ROW_SIZE 16

/* At most this many chunks of a file are walked. */
#define KXD_MAX_CHUNKS 256

/* One recognised chunk: its kind, its id as the file stores it (the four
 * bytes read as a little-endian word) and its expanded main record
 * (KXS_OBJECT, KXS_MOTION, KXS_CAMERAPTR, ... by kind). */
typedef struct KXD_CHUNK {
    Sint32 kind;
    Uint32 id;
    void *record;
} KXD_CHUNK;

typedef struct KXD_FILE KXD_FILE;

/* The chunk id of a row place, as stored (little-endian word of its four
 * bytes); the effect list has none on this platform (all bits set). */
Uint32 kxdPlatformChunkId(Sint32 rowIndex);
/* The kind of a stored chunk id, 0 when the row does not name it. */
Sint32 kxdChunkKind(Uint32 id);

/* Checks and expands a whole file image. Takes the image (allocated with
 * malloc) in every case: it is freed with the file, or at once on failure.
 * `name` is used in the message. Null on failure with the reason in
 * `error` (cut to errorSize; error may be null). */
KXD_FILE *kxdOpenImage(void *image, size_t size, const char *name, char *error, size_t errorSize);
/* Reads the file whole and opens it as above; null when it cannot be read
 * (or is empty) or is refused. */
KXD_FILE *kxdOpenFile(const char *path, char *error, size_t errorSize);
/* Frees the records and the image; null is ignored. */
void kxdClose(KXD_FILE *file);

Sint32 kxdGetChunkCount(const KXD_FILE *file);
/* Null outside 0 .. count - 1. */
const KXD_CHUNK *kxdGetChunk(const KXD_FILE *file, Sint32 index);
const void *kxdGetImage(const KXD_FILE *file, size_t *size);
/* Bytes the host records take. */
size_t kxdGetRecordBytes(const KXD_FILE *file);

#ifdef __cplusplus
}
#endif

#endif /* KXDATA_H */
