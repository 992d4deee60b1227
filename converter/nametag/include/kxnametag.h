/*
 * kxnametag.h - name-attribute tags: conversion settings carried inside scene
 * names.
 *
 * Material names carry a "__Kq" tag of short codes (render settings of the
 * material and of up to eight texture slots) and, per console, "__Ku" (PSP),
 * "__Kx" (Xbox), "__Ks" (PlayStation 2), "__Kg" (GameCube), "__Km" (MQ12)
 * and "__Ki" (OpenGL ES 1.1) tags; node and
 * object names carry a "__Kn...__" section of flag and value codes. The
 * exporters write them, the converter reads them.
 *
 * Usable from C99 and C++. The node tag table is process-wide state: one
 * thread at a time.
 */
#ifndef KXNAMETAG_H
#define KXNAMETAG_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "KX Material Name Attribute Version 0.33.00 Build:" and the build's date
 * and time. */
const char* kxMatNameAttrGetVersion(void);

/* ---- material tags ------------------------------------------------------- */

typedef struct KXMaterialNameAttrMaterial {
    int32_t doubleSide;
    int32_t doubleSide2;
    int32_t twoSidedLighting;
    int32_t ignoreLight;
    int32_t disableFogging;
    int32_t alphaFlag;
    int32_t specularType;
    int32_t sortKey;
    int32_t callBack;
    int32_t userData;
    int32_t userProfile;
    int32_t blendFlag;
    int32_t blendEquation;
    int32_t blendSrcFactorRGB;
    int32_t blendDstFactorRGB;
    int32_t blendFuncSeparate;
    int32_t blendSrcFactorA;
    int32_t blendDstFactorA;
    int32_t blendConstColor;
    int32_t blendLogicFlag;
    int32_t blendLogicOperation;
    int32_t alphaTest;
    int32_t alphaTestMode;
    int32_t manualSetting;
    int32_t manualAlphaRef;
    int32_t zBufferComp;
    int32_t depthCompFunction;
    int32_t depthWriting;
    int32_t rWriting;
    int32_t gWriting;
    int32_t bWriting;
    int32_t aWriting;
} KXMaterialNameAttrMaterial;

typedef struct KXMaterialNameAttrTexture {
    int32_t textureKind;
    int32_t envMap;
    int32_t envMapDualParaboloid;
    int32_t wrapTypeU;
    int32_t wrapTypeV;
    int32_t borderColor;
    int32_t filterMode;
    int32_t magFilterMode;
    int32_t minFilterMode;
    int32_t anisotropicFilter;
    int32_t mipmapBaseLevel;
    int32_t mipmapMaxLevel;
    int32_t minLOD;  /* bit pattern of a float */
    int32_t maxLOD;  /* bit pattern of a float */
    int32_t lodBias; /* bit pattern of a float */
    int32_t normalMapSpace;
    int32_t reverseXAxis;
    int32_t normalMapAXLY;
} KXMaterialNameAttrTexture;

#define KX_MATERIAL_NAME_ATTR_TEXTURES 8
/* Longest tag the encoder appends (every code at its longest), without the
 * terminating zero. */
#define KX_MATERIAL_NAME_ATTR_TAG_MAX 925

typedef struct KXMaterialNameAttr {
    KXMaterialNameAttrMaterial material;
    KXMaterialNameAttrTexture texture[KX_MATERIAL_NAME_ATTR_TEXTURES];
} KXMaterialNameAttr;

void kxInitMaterialNameAttr(KXMaterialNameAttr* attr);
/* Defaults, then the name's tag; the number of codes read. */
int kxDecodeMaterialNameAttr(KXMaterialNameAttr* attr, const char* name);
/* Replaces the name's tag by one written from the record, in a buffer of
 * `size` bytes. Returns the length of the appended tag (0 when the record
 * holds only defaults), or -1 when the new name does not fit: the name is
 * then left as it was. */
int kxEncodeMaterialNameAttr(char* name, size_t size, const KXMaterialNameAttr* attr);
/* Removes every span from `tag` up to, not including, the next `terminator`;
 * without a later terminator the name ends at the tag. */
void kxRemoveNameTag(char* name, const char* tag, const char* terminator);

/* ---- code rows ------------------------------------------------------------- */

