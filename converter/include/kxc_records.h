// kxc_records.h - the converter's working records.
//
// A scene is read once into these records and then changed in place, step by
// step, until the writers turn them into runtime records. Every record and
// array lives in the run's pool (zqcMalloc), so the run frees all of it at its
// end even where a step failed half-way. Records stay trivially copyable:
// arrays grow by reallocation, which moves them bytewise.
//
// Texts that scene data fills (names, paths) are sized by their content.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kxr.h"
#include "zqc.h"

// ---- pool allocation ------------------------------------------------------

// Allocation from the current default pool; the caller's file and line are
// accepted for call-site compatibility and not used.
void* zqcMalloc(size_t size, const char* file, int line);
void* zqcRealloc(void* pointer, size_t size, const char* file, int line);
void zqcFree(void* pointer);

#define ZQC_MALLOC(size) zqcMalloc((size), __FILE__, __LINE__)
#define ZQC_REALLOC(pointer, size) zqcRealloc((pointer), (size), __FILE__, __LINE__)

// ---- texts ------------------------------------------------------------------

// A pool-held text; null until set. Reads as "" when empty.
struct KXC_TEXT {
    char* text;
    size_t length;
    const char* c_str() const { return text ? text : ""; }
    bool empty() const { return length == 0; }
};

void zqcClearText(KXC_TEXT* t);
// 0, or 201 when memory runs out (the old text is kept then).
int zqcSetText(KXC_TEXT* t, const char* value);
int zqcSetTextN(KXC_TEXT* t, const char* value, size_t length);
int zqcAppendText(KXC_TEXT* t, const char* value);
void zqcFreeText(KXC_TEXT* t);

// ---- arrays and lists -------------------------------------------------------

// `capacity` is the number of elements `items` can hold; code that sets
// `items` itself sets it too (0 is always safe: the next growth reallocates).
template <class T>
struct KXC_ARRAY {
    int32_t count;
    T* items;
    int32_t capacity;
    T& operator[](int32_t i) { return items[i]; }
    const T& operator[](int32_t i) const { return items[i]; }
};

template <class T>
void zqcClearArray(KXC_ARRAY<T>* a) {
    a->count = 0;
    a->items = nullptr;
    a->capacity = 0;
}

template <class T>
void zqcFreeArray(KXC_ARRAY<T>* a) {
    zqcFree(a->items);
    zqcClearArray(a);
}

// Grows the array by one element (left uninitialised) and returns it; null
// when memory runs out, the array unchanged.
template <class T>
T* zqcGrowArray(KXC_ARRAY<T>* a) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (a->count >= a->capacity || !a->items) {
        // Geometric, so filling an array one element at a time stays linear.
        const int64_t wanted = std::max<int64_t>(int64_t(a->count) + 1, std::max<int64_t>(4, int64_t(a->count) * 2));
        auto* grown = static_cast<T*>(ZQC_REALLOC(a->items, sizeof(T) * static_cast<size_t>(wanted)));
        if (!grown) return nullptr;
        a->items = grown;
        a->capacity = static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX));
    }
    return &a->items[a->count++];
}

// Room for at least `capacity` elements, so a list filled one element at a
// time whose size is known (or bounded) up front is not moved as it grows;
// false when memory runs out (the array unchanged).
template <class T>
bool zqcReserveArray(KXC_ARRAY<T>* a, int64_t capacity) {
    static_assert(std::is_trivially_copyable_v<T>);
    capacity = std::min<int64_t>(capacity, INT32_MAX);
    if (a->items && capacity <= a->capacity) return true;
    if (capacity <= 0) return true;
    auto* grown = static_cast<T*>(ZQC_REALLOC(a->items, sizeof(T) * static_cast<size_t>(capacity)));
    if (!grown) return false;
    a->items = grown;
    a->capacity = static_cast<int32_t>(capacity);
    return true;
}

// Gives back the room past the last element (an array that only shrank
// keeps it otherwise until it is freed); the array is unchanged when the
// smaller block cannot be had.
template <class T>
void zqcShrinkArray(KXC_ARRAY<T>* a) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!a->items || a->count <= 0 || a->count >= a->capacity) return;
    auto* shrunk = static_cast<T*>(ZQC_REALLOC(a->items, sizeof(T) * static_cast<size_t>(a->count)));
    if (!shrunk) return;
    a->items = shrunk;
    a->capacity = a->count;
}

