/*
 * zqr_common.h - what both ZQR scene library generations declare alike.
 *
 * The scene handle, the result codes, the tracked memory under every scene
 * object and the system calls whose form is the same in both generations.
 * zqr.h (generation 1) includes it and adds its own prototypes; a program links
 * exactly one generation, so each name below has one definition per program.
 *
 * Usable from C99 and C++. Single-threaded: one thread at a time.
 */
#ifndef ZQR_COMMON_H
#define ZQR_COMMON_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reference to a scene item. Only the object word carries meaning; the two
 * reserved words are written 0 by the handle makers and compared by
 * zqIsSameHandle. For a list item type the object is one element of the list. */
typedef struct ZQR_HANDLE {
    void*    object;
    uint32_t reserved1;
    uint32_t reserved2;
} ZQR_HANDLE;

/* ---- result codes ---------------------------------------------------- */
#define ZQR_SUCCESS                      0
#define ZQR_ERR_OUTOFMEMORY              1
#define ZQR_ERR_NOALLOCATE               2
#define ZQR_ERR_HANDLE_NULL              3
#define ZQR_ERR_HANDLE_NULLPOINTING      4
#define ZQR_ERR_HANDLE_TYPE              5
#define ZQR_ERR_HANDLE_COUNT             6
#define ZQR_ERR_WRONG_COUNT              7
#define ZQR_ERR_SET_HANDLE_NULL          8
#define ZQR_ERR_SET_HANDLE_NULLPOINTING  9
#define ZQR_ERR_SET_HANDLE_TYPE          10
#define ZQR_ERR_SET_HANDLE_COUNT         11
#define ZQR_ERR_MEMBER_TYPE              12
#define ZQR_ERR_MEMBER_READONLY          13
#define ZQR_ERR_NOTFOUNDTARGET           14
#define ZQR_ERR_MISSMATCH_MEMBER         15
#define ZQR_ERR_ARRAYPOSITION            16
#define ZQR_ERR_STRING_NULL              17
#define ZQR_ERR_SYSTEM                   18
#define ZQR_ERR_BUFFER_NULL              19
#define ZQR_ERR_NODATA                   0x1000000

/* ---- system ----------------------------------------------------------- */
/* Start and end of a library period: handles and texts obtained in between
 * are valid until zqSysExitSystem, which frees every scene at once. */
int         zqSysInitSystem(void);
int         zqSysExitSystem(void);
const char* zqSysGetVersion(void);
/* The last failure: code, item type, index or value, member id; each output
 * may be null. */
void        zqSysGetLastError(int32_t* code, int32_t* itemType, int32_t* value, uint32_t* member);
void        zqSysClearError(void);
/* Requested angle unit of angle members read: 0 radians, 1 degrees, anything
 * else values as stored. */
void        zqSysSetAngleUnit(int32_t unit);

/* ---- tracked memory ------------------------------------------------------
 * Every allocation of the library is tracked so zqSysExitSystem frees a whole
 * scene at once. A null context means the library's default one. */
typedef struct zqPageAllocator {
    void* firstPage;    /* null when there is none */
    void* currentPage;  /* page new blocks are carved from */
} zqPageAllocator;

typedef struct zqMemContext {
    void* firstBlock;   /* oldest tracked allocation */
    void* lastBlock;    /* newest tracked allocation */
    zqPageAllocator pages;
} zqMemContext;

void     zqPageInit(zqPageAllocator* allocator);
void*    zqPageAlloc(zqPageAllocator* allocator, uint32_t size);
void     zqPageFree(zqPageAllocator* allocator, void* pointer);
void*    zqPageRealloc(zqPageAllocator* allocator, void* pointer, uint32_t size);
void     zqPageFreeAll(zqPageAllocator* allocator);

void     zqMemInit(zqMemContext* context);
void*    zqMemAlloc(zqMemContext* context, uint32_t size);
void*    zqMemRealloc(zqMemContext* context, void* pointer, uint32_t size);
void     zqMemFree(zqMemContext* context, void* pointer);
void     zqMemFreeAll(zqMemContext* context);

#ifdef __cplusplus
}
#endif

#endif /* ZQR_COMMON_H */