/* Writes the text of a row's values into `text` of `size` bytes; the length,
 * or 0 when the values have no text (the row then writes nothing). */
typedef int (*KXMatNameAttrValueWriter)(char* text, size_t size, const int32_t* values);

/* One code of a tag section. The code text is letters, then one character per
 * value: '#' the value must equal `expected`, '$' two hex digits (below 256),
 * '%' two decimal digits (at most 63), '*' "0x%08x", '/' "0x%08x" of a
 * float's bits, '+' decimal, ':' "0x%06x" (below 0x1000000), '!' all values
 * through `writer`. A code of letters only is written when its first value is
 * `expected`. */
typedef struct KXMatNameAttrCode {
    const char* code;
    int32_t expected;
    int32_t field; /* word of the first value within the part */
    int32_t count; /* values, in the part's order */
    KXMatNameAttrValueWriter writer;
} KXMatNameAttrCode;

/* Writes, in table order, the code of every row whose values differ from the
 * same words of `defaults`, into `text` of `size` bytes. The number of
 * characters written, or -1 when they do not fit (`text` then holds ""). */
int kxEncodeMatNameAttrCodes(char* text, size_t size, const int32_t* part, const int32_t* defaults,
                             const KXMatNameAttrCode* rows, int rowCount);
/* "Lo" rows: logic operation switch and operation; one hex digit when the
 * switch is on and the operation at most 15. */
int kxEncodeLogicOpValue(char* text, size_t size, const int32_t* values);

/* ---- PSP material tags ---------------------------------------------------- */

/* One render pass; functions 0-7 are never, always, equal, not equal, less,
 * less or equal, greater, greater or equal. */
typedef struct KXPspLayerAttr {
    int32_t alphaTest;
    int32_t alphaTestFunc;
    int32_t alphaRefGiven;
    int32_t alphaRef;
    int32_t alphaMask;
    int32_t depthTest;
    int32_t depthTestFunc;
    int32_t depthMask;
    int32_t blend;
    int32_t blendOp;        /* 0 add, 1 subtract, 2 reverse subtract, 3 min, 4 max, 5 abs */
    int32_t blendSrcFactor; /* 0-10 */
    int32_t blendDstFactor;
    int32_t fixA;           /* 0xRRGGBB */
    int32_t fixB;
    int32_t logicOpEnable;
    int32_t logicOp;        /* 0-15 */
    int32_t pixelMask;      /* as written: 0xRRGGBBAA */
} KXPspLayerAttr;

/* One texture map; wraps 0 clamp, 1 repeat, 2 as the texture says. */
typedef struct KXPspTexAttr {
    int32_t wrapU;
    int32_t wrapV;
    int32_t texFunc;        /* 0 modulate, 1 decal, 2 blend, 3 replace, 4 add */
    int32_t envColor;       /* as written */
    int32_t lodMode;        /* 0 automatic, 1 constant, 2 slope */
    int32_t lodSlope;       /* bit pattern of a float */
    int32_t lodBias;        /* bit pattern of a float */
    int32_t mipmapLevel;
    int32_t separateLight;
    int32_t colorDouble;
    int32_t colorComponent; /* 0 RGB, 1 RGBA */
    int32_t envMap;
} KXPspTexAttr;

#define KX_PSP_NAME_ATTR_PASSES 2
#define KX_PSP_NAME_ATTR_TEXTURES 2

typedef struct KXPspMaterialNameAttr {
    int32_t doubleSide;
    int32_t doubleSideDup;  /* double-sided by duplicated polygons */
    int32_t noLighting;
    int32_t noFog;
    int32_t transparency;   /* 0 not set, 1 opaque, 2 translucent, 3 punch-through */
    int32_t specular;       /* 0 not set, 1 on, 2 off */
    int32_t specularValue;
    int32_t callback;
    int32_t userData;
    KXPspLayerAttr layer[KX_PSP_NAME_ATTR_PASSES];
    KXPspTexAttr texture[KX_PSP_NAME_ATTR_TEXTURES];
} KXPspMaterialNameAttr;

void kxInitPspMaterialNameAttr(KXPspMaterialNameAttr* attr);
/* Defaults of a pass; `layer` 0 or 1 (the second pass tests depth with
 * greater or equal). */
