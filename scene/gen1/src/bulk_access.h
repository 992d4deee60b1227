/* Member setters and getters resolved once for an item type, for code that
 * fills or reads many elements of one type: the member rows are looked up at
 * resolution instead of on every call. Results, values and error reports are
 * those of the C function the setter or getter stands for; whatever the
 * direct path cannot take (refused value types, bad handles, indices past
 * the list, angles the scene may convert) goes through that function.
 * Internal to the scene library, its file reader and the converter. */
#ifndef ZQR_BULK_ACCESS_H
#define ZQR_BULK_ACCESS_H

#include <stdint.h>

#include "zqr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The C function a setter stands for, and what its value points to. */
typedef enum zqSetterFunction {
    ZQ_SET_VALUE = 0,      /* zqSetValue, zqSetString: any member */
    ZQ_SET_SINT32 = 1,     /* zqSetValueSint32: one int32 */
    ZQ_SET_SINT32X = 2,    /* zqSetValueSint32Array: int32 array */
    ZQ_SET_FLOAT = 3,      /* zqSetValueFloat: one float */
    ZQ_SET_FLOATX = 4,     /* zqSetValueFloatArray, zqSetFloatX: float array */
    ZQ_SET_FLOATX2 = 5,    /* zqSetValueFloatX2: two floats */
    ZQ_SET_FLOATX3 = 6,    /* zqSetValueFloatX3: three floats */
    ZQ_SET_FLOATX4 = 7,    /* zqSetValueFloatX4: four floats */
    ZQ_SET_BOOL = 8,       /* zqSetValueBool: one int32 */
    ZQ_SET_HANDLE = 9,     /* zqSetHandle: one ZQR_HANDLE */
    ZQ_SET_UINT32 = 10     /* zqSetValueUint32: one uint32 */
} zqSetterFunction;

typedef struct ZQR_MEMBER_SETTER {
    const void* row;       /* the member row; null: every call takes the C function */
    const void* type;      /* the item type's row */
    int32_t itemType;
    uint32_t member;
    int32_t function;      /* zqSetterFunction */
} ZQR_MEMBER_SETTER;

/* Resolves `member` of items of `itemType` for `function`. */
void zqResolveMemberSetter(int32_t itemType, uint32_t member, int32_t function, ZQR_MEMBER_SETTER* setter);

/* Sets element `index` of `handle` as the setter's C function would. */
int zqSetResolvedMember(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, int32_t index, void* value);

/* As zqSetResolvedMember, for a handle whose item type the caller has just
 * read (zqGetHandleType) and resolved the setter for: the type is not asked
 * again. */
int zqSetResolvedMemberOfType(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, int32_t index, void* value);

/* For several sets on one element: the element `index` of `handle` as the
 * resolved setters of the handle's item type reach it (the caller has read
 * the type as for zqSetResolvedMemberOfType), or null when the direct path
 * cannot take it, every set then going through zqSetResolvedMemberOfType.
 * The element stays good while the handle's list keeps its elements. */
void* zqResolvedSetElement(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, int32_t index);
/* zqSetResolvedMemberOfType on an element zqResolvedSetElement gave for a
 * setter of the same item type. */
int zqSetResolvedMemberOn(const ZQR_MEMBER_SETTER* setter, void* element, ZQR_HANDLE* handle, int32_t index,
                          void* value);

/* zqCreateHandle for one item type, its row found once: a reader makes a
 * list per polygon corner. Results and error reports are zqCreateHandle's. */
typedef struct ZQR_ITEM_MAKER {
    const void* type;      /* the item type's row; null: no such type */
    int32_t itemType;
} ZQR_ITEM_MAKER;

void zqResolveItemMaker(int32_t itemType, ZQR_ITEM_MAKER* maker);
int zqCreateResolvedHandle(const ZQR_ITEM_MAKER* maker, ZQR_HANDLE* handle, int32_t count);

/* The C function a getter stands for, and what its value points to. */
typedef enum zqGetterFunction {
    ZQ_GET_SINT32 = 1,     /* zqGetValueSint32: one int32 */
    ZQ_GET_FLOAT = 3,      /* zqGetValueFloat: one float */
    ZQ_GET_FLOATX2 = 5,    /* zqGetValueFloatX2: two floats */
    ZQ_GET_FLOATX3 = 6,    /* zqGetValueFloatX3: three floats */
    ZQ_GET_FLOATX4 = 7,    /* zqGetValueFloatX4: four floats */
    ZQ_GET_HANDLE = 9      /* zqGetHandle: one ZQR_HANDLE */
} zqGetterFunction;

typedef struct ZQR_MEMBER_GETTER {
    const void* row;       /* the member row; null: every call takes the C function */
    const void* type;      /* the item type's row */
    int32_t itemType;
    uint32_t member;
    int32_t function;      /* zqGetterFunction */
} ZQR_MEMBER_GETTER;

/* Resolves `member` of items of `itemType` for `function`. */
void zqResolveMemberGetter(int32_t itemType, uint32_t member, int32_t function, ZQR_MEMBER_GETTER* getter);

/* Reads element `index` of `handle` as the getter's C function would; on
 * failure *value is left as it was. */
int zqGetResolvedMember(const ZQR_MEMBER_GETTER* getter, ZQR_HANDLE* handle, int32_t index, void* value);

#ifdef __cplusplus
}
#endif

#endif