// Intrusive doubly linked list; each member record has `prev` and `next`.
template <class T>
struct KXC_LIST {
    int32_t count;
    T* head;
    T* tail;
};

template <class T>
void zqcClearList(KXC_LIST<T>* list) {
    list->count = 0;
    list->head = nullptr;
    list->tail = nullptr;
}

template <class T>
void zqcListAppend(KXC_LIST<T>* list, T* item) {
    item->prev = list->tail;
    item->next = nullptr;
    if (list->tail) list->tail->next = item;
    else list->head = item;
    list->tail = item;
    ++list->count;
}

template <class T>
void zqcListRemove(KXC_LIST<T>* list, T* item) {
    if (item->prev) item->prev->next = item->next;
    else list->head = item->next;
    if (item->next) item->next->prev = item->prev;
    else list->tail = item->prev;
    item->prev = item->next = nullptr;
    --list->count;
}

// After `after`, or at the head when `after` is null.
template <class T>
void zqcListInsert(KXC_LIST<T>* list, T* after, T* item) {
    item->prev = after;
    item->next = after ? after->next : list->head;
    if (item->next) item->next->prev = item;
    else list->tail = item;
    if (after) after->next = item;
    else list->head = item;
    ++list->count;
}

// Moves every record of `from` to the end of `to`; `from` keeps its head.
template <class T>
void zqcListJoin(KXC_LIST<T>* to, KXC_LIST<T>* from) {
    if (!from->head) return;
    from->head->prev = to->tail;
    if (to->tail) to->tail->next = from->head;
    else to->head = from->head;
    to->tail = from->tail;
    to->count += from->count;
}

// ---- records ----------------------------------------------------------------

struct KXC_FLOAT3 {
    float x, y, z;
};
struct KXC_FLOAT2 {
    float u, v;
};
struct KXC_COLOR {
    float r, g, b, a;
};
using KXC_MATRIX = float[16];  // row by row, row vectors, translation in row 4

struct KXC_MOTION {
    int32_t owner;        // node, camera, light or material index
    int32_t secondOwner;  // material or texture index where needed
    uint32_t channel;
    int32_t keyType;      // 0..6, see zqcKeySize
    float startFrame, endFrame;
    int32_t keyCount;
    void* keys;           // keyCount keys of zqcKeySize(keyType) bytes, frame first
    uint32_t flags;
    uint32_t runtimeKeyType;
    KXC_TEXT name;
    KXC_MOTION* prev;
    KXC_MOTION* next;
};

struct KXC_MOTIONLIST {
    int32_t count;
    KXC_MOTION* head;
    KXC_MOTION* tail;
    uint32_t flags;  // bit 0: every channel has the common key range below
    float startFrame, endFrame;
};

struct KXC_NODE {
    KXC_TEXT name;
    int32_t parent, firstChild, nextSibling;
    uint32_t flags;
    uint32_t runtimeFlags;
    int32_t matrixIndex;
    int32_t rotationOrder;
    KXC_FLOAT3 translation, rotation, scale;
    KXC_FLOAT3 initTranslation, initRotation, initScale;
    int32_t chainLength;  // links minus one
    int32_t chainNodeIds[3];
    float boneLength;
    KXC_FLOAT3 preferredAngle;
    int32_t workIndex;
    KXC_MATRIX worldMatrix, initMatrix, inverseInitMatrix, normalMatrix;
    KXC_FLOAT3 sphereCentre;
    float radius;
    KXC_FLOAT3 boxCentre;
    KXC_FLOAT3 boxSize;
    uint32_t word0;
    uint32_t userValue;
    uint32_t words[2];
    // Working fields of the node steps.
    int32_t reNumber;      // tags "Re1".."Re9"
    int32_t ikJointNumber; // 1 or 2 on IK joints
    int32_t freezeTarget;  // node that takes this node's geometry, -1 none
    int32_t newIndex;      // index after removal, -1 removed
    KXC_TEXT sceneName;    // the name as the scene gave it, before validation
    int32_t instanceCount; // instance pairs whose source is this node
};