void kxInitPspLayerAttr(KXPspLayerAttr* part, int layer);
void kxInitPspTexAttr(KXPspTexAttr* part);
/* Defaults, then the name's "__Ku" tag; the number of codes read. A null
 * name reads as one without the tag. */
int kxDecodePspMaterialNameAttr(KXPspMaterialNameAttr* attr, const char* name);
/* The text after "Bl": "f", one hex digit 3-5, or 0-2 and two factors of at
 * most 10. Reads at most `length` characters; the characters taken, 0 when
 * the text is no blend code (the part is unchanged then). */
int kxReadPspBlendCode(KXPspLayerAttr* part, const char* text, size_t length);
/* The text that kxReadPspBlendCode reads back, in a buffer of `size` bytes.
 * Its length: 0 for the defaults or a state no code expresses, -1 when the
 * buffer is too small or `part` is null (it then holds ""). */
int kxWritePspBlendCode(char* text, size_t size, const KXPspLayerAttr* part);
/* Replaces the name's "__Ku" tag by one written from the record, in a
 * buffer of `size` bytes: the material section, then "_L2", "_T1" and "_T2"
 * for the parts that differ from their defaults. The length of the appended
 * tag (0 when no code results), or -1 when the name would not fit: it is then
 * left as it was. */
int kxEncodePspMaterialNameAttr(char* name, size_t size, const KXPspMaterialNameAttr* attr);
/* "Bl" rows: blend switch, operation, source and destination factor. */
int kxEncodePspBlendValue(char* text, size_t size, const int32_t* values);
/* Exchanges bits 0-7 and 16-23. */
uint32_t kxSwapRedBlue(uint32_t word);
/* Reverses the four bytes. */
uint32_t kxSwapBytes32(uint32_t word);

/* ---- Xbox material tags ---------------------------------------------------- */

/* Factors 0-14, operations 0-6 and logic operations 0-16 are the attribute
 * values of the Xbox mapping tables; compare functions 0-7 are never, less,
 * equal, less or equal, greater, not equal, greater or equal, always. */
typedef struct KXXboxMaterialAttr {
    int32_t doubleSide;
    int32_t doubleSideDup;  /* double-sided by duplicated polygons */
    int32_t twoSidedLighting;
    int32_t noLighting;
    int32_t noFog;
    int32_t transparency;   /* 0 not set, 1 opaque, 2 translucent, 3 punch-through */
    int32_t blendEnable;
    int32_t blendOp;
    int32_t blendSrcFactor;
    int32_t blendDstFactor;
    int32_t logicOp;
    int32_t blendFactor;    /* constant colour, as written */
    int32_t uvFormat;       /* 0 not set, 1 S16_8, 2 S16_10, 3 F32 */
    int32_t specular;       /* 0 not set, 1 on, 2 off */
    int32_t alphaTest;
    int32_t alphaTestFunc;
    int32_t alphaRefGiven;
    int32_t alphaRef;
    int32_t depthTest;
    int32_t depthTestFunc;
    int32_t depthWrite;
    int32_t sortKey;
    int32_t callback;
    int32_t userData;
} KXXboxMaterialAttr;

typedef struct KXXboxTexAttr {
    int32_t stage;          /* 0 automatic, 1-9 modulate ... subtract */
    int32_t envMap;
    int32_t wrapU;          /* 0 not set, 1 clamp, 2 repeat, 3 mirror */
    int32_t wrapV;
    int32_t lightStage;     /* 0 automatic, 1 add one, 2 none */
    int32_t mipmapBias;     /* bit pattern of a float */
    int32_t maxMipLevel;
    int32_t filterSet;
    int32_t magFilter;      /* 0 nearest, 1 linear, 2 anisotropic */
    int32_t minFilter;      /* 0-8 */
} KXXboxTexAttr;

#define KX_XBOX_NAME_ATTR_TEXTURES 4

typedef struct KXXboxMaterialNameAttr {
    KXXboxMaterialAttr material;
    KXXboxTexAttr texture[KX_XBOX_NAME_ATTR_TEXTURES];
} KXXboxMaterialNameAttr;

void kxInitXboxMaterialNameAttr(KXXboxMaterialNameAttr* attr);
/* Defaults, then the name's "__Kx" tag; the number of codes read. A null
 * name reads as one without the tag. */
