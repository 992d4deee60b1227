/*
 * zqr090.h - what a host needs to use the 0.90 scene library Zqr0_90.so.
 *
 * The library's functions are private to the shared library: a host loads it
 * by absolute path, resolves each export by name with dlsym and calls it
 * through the pointer types below. Call zqSysInitSystem after loading and
 * zqSysExitSystem before unloading; everything a scene holds belongs to the
 * library and is freed by zqSysExitSystem.
 *
 * The zq* export names are those of generation 1 (zqr.h); this header names
 * only types of its own (ZQR090_*, zqr090_*), so both headers can be included
 * together. Usable from C99 and C++. Single-threaded.
 */
#ifndef ZQR090_H
#define ZQR090_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A run of elements of one item type, copied by value. Array layout: data is
 * the element array. List layout: first and last are the chain's list nodes;
 * cursor is the node the last index lookup reached (reads update it). */
typedef struct ZQR090_HANDLE {
    void*   data;      /* element array (array layout), null for a list */
    int32_t itemType;
    int32_t count;
    int32_t layout;    /* ZQR090_LAYOUT_ARRAY or ZQR090_LAYOUT_LIST */
    void*   cursor;
    void*   first;
    void*   last;
} ZQR090_HANDLE;

#define ZQR090_LAYOUT_ARRAY 0
#define ZQR090_LAYOUT_LIST  1

/* Value types of members, and of a typed request (-1: the member's own). */
#define ZQR090_VALUE_ANY        (-1)
#define ZQR090_VALUE_SINT32     1
#define ZQR090_VALUE_FLOAT      2
#define ZQR090_VALUE_BOOL       4
#define ZQR090_VALUE_UINT32     5
#define ZQR090_VALUE_LINK       0x10010
#define ZQR090_VALUE_NAME       0x30000 /* full name */
#define ZQR090_VALUE_ATTRIBUTE  0x30001 /* text after the first "__" */
#define ZQR090_VALUE_BASE       0x30002 /* text before the first "__" */

/* Result codes (the scene libraries' shared code space). */
#define ZQR090_SUCCESS                   0
#define ZQR090_ERR_OUTOFMEMORY           1
#define ZQR090_ERR_NOALLOCATE            2
#define ZQR090_ERR_HANDLE_NULL           3
#define ZQR090_ERR_HANDLE_NULLPOINTING   4
#define ZQR090_ERR_HANDLE_TYPE           5
#define ZQR090_ERR_HANDLE_COUNT          6
#define ZQR090_ERR_SET_HANDLE_NULL       8
#define ZQR090_ERR_MEMBER_TYPE           12
#define ZQR090_ERR_MEMBER_READONLY       13
#define ZQR090_ERR_NOTFOUNDTARGET        14
#define ZQR090_ERR_MISSMATCH_MEMBER      15
#define ZQR090_ERR_ARRAYPOSITION         16
#define ZQR090_ERR_BUFFER_NULL           19
#define ZQR090_ERR_NODATA                0x1000000 /* unset full name; never recorded */

/* Results of the scene file entry points. */
#define ZQR090_FILE_NOT_OPENED           1001
#define ZQR090_FILE_STRUCTURE            1005 /* unreadable value, cut short or refused count */
#define ZQR090_FILE_COUNT_MISMATCH       1006 /* writing: a count and its link disagree */
#define ZQR090_FILE_NOT_SCENE_FILE       1007
#define ZQR090_FILE_TOO_OLD              1008 /* older than 0.90, or no version */
/* Attribute bits of zquFIOExportZQRFile (the file's own come back from the import). */
#define ZQR090_FILE_BINARY               0x80000000u
#define ZQR090_FILE_GO_ON_AFTER_FAILURE  0x40000000u
#define ZQR090_FILE_SHORT_NUMBERS        0x08000000u
#define ZQR090_FILE_OPTIMISE             0x02000000u
#define ZQR090_FILE_HEX_NUMBERS          0x00000001u