// The blend and test state of a material, 28 bytes in the runtime record.
struct KXC_BLENDSTATE {
    uint32_t enable;  // 0x1 blend, 0x2 separate alpha, 0x4 logic op, 0x8 alpha test, 0x10 depth test
    uint16_t srcRgb, dstRgb, srcAlpha, dstAlpha;
    uint32_t constColor;
    uint16_t equation;
    uint16_t logicOp;
    uint16_t alphaFunc;
    uint16_t depthFunc;
    int32_t alphaRef;
};

struct KXC_MATERIALNAME {
    int32_t index;
    char name[1024];
};

struct KXC_TEXTURE {
    KXC_TEXT name;
    int32_t pictureIndex;
    uint32_t flags;
    int32_t mapKind;
    int32_t uvSetId;
    float offsetU, offsetV;
    float scaleU, scaleV;
    float factors[5];
    int32_t pictureWidth, pictureHeight;
    // Working fields of the material steps.
    KXC_COLOR borderColor;
    int32_t filterMode;
    uint16_t magFilter, minFilter;
    float anisotropy;
    int32_t mipmapBias;
    int32_t mipmapBaseLevel;
    float lodBias;
    int32_t mipmapMaxLevel;  // the OpenGL targets' level-of-detail range
    float minLod, maxLod;
    uint16_t wrapU, wrapV;
    uint32_t gcMapType;  // GameCube TEXMAP_TYPE word: stage, light, sources, wraps
    // PSP texture mapping state (graphics engine values).
    uint32_t pspMapFlags;  // map type word: environment, UV offset/scale, callback
    float pspLodSlope;
    uint8_t pspLodMode, pspTexFunc, pspColorComponent;
    uint8_t pspLightFlags;  // bit 0 separate light mode, bit 1 colour doubling
    int32_t pspMipmapLevel;
    uint32_t pspEnvColor;
    // PlayStation 2 texture mapping state (GS values).
    uint32_t ps2MapType;   // KXD_TEXMAPTYPE_* word
    uint16_t ps2WrapMode;  // bits 0-1 U, bits 2-3 V
    int32_t ps2MipmapSet, ps2LodL, ps2LodK;  // K: 12-bit signed
    KXC_MOTIONLIST motions;  // texture channels while the textures are ordered
    // Xbox: the TEXMAP_TYPE word and the level-of-detail fields.
    uint32_t xbMapType;
    float xbMipmapBias;
    int32_t xbMaxMipLevel;
};

// Per-pass render state of a PSP material, in graphics engine values.
struct KXC_PSPPASS {
    uint32_t flags;   // bit 0: no alpha reference given
    uint32_t enable;  // 0x1 colour test, 0x2 alpha test, 0x8 depth test, 0x10 blend, 0x20 logic op
    uint32_t fixA, fixB;
    uint32_t pixelMask;  // low 24 bits colour mask, top 8 alpha mask
    uint8_t alphaFunc, alphaRef, alphaMask;
    uint8_t depthFunc, depthMask;
    uint8_t blendOp, blendSrc, blendDst;
    uint8_t logicOp;
};

// One GS drawing context of a PlayStation 2 material (context 1 draws the
// first pass, context 2 the second).
struct KXC_PS2CONTEXT {
    uint32_t flags;  // bit 0: no alpha reference given
    int32_t a, b, c, d, fix;  // ALPHA selectors
    int32_t colorClamp, cmax, amax;
    int32_t ate, atst, aref, afail;  // AFAIL 4: not given
    int32_t date, datm;
    int32_t zte, ztst, zwrite;
};

// Blend, alpha test and depth test state of an Xbox material.
struct KXC_XBLOGIC {
    int32_t blendEnable;
    uint32_t srcBlend, dstBlend;
    uint32_t blendFactor;
    uint32_t blendOp, logicOp;
    int32_t alphaEnable;
    uint32_t alphaFunc;
    int32_t alphaRef;
    int32_t depthEnable;
    uint32_t depthFunc;
    int32_t depthWrite;
};

