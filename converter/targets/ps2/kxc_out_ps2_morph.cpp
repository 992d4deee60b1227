// PlayStation 2 morph target members: the shared member writer in the
// strips' vertex order (as the VU stream holds the vertices), with colours
// scaled as the vertex buffers scale them.
#include "morph/kxc_out_morph_members.h"
#include "ps2/kxc_out_ps2.h"
#include "records/kxc_out_common.h"

void kxcOutputMorphTargetsPS2(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    KXCMorphMemberForm form{};
    form.tag = "PS2";
    form.descriptorType = "KXS_VTXLIST_PS2_DESC_MORPH_TARGET";
    form.listType = "KXD_VTXTYPE_PS2_VTXDESC_MORPH_TARGET";
    form.listNullValue = 48;
    form.indexed = false;
    form.positionScale = {1, 1, 1};
    form.uvScale = {1, 1};
    // GS colours of textured vertices (all of them under QMPLUS) are halved; alpha always is.
    const bool qmplus = o->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS;
    form.colourScale = qmplus ? 128.0 : 255.0;
    form.texturedColourScale = form.alphaScale = 128.0;
    kxcOutputMorphMembers(chain, object, form);
}