/* zqConvertRelativeDir */
#define ZQR090_RELDIR_BAD_HANDLE         (-1)
#define ZQR090_RELDIR_NOT_SCENE          (-2)
#define ZQR090_RELDIR_COPY_FAILED        (-3)

/* One pointer type per export, named after it. */
typedef ZQR090_HANDLE zqr090_handle;

/* lifecycle and errors */
typedef int (*zqr090_zqSysInitSystem_t)(void);
typedef int (*zqr090_zqSysExitSystem_t)(void);
typedef const char* (*zqr090_zqSysGetVersion_t)(void);
typedef int (*zqr090_zqSysGetFirstError_t)(int* code, int* value, int* id);
typedef int (*zqr090_zqSysGetLastError_t)(int* code, int* value, int* id);
typedef int (*zqr090_zqSysClearError_t)(void);
typedef int (*zqr090_zqSysIsError_t)(void);

/* handles */
typedef int (*zqr090_zqInitHandle_t)(zqr090_handle* handle, int32_t itemType);
typedef int (*zqr090_zqIsNullHandle_t)(const zqr090_handle* handle);
typedef int (*zqr090_zqCopyHandle_t)(const zqr090_handle* source, zqr090_handle* destination);
typedef int (*zqr090_zqIsSameHandle_t)(const zqr090_handle* a, const zqr090_handle* b);
typedef int32_t (*zqr090_zqGetHandleType_t)(const zqr090_handle* handle);
typedef int32_t (*zqr090_zqGetHandleDataCount_t)(const zqr090_handle* handle);
typedef int32_t (*zqr090_zqGetHandleTypeByMember_t)(uint32_t member);

/* generic and typed member access */
typedef int (*zqr090_zqGetValue_t)(zqr090_handle* h, int32_t index, uint32_t member, void* out);
typedef int (*zqr090_zqSetValue_t)(zqr090_handle* h, int32_t index, uint32_t member, const void* in);
typedef int (*zqr090_zqGetSint32X_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* out);
typedef int (*zqr090_zqGetValueSint32_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* out);
typedef int (*zqr090_zqGetValueSint32X4_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* out);
typedef int (*zqr090_zqSetSint32X_t)(zqr090_handle* h, int32_t index, uint32_t member, const int32_t* in);
typedef int (*zqr090_zqSetValueSint32X4_t)(zqr090_handle* h, int32_t index, uint32_t member, const int32_t* in);
typedef int (*zqr090_zqGetValueSint32X3_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* a, int32_t* b,
                                           int32_t* c);
typedef int (*zqr090_zqSetValueSint32X3_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t a, int32_t b,
                                           int32_t c);
typedef int (*zqr090_zqSetValueSint32_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t value);
typedef int (*zqr090_zqSetSint32_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t value);
typedef int32_t (*zqr090_zqGetSint32_t)(zqr090_handle* h, int32_t index, uint32_t member);
typedef int (*zqr090_zqGetUint32X_t)(zqr090_handle* h, int32_t index, uint32_t member, uint32_t* out);
typedef int (*zqr090_zqSetUint32X_t)(zqr090_handle* h, int32_t index, uint32_t member, const uint32_t* in);
typedef uint32_t (*zqr090_zqGetUint32_t)(zqr090_handle* h, int32_t index, uint32_t member);
typedef int (*zqr090_zqSetUint32_t)(zqr090_handle* h, int32_t index, uint32_t member, uint32_t value);
typedef int (*zqr090_zqGetFloatX_t)(zqr090_handle* h, int32_t index, uint32_t member, float* out);
typedef int (*zqr090_zqGetValueFloat_t)(zqr090_handle* h, int32_t index, uint32_t member, float* out);
typedef int (*zqr090_zqSetFloatX_t)(zqr090_handle* h, int32_t index, uint32_t member, const float* in);
typedef int (*zqr090_zqSetValueFloat_t)(zqr090_handle* h, int32_t index, uint32_t member, float value);
typedef int (*zqr090_zqSetFloat_t)(zqr090_handle* h, int32_t index, uint32_t member, float value);
typedef float (*zqr090_zqGetFloat_t)(zqr090_handle* h, int32_t index, uint32_t member);
typedef int (*zqr090_zqGetValueFloatX2_t)(zqr090_handle* h, int32_t index, uint32_t member, float* x, float* y);
typedef int (*zqr090_zqGetValueFloatX3_t)(zqr090_handle* h, int32_t index, uint32_t member, float* x, float* y,
                                          float* z);
