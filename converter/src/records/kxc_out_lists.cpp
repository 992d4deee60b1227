// Morph target lists, name lists and texture file lists.
#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"
#include "records/kxc_out_lists.h"
#include "model/zqc_model.h"


namespace {

constexpr int32_t kSortByName = 1;

// The sort table lives in the run's pool, as every conversion allocation.
struct PoolTable {
    explicit PoolTable(int32_t count)
        : entries(count > 0 ? static_cast<KXCNameEntry*>(ZQC_MALLOC(sizeof(KXCNameEntry) * size_t(count))) : nullptr) {}
    ~PoolTable() { zqcFree(entries); }
    PoolTable(const PoolTable&) = delete;
    PoolTable& operator=(const PoolTable&) = delete;
    KXCNameEntry* entries;
};

void SortByName(KXCNameEntry* entries, int32_t count) {
    std::sort(entries, entries + count,
              [](const KXCNameEntry& a, const KXCNameEntry& b) { return kxcCompareNameEntry(&a, &b) < 0; });
}

// One {index, name} element of a name array; the binary keeps the raw name.
void OutputNameElement(KXWriter* chain, const char* row, const char* indexMacro, const char* nameMacro,
                       int32_t index, const char* name) {
    kxwPrintText(chain, "\t%s(\n", {row});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {indexMacro, index});
    kxwPrintBinary(chain, "g", {name});
    const std::string text = kxcCString(name);
    kxwPrintText(chain, "\t\t%s( \"%s\" )\n", {nameMacro, text});
    kxwPrintText(chain, "\t),\n");
}

struct NameListKind {
    const char* structName;
    const char* prefix;
    const char* row;
    const char* typeMacro;
    const char* countMacro;
    const char* arrayMacro;
    const char* sortNames[2];
    const char* arrayPrefix;
};

constexpr NameListKind kMorphNames{"KXS_MORPHTARGETNAMELIST",
                                   "kxmorphtgtnamelist_",
                                   "MTNAMELIST",
                                   "MTNL_TYPE",
                                   "MTNL_N_MORPHTARGET",
                                   "MTNL_NAMELIST",
                                   {"KXE_MORPHTARGETNAME_SORTTYPE_INDEX", "KXE_MORPHTARGETNAME_SORTTYPE_NAME"},
                                   "kxmorphtgtname_"};
constexpr NameListKind kMaterialNames{"KXS_MATERIALNAMELIST",
                                      "kxmatnamelist_",
                                      "MATERIALNAMELIST",
                                      "MANL_TYPE",
                                      "MANL_N_MATERIAL",
                                      "MANL_NAMELIST",
                                      {"KXE_MATERIALNAME_SORTTYPE_INDEX", "KXE_MATERIALNAME_SORTTYPE_NAME"},
                                      "kxmatname_"};
constexpr NameListKind kNodeNames{"KXS_NODENAMELIST",
                                  "kxnodenamelist_",
                                  "NODENAMELIST",
                                  "NDNL_TYPE",
                                  "NDNL_N_NODE",
                                  "NDNL_NAMELIST",
                                  {"KXE_NODENAME_SORTTYPE_INDEX", "KXE_NODENAME_SORTTYPE_NAME"},
                                  "kxnodename_"};

void OutputNameListRecord(KXWriter* chain, const NameListKind& kind, const std::string& name, bool byName,
                          int32_t count) {
    kxcOutputArrayHead(chain, kind.structName, kind.prefix, name, true);
    kxwPrintText(chain, "\t%s(\n", {kind.row});
    kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {kind.typeMacro, kind.sortNames[byName ? 1 : 0], byName ? 1 : 0});
    kxcOutputIntField(chain, kind.countMacro, count, ",\n");
    kxcOutputPointerField(chain, kind.arrayMacro, kind.arrayPrefix, name, count > 0, "\n");
    kxwPrintText(chain, "\t)\n");
    kxcOutputArrayEnd(chain);
}

