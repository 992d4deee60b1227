// PSP morph target members: the shared member writer in the order of the
// meshset's vertex buffer, with the buffer's position and UV scales.
#include "morph/kxc_out_morph_members.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_common.h"

void kxcOutputMorphTargetPSP(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    KXCMorphMemberForm form{};
    form.tag = "PSP";
    form.descriptorType = "KXS_VTXLIST_PSP_VTXDESC_MORPH_TARGET";
    form.listType = "KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET";
    form.listNullValue = 32;
    form.indexed = o->indexFormat != 0;
    // The strip buffer stores scaled positions; its members follow it. The
    // index form keeps object units.
    form.positionScale = {1, 1, 1};
    if (!form.indexed && object->posFormat == KXC_PSP_POS_SINT16_SCALED)
        form.positionScale = object->use3AxisScale ? object->posScale3
                                                   : KXC_FLOAT3{object->posScale, object->posScale, object->posScale};
    const bool scaledUv = object->uvFormat == KXC_PSP_UV_UINT8_SCALED || object->uvFormat == KXC_PSP_UV_UINT16_SCALED;
    form.uvScale = scaledUv ? object->uvScale : KXC_FLOAT2{1, 1};
    form.colourScale = form.texturedColourScale = form.alphaScale = 255.0;
    kxcOutputMorphMembers(chain, object, form);
}
