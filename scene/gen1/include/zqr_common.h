/*
 * zqr_common.h - what both ZQR scene library generations declare alike.
 *
 * The scene handle, the result codes, the one id space of item types and
 * members (ZQM_*), the tracked memory under every scene object and the calls
 * whose form is the same in both generations. zqr.h (generation 1) and zqr2.h
 * (generation 2) include it and add their own prototypes; a program links
 * exactly one generation, so each name below has one definition per program.
 * The converter uses this header alone.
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
    /* A handle is a plain record around this pointer, so copying the struct gives a second
       reference to the same item, not a second item. Once the item is deleted, the copies still
       hold the old address, and a null test on them does not reveal it. */
    void*    object;
    /* A record filled by hand needs both reserved words set to 0. With leftover stack bytes here,
       zqIsSameHandle can report a difference between two handles whose object words are equal. */
    uint32_t reserved1;
    uint32_t reserved2;
} ZQR_HANDLE;

/* ---- result codes ---------------------------------------------------- */
#define ZQR_SUCCESS                      0
/* Failures run upwards from 1 and success is 0, so a returned code can be tested for being
   nonzero. Callers may store or compare the numbers, so add a new code at a free value instead of
   renumbering. */
#define ZQR_ERR_OUTOFMEMORY              1
#define ZQR_ERR_NOALLOCATE               2
#define ZQR_ERR_HANDLE_NULL              3
#define ZQR_ERR_HANDLE_NULLPOINTING      4
#define ZQR_ERR_HANDLE_TYPE              5
#define ZQR_ERR_HANDLE_COUNT             6
#define ZQR_ERR_WRONG_COUNT              7
/* Codes 8 to 11 repeat the four conditions of 3 to 6 with SET in the name, each exactly 5 higher:
   ZQR_ERR_HANDLE_TYPE is 5 and ZQR_ERR_SET_HANDLE_TYPE is 10. Keep both groups in step. */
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
/* This code lies far outside the run 0 to 19: 0x1000000 is 16777216. A table indexed by result
   code must handle it separately, and a 16-bit variable would cut it to 0, which reads as
   ZQR_SUCCESS. */
#define ZQR_ERR_NODATA                   0x1000000

/* ---- item types and member ids (one id space) ------------------------- */
#define ZQM_NULL                     0x0u
/* Shares the value 0 with ZQM_NULL, so the two cannot be told apart at run time and cannot both be
   case labels of one switch. */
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
/* The last digits count in decimal style although the constants are hexadecimal: 0x1009 is
   followed by 0x1010, and 0x100A to 0x100F stay unused. Adding 1 to an id therefore does not
   reliably give the next one. */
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
/* The ids are not listed in ascending order: 0x4003 stands before 0x4001 and 0x4002 here. A table
   built in this order must be sorted before a binary search can use it. */
#define ZQM_TANGENTSPACE             0x4003u
#define ZQM_TANGENT                  0x4001u
#define ZQM_BINORMAL                 0x4002u
#define ZQM_POLYGON                  0x5000u
#define ZQM_POLYVTX                  0x5001u
#define ZQM_POLYNORMAL               0x5002u
#define ZQM_VERTEX                   0x7000u
#define ZQM_ENVWEIGHT                0x8000u
/* Same number as ZQM_ENVWEIGHT. Several ids below have two or three names like this; the functions
   receive just the number, so the spelling chosen by the caller is lost and zqGetMemberName cannot
   tell which one was meant. */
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
/* Listed with the material ids, but its number lies just past the key ids, after ZQM_TUIDKEY at
   0x106000. A range test such as 0x9000 to 0x9FFF does not catch it. */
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
/* Out of numeric order: 0x13008 is the highest of the 0x13000 group, so the next free number there
   follows this id and not ZQM_IMAGEASPECT. */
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
/* The decimal-style counting also applies to the higher digits: 0x19000 is followed by 0x20000,
   with 0x1A000 to 0x1F000 left out. */