const char* MinFilterName(int32_t v) {
    static constexpr const char* kNames[] = {
        "KXD_MIN_LINEAR",
        "KXD_MIN_NEAREST_MIPMAP_NEAREST",
        "KXD_MIN_NEAREST_MIPMAP_LINEAR",
        "KXD_MIN_LINEAR_MIPMAP_NEAREST",
        "KXD_MIN_LINEAR_MIPMAP_LINEAR",
        "KXD_MIN_ANISOTROPIC2",
        "KXD_MIN_ANISOTROPIC2_MIPMAP_NEAREST",
        "KXD_MIN_ANISOTROPIC2_MIPMAP_LINEAR",
        "KXD_MIN_ANISOTROPIC4",
        "KXD_MIN_ANISOTROPIC4_MIPMAP_NEAREST",
        "KXD_MIN_ANISOTROPIC4_MIPMAP_LINEAR",
        "KXD_MIN_ANISOTROPIC8",
        "KXD_MIN_ANISOTROPIC8_MIPMAP_NEAREST",
        "KXD_MIN_ANISOTROPIC8_MIPMAP_LINEAR",
    };
    return v >= 1 && v <= 14 ? kNames[v - 1] : "KXD_MIN_NEAREST";
}

const char* MagFilterName(int32_t v) { return v == 1 ? "KXD_MAG_LINEAR" : "KXD_MAG_NEAREST"; }

// The ancestor of `node` at `level` (1 = root); -1 when there is none.
int32_t AncestorAt(const KXC_OBJECT* object, int32_t node, int32_t depth, int32_t level) {
    for (int32_t d = depth; d > level && node >= 0 && node < object->nodes.count; --d) node = object->nodes[node].parent;
    return node >= 0 && node < object->nodes.count ? node : -1;
}

}  // namespace

int kxcCompareNameEntry(const KXCNameEntry* a, const KXCNameEntry* b) { return std::strcmp(a->name, b->name); }

std::string kxcNodeTreePrefix(const KXC_OBJECT* object, int32_t node) {
    const int32_t depth = kxcNodeDepth(object, node);
    std::string prefix;
    prefix.reserve(size_t(depth) * 2);
    for (int32_t level = 1; level < depth; ++level) {
        const int32_t ancestor = AncestorAt(object, node, depth, level);
        prefix += ' ';
        prefix += ancestor >= 0 && object->nodes[ancestor].nextSibling >= 0 ? '|' : ' ';
    }
    if (depth > 0) prefix += " +";
    return prefix;
}

