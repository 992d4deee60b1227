// The DirectX Generation 2.0 back-end: the Direct3D 9 records of the object
// and morph target chunks, and DDS textures.
#include "d3d9/kxc_out_d3d9.h"
#include "driver/zqc_target.h"
#include "records/kxc_out_geometry.h"

namespace {

// The Direct3D 9 vertex lists come in three pieces around the object chunk.
void VertexHead(KXWriter* chain, const KXC_OBJECT* object) { kxcOutputVertexListsDX(chain, object, 0); }
void VertexLists(KXWriter* chain, const KXC_OBJECT* object) { kxcOutputVertexListsDX(chain, object, 1); }
void VertexData(KXWriter* chain, const KXC_OBJECT* object) { kxcOutputVertexListsDX(chain, object, 2); }

// The texture library's target code of DDS files.
constexpr int32_t kTextureTargetDds = 6;

}  // namespace

const ZQCBackEnd* zqcDxg20BackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = VertexHead,
        .materials = kxcOutputMaterials,
        .vertexLists = VertexLists,
        .primitiveLists = kxcOutputStripListsDX,
        .subObjectLists = kxcOutputSubObjectList,
        .vertexData = VertexData,
        .morphTargetVertices = kxcOutputMorphTargetVertexListsDX,
        .effectList = kxcOutputObjectEffectListDX,
        .nodeExList = nullptr,
        .prepareObject = nullptr,
        .mapMaterials = nullptr,
        .prepareMaterials = nullptr,
        .finishMaterials = nullptr,
        .setupObjectFormat = nullptr,
        .quantizeObject = nullptr,
        .scanObjects = nullptr,
        .maxTextures = 0,
        .outputLight = nullptr,
        .outputLightFile = nullptr,
        .textureTarget = kTextureTargetDds,
        .textureExtension = ".dds",
    };
    return &backEnd;
}