#define ZQM_TRSMOTIONLAYER           0x20000u
#define ZQM_MINFRAME                 0x20001u
#define ZQM_MAXFRAME                 0x20002u
#define ZQM_MODELMOT                 0x21000u
#define ZQM_SHAPEKEY                 0x22000u
#define ZQM_USEPOSITION              0x22001u
/* A second name for 0x22001, as ZQM_USECOLOR is for 0x22003. Changing one of such a pair without
   the other would split a single member into two. */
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
/* Not the same id as ZQM_NEARTYPE (0x800037), despite the close names; ZQM_FARZTYPE and
   ZQM_FARTYPE differ in the same way. */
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
/* A value ending in 000 is not proof of an item type: this id is a member, the one whose int32
   values zqCreateFloatXRunHandle fills from its ids array. */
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
/* 0x50029 is skipped between ZQM_PRESIBLING and this id, so a loop over the 0x50000 group has to
   cope with numbers that have no name here. */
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
/* The third name of 0x200000, next to ZQM_IDXF2D and ZQM_VECTOR2. In the same way 0x202000 serves
   four-component vectors and, as ZQM_IDXFCOLOR, colours; a test for one of the names also matches
   the others. */
#define ZQM_UV                       0x200000u
#define ZQM_IDXF3D                   0x201000u
#define ZQM_VECTOR3                  0x201000u
#define ZQM_IDXF4D                   0x202000u
#define ZQM_VECTOR4                  0x202000u
#define ZQM_IDXFCOLOR                0x202000u
#define ZQM_USERDATA                 0x500000u
/* Ids from here to ZQM_FARTYPE have bit 0x800000 set. That bit does not find every name ending in
   TYPE: ZQM_ROTATIONTYPE has it, while ZQM_SHADINGTYPE (0x9001) and ZQM_FOVTYPE (0x13008) do not. */
#define ZQM_ITEMTYPE                 0x800001u
#define ZQM_TRANSLATIONTYPE          0x800002u
/* There is no fixed distance between a member and its TYPE id, so pairing them takes a table:
   ZQM_TRANSLATION 0x50012 goes with 0x800002, but ZQM_ROTATION 0x50014 goes with 0x800003. */
#define ZQM_ROTATIONTYPE             0x800003u
#define ZQM_SCALETYPE                0x800004u
#define ZQM_DIFFUSETYPE              0x800005u
#define ZQM_TRANSPARENCYTYPE         0x800006u
#define ZQM_SPECULARTYPE             0x800007u
#define ZQM_AMBIENTTYPE              0x800008u
/* 0x800032 to 0x800036 stand between 0x800008 and 0x800009, another place where list order and
   numeric order differ. */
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
/* ZQM_USETANGENT has this same number, 0x22005, so one switch cannot list both names. */
#define ZQM_USETANGENTSPACE          0x22005u
/* The world ids come in pairs, with the INIT form one above the plain form: 0x50050 and 0x50051
   for translation, up to 0x50054 and 0x50055 for scale. */
#define ZQM_WORLDTRANSLATION         0x50050u
#define ZQM_INITWORLDTRANSLATION     0x50051u
#define ZQM_WORLDROTATION            0x50052u
#define ZQM_INITWORLDROTATION        0x50053u
#define ZQM_WORLDSCALE               0x50054u
#define ZQM_INITWORLDSCALE           0x50055u
/* members of generation 2 only */
#define ZQM_USETANGENT               0x22005u
/* Equal to ZQM_DECLINE, 0x15011. Since both generations share numbers like this one, an id alone
   does not show which generation wrote it. */
#define ZQM_DECLINETYPE              0x15011u
#define ZQM_VERTEXCOLORLAYER         0x28010u
#define ZQM_EFFBYLASTBONE            0x32101u
#define ZQM_MAPCHANNEL               0x33100u
#define ZQM_MAPCHANNELRGB            0x33101u
#define ZQM_MAPCHANNELA              0x33102u
#define ZQM_LOOPTYPE                 0x35024u
#define ZQM_COMPUTERNAME             0x1013u
#define ZQM_USERNAME                 0x1014u
/* The same number as ZQM_PIVOTPOSITION, 0x3003, with the two words swapped. */
#define ZQM_POSITIONPIVOT            0x3003u
#define ZQM_PRIMITIVE                0x4005u
/* Groups here are spaced by 0x10 instead of 0x1000: ZQM_BOX is 0x4010, ZQM_SPHERE 0x4020 and
   ZQM_CAPSULE 0x4030, all inside the range that starts at ZQM_MODEL. */