int kxDecodeXboxMaterialNameAttr(KXXboxMaterialNameAttr* attr, const char* name);
/* The text after "Ab" and after "F" that the decoder reads back, in a buffer
 * of `size` bytes. The length, or -1 when the buffer is too small, the part is
 * null or its values have no code (the buffer then holds ""). */
int kxWriteXboxBlendCode(char* text, size_t size, const KXXboxMaterialAttr* part);
int kxWriteXboxFilterCode(char* text, size_t size, const KXXboxTexAttr* part);
/* The "__Kx" tag: the material section, then "_T1" to "_T4"; as
 * kxEncodePspMaterialNameAttr. */
int kxEncodeXboxMaterialNameAttr(char* name, size_t size, const KXXboxMaterialNameAttr* attr);
/* "Ab": blend switch, operation, source, destination, logic operation. */
int kxEncodeXboxBlendValue(char* text, size_t size, const int32_t* values);
/* "F": filter switch, magnification, minification. */
int kxEncodeXboxFilterValue(char* text, size_t size, const int32_t* values);

/* ---- node tags -------------------------------------------------------------- */

#define KX_NAME_ATTR_PREFIX_MAX 7
#define KX_NAME_ATTR_TEXT_MAX 7
#define KX_NAME_ATTR_NAME_SIZE 512
#define KX_NAME_ATTR_TAG_MAX 64

#define KX_NAME_ATTR_FLAG 0
#define KX_NAME_ATTR_VALUE 1

typedef struct KXNameAttrTag {
    int32_t code;
    int32_t kind; /* KX_NAME_ATTR_FLAG or KX_NAME_ATTR_VALUE */
    char text[KX_NAME_ATTR_TEXT_MAX + 1];
    int32_t textLength;
    uint32_t value;
    uint32_t minimum;
    uint32_t maximum;
    uint32_t defaultValue;
} KXNameAttrTag;

/* Codes of the exporter's node, object and skin-split tags. */
#define KX_NAME_ATTR_BREAK 10001
#define KX_NAME_ATTR_SKIP 10002
#define KX_NAME_ATTR_FREEZE 10003
#define KX_NAME_ATTR_FREEZE2 10004
#define KX_NAME_ATTR_CIRCUMSPHERE 10005
#define KX_NAME_ATTR_RESET_ROTATION 10006
#define KX_NAME_ATTR_HIDE 10007
#define KX_NAME_ATTR_HIDE2 10008
#define KX_NAME_ATTR_NO_BREAK 10009
#define KX_NAME_ATTR_USER_DATA 10101
#define KX_NAME_ATTR_ROTATION_EPSILON1 10011
#define KX_NAME_ATTR_ROTATION_EPSILON2 10012
#define KX_NAME_ATTR_ROTATION_EPSILON3 10013
#define KX_NAME_ATTR_ROTATION_EPSILON4 10014
#define KX_NAME_ATTR_DISABLE_FOGGING 11001
#define KX_NAME_ATTR_SEPARATE_TREE 11002
#define KX_NAME_ATTR_SEPARATE_SKIN 21001

/* Sets the prefix (at most 7 characters; longer is refused with 0) and empties
 * the table. */
int kxSetNameAttrPrefix(const char* prefix);
/* 1, or 0 when the table is full or the text is empty or too long. */
int kxRegisterNameAttrFlag(int32_t code, const char* text);
int kxRegisterNameAttrValue(int32_t code, const char* text);
void kxSortNameAttrs(void);
void kxRegisterNodeNameAttrs(void);
void kxRegisterObjectNameAttrs(void);
void kxRegisterSmNameAttr(void);
KXNameAttrTag* kxFindNameAttr(int32_t code);
void kxSetNameAttrRange(int32_t code, uint32_t minimum, uint32_t maximum);
void kxSetNameAttrDefault(int32_t code, uint32_t value);
void kxSetNameAttrValue(int32_t code, uint32_t value);
void kxSetNameAttrValueClamped(int32_t code, uint32_t value);
/* Reads the name's first section into the table. 1, or 0 when the name does
 * not fit the 512-byte work buffer (the table is reset and the work name
 * emptied then). */