typedef int (*zqr090_zqGetValueFloatX4_t)(zqr090_handle* h, int32_t index, uint32_t member, float* x, float* y,
                                          float* z, float* w);
typedef int (*zqr090_zqSetValueFloatX2_t)(zqr090_handle* h, int32_t index, uint32_t member, float x, float y);
typedef int (*zqr090_zqSetValueFloatX3_t)(zqr090_handle* h, int32_t index, uint32_t member, float x, float y,
                                          float z);
typedef int (*zqr090_zqSetValueFloatX4_t)(zqr090_handle* h, int32_t index, uint32_t member, float x, float y,
                                          float z, float w);
typedef int (*zqr090_zqGetBoolX_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* out);
typedef int (*zqr090_zqGetValueBool_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* out);
typedef int (*zqr090_zqSetBoolX_t)(zqr090_handle* h, int32_t index, uint32_t member, const int32_t* in);
typedef int (*zqr090_zqSetValueBool_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t value);
typedef int (*zqr090_zqSetBool_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t value);
typedef int32_t (*zqr090_zqGetBool_t)(zqr090_handle* h, int32_t index, uint32_t member);
typedef int (*zqr090_zqGetHandleX_t)(zqr090_handle* h, int32_t index, uint32_t member, zqr090_handle* out);
typedef int (*zqr090_zqGetValueDataHandle_t)(zqr090_handle* h, int32_t index, uint32_t member, zqr090_handle* out);
typedef int (*zqr090_zqGetValueDataHandleX3_t)(zqr090_handle* h, int32_t index, uint32_t member,
                                               zqr090_handle* out);
typedef int (*zqr090_zqGetValueDataHandleX4_t)(zqr090_handle* h, int32_t index, uint32_t member,
                                               zqr090_handle* out);
typedef int (*zqr090_zqSetHandleX_t)(zqr090_handle* h, int32_t index, uint32_t member, const zqr090_handle* in);
typedef int (*zqr090_zqSetValueDataHandle_t)(zqr090_handle* h, int32_t index, uint32_t member,
                                             const zqr090_handle* in);
typedef int (*zqr090_zqSetValueDataHandleX3_t)(zqr090_handle* h, int32_t index, uint32_t member,
                                               const zqr090_handle* in);
typedef int (*zqr090_zqSetValueDataHandleX4_t)(zqr090_handle* h, int32_t index, uint32_t member,
                                               const zqr090_handle* in);
typedef int (*zqr090_zqGetHandleXN_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t n,
                                      zqr090_handle* out);
typedef int (*zqr090_zqSetHandleXN_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t n,
                                      const zqr090_handle* in);
typedef int (*zqr090_zqGetString_t)(zqr090_handle* h, int32_t index, uint32_t member, char* out);
typedef int (*zqr090_zqSetString_t)(zqr090_handle* h, int32_t index, uint32_t member, const char* text);
typedef int (*zqr090_zqGetString2_t)(zqr090_handle* h, int32_t index, uint32_t member, char* out, int32_t size);
typedef int (*zqr090_zqReadString_t)(zqr090_handle* h, int32_t index, uint32_t member, const char** out);
typedef const char* (*zqr090_zqReadStringEx_t)(zqr090_handle* h, int32_t index, uint32_t member);
typedef int (*zqr090_zqGetNbString_t)(zqr090_handle* h, int32_t index, uint32_t member, int32_t* length);
typedef int (*zqr090_zqClearString_t)(zqr090_handle* h, int32_t index, uint32_t member);
typedef int (*zqr090_zqGetArrayValue_t)(zqr090_handle* h, int32_t first, uint32_t member, void* out, int32_t count);
typedef int (*zqr090_zqSetArrayValue_t)(zqr090_handle* h, int32_t first, uint32_t member, const void* in,
                                        int32_t count);
