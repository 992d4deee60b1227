/*
 * kxdata.h - runtime data files turned into the host records of kxformat.h
 * for the runtime library and the viewers: board files ("KQIF") for the
 * OpenGL viewer, Direct3D 9 files ("KZIF") and their big-endian Xbox 360
 * form ("KEIF") for the Direct3D 9 viewer.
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

/* The host records are those of one family: the board's unless the
 * includer asks for the Direct3D family by defining KXDATA_DIRECT3D. */
#if !defined(KXDATA_DIRECT3D) && !defined(KXFORMAT_BOARD)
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

/* Which files the loader takes: the platform row of header and chunk ids.
 * Board: row KQ. Direct3D: row KZ (native) and row KE (big-endian, converted
 * to native order on loading). Process-wide, board until set; a viewer sets
 * it once at start. */
#define KXD_PLATFORM_BOARD 0
#define KXD_PLATFORM_DIRECT3D 1
void kxdSetPlatform(Sint32 platform);
Sint32 kxdGetPlatform(void);

/* The chunk id of a row place of the current platform's first row, as
 * stored (little-endian word of its four bytes); the effect list has none
 * (all bits set). */
Uint32 kxdPlatformChunkId(Sint32 rowIndex);
/* The kind of a stored chunk id, 0 when no row of the platform names it. */
Sint32 kxdChunkKind(Uint32 id);

/* Byte order of a Direct3D family image, in place. ToNative turns a "KEIF"
 * image (big-endian header, relocation list and records, little-endian chunk
 * sizes) into the "KZIF" form, mapping the material's render-state values to
 * Direct3D 9 numbering; ToBigEndian does the reverse. Pointer words stay
 * data-relative offsets. Counts, types and pointers are checked before the
 * walk follows them: -1 with the reason in `error` for a bad image (left
 * partly converted), else the number of data chunks converted. */
Sint32 kxdImageToNative(void *image, size_t size, char *error, size_t errorSize);
Sint32 kxdImageToBigEndian(void *image, size_t size, char *error, size_t errorSize);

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
/* 1 when the file was big-endian (its chunk ids are those of row KE). */
Sint32 kxdIsSwapped(const KXD_FILE *file);

#ifdef __cplusplus
}
#endif

#endif /* KXDATA_H */