#define ZQM_BOX                      0x4010u
#define ZQM_RADIUS                   0x4011u
#define ZQM_SPHERE                   0x4020u
#define ZQM_CAPSULE                  0x4030u
#define ZQM_CYLINDER                 0x4040u
#define ZQM_TEXCOORD                 0x9015u
#define ZQM_SHADERLANGUAGE           0x9016u
/* Some ids are spaced by 0x100, so clearing the low 12 bits does not give a reliable group:
   0x16100 would become 0x16000, which is ZQM_PICTURE. */
#define ZQM_CUBEMAPPICTURE           0x16100u
#define ZQM_XSICHAINRT               0x29100u
#define ZQM_XSICHAIN                 0x30100u
#define ZQM_XSIBONE                  0x31100u
#define ZQM_XSIEFF                   0x32100u
#define ZQM_CURVE                    0x35000u
#define ZQM_CURVEDATA                0x35001u
#define ZQM_CLOSED                   0x35002u
#define ZQM_CP                       0x35003u
#define ZQM_KNOT                     0x35004u
#define ZQM_FREEFORMCURVE            0x35010u
#define ZQM_FREEFORMCURVE_CP         0x35011u
#define ZQM_CPTYPE                   0x35012u
#define ZQM_LINETYPE                 0x35013u
#define ZQM_VEC_IN                   0x35014u
#define ZQM_VEC_OUT                  0x35015u
#define ZQM_NURBSCURVE               0x35020u
#define ZQM_NURBSCURVE_CP            0x35021u
#define ZQM_NURBSCURVE_KNOT          0x35022u
#define ZQM_DIMENSION                0x35023u
#define ZQM_FCURVE                   0x60000u
#define ZQM_PREREPEATTYPE            0x60001u
#define ZQM_POSTREPEATTYPE           0x60002u
#define ZQM_ANIMCONTROL              0x61000u
#define ZQM_OFFSET                   0x61001u
/* Lies between ZQM_QUATERNIONKEY (0x101000) and ZQM_IDKEY (0x102000). Key types must be compared
   in full, because masking 0x101200 down to 0x101000 would turn an integer key into a quaternion
   key. */
#define ZQM_SINT32KEY                0x101200u
#define ZQM_TSINT32KEY               0x101300u
#define ZQM_UINT32KEY                0x101400u
#define ZQM_TUINT32KEY               0x101500u
#define ZQM_BOOLKEY                  0x101600u
#define ZQM_TBOOLKEY                 0x101700u
#define ZQM_STRINGKEY                0x101800u
/* Another spelling of ZQM_USERDATA; both are 0x500000. */
#define ZQM_USER_DATA                0x500000u
#define ZQM_USER_MEMBER              0x500001u

/* ---- system ----------------------------------------------------------- */
/* Start and end of a library period: handles and texts obtained in between
 * are valid until zqSysExitSystem, which frees every scene at once. */
int         zqSysInitSystem(void);
/* Copy out the texts and values still needed before this call. Afterwards, treat handle records
   kept by the program as dead, even where their object word is not null. */
int         zqSysExitSystem(void);
const char* zqSysGetVersion(void);
/* The last failure: code, item type, index or value, member id; each output
 * may be null. */
void        zqSysGetLastError(int32_t* code, int32_t* itemType, int32_t* value, uint32_t* member);
/* zqSysGetLastError describes the last failure, which may be older than the call just made.
   Clearing the record before a group of calls makes a later entry attributable to that group. */
void        zqSysClearError(void);
/* Requested angle unit of angle members read: 0 radians, 1 degrees, anything
 * else values as stored. */
void        zqSysSetAngleUnit(int32_t unit);

