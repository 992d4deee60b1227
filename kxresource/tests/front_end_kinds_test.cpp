// The per-kind functions of the front end's build: every kind reads back
// what it wrote, beside all the others in one file, and inits its own list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kxr.h"
#include "test_support.h"

namespace {

using kxrtest::TempDirTest;

struct Kind {
    const char* name;
    int32_t (*read)(const char*, void*);
    int32_t (*write)(const char*, const void*);
    KxrOptions* (*init)(KxrOptions*);
    const char* chunk;
    const char* entry;  // the entry written, null: the chunk type's name
    bool builtin;       // outside the built-in list a write fails
};

template <typename R, int32_t (*Read)(const char*, R*)>
int32_t ReadAny(const char* file, void* r) { return Read(file, static_cast<R*>(r)); }
template <typename R, int32_t (*Write)(const char*, const R*)>
int32_t WriteAny(const char* file, const void* r) { return Write(file, static_cast<const R*>(r)); }

#define KIND(kind, record, init, chunk, entry, builtin) \
    Kind{#kind, &ReadAny<record, kxrRead##kind>, &WriteAny<record, kxrWrite##kind>, init, chunk, entry, builtin}
const Kind kKinds[] = {
    KIND(PS2ConvertOptions, KXRConvertOptions, kxrInitPS2ConvertOptions, "PS2ConvertOptions", nullptr, true),
    KIND(GCConvertOptions, KXRConvertOptions, kxrInitGCConvertOptions, "GCConvertOptions", nullptr, true),
    KIND(XboxConvertOptions, KXRConvertOptions, kxrInitXboxConvertOptions, "XboxConvertOptions", nullptr, true),
    KIND(PCConvertOptions, KXRConvertOptions, kxrInitPCConvertOptions, "PCConvertOptions", nullptr, true),
    KIND(QVConvertOptions, KXRConvertOptions, kxrInitQVConvertOptions, "TorvelinConvertOptions", nullptr, true),
    KIND(PSPConvertOptions, KXRConvertOptions, kxrInitPSPConvertOptions, "PSPConvertOptions", nullptr, true),
    KIND(MQ12ConvertOptions, KXRConvertOptions, kxrInitMQ12ConvertOptions, "MQ12ConvertOptions", nullptr, true),
    KIND(DXG20ConvertOptions, KXRConvertOptions, kxrInitDXG20ConvertOptions, "DirectXG20ConvertOptions", nullptr, true),
    KIND(PS3ConvertOptions, KXRConvertOptions, kxrInitPS3ConvertOptions, "PS3ConvertOptions", nullptr, true),
    KIND(X360ConvertOptions, KXRConvertOptions, kxrInitX360ConvertOptions, "Xbox360ConvertOptions", nullptr, true),
    KIND(GLES11ConvertOptions, KXRConvertOptions, kxrInitGLES11ConvertOptions, "GLES11ConvertOptions", nullptr, true),
    KIND(ZQRExportOptions, ZQRExportOptions, kxrInitZQRExportOptions, "ZQRExportOptions", nullptr, true),
    KIND(PS2TexConvertOptions, KXRTexConvertOptions, kxrInitPS2TexConvertOptions, "PS2TexConvertOptions", nullptr, true),
    KIND(GCTexConvertOptions, KXRTexConvertOptions, kxrInitGCTexConvertOptions, "GCTexConvertOptions", nullptr, true),
    KIND(XboxTexConvertOptions, KXRTexConvertOptions, kxrInitXboxTexConvertOptions, "XboxTexConvertOptions", nullptr, true),
    KIND(PCTexConvertOptions, KXRTexConvertOptions, kxrInitPCTexConvertOptions, "PCTexConvertOptions", nullptr, true),
    KIND(QVTexConvertOptions, KXRTexConvertOptions, kxrInitQVTexConvertOptions, "TorvelinTexConvertOptions", nullptr, true),
    KIND(DXG20TexConvertOptions, KXRTexConvertOptions, kxrInitDXG20TexConvertOptions, "DirectXG20TexConvertOptions", nullptr, true),
    KIND(PSPTexConvertOptions, KXRTexConvertOptions, kxrInitPSPTexConvertOptions, "PSPTexConvertOptions", nullptr, false),
    KIND(QLTexConvertOptions, KXRTexConvertOptions, kxrInitQLTexConvertOptions, "QLTexConvertOptions", nullptr, true),
    KIND(PS3TexConvertOptions, KXRTexConvertOptions, kxrInitPS3TexConvertOptions, "PS3TexConvertOptions", nullptr, true),
    KIND(X360TexConvertOptions, KXRTexConvertOptions, kxrInitX360TexConvertOptions, "Xbox360TexConvertOptions", nullptr, true),
    KIND(GLES11TexConvertOptions, KXRTexConvertOptions, kxrInitGLES11TexConvertOptions, "GLES11TexConvertOptions", nullptr, true),
    KIND(PS2PalConvertOptions, KXRTexConvertOptions, kxrInitPS2PalConvertOptions, "PS2PalConvertOptions", nullptr, true),
    KIND(GCPalConvertOptions, KXRTexConvertOptions, kxrInitGCPalConvertOptions, "GCPalConvertOptions", nullptr, true),
    KIND(PSPPalConvertOptions, KXRTexConvertOptions, kxrInitPSPPalConvertOptions, "PSPPalConvertOptions", nullptr, false),
    KIND(QLPalConvertOptions, KXRTexConvertOptions, kxrInitQLPalConvertOptions, "QLPalConvertOptions", nullptr, true),
    KIND(ZQRBaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "ZQRBaseExportOptions", true),
    KIND(PS2BaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "PS2BaseExportOptions", true),
    KIND(GCBaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "GCBaseExportOptions", true),
    KIND(XboxBaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "XboxBaseExportOptions", true),
    KIND(QVBaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "QVBaseExportOptions", true),
    KIND(PSPBaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "PSPBaseExportOptions", true),
    KIND(MQ12BaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "MQ12BaseExportOptions", true),
    KIND(DXG20BaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "DXG20BaseExportOptions", true),
    KIND(PS3BaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "PS3BaseExportOptions", true),
    KIND(X360BaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "X360BaseExportOptions", true),
    KIND(GLES11BaseExportOptions, KXRBaseExportOptions, kxrInitKXRBaseExportOptions, "KXRBaseExportOptions", "GLES11BaseExportOptions", true),
    KIND(KXGCMaterialAttributePreset, KXRMaterialAttributePreset, kxrInitKXGCMaterialAttributePreset, "KXGCMaterialAttributePreset", nullptr, true),
    KIND(KXPS2MaterialAttributePreset, KXRMaterialAttributePreset, kxrInitKXPS2MaterialAttributePreset, "KXPS2MaterialAttributePreset", nullptr, true),
    KIND(KXXBMaterialAttributePreset, KXRMaterialAttributePreset, kxrInitKXXBMaterialAttributePreset, "KXXBMaterialAttributePreset", nullptr, true),
};
#undef KIND

const KXRChunkType* TypeOf(const Kind& k) {
    KxrOptions list{};
    k.init(&list);
    return list.getType ? list.getType() : nullptr;
}

// The defaults with every switch, text, whole and float number changed, so a field
// that is not written or not read back shows.
std::vector<unsigned char> Changed(const KXRChunkType* type, int seed) {
    std::vector<unsigned char> r(type->recordSize);
    type->setDefaults(r.data());
    for (int32_t i = 0; i < type->fieldCount; ++i) {
        const KXRField& f = type->fields[i];
        unsigned char* at = r.data() + f.offset;
        int32_t n;
        std::memcpy(&n, at, sizeof n);
        if (f.type == KXR_FIELD_SWITCH) {
            n = !n;
            std::memcpy(at, &n, sizeof n);
        } else if (f.type == KXR_FIELD_INT32 || f.type == KXR_FIELD_LONG || f.type == KXR_FIELD_UINT32) {
            n += 3 + seed;
            std::memcpy(at, &n, sizeof n);
        } else if (f.type == KXR_FIELD_FLOAT) {
            // Exact in the file's decimal form, unlike a default such as 4/3.
            const float v = 0.5f + float(seed);
            std::memcpy(at, &v, sizeof v);
        } else if (f.type == KXR_FIELD_TEXT64) {
            std::snprintf(reinterpret_cast<char*>(at), 64, "k%d_%d", seed, int(i));
        } else if (f.type == KXR_FIELD_TEXT256) {
            std::snprintf(reinterpret_cast<char*>(at), 256, "k%d_%d", seed, int(i));
        }
    }
    return r;
}

size_t FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

class FrontEndKinds : public TempDirTest {};

TEST_F(FrontEndKinds, EveryKindReadsBackWhatItWroteBesideTheOthers) {
    const std::string file = Path("all.kxr");
    std::vector<std::vector<unsigned char>> written;
    int seed = 0;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const KXRChunkType* type = TypeOf(k);
        ASSERT_NE(type, nullptr);
        written.push_back(Changed(type, seed++));
        const int32_t r = k.write(file.c_str(), written.back().data());
        if (k.builtin) {
            EXPECT_EQ(r, &k == kKinds ? KXR_FILE_DONE : KXR_FILE_UPDATED);
        } else {
            EXPECT_EQ(r, KXR_FILE_FAIL);
        }
    }
    // The flag names the library wrote it reads without a word.
    static std::vector<std::string> warned;
    static const KXRChunkType* reading = nullptr;
    warned.clear();
    kxrSetValueWarningCallback([](const char* chunk, const char*, const char* field, const char* value, const char*) {
        const KXRField* f = kxrFindField(reading, field);
        if (f && f->type == KXR_FIELD_FLAGS) warned.push_back(std::string(chunk) + " " + field + " " + value);
    });
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const Kind& k = kKinds[i];
        SCOPED_TRACE(k.name);
        const KXRChunkType* type = TypeOf(k);
        reading = type;
        std::vector<unsigned char> back(type->recordSize, 0xA5);
        const int32_t r = k.read(file.c_str(), back.data());
        if (k.builtin) {
            EXPECT_EQ(r, KXR_FILE_DONE);
            EXPECT_EQ(back, written[i]) << "first difference at byte " << FirstDifference(back, written[i]);
        } else {
            // Never written, read as the defaults.
            std::vector<unsigned char> defaults(type->recordSize);
            type->setDefaults(defaults.data());
            EXPECT_EQ(r, KXR_FILE_NOENTRY);
            EXPECT_EQ(back, defaults);
        }
    }
    kxrSetValueWarningCallback(nullptr);
    EXPECT_TRUE(warned.empty()) << ::testing::PrintToString(warned);
}

TEST_F(FrontEndKinds, InitGivesTheKindsChunkTypeAndEntriesWriteUnderTheirNames) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const KXRChunkType* type = TypeOf(k);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->name, k.chunk);
    }
    // One tool's base export options are not another's.
    const std::string file = Path("base.kxr");
    KXRBaseExportOptions zqr, ps2;
    kxrGetKXRBaseExportOptionsType()->setDefaults(&zqr);
    ASSERT_EQ(kxrWriteZQRBaseExportOptions(file.c_str(), &zqr), KXR_FILE_DONE);
    EXPECT_EQ(kxrReadPS2BaseExportOptions(file.c_str(), &ps2), KXR_FILE_NOENTRY);
    KxrOptions list{};
    kxrInitKXRBaseExportOptions(&list);
    EXPECT_EQ(kxrReadFileOptions(file.c_str(), &list), KXR_FILE_DONE);
    ASSERT_EQ(list.count, 1);
    EXPECT_STREQ(list.entries[0].name, "ZQRBaseExportOptions");
    kxrFreeKxrOptions(&list);
}

}  // namespace
