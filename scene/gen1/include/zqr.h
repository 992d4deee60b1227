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

/* ---- item types and member ids (one id space) ------------------------- */
#define ZQM_NULL                     0x0u
#define ZQM_UNKNOWN                  0x0u
#define ZQM_SCENE                    0x1000u
#define ZQM_ZQRVERSION               0x1001u
#define ZQM_DEVELOPERNAME            0x1002u
#define ZQM_TOOLNAME                 0x1003u
#define ZQM_TOOLVERSION              0x1004u
#define ZQM_EDITORNAME               0x1005u
#define ZQM_STARTFRAME               0x1006u
#define ZQM_ENDFRAME                 0x1007u
#define ZQM_FRAMERATE                0x1008u
#define ZQM_COORDINATESTYPE          0x1009u
#define ZQM_COORDINATESBASE          0x1010u
#define ZQM_USERRESERVED             0x1011u
#define ZQM_ANGLEUNIT                0x1012u
#define ZQM_OBJECT                   0x2000u
#define ZQM_SCALEINHERITTYPE         0x2001u
#define ZQM_NODE                     0x3000u
#define ZQM_ROTATIONPIVOT            0x3001u
#define ZQM_SCALEPIVOT               0x3002u
#define ZQM_PIVOTPOSITION            0x3003u
#define ZQM_PIVOTROTATION            0x3004u
#define ZQM_ENVREFNODE               0x3005u
#define ZQM_ROTATIONRESET            0x3006u
#define ZQM_PARENTINHERITTX          0x3007u
#define ZQM_PARENTINHERITTY          0x3008u
#define ZQM_PARENTINHERITTZ          0x3009u
#define ZQM_PARENTINHERITRX          0x3010u
#define ZQM_PARENTINHERITRY          0x3011u
#define ZQM_PARENTINHERITRZ          0x3012u
#define ZQM_PARENTINHERITSX          0x3013u
#define ZQM_PARENTINHERITSY          0x3014u
#define ZQM_PARENTINHERITSZ          0x3015u
#define ZQM_MODEL                    0x4000u
#define ZQM_TANGENTSPACE             0x4003u
#define ZQM_TANGENT                  0x4001u
#define ZQM_BINORMAL                 0x4002u
#define ZQM_POLYGON                  0x5000u
#define ZQM_POLYVTX                  0x5001u
#define ZQM_POLYNORMAL               0x5002u
#define ZQM_VERTEX                   0x7000u
#define ZQM_ENVWEIGHT                0x8000u
#define ZQM_WEIGHT                   0x8000u
#define ZQM_MATERIAL                 0x9000u
#define ZQM_SHADINGTYPE              0x9001u
#define ZQM_EXPONENT                 0x9002u
#define ZQM_TRANSPARENCY             0x9003u
#define ZQM_EMISSIVE                 0x9004u
#define ZQM_DOUBLESIDE               0x9005u
#define ZQM_WIRE                     0x9006u
#define ZQM_IGNORELIGHT              0x9007u
#define ZQM_REFLECTION               0x9008u
#define ZQM_REFRACTION               0x9009u
#define ZQM_FLAT                     0x9010u
#define ZQM_SPECULARLEVEL            0x9011u
#define ZQM_SPECULARGLOSSINESS       0x9012u
#define ZQM_VERTEXCOLOR              0x9013u
#define ZQM_VERTEXSPECULARCOLOR      0x9014u
#define ZQM_MATERIALCLUSTER          0x107000u
#define ZQM_TEXTURE                  0x10000u
#define ZQM_PICTURETYPE              0x10001u
#define ZQM_INTENSITY                0x10002u
#define ZQM_MAPPINGMETHOD            0x10003u
#define ZQM_UVDIRECTION              0x10004u
#define ZQM_UOFFSET                  0x10005u
#define ZQM_VOFFSET                  0x10006u
#define ZQM_USCALE                   0x10007u
#define ZQM_VSCALE                   0x10008u
#define ZQM_UREPEAT                  0x10009u
#define ZQM_VREPEAT                  0x10010u
#define ZQM_UMINCROP                 0x10011u
#define ZQM_VMINCROP                 0x10012u
#define ZQM_UMAXCROP                 0x10013u
#define ZQM_VMAXCROP                 0x10014u
#define ZQM_UALTERNATE               0x10015u
#define ZQM_VALTERNATE               0x10016u
#define ZQM_CLAMPTYPE                0x10017u
#define ZQM_BLEND                    0x10018u
#define ZQM_SPACETYPE                0x10019u
#define ZQM_INSTMDL                  0x11000u
#define ZQM_SOURCENODENAME           0x11001u
#define ZQM_BONE                     0x12000u
#define ZQM_CAMERA                   0x13000u
#define ZQM_TARGET                   0x13001u
#define ZQM_ROLL                     0x13002u
#define ZQM_FOVTYPE                  0x13008u
#define ZQM_ANGLE                    0x13003u
#define ZQM_NEARZ                    0x13004u
#define ZQM_FARZ                     0x13005u
#define ZQM_UPTARGET                 0x13006u
#define ZQM_IMAGEASPECT              0x13007u
#define ZQM_CAMERACHANGE             0x14000u
#define ZQM_LIGHT                    0x15000u
#define ZQM_OUTERANGLE               0x15001u
#define ZQM_INNERANGLE               0x15002u
#define ZQM_OUTERRANGE               0x15003u
#define ZQM_INNERRANGE               0x15004u
#define ZQM_NEARRANGE_START          0x15005u
#define ZQM_NEARRANGE_END            0x15006u
#define ZQM_FARRANGE_START           0x15007u
#define ZQM_FARRANGE_END             0x15008u
#define ZQM_VECTOR                   0x15009u
#define ZQM_COLOR                    0x15010u
#define ZQM_PICTURE                  0x16000u
#define ZQM_FILENAME                 0x16001u
#define ZQM_ALPHATYPE                0x16002u
#define ZQM_WIDTH                    0x16003u
#define ZQM_HEIGHT                   0x16004u
#define ZQM_DEPTH                    0x16005u
#define ZQM_MOTION                   0x18000u
#define ZQM_NODEUSER_FLOAT           0x18001u
#define ZQM_NODEUSER_UID             0x18002u
#define ZQM_DISPLAY                  0x18003u
#define ZQM_TRSMOTION                0x19000u
#define ZQM_TRSMOTIONLAYER           0x20000u
#define ZQM_MINFRAME                 0x20001u
#define ZQM_MAXFRAME                 0x20002u
#define ZQM_MODELMOT                 0x21000u
#define ZQM_SHAPEKEY                 0x22000u
#define ZQM_USEPOSITION              0x22001u
#define ZQM_USEVERTEX                0x22001u
#define ZQM_USENORMAL                0x22002u
#define ZQM_USEVTXCOLOR              0x22003u
#define ZQM_USECOLOR                 0x22003u
#define ZQM_USEUV                    0x22004u
#define ZQM_MATANI                   0x23000u
#define ZQM_MTRANIM                  0x23000u
#define ZQM_TEXANI                   0x24000u
#define ZQM_TEXANIM                  0x24000u
#define ZQM_PICTURECHANGE            0x24001u
#define ZQM_CAMERAMOT                0x25000u
#define ZQM_NEARZTYPE                0x25001u
#define ZQM_FARZTYPE                 0x25002u
#define ZQM_LIGHTMOT                 0x26000u
#define ZQM_MORPHTARGET              0x27000u
#define ZQM_UVLAYER                  0x28000u
#define ZQM_SICHAINRT                0x29000u
#define ZQM_SICHAIN                  0x30000u
#define ZQM_SIBONE                   0x31000u
#define ZQM_LENGTH                   0x31001u
#define ZQM_PREFERANGLE              0x31002u
#define ZQM_SIEFF                    0x32000u
#define ZQM_CUSTOMSHADER             0x33000u
#define ZQM_TECHNIQUENAME            0x33001u
#define ZQM_TANGENTSPACELAYER        0x34000u
#define ZQM_ID                       0x50000u
#define ZQM_NAME                     0x50001u
#define ZQM_ATTRIBUTENAME            0x50002u
#define ZQM_BASENAME                 0x50003u
#define ZQM_TYPE                     0x50004u
#define ZQM_RESERVE                  0x50005u
#define ZQM_VALUE                    0x50006u
#define ZQM_IK                       0x50007u
#define ZQM_ITEM                     0x50008u
#define ZQM_ITEMMOTION               0x50009u
#define ZQM_POSITION                 0x50010u
#define ZQM_NORMAL                   0x50011u
#define ZQM_TRANSLATION              0x50012u
#define ZQM_INITTRANSLATION          0x50013u
#define ZQM_ROTATION                 0x50014u
#define ZQM_INITROTATION             0x50015u
#define ZQM_SCALE                    0x50016u
#define ZQM_INITSCALE                0x50017u
#define ZQM_QUATERNION               0x50018u
#define ZQM_INITQUATERNION           0x50019u
#define ZQM_MATRIXTYPE               0x50020u
#define ZQM_MATRIX                   0x50021u
#define ZQM_INITMATRIX               0x50022u
#define ZQM_NEXT                     0x50023u
#define ZQM_PREV                     0x50024u
#define ZQM_PARENT                   0x50025u
#define ZQM_CHILD                    0x50026u
#define ZQM_SIBLING                  0x50027u
#define ZQM_PRESIBLING               0x50028u
#define ZQM_DIFFUSE                  0x50030u
#define ZQM_VTXDIFFUSE               0x50030u
#define ZQM_AMBIENT                  0x50031u
#define ZQM_SPECULAR                 0x50032u
#define ZQM_VTXSPECULAR              0x50032u
#define ZQM_FRAME                    0x50033u
#define ZQM_KEYFRAME                 0x50033u
#define ZQM_KEY                      0x50034u
#define ZQM_INPARAM                  0x50035u
#define ZQM_OUTPARAM                 0x50036u
#define ZQM_FLOATKEY                 0x100000u
#define ZQM_QUATERNIONKEY            0x101000u
#define ZQM_IDKEY                    0x102000u
#define ZQM_ITEMIDKEY                0x103000u
#define ZQM_TFLOATKEY                0x104000u
#define ZQM_UIDKEY                   0x105000u
#define ZQM_TUIDKEY                  0x106000u
#define ZQM_IDXF2D                   0x200000u
#define ZQM_VECTOR2                  0x200000u
#define ZQM_UV                       0x200000u
#define ZQM_IDXF3D                   0x201000u
#define ZQM_VECTOR3                  0x201000u
#define ZQM_IDXF4D                   0x202000u
#define ZQM_VECTOR4                  0x202000u
#define ZQM_IDXFCOLOR                0x202000u
#define ZQM_USERDATA                 0x500000u
#define ZQM_ITEMTYPE                 0x800001u
#define ZQM_TRANSLATIONTYPE          0x800002u
#define ZQM_ROTATIONTYPE             0x800003u
#define ZQM_SCALETYPE                0x800004u
#define ZQM_DIFFUSETYPE              0x800005u
#define ZQM_TRANSPARENCYTYPE         0x800006u
#define ZQM_SPECULARTYPE             0x800007u
#define ZQM_AMBIENTTYPE              0x800008u
#define ZQM_SPECULARLEVELTYPE        0x800032u
#define ZQM_SPECULARGLOSSINESSTYPE   0x800033u
#define ZQM_EMISSIVETYPE             0x800034u
#define ZQM_REFLECTIONTYPE           0x800035u
#define ZQM_REFRACTIONTYPE           0x800036u
#define ZQM_NODEUSER_FLOATTYPE       0x800009u
#define ZQM_NODEUSER_UIDTYPE         0x800010u
#define ZQM_DISPLAYTYPE              0x800011u
#define ZQM_UOFFSETTYPE              0x800012u
#define ZQM_VOFFSETTYPE              0x800013u
#define ZQM_PICTURECHANGETYPE        0x800014u
#define ZQM_BLENDTYPE                0x800015u
#define ZQM_TARGETTYPE               0x800016u
#define ZQM_ROLLTYPE                 0x800017u
#define ZQM_ANGLETYPE                0x800018u
#define ZQM_UPTARGETTYPE             0x800019u
#define ZQM_VECTORTYPE               0x800020u
#define ZQM_COLORTYPE                0x800021u
#define ZQM_OUTERANGLETYPE           0x800022u
#define ZQM_INNERANGLETYPE           0x800023u
#define ZQM_OUTERRANGETYPE           0x800024u
#define ZQM_INNERRANGETYPE           0x800025u
#define ZQM_NEARRANGE_STARTTYPE      0x800026u
#define ZQM_NEARRANGE_ENDTYPE        0x800027u
#define ZQM_FARRANGE_STARTTYPE       0x800028u
#define ZQM_FARRANGE_ENDTYPE         0x800029u
#define ZQM_INTENSITYTYPE            0x800030u
#define ZQM_WEIGHTTYPE               0x800031u
#define ZQM_NEARTYPE                 0x800037u
#define ZQM_FARTYPE                  0x800038u
/* computed and further members without a name text */
#define ZQM_DECLINE                  0x15011u
#define ZQM_USETANGENTSPACE          0x22005u
#define ZQM_WORLDTRANSLATION         0x50050u
#define ZQM_INITWORLDTRANSLATION     0x50051u
#define ZQM_WORLDROTATION            0x50052u
#define ZQM_INITWORLDROTATION        0x50053u
#define ZQM_WORLDSCALE               0x50054u
#define ZQM_INITWORLDSCALE           0x50055u

