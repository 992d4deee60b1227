/*
 * zqr2.h - C interface of the generation-2 ZQR scene library.
 *
 * Scene objects are created by type id and reached through ZQR_HANDLE records:
 * a single item is held itself, a linked list (nodes, objects, materials ...)
 * by one of its elements, a packed list (vertices, keys, vectors ...) as the
 * list. Members are read and written by member id (ZQM_*). Every call returns
 * ZQR_SUCCESS or a ZQR_ERR_* code; failures are kept as the last error
 * (zqSysGetLastError).
 *
 * Usable from C99 and C++. Single-threaded: one thread at a time.
 */
#ifndef ZQR2_H
#define ZQR2_H

#include "zqr_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- value kinds: value type + components - 1 ------------------------- */
#define ZQR2_KIND_HANDLE   1   /* 1-4 handles */
#define ZQR2_KIND_UINT32   9   /* 9-12 */
#define ZQR2_KIND_SINT32   13  /* 13-16 */
#define ZQR2_KIND_FLOAT    17  /* 17-20 */
#define ZQR2_KIND_BOOL     21  /* 21-24, one byte per component */
#define ZQR2_KIND_STRING   25  /* 25-28 */

/* The requested angle unit: 0 radians, 1 degrees, -1 values as stored. */
int32_t zqSysGetAngleUnit(void);

/* The value kind (1-28) of the member of the element at index; 0 on any
 * failure (an empty handle gives 0 without a report). */
int32_t zqGetMemberValueType(const ZQR_HANDLE* handle, int32_t index, uint32_t member);

/* ---- comparison and duplication ---------------------------------------- */
#define ZQR2_COMPARE_SKIP_ID      1  /* ZQM_ID left out */
#define ZQR2_COMPARE_SKIP_NAME    2  /* ZQM_NAME left out */
#define ZQR2_COMPARE_SKIP_HANDLES 4  /* handle members left out */
#define ZQR2_COMPARE_SHORTER      8  /* lists compared over the shorter length */

typedef struct ZQR2_COMPARE_OPTIONS {
    uint8_t bits;      /* ZQR2_COMPARE_* */
    float   tolerance; /* floats equal when they differ by strictly less */
} ZQR2_COMPARE_OPTIONS;

/* 1 when the element at indexA of a holds the same members as the one at
 * indexB of b, descending through what their handle members link; else 0
 * (also for a bad handle or index). Null options: no bits, tolerance 0. */
int32_t zqIsSameElement(const ZQR_HANDLE* a, int32_t indexA, const ZQR_HANDLE* b, int32_t indexB,
                        const ZQR2_COMPARE_OPTIONS* options);
/* 1 when the two lists hold equal elements from their first on, else 0. */
int32_t zqIsSameList(const ZQR_HANDLE* a, const ZQR_HANDLE* b, const ZQR2_COMPARE_OPTIONS* options);
/* A free copy into copy: for a list the count elements from first (counted
 * from the handle's element or view; count 0: to the end), for a single item
 * the item. ZQR_ERR_NOALLOCATE, reported, when nothing could be copied. */
int zqDuplicateHandle(const ZQR_HANDLE* source, int32_t first, int32_t count, ZQR_HANDLE* copy);

/* zqMemFree on the default context. */
void zqMemFreeObject(void* pointer);

#ifdef __cplusplus
}
#endif

#endif /* ZQR2_H */
