// The effect list chunk of the Direct3D family, in its own file or in the
// object file.
#include "d3d9/kxc_out_d3d9.h"

#include "driver/zqc_target.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"

namespace {

// Writes an object's effect files, technique names and per-group technique numbers as one chunk.
// kxcOutputObjectEffectListDX asks kxcHasEffectList first, takes the target letter and byte order
// from the record options and hands over to kxcOutputEffectList. That writes up to three arrays
// and then the list record that refers to them by name, so the arrays come first. TechniqueOf
// turns a group's material index into its technique number, and kxcTechniqueIndexCount gives the
// length of that array.
int16_t TechniqueOf(const KXC_OBJECT* object, int32_t materialIndex) {
    if (materialIndex < 0 || materialIndex >= object->materials.count) return -1;
    const int32_t t = object->materials[materialIndex].customShaderIndex;
    // The range test runs on the full 32-bit index, before the cast to the 16-bit array element.
    // With three shaders, 2 stays 2, while 3 and -5 both become -1.
    return t < 0 || t >= object->customShaders.shaderCount ? int16_t(-1) : int16_t(t);
}

}  // namespace

// The first character sits in the top byte: letter 'X' gives 0x4B584546. The cast to uint8_t keeps
// a negative char from spreading sign bits over the 'K'.
uint32_t kxcEffectListChunkId(char letter) {
    return uint32_t('K') << 24 | uint32_t(uint8_t(letter)) << 16 | uint32_t('E') << 8 | uint32_t('F');
}

// Adds up the stored group counts without walking the groups. kxcOutputEffectList does walk them,
// so groups.count has to agree with the linked list, or the written count and the array length
// differ.
int32_t kxcTechniqueIndexCount(const KXC_OBJECT* object) {
    int32_t n = 0;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) n += s->groups.count;
    return n;
}

void kxcOutputEffectList(KXWriter* chain, const KXC_OBJECT* object, const KXEffectListTarget& target) {
    const std::string name = kxcCIdent(object->name);
    const KXC_CUSTOMSHADERLIST& list = object->customShaders;
    // Chunk sizes are little-endian in every file, big-endian ones too.
    kxwBeginChunk(chain, kxcEffectListChunkId(target.letter), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* EFFECTLIST START */\n\n");

    if (list.fileCount > 0) {
        kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"KXS_EFFECTFILE", "kxeffectfile_", name});
        kxwPrintText(chain, "{\n");
        for (int32_t i = 0; i < list.fileCount; ++i) {
            // Windows paths carry backslashes: the literal must keep the bytes.
            const std::string file = kxcCString(list.fileNames[i].c_str());
            kxwPrintText(chain, "%s%s(\n", {"\t", "EFFFILE"});
            kxwPrint(chain, "!g!gi", "%s%s( %u ),\n", {"\t\t", "EFFFILE_TYPE", 0u});
            // The name goes out twice: the raw bytes through kxwPrintBinary, the escaped literal
            // through the text line that follows.
            kxwPrintBinary(chain, "g", {list.fileNames[i].c_str()});
            kxwPrintText(chain, "%s%s( \"%s\" )\n", {"\t\t", "EFFFILE_FILENAME", file});
            kxwPrintText(chain, "%s),\n", {"\t"});
        }
        kxwPrintText(chain, "};\n\n");
    }

    if (list.shaderCount > 0) {
        kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"KXS_TECHNIQUENAME", "kxtechniquename_", name});
        kxwPrintText(chain, "{\n");
        for (int32_t i = 0; i < list.shaderCount; ++i) {
            const KXC_CUSTOMSHADER& t = list.shaders[i];
            const std::string technique = kxcCString(t.technique.c_str());
            kxwPrintText(chain, "%s%s(\n", {"\t", "TECHNAME"});
            kxwPrint(chain, "!g!gi", "%s%s( %u ),\n", {"\t\t", "TECHNAME_TYPE", 0u});
            kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "TECHNAME_EFFFILE_IDX", t.index});
            kxwPrintBinary(chain, "g", {t.technique.c_str()});
            kxwPrintText(chain, "%s%s( \"%s\" )\n", {"\t\t", "TECHNAME_NAME", technique});
            kxwPrintText(chain, "%s),\n", {"\t"});
        }
        kxwPrintText(chain, "};\n\n");
    }

    // An empty array is no valid C initialiser: without groups the pointer is NULL.
    const int32_t written = kxcTechniqueIndexCount(object);
    if (written > 0) {
        kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"Sint16", "kxtechniqueidx_", name});
        kxwPrintText(chain, "{\n");
        kxwPrintText(chain, "%s", {"\t"});
        int32_t n = 0;
        // An entry carries no group id, so its position is its sole link to the group: subobjects
        // in list order, then the groups of each in list order.
        for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
            for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                kxwPrint(chain, "s", "% 6d,", {TechniqueOf(object, g->materialIndex)});
                // Breaks the row after 16 entries. This affects the layout of the text and not the
                // values.
                if (++n % 16 == 0) kxwPrintText(chain, "\n%s", {"\t"});
            }
        }
        kxwPrintText(chain, "\n");
        kxwPrintText(chain, "};\n\n");
    }

    kxwPrint(chain, "S!gT2", "%s %s%s[] =\n", {"KXS_EFFECTLIST", "kxeffectlist_", name});
    kxwPrintText(chain, "{\n");
    kxwPrintText(chain, "%s%s(\n", {"\t", "EFFLIST"});
    kxwPrint(chain, "!g!gi", "%s%s( %u ),\n", {"\t\t", "EFFLIST_TYPE", 0u});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "EFFLIST_N_EFFFILE", list.fileCount});
    // The test has to match the one that guarded the array above, since the C source would
    // otherwise name an array that was not written. The two lists below follow the same rule.
    if (list.fileCount > 0)
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "EFFLIST_EFFFILELIST", "kxeffectfile_", name});
    else
        kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t\t", "EFFLIST_EFFFILELIST"});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "EFFLIST_N_TECHNAME", list.shaderCount});
    if (list.shaderCount > 0)
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "EFFLIST_TECHNAMELIST", "kxtechniquename_", name});
    else
        kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t\t", "EFFLIST_TECHNAMELIST"});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "EFFLIST_N_TECHIDX", written});
    if (written > 0)
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "EFFLIST_TECHIDXLIST", "kxtechniqueidx_", name});
    else
        kxwPrint(chain, "!g!gP0", "%s%s( NULL )\n", {"\t\t", "EFFLIST_TECHIDXLIST"});
    kxwPrintText(chain, "%s),\n", {"\t"});
    kxwPrintText(chain, "};\n\n");

    kxwEndChunk(chain);
    kxwPrintText(chain, "/* EFFECTLIST END */\n\n");
}

// Both parts are needed: an object with effect files but no shaders, or shaders but no files, gets
// no chunk from kxcOutputObjectEffectListDX.
bool kxcHasEffectList(const KXC_OBJECT* object) {
    return object->customShaders.shaderCount > 0 && object->customShaders.fileCount > 0;
}

void kxcOutputObjectEffectListDX(KXWriter* chain, const KXC_OBJECT* object) {
    if (!kxcHasEffectList(object)) return;
    const KXRConvertOptions* options = kxcRecordOptions();
    kxcOutputEffectList(chain, object, {zqcTargetLetter(options), zqcTargetBigEndian(options)});
}