struct KXC_MATERIAL {
    KXC_TEXT name;
    KXC_COLOR diffuse;  // alpha = 1 - scene transparency
    KXC_COLOR ambient;
    KXC_COLOR specular;
    float specularLevel, specularGlossiness;
    KXC_COLOR emission;
    KXC_ARRAY<KXC_TEXTURE> textures;
    int32_t customShaderIndex;
    uint32_t flags;
    // Working fields of the material steps.
    int32_t sortKey;
    uint32_t userData;
    uint32_t vertexNeeds;
    uint32_t renderFlags;
    KXC_BLENDSTATE blend;
    uint32_t userProfile;
    int32_t uvNumberFormat;
    int32_t motionCount;
    KXC_MOTION* firstMotion;
    int32_t oldIndex;
    int32_t firstNode;
    // GameCube: the runtime MAT_FLAG word, the pixel pipeline settings in
    // runtime enumeration values and the material type word. Alpha
    // reference 0 is `blend.alphaRef`, so the core fills it when not given.
    uint32_t gcMatFlag;
    int32_t gcBlendMode, gcSrcFactor, gcDstFactor, gcBlendLogic;
    int32_t gcDepthCompare;
    int32_t gcAlphaRef1;
    int32_t gcAlphaCompare0, gcAlphaCompare1, gcAlphaOp;
    uint32_t gcMatType;
    // PSP: the runtime MAT_FLAG word, the specular value and both passes.
    uint32_t pspMatFlag;
    int32_t pspSpecularValue;
    KXC_PSPPASS pspPass[2];
    // PlayStation 2: the runtime flag word, the material type, texture alpha,
    // both GS contexts and the areas the mipmap level of detail needs.
    uint32_t ps2MatFlag;
    uint32_t ps2MatType;
    int32_t ps2Ta0, ps2Ta1;
    KXC_PS2CONTEXT ps2Context[2];
    float ps2PolygonArea;
    float ps2UvArea[2];
    // Xbox: the MAT_FLAG and type words and the pipeline state in runtime values.
    uint32_t xbMatFlag;
    int32_t xbMatType;
    KXC_XBLOGIC xbLogic;
};

struct KXC_PICTURE {
    KXC_TEXT fileName;           // as stored in the scene
    KXC_TEXT convertedFileName;  // base name with ".dds", set by the texture phase
    uint32_t flags;
    int32_t mapKind;
    int32_t width, height;
    int32_t number;              // running number over the whole run
    int32_t word;
    int16_t magFilter, minFilter;
    int32_t paletteBank;  // PlayStation 2: the bank of a banked picture (flags 0x1)
};

struct KXC_POLYGON {
    int32_t primitiveType;
    int32_t materialIndex;
    int32_t vertexCount;
    int32_t* vertices;  // into the mesh's polygon vertices
    KXC_FLOAT3 normal;
};

// One corner: indices into the mesh's attribute arrays.
struct KXC_POLYVERTEX {
    int32_t position, normal, tangent, binormal, diffuse, specular;
    int32_t uvCount;
    int32_t uv[4];
    int32_t weightCount, weightStart;
};

struct KXC_WEIGHT {
    int32_t node;
    float weight;
};

struct KXC_MORPHTARGET {
    uint32_t id;
    KXC_TEXT name;
    uint32_t presence;  // 0x1 positions ... 0x40 UVs
    KXC_ARRAY<KXC_FLOAT3> positions, normals, tangents, binormals;
    KXC_ARRAY<KXC_COLOR> diffuse, specular;
    KXC_ARRAY<KXC_FLOAT2> uvs;
};

struct KXC_MESH {
    KXC_ARRAY<KXC_POLYVERTEX> polygonVertices;
    KXC_ARRAY<KXC_FLOAT3> positions, normals, tangents, binormals;
    KXC_ARRAY<KXC_COLOR> diffuse, specular;
    KXC_ARRAY<KXC_FLOAT2> uvs;
    KXC_ARRAY<KXC_WEIGHT> weights;
    KXC_ARRAY<KXC_MORPHTARGET> morphTargets;
    void* work;
    KXC_TEXT name;
    uint32_t attributeFlags;
    int32_t key, uvSetCount, weightsPerVertex, meshAttributes, nodeIndex;
    int32_t uvFormat;              // the UV number format of its group's material
    KXC_ARRAY<int32_t> nodeTable;  // ascending node indices its weights name
    int32_t meshsetIndex;          // position in the object's mesh list
    int32_t vertexListIndex;       // the vertex list it belongs to
    int32_t vertexOffset;          // where its vertices begin in that list; 0 for a list's first
    KXC_MESH* prev;
    KXC_MESH* next;
};

