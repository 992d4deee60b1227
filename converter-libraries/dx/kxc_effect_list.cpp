// Effect list chunk and its separate file.
#include "kxc_effect_list.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "records/kxc_out_common.h"
#include "kxwriter.h"
#include "platform/path.h"
#include "driver/zqc_internal.h"

namespace {

constexpr uint32_t kEffectListKind = 0x2000;

int16_t TechniqueOf(const KXC_OBJECT* object, int32_t materialIndex) {
    if (materialIndex < 0 || materialIndex >= object->materials.count) return -1;
    const int32_t t = object->materials[materialIndex].customShaderIndex;
    return t < 0 || t >= object->customShaders.shaderCount ? int16_t(-1) : int16_t(t);
}

struct OpenFile {
    std::unique_ptr<KXWOutputFile> file;
    KXCOutputFileInfo info;
};

std::string Extension(char letter, int fileType) {
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::string{l, fileType == KXC_FILE_BINARY ? 'k' : 't', 'e'};
}

}  // namespace

uint32_t kxcEffectListChunkId(char letter) {
    return uint32_t('K') << 24 | uint32_t(uint8_t(letter)) << 16 | uint32_t('E') << 8 | uint32_t('F');
}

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
        for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
            for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                kxwPrint(chain, "s", "% 6d,", {TechniqueOf(object, g->materialIndex)});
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

std::string zqcOutputHeaderText(const KXC_SCENE* scene) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char time[64];
    std::strftime(time, sizeof time, "%a %b %e %H:%M:%S %Y\n", &local);
    const std::string creator = kxcGetCreatorText();
    return creator.empty() ? zqcFormat("\t%s (Data from %s)\n\tCreate\t: %s", kxcGetVersion(), scene->tool.c_str(), time)
                           : zqcFormat("\t%s\n\tCreate\t: %s", creator.c_str(), time);
}

int zqcOutputEffectListFile(const KXC_OBJECT* object, const KXRConvertOptions* options,
                            const KXEffectListTarget& target, const std::string& header) {
    if (object->customShaders.shaderCount <= 0 || object->customShaders.fileCount <= 0) return 0;

    struct Kind {
        int fileType;
        uint32_t mode;
    };
    const uint32_t order = target.bigEndian ? KXW_MODE_BIG_ENDIAN : 0u;
    const Kind text{KXC_FILE_TEXT, KXW_MODE_TEXT}, binary{KXC_FILE_BINARY, KXW_MODE_BINARY | order},
        dump{KXC_FILE_DUMP, KXW_MODE_DUMP | order};
    std::vector<Kind> kinds;
    switch (options->outputFileType) {
        case 1: kinds = {binary}; break;
        case 2: kinds = {text, binary}; break;
        case 3: kinds = {text, binary, dump}; break;
        default: kinds = {text}; break;
    }

    kxcResetError();
    const std::string folder = kxplat::ToNativePath(options->outputDirName);
    const uint32_t infoId = uint32_t('K') << 24 | uint32_t(uint8_t(target.letter)) << 16 | uint32_t('I') << 8 | 'F';
    std::vector<OpenFile> files;
    KXWriter* chain = nullptr;
    std::string names, binaryLabel;
    for (const Kind& kind : kinds) {
        std::string path = folder;
        if (!path.empty() && path.back() != '/') path += '/';
        path += object->name.c_str();
        path += '.' + Extension(target.letter, kind.fileType);
        if (kind.fileType == KXC_FILE_DUMP) path += ".dump";
        OpenFile entry{nullptr, {}};
        std::snprintf(entry.info.path, sizeof entry.info.path, "%s", path.c_str());
        entry.info.fileType = kind.fileType;
        entry.info.dataKind = kEffectListKind;
        if (!zqcOpenOutputFile(&entry.info, path)) {
            if (const int code = kxcGetLastError()) {
                kxwDeleteHandle(chain);
                return code;
            }
            continue;  // skipped by the overwrite answer
        }
        const std::string base = kxplat::BaseName(path);
        if (kind.fileType == KXC_FILE_BINARY) binaryLabel = base;
        const std::string label = kind.fileType == KXC_FILE_DUMP ? binaryLabel : base;
        entry.file = std::make_unique<KXWOutputFile>(path);
        KXWriter* grown = chain ? kxwAddHandle(chain, entry.file.get(), kind.mode, infoId, label)
                                : kxwCreateHandle(entry.file.get(), kind.mode, infoId, label);
        if (!grown) {
            kxcError(KXC_ERR_MEMORY, "Create Handle Error : %s", path.c_str());
            kxwDeleteHandle(chain);
            return KXC_ERR_MEMORY;
        }
        chain = grown;
        if (!names.empty()) names += ", ";
        names += base;
        files.push_back(std::move(entry));
    }
    if (!chain) return 0;

    kxcPrintLog("\nOutput Effect List File : %s\n", names.c_str());
    const std::string name = kxcCIdent(object->name);
    kxwPrintText(chain, "/*\n");
    const std::string frame = kxcCComment(header);  // scene texts cannot end the comment
    kxwPrintText(chain, "%s", {frame});
    kxwPrintText(chain, "\t%s\t: %s%s\n", {"KXS_EFFECTLIST", "kxeffectlist_", name});
    kxwPrintText(chain, "*/\n\n");
    kxcOutputEffectList(chain, object, target);
    kxwPrintText(chain, "%s\n", {"/* End of File */"});
    kxwDeleteHandle(chain);

    int code = kxcGetLastError();
    if (code == 0) {
        for (OpenFile& f : files) {
            if (!f.file->Commit()) {
                kxcError(KXC_ERR_FILE_OPEN, "File Open Error : %s", f.info.path);
                code = KXC_ERR_FILE_OPEN;
                break;
            }
        }
    }
    if (code != 0) {
        for (OpenFile& f : files) std::remove(f.info.path);
        return code;
    }
    if (KXCOutputFileCallback report = zqcOutputFileCallback())
        for (OpenFile& f : files) report(&f.info);
    return 0;
}
