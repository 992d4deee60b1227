// The PSP back-end: packed vertex buffers with descriptors, primitive lists,
// node-ex records, command-list materials and morph members; textures as
// PSP container files.
#include "driver/zqc_target.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_geometry.h"

namespace {

// The texture library's converter-side code of PSP containers.
constexpr int32_t kTextureTargetPsp = 4;
// The graphics engine draws a material in two passes at most.
constexpr int32_t kPspTextures = 2;

}  // namespace

const ZQCBackEnd* zqcPspBackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = nullptr,
        .materials = kxcOutputMaterialListPSP,
        .vertexLists = kxcOutputVtxListPtrListPSP,
        .primitiveLists = kxcOutputPrimListPtrListPSP,
        .subObjectLists = kxcOutputSubObjectList,
        .vertexData = nullptr,
        .morphTargetVertices = kxcOutputMorphTargetPSP,
        .nodeExList = kxcOutputNodeExListPSP,
        .prepareObject = nullptr,
        .mapMaterials = kxcMapMaterialsPSP,
        .prepareMaterials = nullptr,
        .finishMaterials = nullptr,
        .setupObjectFormat = zqcSetupVertexFormatPSP,
        .quantizeObject = zqcQuantizePositionsPSP,
        .scanObjects = zqcScanExtentsPSP,
        .maxTextures = kPspTextures,
        .outputLight = nullptr,
        .outputLightFile = nullptr,
        .textureTarget = kTextureTargetPsp,
        .textureExtension = ".uvr",
    };
    return &backEnd;
}