struct KXC_STRIP {
    int32_t primitiveType;  // 1 right strip, 2 left strip, 3 fan, 4 triangle list
    int32_t materialIndex;
    int32_t vertexCount;
    int32_t* indices;
};

// Vertex data sits inline for up to four words (a triangle has its three
// corners; a million records are made for a million triangles), else in a
// pool block. A null `data` means inline, so the record can move with its
// array.
struct KXC_TRIANGLE {
    int32_t materialIndex;
    int32_t wordCount;
    int32_t* data;
    int32_t inlineData[4];
    // Set by the meshset steps: the subobject key, the most UV sets and
    // weights of its three vertices, and the nodes of all their weights
    // (ascending, each once; a null `matrices` means `inlineMatrices`).
    uint32_t key;
    int32_t uvSetCount, weightCount;
    int32_t matrixCount;
    int32_t* matrices;
    int32_t inlineMatrices[12];
    KXC_FLOAT3 normal;  // of the polygon it was cut from
};

// Inline: every pass over a model's triangles asks it once per triangle.
inline int32_t* zqcTriangleData(KXC_TRIANGLE* t) { return t->data ? t->data : t->inlineData; }

struct KXC_MESHMODEL {
    int32_t nodeIndex;
    KXC_MESH mesh;
    KXC_ARRAY<KXC_POLYGON> polygons;  // later reused as strips
    KXC_ARRAY<KXC_TRIANGLE> triangles;
};

struct KXC_TRIGROUP {
    int32_t nodeIndex, secondNodeIndex;  // the model's node; the skin node (rigid groups)
    KXC_FLOAT3 vector;                   // bounding sphere centre
    int32_t words[4];
    int32_t paletteKey;
    KXC_ARRAY<KXC_STRIP> strips;
    KXC_ARRAY<KXC_TRIANGLE> triangles;
    uint8_t flag;
    int32_t words2[4];
    int32_t stripMaxCount;
    int32_t triangleCount;
    int32_t materialIndex;
    KXC_MESH* meshset;  // the group's vertex data, held in the object's mesh list
    // Set by the meshset steps.
    KXC_TEXT name;
    float radius;              // of the bounding sphere
    int32_t skinMatrixIndex;   // matrix index of the skin node, -1 none
    int32_t uvSetCount, weightsPerVertex;
    uint32_t key;
    int32_t vertexListIndex;   // set with the vertex lists
    KXC_TRIGROUP* prev;
    KXC_TRIGROUP* next;
};

struct KXC_TRIGROUPLIST {
    int32_t count;
    KXC_TRIGROUP* head;
    KXC_TRIGROUP* tail;
    int32_t spare;
};

struct KXC_SUBOBJECT {
    uint32_t key;
    KXC_TRIGROUPLIST groups;
    KXC_ARRAY<int32_t> array;  // sub-picture list: ascending picture indices
    uint8_t flag;
    int32_t instanceCount;  // rigid subobjects: instances of their groups' nodes
    KXC_TEXT name;
    KXC_SUBOBJECT* prev;
    KXC_SUBOBJECT* next;
};

struct KXC_INDEXPAIR {
    int32_t first, second;  // instance node, source node
};

struct KXC_OBJECTLINK {
    int32_t nameCount;
    KXC_TEXT* names;       // per morph target id: the valid, unique label
    KXC_TEXT* sceneNames;  // per morph target id: the name the scene gave
    int32_t listIndex;  // -1: the object has no morph target list
    int32_t secondIndex;
};

struct KXC_CUSTOMSHADER {
    int32_t index;
    KXC_TEXT technique;
};

struct KXC_CUSTOMSHADERLIST {
    int32_t fileCount;
    KXC_TEXT* fileNames;
    int32_t shaderCount;
    KXC_CUSTOMSHADER* shaders;
};