/* ---- calls both generations have alike -------------------------------
 * Handles hold one object word; an element is addressed by its index in the
 * handle's list and a member id. */
const char* zqGetMemberName(uint32_t member);
int     zqInitHandle(ZQR_HANDLE* handle, int32_t itemType);
int     zqIsValidHandle(const ZQR_HANDLE* handle);
/* The type comes back signed while the ZQM_ constants are unsigned. The largest id listed,
   0x800038, fits a positive int32_t, so equality tests work; a negative value would turn into a
   huge unsigned one in such a comparison. */
int32_t zqGetHandleType(const ZQR_HANDLE* handle);
/* For a list made with count elements, valid indexes run from 0 to count - 1. */
int32_t zqGetHandleDataCount(const ZQR_HANDLE* handle);
/* An element's ID is a stored value, not its position: in a list with IDs 10, 20 and 30, ID 20
   belongs to index 1. The return value is the result code, so the position has to be taken from
   outIndex. */
int zqGetIndexByID(const ZQR_HANDLE* handle, int32_t id, int32_t* outIndex);
/* count and itemType are both int32_t, so swapping them compiles without an error: ZQM_VERTEX
   passed as count would ask for 28672 elements. */
int zqCreateHandle(ZQR_HANDLE* handle, int32_t count, int32_t itemType);
int zqDeleteHandle(ZQR_HANDLE* handle);
int zqAppendHandle(ZQR_HANDLE* handle, const ZQR_HANDLE* other);
int zqGetValueUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t* value);
int zqSetValueUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, uint32_t value);
int zqGetValueSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);
int zqSetValueSint32(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t value);
/* No buffer size is passed, so the caller must provide room for every component of the member; one
   with four int32 values needs 16 bytes. The other calls ending in X rely on the same rule. */
int zqGetSint32X(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* values);
int zqGetValueFloat(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* value);
int zqSetValueFloat(ZQR_HANDLE* handle, int32_t index, uint32_t member, float value);
int zqGetFloatX(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* values);
int zqSetFloatX(ZQR_HANDLE* handle, int32_t index, uint32_t member, const float* values);
int zqSetValueFloatArray(ZQR_HANDLE* handle, int32_t index, uint32_t member, const float* values);
/* The flag is a full int32_t. Casting the address of a one-byte C++ bool to this type would let
   the call write past it. */
int zqGetValueBool(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);
int zqSetValueBool(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t value);
int zqGetHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* value);
int zqGetValueDataHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* value);
int zqSetHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* value);
int zqSetValueDataHandle(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* value);
/* values points to an array of whole ZQR_HANDLE records, not to an array of object pointers; a
   three-link member needs three records. */
int zqGetHandleX(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* values);
int zqSetHandleX(ZQR_HANDLE* handle, int32_t index, uint32_t member, const ZQR_HANDLE* values);
/* With void* the compiler cannot check the buffer, so its size and type must match the member's
   value type. A three-float member needs 12 bytes, and a link member needs whole handle records. */
