// PlayStation 2 specular lights: the runtime lights highlights with a light
// record of its own, written for every parallel light into a "_spec" file.
#include "kxwriter.h"
#include "ps2/kxc_out_ps2.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_spec_light.h"

namespace {

// The highlight colour is the light's only with `addLightSpecularColor`.
KXCSpecularLightForm FormPS2() {
    return {"KXS_LIGHT_SPECULAR_PS2", "LIT_SPEC_PS2", 256, "KXD_LIGHTTYPE_SPECULAR_PS2",
            kxcRecordOptions()->addLightSpecularColor != 0};
}

}  // namespace

void kxcOutputSpecularLightPS2(KXWriter* chain, const KXC_LIGHT* light, const char* name) {
    kxcOutputSpecularLight(chain, light, name, FormPS2());
}

int kxcOutputSpecularLightFilePS2(const KXC_LIGHT* light) { return kxcOutputSpecularLightFile(light, FormPS2()); }

bool kxcOutputSpecularLightChunkPS2(KXWriter* chain, const KXC_LIGHT* light) {
    return kxcOutputSpecularLightChunk(chain, light, FormPS2());
}