int kxParseNameAttrs(const char* name);
/* The last parsed name with its section rebuilt from the table. */
const char* kxBuildNameAttrName(void);
/* Offset of the section's first code, or -1 when the text has none. */
int kxFindNameAttrSection(const char* text);
/* Length of the next code at or after *position (advanced to the code's
 * start), 0 at the section's end. */
int kxNextNameAttrCode(const char* text, int* position);
/* Number of a value code's digits, with base detection. */
uint32_t kxReadNameAttrNumber(const char* digits, int length, uint32_t minimum, uint32_t maximum);
/* Removes the first section; the "__" that followed it stays. */
void kxRemoveNameAttrSection(char* name);

/* ---- PlayStation 2 and GameCube material tags ----------------------------- */

/* "__Ks" (PlayStation 2) and "__Kg" (GameCube) sections of a material name:
 * codes of the material part first, then "T<n>" opens texture part n. The
 * PlayStation 2 material section also sets texture part 1's GS settings
 * (context 1); section "T2" holds texture 2 and the GS settings of context 2. */

typedef struct KXPs2MaterialNameAttrMaterial {
    int32_t doubleSide;
    int32_t doubleSide2;
    int32_t ignoreLight;
    int32_t disableFogging;
    int32_t alphaFlag;    /* 1 opaque, 2 translucent, 3 punch-through */
    int32_t specularType; /* 1 on, 2 off */
    int32_t ta0;
    int32_t ta1;
    int32_t sortKey;
    int32_t callBack;
    int32_t userData;
} KXPs2MaterialNameAttrMaterial;

typedef struct KXPs2MaterialNameAttrTexture {
    int32_t texFunction; /* 1 modulate, 2 decal, 3 highlight, 4 highlight 2 */
    int32_t paletteBankSet;
    int32_t paletteBank;
    int32_t envMap;
    int32_t wrapU; /* 1 clamp, 2 repeat */
    int32_t wrapV;
    int32_t colorComponent; /* 1 RGB, 2 RGBA */
    int32_t mipmapSet;
    int32_t mipmapLcm;
    int32_t mipmapL;
    int32_t mipmapK; /* 12-bit value, sign extended */
    /* GS settings of this part's context. */
    int32_t blendA; /* A, B, D: 0 Cs, 1 Cd, 2 zero; C: 0 As, 1 Ad, 2 FIX */
    int32_t blendB;
    int32_t blendC;
    int32_t blendFix;
    int32_t blendD;
    int32_t colorClampSet;
    int32_t colorMax;
    int32_t alphaMax;
    int32_t alphaTest;
    int32_t alphaTestMode;
    int32_t alphaRefSet;
    int32_t alphaRef;
    int32_t alphaFail; /* 4: not given */
    int32_t destAlphaTest;
    int32_t destAlphaMode;
    int32_t depthTest;
    int32_t depthTestMode;
    int32_t depthWrite;
} KXPs2MaterialNameAttrTexture;

#define KX_PS2_MATERIAL_NAME_ATTR_TEXTURES 2

typedef struct KXPs2MaterialNameAttr {
    KXPs2MaterialNameAttrMaterial material;
    KXPs2MaterialNameAttrTexture texture[KX_PS2_MATERIAL_NAME_ATTR_TEXTURES];
} KXPs2MaterialNameAttr;

typedef struct KXGcMaterialNameAttrMaterial {
    int32_t doubleSide;
    int32_t doubleSide2;
    int32_t ignoreLight;
    int32_t disableFogging;
    int32_t alphaFlag;
    int32_t blendMode;
    int32_t blendSrcFactor;
    int32_t blendDstFactor;
    int32_t blendLogicOp;
    int32_t uvMode;
    int32_t specularType;
    int32_t vte;
    int32_t alphaCompare0;
    int32_t alphaCompare1;
    int32_t alphaRef0Set;
    int32_t alphaRef0;
    int32_t alphaRef1;
    int32_t alphaOp;
    int32_t depthCompare;
    int32_t depthCompareMode;
    int32_t depthWrite;
    int32_t zLocation;
    int32_t sortKey;
    int32_t callBack;
    int32_t userData;
} KXGcMaterialNameAttrMaterial;

