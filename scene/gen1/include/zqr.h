/*
 * zqr.h - C interface of the generation-1 ZQR scene library.
 *
 * A scene is a tree of typed items (scene, objects, nodes, models, ...). Callers
 * never see the item classes: they hold ZQR_HANDLE records and address every
 * value by a numeric member id (ZQM_*). Every call returns ZQR_SUCCESS or a
 * ZQR_ERR_* code; failing calls also report through the registered callbacks.
 *
 * Usable from C99 and C++. Single-threaded: one thread at a time.
 */
#ifndef ZQR_H
#define ZQR_H

#include <stdio.h>

#include "zqr_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Vectors of two, three and four consecutive floats. */
typedef struct _ZQS_F2D { float x, y; } _ZQS_F2D;
typedef struct _ZQS_F3D { float x, y, z; } _ZQS_F3D;
typedef struct _ZQS_F4D { float x, y, z, w; } _ZQS_F4D;

/* ---- member value types (layout of the caller's value buffer) --------- */
#define ZQR_VALUE_LINK1        1   /* one ZQR_HANDLE; count: one int32 */
#define ZQR_VALUE_LINK2        2
#define ZQR_VALUE_LINK3        3   /* three ZQR_HANDLE; count: three int32 */
#define ZQR_VALUE_LINK4        4
#define ZQR_VALUE_INDEX        5   /* ID of an element in another list (int32) */
#define ZQR_VALUE_UINT32       9
#define ZQR_VALUE_UINT32X2     10
#define ZQR_VALUE_UINT32X3     11
#define ZQR_VALUE_UINT32X4     12
#define ZQR_VALUE_SINT32       13
#define ZQR_VALUE_SINT32X2     14
#define ZQR_VALUE_SINT32X3     15
#define ZQR_VALUE_SINT32X4     16
#define ZQR_VALUE_FLOAT        17
#define ZQR_VALUE_FLOATX2      18
#define ZQR_VALUE_FLOATX3      19
#define ZQR_VALUE_FLOATX4      20
#define ZQR_VALUE_BOOL         21  /* 32-bit, 0 or 1 */
#define ZQR_VALUE_STRING       25  /* zero-terminated bytes; count: length */
#define ZQR_VALUE_F2D          32
#define ZQR_VALUE_F3D          33
#define ZQR_VALUE_F4D          34
#define ZQR_VALUE_ITEMTYPE     35  /* item type held by a one-link member */
#define ZQR_VALUE_ITEMTYPEX3   37
#define ZQR_VALUE_ITEMTYPEX4   38

/* ---- rotation orders of ZQM_ROTATIONTYPE ------------------------------ */
#define ZQR_ROT_XYZ  0
#define ZQR_ROT_XZY  1
#define ZQR_ROT_YZX  2
#define ZQR_ROT_YXZ  3
#define ZQR_ROT_ZXY  4
#define ZQR_ROT_ZYX  5
#define ZQR_ROT_QUAT 6
#define ZQR_ROT_XYX  7
#define ZQR_ROT_XZX  8
#define ZQR_ROT_YXY  9
#define ZQR_ROT_YZY  10
#define ZQR_ROT_ZXZ  11
#define ZQR_ROT_ZYZ  12

/* ---- callbacks -------------------------------------------------------- */
/* Called inside the failing call, on its thread, with the four reported values. */
typedef int (*zqErrorCallback)(int32_t code, int32_t itemType, int32_t value, uint32_t member);

/* ---- system (beyond zqr_common.h) --------------------------------------- */
int32_t     zqSysGetVersionNo(void);
int         zqSysSetErrorCallback(zqErrorCallback callback);
const char* zqGetErrorName(int32_t code);
int         zqSysSetNextID(uint32_t key, int32_t value);
int         zqSysResetIDs(void);

/* ---- handles ---------------------------------------------------------- */
int     zqIsNullHandle(const ZQR_HANDLE* handle);
int     zqIsSameHandle(const ZQR_HANDLE* handle, const ZQR_HANDLE* other);
int     zqHasMember(const ZQR_HANDLE* handle, uint32_t member);
int32_t zqGetMemberValueType(const ZQR_HANDLE* handle, uint32_t member);

int zqDeleteModule(ZQR_HANDLE* handle);
int zqDetachHandle(ZQR_HANDLE* handle);
int zqCopyModule(const ZQR_HANDLE* handle, int32_t start, ZQR_HANDLE* out, int32_t count);
int zqFindByName(const ZQR_HANDLE* handle, const char* name, ZQR_HANDLE* out);

