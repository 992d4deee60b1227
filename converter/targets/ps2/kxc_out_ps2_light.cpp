// PlayStation 2 specular lights: the runtime lights highlights with a light
// record of its own, written for every parallel light into a "_spec" file.
#include <string>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "kxwriter.h"
#include "ps2/kxc_out_ps2.h"
#include "records/kxc_out_common.h"

namespace {

constexpr int32_t kParallel = 0;
constexpr uint32_t kLightData = 0x100;
constexpr uint32_t kLightTypeSpecular = 256;

// The file name as every output name is made: letters and digits only, so a
// light's name cannot lead the file out of the output folder.
std::string SpecName(const KXC_LIGHT* light) {
    std::string name = std::string(light->name.c_str()) + "_spec";
    KXC_TEXT text{name.data(), name.size()};
    zqcMakeValidName(&text);
    return name;
}

}  // namespace

void kxcOutputSpecularLightPS2(KXWriter* chain, const KXC_LIGHT* light, const char* name) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const std::string ident = kxcCIdent(name);
    kxwBeginChunk(chain, zqcTargetChunkId(kLightData), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* LIGHT START */\n\n");
    kxcOutputArrayHead(chain, "KXS_LIGHT_SPECULAR_PS2", "kxlight_", ident);
    kxwPrintText(chain, "%s%s(\n", {"\t", "LIT_SPEC_PS2"});
    kxwPrint(chain, "!g!gi", "%s%s( 0x%08x ),\n", {"\t\t", "LIT_USER", light->user});
    const KXC_COLOR& c = light->color;
    const float scale = o->addLightSpecularColor ? light->intensity : 0.0f;
    const float r = o->addLightSpecularColor ? c.r * scale : 0.0f, g = o->addLightSpecularColor ? c.g * scale : 0.0f,
                b = o->addLightSpecularColor ? c.b * scale : 0.0f;
    kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n", {"\t\t", "LIT_COL", r, g, b, c.a});
    const KXC_FLOAT3& d = light->direction;
    kxcPrint(chain, "!g!gfff", "%s%s( % #.6fF, % #.6fF, % #.6fF )\n", {"\t\t", "LIT_DIRECTION", d.x, d.y, d.z});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);

    kxcOutputArrayHead(chain, "KXS_LIGHTPTR", "kxlightptr_", ident, true);
    kxwPrint(chain, "!g!gi", "%s%s(\n", {"\t", "LIGHTPTR", kLightTypeSpecular});
    kxwPrintText(chain, "%s%s( %s ),\n", {"\t\t", "LIT_TYPE", "KXD_LIGHTTYPE_SPECULAR_PS2"});
    kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "LIT_LIT", "kxlight_", ident});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
    kxwPrintText(chain, "/* LIGHT END */\n\n");
    kxwEndChunk(chain);
}

int kxcOutputSpecularLightFilePS2(const KXC_LIGHT* light) {
    if (light->kind != kParallel) return 0;
    const std::string name = SpecName(light);
    KXWriter* chain = nullptr;
    const int code = zqcOpenOutputFiles(&chain, name.c_str(), kLightData);
    if (code != 0 || !chain) return code;
    kxcPrintLog("\nOutput Light File : %s\n", zqcOutputFileNames());
    kxwPrintText(chain, "/*\n");
    const std::string head = zqcOutputHeaderText();
    kxwPrintText(chain, "%s", {head});
    const std::string ident = kxcCIdent(name.c_str());
    kxwPrintText(chain, "\t%s\t: %s%s\n", {"KXS_LIGHTPTR", "kxlightptr_", ident});
    kxwPrintText(chain, "*/\n\n");
    kxcOutputSpecularLightPS2(chain, light, name.c_str());
    kxwPrintText(chain, "%s\n", {"/* End of File */"});
    return zqcCloseOutputFiles(chain);
}