void kxcOutputMorphTargetPtrs(KXWriter* chain, KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    if (o->vertexFormat == ZQC_VERTEX_FORMAT_COMMON) kxcOutputMorphTargetVertexListsCommon(chain, object);
    else if (back && back->morphTargetVertices) back->morphTargetVertices(chain, object);
    const std::string name = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_MORPHTARGETPTR", "kxmorphtgtptrlist_", name);
    for (int32_t i = 0; i < object->morph.nameCount; ++i) {
        const std::string label = kxcCIdent(object->morph.names[i]);
        kxwPrintText(chain, "\tMRPHTGTPTR(\n");
        kxcOutputIntField(chain, "MRPH_N_VTXLIST", object->meshes.count, ",\n");
        kxcOutputPointerField(chain, "MRPH_VTXLISTPTR_LIST", "kxmorphtgtptr_", label, true, "\n");
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

int kxcOutputMorphTargetList(KXWriter* chain, KXC_OBJECT* object, uint32_t /*dataKind*/) {
    if (object->morph.nameCount <= 0 || object->morph.listIndex == -1 || !object->morph.names) return 0;
    kxcPrintLog("MORPHTARGETLIST\n");
    kxcPrintLog("\tnMorphTarget : %d\n", object->morph.nameCount);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_MORPHTARGETLIST), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* MORPH TARGET START */\n\n");
    kxcOutputMorphTargetPtrs(chain, object);
    const std::string name = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_MORPHTARGETLIST", "kxmorphtgtlist_", name, true);
    kxwPrintText(chain, "\tMRPHTGTLIST(\n");
    kxcOutputIntField(chain, "MRPH_N_MRPHTGT", object->morph.nameCount, ",\n");
    kxcOutputPointerField(chain, "MRPH_MRPHTGTPTR_LIST", "kxmorphtgtptrlist_", name, true, "\n");
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
    kxwPrintText(chain, "/* MORPH TARGET END */\n\n");
    kxwEndChunk(chain);
    return 0;
}

int kxcOutputMorphTargetNameList(KXWriter* chain, KXC_OBJECT* object) {
    const int32_t count = std::max(object->morph.nameCount, 0);
    PoolTable table(count);
    if (count > 0 && !table.entries) {
        kxcError(KXC_ERR_MEMORY, "Memory allocation error.[MorphTargetNameList]");
        return KXC_ERR_MEMORY;
    }
    for (int32_t i = 0; i < count; ++i) {
        const KXC_TEXT* names = object->morph.sceneNames ? object->morph.sceneNames : object->morph.names;
        table.entries[i] = {i, names ? names[i].c_str() : ""};
    }
    const bool byName = kxcRecordOptions()->morphTgtNameListSortType == kSortByName;
    if (byName) SortByName(table.entries, count);

    const std::string name = kxcCIdent(object->name);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_MORPHTGTNAMELIST), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* MORPHTARGETNAMELIST START */\n\n");
    if (count > 0) {
        kxcOutputArrayHead(chain, "KXS_MORPHTARGETNAME", "kxmorphtgtname_", name);
        for (int32_t i = 0; i < count; ++i)
            OutputNameElement(chain, "MTNAME", "MTNM_IDX", "MTNM_NAME", table.entries[i].index, table.entries[i].name);
        kxcOutputArrayEnd(chain);
    }
    OutputNameListRecord(chain, kMorphNames, name, byName, count);
    kxwPrintText(chain, "/* MORPHTARGETNAMELIST END */\n\n");
    kxwEndChunk(chain);
    return 0;
}

int kxcOutputMaterialNameList(KXWriter* chain, KXC_OBJECT* object) {
    const std::string name = kxcCIdent(object->name);
    const int32_t count = object->materialNames.count;
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_MATERIALNAMELIST), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* MATERIALNAMELIST START */\n\n");
    if (count > 0) {
        kxcOutputArrayHead(chain, "KXS_MATERIALNAME", "kxmatname_", name);
        for (int32_t i = 0; i < count; ++i) {
            const KXC_MATERIALNAME& e = object->materialNames[i];
            // The fixed name field may arrive unterminated; never read past it.
            const std::string text(e.name, strnlen(e.name, sizeof e.name));
            OutputNameElement(chain, "MATERIALNAME", "MANM_IDX", "MANM_NAME", e.index, text.c_str());
        }
        kxcOutputArrayEnd(chain);
    }
    OutputNameListRecord(chain, kMaterialNames, name, kxcRecordOptions()->matNameListSortType == kSortByName, count);
    kxwPrintText(chain, "/* MATERIALNAMELIST END */\n\n");
    kxwEndChunk(chain);
    return 0;
}

void kxcOutputNodeTreeComment(KXWriter* chain, const KXC_OBJECT* object) {
    const std::string objectName = kxcCComment(object->name.c_str());
    kxwPrintText(chain, "/*\n");
    kxwPrintText(chain, " Object \"%s\" NodeTree\n", {objectName});
    for (int32_t i = 0; i < object->nodes.count; ++i) {
        const KXC_NODE& n = object->nodes[i];
        const std::string prefix = kxcNodeTreePrefix(object, i);
        const std::string nodeName = kxcCComment(n.name.c_str());
        kxwPrintText(chain, "%3d:%s %s", {i, prefix, nodeName});
        if (n.runtimeFlags & (0x4000 | 0x8000)) kxwPrintText(chain, "  (Joint1)");
        else if (n.runtimeFlags & 0x10000) kxwPrintText(chain, "  (Joint2)");
        else if (n.runtimeFlags & 0x2000) kxwPrintText(chain, "  (Effector)");
        kxwPrintText(chain, "\n");
    }
    kxwPrintText(chain, "*/\n\n");
}