/* ---- generic member access -------------------------------------------- */
int zqSetValue(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqGetValueCount(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);

/* ---- typed member access ---------------------------------------------- */
int zqGetUint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t* values);
int zqSetUint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, const uint32_t* values);
int zqSetSint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, const int32_t* values);
int zqGetValueSint32X3(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* a, int32_t* b, int32_t* c);
int zqGetValueSint32X4(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* a, int32_t* b, int32_t* c, int32_t* d);
int zqGetValueFloatX2(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* x, float* y);
int zqSetValueFloatX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, float x, float y, float z);
int zqSetValueFloatX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, float x, float y, float z, float w);
int zqSetValueDataHandleX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* values);
int zqSetValueDataHandleX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* values);

int32_t  zqGetSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member);
int      zqGetHandleTypeX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* a, int32_t* b, int32_t* c);

/* second entries: the same functions under their other names */
int zqSetSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t value);
int zqSetUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t value);
int zqSetFloat(ZQR_HANDLE* handle, int32_t index, uint32_t member, float value);
int zqSetBool(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t value);
int zqGetValueUint32Array(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t* values);
int zqSetValueUint32Array(ZQR_HANDLE* handle, int32_t index, uint32_t member, const uint32_t* values);
int zqGetValueSint32Array(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* values);
int zqSetValueSint32Array(ZQR_HANDLE* handle, int32_t index, uint32_t member, const int32_t* values);
int zqGetValueFloatArray(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* values);
int zqSetValueString(ZQR_HANDLE* handle, int32_t index, uint32_t member, const char* value);
int zqGetValueNbString(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);

/* reserved entries */
int zqReservedEntry1(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
int zqReservedEntry2(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
int zqReservedEntry3(const ZQR_HANDLE* handle, int32_t b, int32_t c, int32_t d, int32_t e);
int zqReservedEntry4(const ZQR_HANDLE* handle, int32_t b, int32_t c, int32_t d, int32_t e);

/* ---- tracked memory (beyond zqr_common.h) -------------------------------
 * zqMemSetDefault names another context as the default (null: the built-in
 * one again). */
void     zqMemSetDefault(zqMemContext* context);
zqMemContext* zqMemGetDefault(void);
uint32_t zqMemCount(zqMemContext* context);
void     zqMemDumpList(FILE* stream, zqMemContext* context);

/* ---- matrix and vector math ---------------------------------------------
 * 4x4 row-major doubles applied to row vectors (point x matrix), translation in
 * row 3. "M := X x M" operations pre-multiply. */
void zqMatIdentity(double m[16]);
void zqMatCopy(double d[16], const double s[16]);
void zqMatTranspose(double d[16], const double s[16]);
void zqMatMultiply(double d[16], const double a[16], const double b[16]);
int  zqMatInverse(double d[16], const double s[16]);
int  zqMatInverseMultiply(double d[16], const double a[16], const double b[16]);
int  zqMatGaussJordan(double d[16], const double s[16]);
void zqMatTransformPoint(double d[3], const double v[3], const double m[16]);
void zqMatTransformVector(double d[3], const double v[3], const double m[16]);
void zqMatTransformVec4(double d[4], const double v[4], const double m[16]);
void zqMatTranslate(double m[16], double x, double y, double z);
void zqMatScale(double m[16], double x, double y, double z);
void zqMatRotateX(double m[16], double a);
void zqMatRotateY(double m[16], double a);
void zqMatRotateZ(double m[16], double a);
void zqMatRotate(double m[16], double x, double y, double z, int32_t order);
void zqMatShear(double m[16], double xy, double yz, double xz);
void zqMatInverseTranslate(double m[16], double x, double y, double z);
void zqMatInverseScale(double m[16], double x, double y, double z);
void zqMatInverseRotateX(double m[16], double a);
void zqMatInverseRotateY(double m[16], double a);
void zqMatInverseRotateZ(double m[16], double a);
void zqMatInverseRotate(double m[16], double x, double y, double z, int32_t order);
void zqMatInverseShear(double m[16], double xy, double yz, double xz);

void   zqVecClear(double v[3]);
void   zqVecCopy(double d[3], const double s[3]);
void   zqVecAdd(double d[3], const double a[3], const double b[3]);
void   zqVecSubtract(double d[3], const double a[3], const double b[3]);
double zqVecDot(const double a[3], const double b[3]);
void   zqVecCross(double d[3], const double a[3], const double b[3]);
double zqVecLength(const double v[3]);
void   zqVecScale(double d[3], const double s[3], double f);
void   zqVecNormalize(double d[3], const double s[3]);
void   zqVecUnitCross(double d[3], const double a[3], const double b[3]);
double zqVecAngle(const double a[3], const double b[3]);
void   zqVecPlaneNormal(double d[3], const double p0[3], const double p1[3], const double p2[3]);

#ifdef __cplusplus
}
#endif

#endif /* ZQR_H */