typedef struct KXGcMaterialNameAttrTexture {
    int32_t blend; /* 0 modulate ... 10 */
    int32_t paletteBankSet;
    int32_t paletteBank;
    int32_t envMap;
    int32_t wrapU; /* 1 clamp, 2 repeat, 3 mirror */
    int32_t wrapV;
    int32_t lodBias; /* Lbo 1, Lbf 0 */
} KXGcMaterialNameAttrTexture;

#define KX_GC_MATERIAL_NAME_ATTR_TEXTURES 4

typedef struct KXGcMaterialNameAttr {
    KXGcMaterialNameAttrMaterial material;
    KXGcMaterialNameAttrTexture texture[KX_GC_MATERIAL_NAME_ATTR_TEXTURES];
} KXGcMaterialNameAttr;

void kxInitPs2MaterialNameAttr(KXPs2MaterialNameAttr* attr);
void kxInitGcMaterialNameAttr(KXGcMaterialNameAttr* attr);
/* Defaults, then the name's first "__Ks" (or "__Kg") section up to the next
 * "__"; the number of codes read. A null name reads nothing. */
int kxDecodePs2MaterialNameAttr(KXPs2MaterialNameAttr* attr, const char* name);
int kxDecodeGcMaterialNameAttr(KXGcMaterialNameAttr* attr, const char* name);
/* Converts the fields the two targets share into `out`, leaving the others as
 * they were; the number of fields set. GameCube texture parts 1 and 2 meet
 * PlayStation 2 texture parts 1 and 2. */
int kxConvertMaterialNameAttrGcToPs2(KXPs2MaterialNameAttr* out, const KXGcMaterialNameAttr* gc);
int kxConvertMaterialNameAttrPs2ToGc(KXGcMaterialNameAttr* out, const KXPs2MaterialNameAttr* ps2);
/* The "__Ks" tag (material section with texture part 1's GS settings, then
 * "_T1" and "_T2") and the "__Kg" tag (material section, then "_T1" to
 * "_T4"); as kxEncodePspMaterialNameAttr. */
int kxEncodePs2MaterialNameAttr(char* name, size_t size, const KXPs2MaterialNameAttr* attr);
int kxEncodeGcMaterialNameAttr(char* name, size_t size, const KXGcMaterialNameAttr* attr);
/* "Ab" and "Ab2": blend A, B, C, fixed value, D. */
int kxEncodePs2BlendValue(char* text, size_t size, const int32_t* values);
/* "Mp": manual switch, LCM, L, K. */
int kxEncodePs2MipmapValue(char* text, size_t size, const int32_t* values);
/* "Ab": blend mode, source, destination, logic operation. */
int kxEncodeGcBlendValue(char* text, size_t size, const int32_t* values);

/* ---- MQ12 material tags ("__Km") ------------------------------------------ */

/* Compare functions 0-7: never, less, equal, less or equal, greater, not
 * equal, greater or equal, always. Colours are packed 0xRRGGBBAA. */
typedef struct KXMq12MaterialNameAttrMaterial {
    int32_t doubleSide;
    int32_t doubleSide2;
    int32_t ignoreLight;
    int32_t disableFogging;
    int32_t alphaMode;    /* 0-3 */
    int32_t specularType; /* 0-2 */
    int32_t sortKey;
    int32_t callBack;
    int32_t userData;     /* used as unsigned */
    int32_t blend;
    int32_t srcFactor;    /* 0-9 */
    int32_t dstFactor;
    int32_t logic;
    int32_t logicOp;      /* 0-15 */
    int32_t alphaTest;
    int32_t alphaFunc;
    int32_t manualAlphaRef;
    int32_t alphaRef;     /* 0-255 */
    int32_t depthTest;
    int32_t depthFunc;
    int32_t depthWriting;
    int32_t redWriting;
    int32_t greenWriting;
    int32_t blueWriting;
    int32_t alphaWriting;
} KXMq12MaterialNameAttrMaterial;

typedef struct KXMq12MaterialNameAttrTexture {
    int32_t texEnvMode; /* 0-3 */
    int32_t envMap;
    int32_t wrapU;      /* 0-2 */
    int32_t wrapV;
    int32_t borderColorSet;
    int32_t borderColor;
    int32_t filterSet;
    int32_t magFilter;  /* 0-1 */
    int32_t minFilter;  /* 0-5 */
    int32_t chromaKey;
    int32_t chromaKeyHi;
    int32_t chromaKeyLo;
} KXMq12MaterialNameAttrTexture;

