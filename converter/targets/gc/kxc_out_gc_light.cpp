// GameCube specular lights: every parallel light gets a "_spec" light file
// whose record carries the light's colour times its intensity.
#include "gc/kxc_out_gc.h"
#include "records/kxc_out_spec_light.h"

namespace {

constexpr KXCSpecularLightForm kFormGc{"KXS_LIGHT_SPECULAR_GC", "LIT_SPEC_GC", 0x20000, "KXD_LIGHTTYPE_SPECULAR_GC",
                                       true};

}  // namespace

void kxcOutputGcSpecularLight(KXWriter* chain, const KXC_LIGHT* light, const char* name) {
    kxcOutputSpecularLight(chain, light, name, kFormGc);
}

int kxcOutputGcSpecularLightFile(const KXC_LIGHT* light) { return kxcOutputSpecularLightFile(light, kFormGc); }

bool kxcOutputGcSpecularLightChunk(KXWriter* chain, const KXC_LIGHT* light) {
    return kxcOutputSpecularLightChunk(chain, light, kFormGc);
}