/* ---- callbacks -------------------------------------------------------- */
/* Called inside the failing call, on its thread, with the four reported values. */
typedef int (*zqErrorCallback)(int32_t code, int32_t itemType, int32_t value, uint32_t member);

/* ---- system (beyond zqr_common.h) --------------------------------------- */
int32_t     zqSysGetVersionNo(void);
int         zqSysSetErrorCallback(zqErrorCallback callback);
const char* zqGetErrorName(int32_t code);
int         zqSysSetNextID(uint32_t key, int32_t value);
int         zqSysResetIDs(void);
const char* zqGetMemberName(uint32_t member);

/* ---- handles ---------------------------------------------------------- */
int     zqInitHandle(ZQR_HANDLE* handle, int32_t itemType);
int     zqIsValidHandle(const ZQR_HANDLE* handle);
int     zqIsNullHandle(const ZQR_HANDLE* handle);
int     zqIsSameHandle(const ZQR_HANDLE* handle, const ZQR_HANDLE* other);
int32_t zqGetHandleType(const ZQR_HANDLE* handle);
int     zqHasMember(const ZQR_HANDLE* handle, uint32_t member);
int32_t zqGetMemberValueType(const ZQR_HANDLE* handle, uint32_t member);
int32_t zqGetHandleDataCount(const ZQR_HANDLE* handle);