void kxcOutputNodeNames(KXWriter* chain, const KXC_OBJECT* object, const KXCNameEntry* order, int32_t count,
                        const std::string& name) {
    kxcOutputArrayHead(chain, "KXS_NODENAME", "kxnodename_", name);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = order ? order[i].index : i;
        OutputNameElement(chain, "NODENAME", "NDNM_IDX", "NDNM_NAME", index, object->nodes[index].name.c_str());
    }
    kxcOutputArrayEnd(chain);
}

int kxcOutputNodeNameList(KXWriter* chain, KXC_OBJECT* object) {
    const int32_t count = object->nodes.count;
    const bool byName = kxcRecordOptions()->nodeNameListSortType == kSortByName;
    int code = 0;
    PoolTable table(byName ? count : 0);
    if (byName && count > 0) {
        if (!table.entries) {
            kxcError(KXC_ERR_MEMORY, "Memory allocation error (Node Name Sort Table)");
            code = KXC_ERR_MEMORY;
        } else {
            for (int32_t i = 0; i < count; ++i) table.entries[i] = {i, object->nodes[i].name.c_str()};
            SortByName(table.entries, count);
        }
    }
    const std::string name = kxcCIdent(object->name);
    kxcOutputNodeTreeComment(chain, object);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_NODENAMELIST), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* NODENAMELIST START */\n\n");
    if (count > 0) kxcOutputNodeNames(chain, object, table.entries, count, name);
    OutputNameListRecord(chain, kNodeNames, name, byName, count);
    kxwPrintText(chain, "/* NODENAMELIST END */\n\n");
    kxwEndChunk(chain);
    return code;
}

void kxcOutputTexFiles(KXWriter* chain, const KXC_OBJECT* object, const std::string& name) {
    kxcOutputArrayHead(chain, "KXS_TEXFILE", "kxtexfile_", name);
    for (int32_t i = 0; i < object->pictures.count; ++i) {
        const KXC_PICTURE& p = object->pictures[i];
        kxwPrintText(chain, "\tTEXFILE(\n");
        kxwPrintBinary(chain, "ig", {0, p.convertedFileName.c_str()});
        const std::string file = kxcCString(p.convertedFileName.c_str());
        kxwPrintText(chain, "\t\t%s( \"%s\" ),\n", {"TF_FILENAME", file});
        kxwPrint(chain, "!g!g!gss", "\t\t%s( %s, %s )\n",
                 {"TF_FILTER", MinFilterName(p.minFilter), MagFilterName(p.magFilter), p.minFilter, p.magFilter});
        kxwPrintBinary(chain, "ii", {0, 0});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

void kxcOutputTexFileListRecord(KXWriter* chain, const KXC_OBJECT* object, const std::string& name) {
    kxcOutputArrayHead(chain, "KXS_TEXFILELIST", "kxtexfilelist_", name, true);
    kxwPrintText(chain, "\tTEXFILELIST(\n");
    kxcOutputIntField(chain, "TFL_N_TEXFILE", object->pictures.count, ",\n");
    kxcOutputPointerField(chain, "TFL_TEXFILE", "kxtexfile_", name, true, "\n");
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

int kxcOutputTextureList(KXWriter* chain, KXC_OBJECT* object) {
    if (object->pictures.count <= 0) return 0;
    const std::string name = kxcCIdent(object->name);
    kxcPrintLog("TEXFILELIST\n");
    kxcPrintLog("\tnTex : %d\n", object->pictures.count);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_TEXFILELIST), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* TEXLIST START */\n\n");
    kxcOutputTexFiles(chain, object, name);
    kxcOutputTexFileListRecord(chain, object, name);
    kxwPrintText(chain, "/* TEXLIST END */\n\n");
    kxwEndChunk(chain);
    return 0;
}