int zqGetValue(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqGetString(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
int zqGetValueString(ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
/* Unlike zqGetString, this form is told how large the buffer is. A text needs one byte more than
   its characters for the terminator: "node" takes 5. */
int zqGetString2(ZQR_HANDLE* handle, int32_t index, uint32_t member, char* buffer, int32_t size);
int zqGetValueString2(ZQR_HANDLE* handle, int32_t index, uint32_t member, char* buffer, int32_t size);
int zqSetString(ZQR_HANDLE* handle, int32_t index, uint32_t member, const char* value);
int zqGetNbString(ZQR_HANDLE* handle, int32_t index, uint32_t member, int32_t* value);
/* Returns the value itself, which leaves no room for a result code. Where a failure must be told
   from a genuine value, use zqGetValueUint32, which keeps the two apart. */
uint32_t zqGetUint32(ZQR_HANDLE* handle, int32_t index, uint32_t member);
int zqSetValueFloatX2(ZQR_HANDLE* handle, int32_t index, uint32_t member, float x, float y);
int zqGetValueFloatX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* x, float* y, float* z);
int zqGetValueFloatX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, float* x, float* y, float* z, float* w);
int zqGetValueDataHandleX3(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* values);
int zqGetValueDataHandleX4(ZQR_HANDLE* handle, int32_t index, uint32_t member, ZQR_HANDLE* values);

/* ---- runs of elements ----------------------------------------------------
 * A setter above for count elements from index on, as count single calls:
 * element index + i takes values[i], or for zqSetFloatXRun the member's
 * components from values + i * stride. The first failure stops the run and
 * its code is returned, as that element's call would return it; count 0 or
 * less sets nothing. For long geometry lists: the member is resolved once. */
int zqSetValueSint32Run(ZQR_HANDLE* handle, int32_t index, int32_t count, uint32_t member, const int32_t* values);
/* stride counts floats, not bytes, because it is added to a float pointer. For rows of position,
   normal and UV (3 + 3 + 2 floats) it is 8, not 32; three such rows read for position alone touch
   2 * 8 + 3 = 19 floats. A stride of 0 gives every element the same row. Elements set before a
   failure keep their new values. */
int zqSetFloatXRun(ZQR_HANDLE* handle, int32_t index, int32_t count, uint32_t member, const float* values,
                   int32_t stride);
/* A new list with its IDs and one member's values, as zqCreateHandle(handle,
 * count, itemType), then zqSetValueSint32Run(handle, 0, count, ZQM_ID, ids)
 * unless ids is null, then zqSetFloatXRun(handle, 0, count, member, values,
 * stride): the same list, view, codes and reports, the first failure
 * stopping the rest. Long geometry lists get each row written once. */
int zqCreateFloatXRunHandle(ZQR_HANDLE* handle, int32_t count, int32_t itemType, const int32_t* ids, uint32_t member,
                            const float* values, int32_t stride);

/* ---- tracked memory ------------------------------------------------------
 * Every allocation of the library is tracked so zqSysExitSystem frees a whole
 * scene at once. A null context means the library's default one. */
typedef struct zqPageAllocator {
    void* firstPage;    /* null when there is none */
    void* currentPage;  /* page new blocks are carved from */
} zqPageAllocator;

/* The page allocator is embedded by value, so copying a context duplicates all its pointers. Two
   copies would then refer to the same blocks, and freeing through one leaves the other dangling;
   pass contexts by pointer. */
typedef struct zqMemContext {
    void* firstBlock;   /* oldest tracked allocation */
    void* lastBlock;    /* newest tracked allocation */
    zqPageAllocator pages;
} zqMemContext;

/* Run this before the other page calls: a local zqPageAllocator starts with indeterminate
   pointers, not null ones. */
void     zqPageInit(zqPageAllocator* allocator);
/* size is 32 bits wide, so a larger size_t is cut silently: 0x100000010 arrives as 0x10. Check a
   computed product such as count * element size in a wider type first. */
void*    zqPageAlloc(zqPageAllocator* allocator, uint32_t size);
void     zqPageFree(zqPageAllocator* allocator, void* pointer);
/* Go on with the returned pointer, since a resized block may have moved, and refresh any other
   copies of the old address. */
void*    zqPageRealloc(zqPageAllocator* allocator, void* pointer, uint32_t size);
void     zqPageFreeAll(zqPageAllocator* allocator);

/* A new context holds four pointers, two of its own and two in pages, and none has a defined value
   in a local variable until this has run. */
void     zqMemInit(zqMemContext* context);
void*    zqMemAlloc(zqMemContext* context, uint32_t size);
void*    zqMemRealloc(zqMemContext* context, void* pointer, uint32_t size);
/* Pass the context the block came from. Null at both ends matches just as long as the default
   stays the same: in generation 1, a zqMemSetDefault call between zqMemAlloc and this call makes
   null name a different context. */
void     zqMemFree(zqMemContext* context, void* pointer);
/* Null does not mean "nothing to free" here; it selects the library's default context and ends all
   blocks tracked there. */
void     zqMemFreeAll(zqMemContext* context);

#ifdef __cplusplus
}
#endif

#endif /* ZQR_COMMON_H */