int zqCreateHandle(ZQR_HANDLE* handle, int32_t count, int32_t itemType);
int zqDeleteHandle(ZQR_HANDLE* handle);
int zqDeleteModule(ZQR_HANDLE* handle);
int zqDetachHandle(ZQR_HANDLE* handle);
int zqCopyModule(const ZQR_HANDLE* handle, int32_t start, ZQR_HANDLE* out, int32_t count);
int zqAppendHandle(ZQR_HANDLE* handle, const ZQR_HANDLE* other);
int zqFindByName(const ZQR_HANDLE* handle, const char* name, ZQR_HANDLE* out);
int zqGetIndexByID(const ZQR_HANDLE* handle, int32_t id, int32_t* outIndex);

/* ---- generic member access -------------------------------------------- */
int zqGetValue(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqSetValue(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqGetValueCount(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqGetString(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqSetString(ZQR_HANDLE* handle, int32_t index, uint32_t member, const char* value);
int zqGetNbString(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);
int zqGetString2(ZQR_HANDLE* handle, int32_t index, uint32_t member, char* buffer, int32_t size);

/* ---- typed member access ---------------------------------------------- */
int zqGetValueUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t* value);
int zqSetValueUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t value);
int zqGetUint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t* values);
int zqSetUint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, const uint32_t* values);
int zqGetValueSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);
int zqSetValueSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t value);
int zqGetSint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* values);
int zqSetSint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, const int32_t* values);
int zqGetValueFloat(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* value);
int zqSetValueFloat(ZQR_HANDLE* handle, int32_t index, uint32_t member, float value);
int zqGetFloatX(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* values);
int zqSetFloatX(ZQR_HANDLE* handle, int32_t index, uint32_t member, const float* values);
int zqGetValueBool(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);
int zqSetValueBool(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t value);
int zqGetHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* value);
int zqSetHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* value);
int zqGetHandleX(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* values);
int zqSetHandleX(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* values);
int zqGetValueSint32X3(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* a, int32_t* b, int32_t* c);
int zqGetValueSint32X4(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* a, int32_t* b, int32_t* c, int32_t* d);
int zqGetValueFloatX2(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* x, float* y);
int zqSetValueFloatX2(ZQR_HANDLE* handle, int32_t index, uint32_t member, float x, float y);
int zqGetValueFloatX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* x, float* y, float* z);
int zqSetValueFloatX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, float x, float y, float z);
int zqGetValueFloatX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* x, float* y, float* z, float* w);
int zqSetValueFloatX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, float x, float y, float z, float w);
int zqGetValueDataHandleX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* values);
int zqSetValueDataHandleX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* values);
int zqGetValueDataHandleX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* values);
int zqSetValueDataHandleX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* values);

int32_t  zqGetSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member);
uint32_t zqGetUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member);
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
int zqSetValueFloatArray(ZQR_HANDLE* handle, int32_t index, uint32_t member, const float* values);
int zqGetValueDataHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* value);
int zqSetValueDataHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* value);
int zqGetValueString(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqGetValueString2(ZQR_HANDLE* handle, int32_t index, uint32_t member, char* buffer, int32_t size);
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