struct KXC_OBJECT {
    KXC_TEXT name;
    uint32_t flags;  // see ZQC_OBJECT_*
    KXC_ARRAY<KXC_NODE> nodes;
    KXC_ARRAY<KXC_MATERIAL> materials;
    KXC_ARRAY<KXC_PICTURE> pictures;
    KXC_ARRAY<KXC_MESHMODEL> meshModels;
    KXC_ARRAY<KXC_INDEXPAIR> instances;
    KXC_LIST<KXC_SUBOBJECT> subObjects;
    KXC_LIST<KXC_MESH> meshes;
    int32_t work[2];
    KXC_OBJECTLINK morph;
    KXC_ARRAY<int32_t> nameList;
    KXC_FLOAT3 centre;
    float radius;
    KXC_FLOAT3 boxMin, boxMax;
    KXC_MOTIONLIST nodeMotions;
    KXC_MOTIONLIST hideMotions;
    KXC_MOTIONLIST userDataMotions;
    KXC_MOTIONLIST morphMotions;
    KXC_MOTIONLIST materialMotions;
    KXC_CUSTOMSHADERLIST customShaders;
    KXC_TEXT sceneName;
    KXC_ARRAY<KXC_MATERIALNAME> materialNames;
    int32_t maxNodeDepth;
    int32_t matrixCount;  // nodes with a matrix index
    // PSP vertex formats and scales: set while the object is prepared, the
    // scales final after the scene-wide extent scan.
    int32_t posFormat;  // 0 FLOAT, 1 SINT16_15, 2 SINT16_SCALED
    // The PlayStation 2 keeps its position format in posFormat too (0 FLOAT,
    // 1-17 FIXED16_0 ... FIXED16_16).
    // The GameCube keeps its position format in posFormat (0 FLOAT, 1-9
    // FIXED16_0 ... FIXED16_16) and its morph position format here (0 FLOAT,
    // 1 FLOAT_DIFFERENCE, 2-10 FIXED16_0 ... FIXED16_16).
    int32_t morphPosFormat;
    float posScale;
    KXC_FLOAT3 posScale3;
    int32_t use3AxisScale;
    int32_t uvFormat;  // 0 FLOAT, 1 UINT8_7, 2 UINT8_SCALED, 3 UINT16_15, 4 UINT16_SCALED
    KXC_FLOAT2 uvScale, uvOffset;
};

inline constexpr uint32_t ZQC_OBJECT_SKIP = 0x1;
inline constexpr uint32_t ZQC_OBJECT_FOG_OFF = 0x2;
inline constexpr uint32_t ZQC_OBJECT_SEPARATE_NODES = 0x4;
inline constexpr uint32_t ZQC_OBJECT_NODE_TREE_ONLY = 0x100;
inline constexpr uint32_t ZQC_OBJECT_MESH_ONLY = 0x200;

struct KXC_CAMERA {
    KXC_TEXT name;
    int32_t kind;  // 0 target and roll, 1 up vector, 2 up-target, 3 rotation
    KXC_FLOAT3 position, target;
    float roll;
    KXC_FLOAT3 upVector, upTarget;
    int32_t rotationOrder;
    KXC_FLOAT3 rotation;
    float fieldOfView;  // vertical, radians
    float aspect;
    float nearZ, farZ;
    uint32_t user;
    KXC_MOTIONLIST motions;
};

struct KXC_LIGHT {
    KXC_TEXT name;
    int32_t kind;  // 0 parallel, 1 point, 2/3 spot, 4/5 directional
    uint32_t flags;
    KXC_COLOR color;
    float intensity;
    KXC_FLOAT3 direction, position, target;
    int32_t rotationOrder;
    KXC_FLOAT3 rotation;
    float falloffStart, falloffEnd;
    float outerAngle, innerAngle;
    float outerRange, innerRange;
    uint32_t user;
    KXC_MOTIONLIST motions;
};

struct KXC_SCENE {
    KXC_TEXT name;
    KXC_TEXT tool;
    KXC_ARRAY<KXC_OBJECT> objects;
    KXC_ARRAY<KXC_CAMERA> cameras;
    KXC_ARRAY<KXC_LIGHT> lights;
    float startFrame, endFrame;
    float frameRate;
};

// The run context; lives on the stack of zqcRun.
struct ZQCContext {
    KXC_SCENE* scene;
    KXRPoolContext pool;
    KXRPoolContext* savedDefaultPool;
};

// ---- initialisers -------------------------------------------------------------