typedef int (*zqr090_zqDissconnectHandle_t)(zqr090_handle* h, int32_t index, uint32_t member, zqr090_handle* out);
typedef int (*zqr090_zqClearValueDataHandle_t)(zqr090_handle* h, int32_t index, uint32_t member);

/* creation, shape and deletion */
typedef int (*zqr090_zqCreateHandle_t)(zqr090_handle* handle, int32_t count, int32_t itemType);
typedef int (*zqr090_zqResizeHandle_t)(zqr090_handle* handle, int32_t position, int32_t delta);
typedef int (*zqr090_zqAddValueDataHandle_t)(zqr090_handle* list, zqr090_handle* appended);
typedef int (*zqr090_zqDeleteHandle_t)(zqr090_handle* handle);
typedef int (*zqr090_zqDeleteModule_t)(zqr090_handle* handle);
typedef int (*zqr090_zqDeleteModuleEx_t)(zqr090_handle* handle, int32_t start, int32_t count, int32_t recursive);
typedef int (*zqr090_zqDeleteModuleByMember_t)(zqr090_handle* handle, int32_t index, uint32_t member);
typedef int (*zqr090_zqRemoveObject_t)(zqr090_handle* scene, zqr090_handle* object);
typedef int (*zqr090_zqRemoveNode_t)(zqr090_handle* object, zqr090_handle* node);

/* search, counts, numbering */
typedef int (*zqr090_zqFindObject_t)(zqr090_handle* scene, const char* name, zqr090_handle* out);
typedef int (*zqr090_zqFindNode_t)(zqr090_handle* sceneOrObject, const char* name, zqr090_handle* out);
typedef int (*zqr090_zqFindNodeByID_t)(zqr090_handle* sceneOrObject, int32_t id, zqr090_handle* out);
typedef int (*zqr090_zqCountItemTypeForObject_t)(zqr090_handle* object, int32_t counts[8]);
typedef int (*zqr090_zqCountItemTypeForScene_t)(zqr090_handle* scene);
typedef int (*zqr090_zqSysSetCurrentScene_t)(zqr090_handle* scene);
typedef int (*zqr090_zqSysSetCurrentObject_t)(zqr090_handle* object);
typedef int (*zqr090_zqSysSetCurrentModel_t)(zqr090_handle* model);
typedef int (*zqr090_zqSysSetCurrentMaterial_t)(zqr090_handle* materials, int32_t index);
typedef int (*zqr090_zqSortVertex_t)(zqr090_handle* model);
typedef int (*zqr090_zqSetReNumberingVertexID_t)(zqr090_handle* node);

/* Copies every Picture file of the scene into `directory` and renames the
 * picture "./<name><ext>". 0; -1 null or empty handle; -2 not a Scene or a
 * chain element that is not an Object; -3 some copy failed (those pictures
 * keep their names). */
typedef int (*zqr090_zqConvertRelativeDir_t)(zqr090_handle* scene, const char* directory);

/* scene files */
typedef int (*zqr090_zquFIOExportZQRFile_t)(zqr090_handle* root, int32_t depth, uint32_t attribute, const char* path,
                                            int32_t* error);
typedef int (*zqr090_zquFIOImportZQRFile_t)(zqr090_handle* root, const char* path, uint32_t* attribute,
                                            int32_t* error);

#ifdef __cplusplus
}
#endif

#endif /* ZQR090_H */