#define KX_MQ12_NAME_ATTR_TEXTURES 2

typedef struct KXMq12MaterialNameAttr {
    KXMq12MaterialNameAttrMaterial material;
    KXMq12MaterialNameAttrTexture texture[KX_MQ12_NAME_ATTR_TEXTURES];
} KXMq12MaterialNameAttr;

void InitMaterialNameMQ12(KXMq12MaterialNameAttr* attr);
void InitMaterialNameMapMQ12(KXMq12MaterialNameAttrTexture* part);
/* Defaults, then the name's first "__Km" tag up to the next "__"; the number
 * of codes read. A null name reads as one without the tag. */
int DecodeMaterialNameMQ12(KXMq12MaterialNameAttr* attr, const char* name);
/* Replaces the name's "__Km" tags by one written from the record, in a buffer
 * of `size` bytes: material codes, then "_T1" and "_T2" for the texture parts
 * that give codes. The length of the appended tag (0 when no code results),
 * or -1 when the name would not fit: it is then left as it was. */
int EncodeMaterialNameMQ12(char* name, size_t size, const KXMq12MaterialNameAttr* attr);
/* Every word of `source` that differs from the defaults goes into
 * `destination`. */
void MergeMaterialNameMQ12(const KXMq12MaterialNameAttr* source, KXMq12MaterialNameAttr* destination);

/* ---- OpenGL ES 1.1 material tags ("__Ki") ---------------------------------- */

typedef struct KXGles11MaterialNameAttrMaterial {
    int32_t doubleSide;
    int32_t doubleSide2;
    int32_t twoSidedLighting;
    int32_t ignoreLight;
    int32_t disableFogging;
    int32_t alphaMode;    /* 0-3 */
    int32_t specularType; /* 0-2 */
    int32_t sortKey;
    int32_t callBack;
    int32_t userData;     /* used as unsigned */
    int32_t blend;
    int32_t blendOp;      /* 0-2 */
    int32_t srcFactor;    /* 0-14 */
    int32_t dstFactor;
    int32_t blendColor;   /* 0xRRGGBBAA */
    int32_t logic;
    int32_t logicOp;      /* 0-15 */
    int32_t alphaTest;
    int32_t alphaFunc;    /* 0-7 as for MQ12 */
    int32_t manualAlphaRef;
    int32_t alphaRef;     /* 0-255 */
    int32_t depthTest;
    int32_t depthFunc;
    int32_t depthWriting;
    int32_t redWriting;
    int32_t greenWriting;
    int32_t blueWriting;
    int32_t alphaWriting;
} KXGles11MaterialNameAttrMaterial;

typedef struct KXGles11MaterialNameAttrTexture {
    int32_t envMap;
    int32_t wrapU;      /* 0-2, 3 none */
    int32_t wrapV;
    int32_t filterSet;
    int32_t magFilter;  /* 0-1 */
    int32_t minFilter;  /* 0-5 */
    int32_t anisotropy; /* 0-3 for 1, 2, 4, 8 */
    int32_t lodBias;    /* bit pattern of a float */
    int32_t texEnvMode; /* 0-8 */
} KXGles11MaterialNameAttrTexture;

#define KX_GLES11_NAME_ATTR_TEXTURES 2

typedef struct KXGles11MaterialNameAttr {
    KXGles11MaterialNameAttrMaterial material;
    KXGles11MaterialNameAttrTexture texture[KX_GLES11_NAME_ATTR_TEXTURES];
} KXGles11MaterialNameAttr;

void InitMaterialNameGLES11(KXGles11MaterialNameAttr* attr);
/* `index` is not used: both parts have the same defaults. */
void InitMaterialNameMapGLES11(KXGles11MaterialNameAttrTexture* part, int index);
/* As DecodeMaterialNameMQ12, for "__Ki". */
int DecodeMaterialNameGLES11(KXGles11MaterialNameAttr* attr, const char* name);
/* As EncodeMaterialNameMQ12, for "__Ki". */
int EncodeMaterialNameGLES11(char* name, size_t size, const KXGles11MaterialNameAttr* attr);

#ifdef __cplusplus
}
#endif

#endif /* KXNAMETAG_H */
