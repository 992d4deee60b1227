// The target table: one row per converter target. The core writes the records
// every target shares and reaches a target's own records, hooks and file
// conventions only through the row in force, so a new back-end is a folder
// under converter/targets/ and its row in targets/target_table.cpp.
#pragma once

#include <cstdint>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

enum ZQCTargetId : int32_t {
    ZQC_TARGET_PSP,
    ZQC_TARGET_PS2,
    ZQC_TARGET_GC,
    ZQC_TARGET_XBOX,
    ZQC_TARGET_BOARD,
    ZQC_TARGET_X360,
    ZQC_TARGET_PS3,
    ZQC_TARGET_DXG20,
    ZQC_TARGET_COUNT
};

// One step of the object chunk or the morph target chunk.
using ZQCObjectStep = void (*)(KXWriter* chain, const KXC_OBJECT* object);

// What a target back-end adds to the core. A null writer step writes nothing
// in its place; a null hook has nothing to do.
struct ZQCBackEnd {
    // Every slot has a default, so a row names only what its target adds.
    // Object chunk steps, in chunk order. The vertex and primitive steps run
    // with the platform vertex format only: with the common format the core
    // writes the common vertex and strip lists in their place.
    ZQCObjectStep vertexHead = nullptr;      // before the node list
    ZQCObjectStep materials = nullptr;       // after the node list, either vertex format
    ZQCObjectStep vertexLists = nullptr;     // after the materials
    ZQCObjectStep primitiveLists = nullptr;  // after the vertex lists
    // After the primitive lists, either vertex format; skipped when the
    // target's own node records take the subobjects' place.
    ZQCObjectStep subObjectLists = nullptr;
    ZQCObjectStep vertexData = nullptr;      // after the object record
    // The target's morph target vertex records (platform vertex format).
    ZQCObjectStep morphTargetVertices = nullptr;
    // The effect list chunk of an object file, ahead of the node name list;
    // null: the target has no effect lists in its object files.
    ZQCObjectStep effectList = nullptr;
    // With `priorityNodeObject` and the platform vertex format: the target's
    // node records in place of the subobject list. `tree` holds the nodes:
    // the object itself, or for a mesh object the last node-tree object
    // written before it. True when it wrote the node pointer list that the
    // object record points at.
    bool (*nodeExList)(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree) = nullptr;

    // Conversion hooks, 0 or a message code: after the core's preparation of
    // every object, and after the core's preparation of an object's materials.
    int (*prepareObject)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    int (*mapMaterials)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    // The target's own material preparation in place of the core's.
    int (*prepareMaterials)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    // Once the model's triangles exist, after the core's transparency step:
    // material values that need the final transparency or the geometry.
    int (*finishMaterials)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    // Inside the preparation of an object with output on: right after the
    // bone nodes are frozen, and right after the morph targets are compared
    // with their base (before bounds and centres).
    int (*setupObjectFormat)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    int (*quantizeObject)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    // Inside the model conversion: right after the vertex weights are
    // processed, and one step later (once the vertex entries are merged),
    // before the meshsets and vertex lists are built.
    int (*choosePositionFormat)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    int (*snapPositions)(KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;
    // Once every object is prepared, before the motion base information and
    // the model conversion.
    int (*scanObjects)(KXC_SCENE* scene, const KXRConvertOptions* options) = nullptr;
    // Texture maps a material keeps; 0 means the common eight.
    int32_t maxTextures = 0;

    // The whole object chunk in place of the core's; null: the core's chunk
    // with the steps above.
    int (*outputObject)(KXWriter* chain, KXC_OBJECT* object, const KXRConvertOptions* options) = nullptr;

    // The light chunk; null: the common light record.
    int (*outputLight)(KXWriter* chain, KXC_LIGHT* light) = nullptr;
    // After a light's own files, when they hold the light data: a file of the
    // target's own for the light; 0 or the error of opening it.
    int (*outputLightFile)(const KXC_LIGHT* light) = nullptr;
    // The light chunk of that file alone; false (nothing written) for a
    // light that has none.
    bool (*outputLightFileChunk)(KXWriter* chain, const KXC_LIGHT* light) = nullptr;

    // Textures: the texture library's target code for converted pictures and
    // the extension of the files it writes.
    int32_t textureTarget = 0;
    const char* textureExtension = nullptr;
};

struct ZQCTarget {
    ZQCTargetId id;
    const char* libraryName;  // "ZqrToKxPSP"
    const char* targetText;   // in banners and messages: "PSP", "DirectX Generation2.0" ...
    char letter;              // platform letter of chunk ids and file extensions
    char reverseLetter;       // with the option reverseEndian; 0 when it changes nothing
    bool bigEndian;           // byte order of the binary and dump files
    uint32_t chunkAlign;      // chunk padding in bytes; 0 keeps the writer's 16
    // What a conversion of this build cannot write, for the message that says so.
    const char* missing;
    // Null until the target's back-end is built.
    const ZQCBackEnd* backEnd;
};

// Every row, indexed by ZQCTargetId.
const ZQCTarget* zqcTargetTable();
const ZQCTarget* zqcTargetRow(ZQCTargetId id);

// Chooses the row later conversions use (DirectX Generation 2.0 until one is
// chosen). A row given directly must outlive its use; null restores the default.
void zqcSelectTarget(ZQCTargetId id);
void zqcSelectTargetRow(const ZQCTarget* row);
const ZQCTarget* zqcCurrentTarget();

// The platform letter and byte order in force for these options.
char zqcTargetLetter(const KXRConvertOptions* options);
bool zqcTargetBigEndian(const KXRConvertOptions* options);
// Data chunk id of one data kind under the options of the running output.
uint32_t zqcTargetChunkId(uint32_t dataKindBit);

// The converter's version text for a row: "KX Converter for <target text>
// Version <number> Build: <date> <time>", the number that of the linked
// version build (1.31.00 unless the program names another). The text stays
// valid for the run of the program.
const char* zqcVersionText(const ZQCTarget* row);

// The numbers of the version build the program links.
const char* zqcConverterVersionNumber();
const char* zqcReaderVersionNumber();

// 0 when the row in force has its back-end; otherwise reports 9999 naming
// the missing back-end and returns it.
int zqcCheckTargetBackEnd();
