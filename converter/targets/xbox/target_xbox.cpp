// The Xbox back-end: float interleaved vertex arrays with Direct3D
// descriptors inside the shared DirectX vertex output, the DirectX strip
// lists, shared-record materials mapped from "__Kx" tags, node-ex records;
// textures as Xbox container files.
#include "d3d9/kxc_out_d3d9.h"
#include "driver/zqc_target.h"
#include "records/kxc_out_geometry.h"
#include "xbox/kxc_out_xbox.h"

namespace {

void VertexHead(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputVertexListsDX(chain, object, 0, kxcXbVertexWriters());
}
void VertexLists(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputVertexListsDX(chain, object, 1, kxcXbVertexWriters());
}
void VertexData(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputVertexListsDX(chain, object, 2, kxcXbVertexWriters());
}

// The texture library's converter-side code of Xbox containers.
constexpr int32_t kTextureTargetXbox = 2;

}  // namespace

const ZQCBackEnd* zqcXboxBackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = VertexHead,
        .materials = kxcOutputXbMaterials,
        .vertexLists = VertexLists,
        .primitiveLists = kxcOutputStripListsDX,
        .subObjectLists = kxcOutputSubObjectList,
        .vertexData = VertexData,
        .morphTargetVertices = kxcOutputMorphTargetVertexListsDX,
        .effectList = kxcOutputObjectEffectListDX,
        .nodeExList = kxcOutputNodeExListXB,
        .prepareObject = nullptr,
        .mapMaterials = kxcMapXbMaterials,
        .setupObjectFormat = nullptr,
        .quantizeObject = nullptr,
        .scanObjects = nullptr,
        .maxTextures = 0,
        .outputLight = nullptr,
        .textureTarget = kTextureTargetXbox,
        .textureExtension = ".xvr",
    };
    return &backEnd;
}