void zqcInitScene(KXC_SCENE* s);
void zqcInitObject(KXC_OBJECT* o);
void zqcInitNode(KXC_NODE* n);
void zqcInitMaterial(KXC_MATERIAL* m);
// Name "dummy", grey diffuse and ambient; 0 or 201.
int zqcInitDummyMaterial(KXC_MATERIAL* m);
void zqcInitTexture(KXC_TEXTURE* t);
void zqcInitPicture(KXC_PICTURE* p);
void zqcInitMesh(KXC_MESH* m);
void zqcInitMeshModel(KXC_MESHMODEL* m);
void zqcInitMorphTarget(KXC_MORPHTARGET* m);
void zqcInitSubObject(KXC_SUBOBJECT* s);
void zqcInitTriangleGroup(KXC_TRIGROUP* g);
void zqcInitTriGroupList(KXC_TRIGROUPLIST* l);
void zqcInitMotion(KXC_MOTION* m);
void zqcInitMotionList(KXC_MOTIONLIST* l);
void zqcInitCamera(KXC_CAMERA* c);
void zqcInitLight(KXC_LIGHT* l);
void zqcInitCustomShaderList(KXC_CUSTOMSHADERLIST* l);
void zqcInitObjectLink(KXC_OBJECTLINK* l);
void zqcInitIndexPair(KXC_INDEXPAIR* p);
void zqcInitTriangle(KXC_TRIANGLE* t);

// ---- list operations ------------------------------------------------------------

void zqcAppendTriGroup(KXC_TRIGROUPLIST* l, KXC_TRIGROUP* g);
void zqcAppendSubObject(KXC_LIST<KXC_SUBOBJECT>* l, KXC_SUBOBJECT* s);
void zqcAppendMesh(KXC_LIST<KXC_MESH>* l, KXC_MESH* m);
void zqcAppendMotion(KXC_MOTIONLIST* l, KXC_MOTION* m);
void zqcRemoveTriGroup(KXC_TRIGROUPLIST* l, KXC_TRIGROUP* g);
void zqcRemoveSubObject(KXC_LIST<KXC_SUBOBJECT>* l, KXC_SUBOBJECT* s);
void zqcRemoveMesh(KXC_LIST<KXC_MESH>* l, KXC_MESH* m);
void zqcRemoveMotion(KXC_MOTIONLIST* l, KXC_MOTION* m);
void zqcInsertTriGroup(KXC_TRIGROUPLIST* l, KXC_TRIGROUP* after, KXC_TRIGROUP* g);
void zqcInsertMotion(KXC_MOTIONLIST* l, KXC_MOTION* after, KXC_MOTION* m);
void zqcJoinTriGroupLists(KXC_TRIGROUPLIST* to, KXC_TRIGROUPLIST* from);
void zqcJoinSubObjectLists(KXC_LIST<KXC_SUBOBJECT>* to, KXC_LIST<KXC_SUBOBJECT>* from);

// Bytes of one key of a key type (0..6), 0 for an unknown type.
size_t zqcKeySize(int32_t keyType);

// ---- free functions ------------------------------------------------------------------

void zqcFreeScene(KXC_SCENE* s);
void zqcFreeObjects(KXC_ARRAY<KXC_OBJECT>* objects);
void zqcFreeObject(KXC_OBJECT* o);
void zqcFreeMeshModels(KXC_ARRAY<KXC_MESHMODEL>* models);
void zqcFreeMeshData(KXC_MESH* m);
void zqcFreeStripList(KXC_ARRAY<KXC_STRIP>* strips);
void zqcFreeTriangleList(KXC_ARRAY<KXC_TRIANGLE>* triangles);
void zqcFreeTriangleGroups(KXC_TRIGROUPLIST* l);
void zqcFreeSubObjects(KXC_LIST<KXC_SUBOBJECT>* l);
void zqcFreeMeshes(KXC_LIST<KXC_MESH>* l);
void zqcFreeMaterials(KXC_ARRAY<KXC_MATERIAL>* materials);
void zqcFreeMotionList(KXC_MOTIONLIST* l);
void zqcFreeMotion(KXC_MOTION* m);
void zqcFreeCustomShaderList(KXC_CUSTOMSHADERLIST* l);
void zqcFreeCameras(KXC_ARRAY<KXC_CAMERA>* cameras);
void zqcFreeLights(KXC_ARRAY<KXC_LIGHT>* lights);
