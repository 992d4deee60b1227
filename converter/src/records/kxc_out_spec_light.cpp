// Specular light files and their light chunk, shared by the targets whose
// runtime keeps a highlight light of its own.
#include "records/kxc_out_spec_light.h"

#include <string>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"

namespace {

// The light kind that gets a specular record; both entry points below turn other kinds away before
// writing anything.
constexpr int32_t kParallel = 0;

// The file name as every output name is made: letters and digits only, so a
// light's name cannot lead the file out of the output folder.
std::string SpecName(const KXC_LIGHT* light) {
    std::string name = std::string(light->name.c_str()) + "_spec";
    // The text points into the string's own buffer, so the clean-up changes name in place. The
    // string keeps its length, since the size in text is not read back.
    KXC_TEXT text{name.data(), name.size()};
    zqcMakeValidName(&text);
    return name;
}

}  // namespace

// Writes two records into one chunk: the light itself as kxlight_, then a pointer record
// kxlightptr_ that gives its type and refers to it by name. The writer must already be open; the
// caller closes it.
void kxcOutputSpecularLight(KXWriter* chain, const KXC_LIGHT* light, const char* name,
                            const KXCSpecularLightForm& form) {
    const std::string ident = kxcCIdent(name);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_LIGHT), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* LIGHT START */\n\n");
    kxcOutputArrayHead(chain, form.structName, "kxlight_", ident);
    kxwPrintText(chain, "%s%s(\n", {"\t", form.block});
    kxwPrint(chain, "!g!gi", "%s%s( 0x%08x ),\n", {"\t\t", "LIT_USER", light->user});
    const KXC_COLOR& c = light->color;
    const float k = light->intensity;
    // Intensity is multiplied into the colour because the record has no field for it: red 0.5 at
    // intensity 2 is stored as 1.0. Alpha is passed on unscaled, also when the form asks for
    // black.
    const float r = form.lightColour ? c.r * k : 0.0f, g = form.lightColour ? c.g * k : 0.0f,
                b = form.lightColour ? c.b * k : 0.0f;
    kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n", {"\t\t", "LIT_COL", r, g, b, c.a});
    const KXC_FLOAT3& d = light->direction;
    kxcPrint(chain, "!g!gfff", "%s%s( % #.6fF, % #.6fF, % #.6fF )\n", {"\t\t", "LIT_DIRECTION", d.x, d.y, d.z});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);

    // Comes second because its LIT_LIT field names the array above.
    kxcOutputArrayHead(chain, "KXS_LIGHTPTR", "kxlightptr_", ident, true);
    // The numeric type goes along with the opening line, and the next line spells the same type by
    // name for the C source.
    kxwPrint(chain, "!g!gi", "%s%s(\n", {"\t", "LIGHTPTR", form.type});
    kxwPrintText(chain, "%s%s( %s ),\n", {"\t\t", "LIT_TYPE", form.typeName});
    kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "LIT_LIT", "kxlight_", ident});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
    kxwPrintText(chain, "/* LIGHT END */\n\n");
    kxwEndChunk(chain);
}

// Opens the output, writes a comment header that announces the pointer record, then the chunk, and
// closes the output again. The result of closing is the result of the function.
int kxcOutputSpecularLightFile(const KXC_LIGHT* light, const KXCSpecularLightForm& form) {
    if (light->kind != kParallel) return 0;
    const std::string name = SpecName(light);
    KXWriter* chain = nullptr;
    const int code = zqcOpenOutputFiles(&chain, name.c_str(), KXC_DATA_LIGHT);
    // A code of 0 without a writer means that the output is skipped, which is not an error.
    if (code != 0 || !chain) return code;
    kxcPrintLog("\nOutput Light File : %s\n", zqcOutputFileNames());
    kxwPrintText(chain, "/*\n");
    const std::string head = zqcOutputHeaderText();
    kxwPrintText(chain, "%s", {head});
    // kxcOutputSpecularLight derives its identifier from the same name in the same way, so the
    // header lists the symbol that the chunk defines.
    const std::string ident = kxcCIdent(name.c_str());
    kxwPrintText(chain, "\t%s\t: %s%s\n", {"KXS_LIGHTPTR", "kxlightptr_", ident});
    kxwPrintText(chain, "*/\n\n");
    kxcOutputSpecularLight(chain, light, name.c_str(), form);
    kxwPrintText(chain, "%s\n", {"/* End of File */"});
    return zqcCloseOutputFiles(chain);
}

bool kxcOutputSpecularLightChunk(KXWriter* chain, const KXC_LIGHT* light, const KXCSpecularLightForm& form) {
    if (light->kind != kParallel) return false;
    // Uses the same name as the separate file, so both outputs define the same symbols.
    kxcOutputSpecularLight(chain, light, SpecName(light).c_str(), form);
    return true;
}
