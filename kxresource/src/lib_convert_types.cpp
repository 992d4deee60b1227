// The conversion chunk types of the earlier option build (0.87.0x) that the
// converter libraries and the front end link. That build's record is 2460
// bytes and ends in four words no field describes; its field lists are ours
// less the twelve fields added since, plus `xsiForPeltaExport`, which was
// dropped since. Field tables and layout are derived from the current types
// so that the two builds cannot drift apart by hand; the defaults are that
// build's own (lib_convert_defaults.cpp).
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chunk_types.h"
#include "kxr.h"
#include "lib_convert_defaults.h"

namespace kxr {
namespace {

// Fields of the current build that the earlier one does not have.
constexpr std::string_view kAddedSince[] = {
    "outputFileCompress", "instanceToMesh",     "separateMatNameListFile", "separateMorphTgtNameListFile",
    "maxMtxRoundMode",    "maxUseTexOutputAmount", "xsiGetPeltaMatAttr",  "xsiUseTangentSpace",
    "xsiResetActor",      "xsiUseCameraProj",   "xsiUseTargetName",        "xsiResetPointAt",
};
// The GLES 1.1 type of the earlier build had no DDS container yet.
constexpr std::string_view kGLES11AddedSince[] = {
    "texture", "ddsFormat_O", "ddsFormat_T", "ddsFormat_P", "interleaveVertices",
};

constexpr const char* kPelta = "xsiForPeltaExport";
// It stood where xsiGetPeltaMatAttr stands now.
constexpr std::string_view kPeltaAfter = "xsiSeparateMotionTrack";
// The earlier record keeps an unnamed word here.
constexpr std::string_view kGapAfter = "debugComment";

const KXREnumItem kGLES11TextureTypes[] = {{0, "PVR"}};
constexpr int32_t kOglEtc = 10;

// Conversion types of the earlier build; GLES 2.0 and PS Vita came later.
constexpr const char* kTypeNames[] = {
    "PS2ConvertOptions",        "GCConvertOptions",      "XboxConvertOptions", "PCConvertOptions",
    "TorvelinConvertOptions",   "GLES11ConvertOptions",  "PSPConvertOptions",  "MQ12ConvertOptions",
    "DirectXG20ConvertOptions", "Xbox360ConvertOptions", "PS3ConvertOptions",  "KXRConvertOptions",
};
constexpr size_t kTypeCount = std::size(kTypeNames);

bool IsGLES11(const KXRChunkType* type) { return std::strcmp(type->name, "GLES11ConvertOptions") == 0; }

size_t Width(int32_t fieldType) { return fieldType == KXR_FIELD_TEXT256 ? 256 : 4; }

template <size_t N>
bool Listed(const std::string_view (&names)[N], const char* name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// One default value resolved to its place in the record.
struct DefaultStep {
    size_t offset;
    int32_t fieldType;
    const lib::DefaultValue* value;
};

struct LibType {
    KXRChunkType type{};
    std::vector<KXRField> fields;
    std::vector<DefaultStep> defaults;  // the common part, then the target's
};

struct Registry {
    LibType types[kTypeCount];
    std::vector<std::string> unresolved;

    Registry();
};

const Registry& Types();

template <size_t I>
void LibDefaults(void* record) {
    if (!record) return;
    auto* out = static_cast<unsigned char*>(record);
    std::memset(out, 0, KXR_LIB_CONVERT_RECORD_SIZE);
    for (const DefaultStep& step : Types().types[I].defaults) {
        unsigned char* at = out + step.offset;
        if (step.fieldType == KXR_FIELD_TEXT256) {
            std::snprintf(reinterpret_cast<char*>(at), 256, "%s", step.value->text ? step.value->text : "");
        } else if (step.fieldType == KXR_FIELD_FLOAT) {
            const float v = static_cast<float>(step.value->number);
            std::memcpy(at, &v, sizeof v);
        } else {
            const int32_t v = static_cast<int32_t>(step.value->number);
            std::memcpy(at, &v, sizeof v);
        }
    }
}

template <size_t... I>
constexpr auto MakeThunks(std::index_sequence<I...>) {
    return std::array<void (*)(void*), sizeof...(I)>{&LibDefaults<I>...};
}
constexpr auto kThunks = MakeThunks(std::make_index_sequence<kTypeCount>());

}  // namespace

// Field lists in the current table order, less what came later.
std::vector<KXRField> lib::EarlierConvertFields(const KXRChunkType* current, bool asGLES11) {
    static const std::vector<KXREnumItem> gles11PixelFormatO = [] {
        std::vector<KXREnumItem> items;
        for (const KXRField* f = kxrFindField(CurrentType("GLES11ConvertOptions"), "pixelFormat_O"); f;) {
            for (int32_t i = 0; i < f->enumCount; ++i)
                if (f->enumItems[i].value != kOglEtc) items.push_back(f->enumItems[i]);
            break;
        }
        return items;
    }();
    std::vector<KXRField> out;
    for (int32_t i = 0; i < current->fieldCount; ++i) {
        KXRField f = current->fields[i];
        if (Listed(kAddedSince, f.name)) continue;
        if (asGLES11 && Listed(kGLES11AddedSince, f.name)) continue;
        if (asGLES11 && std::strcmp(f.name, "pixelFormat_O") == 0) {
            f.enumItems = gles11PixelFormatO.data();
            f.enumCount = static_cast<int32_t>(gles11PixelFormatO.size());
        }
        out.push_back(f);
        if (f.name == kPeltaAfter)
            out.push_back(KXRField{KXR_FIELD_SWITCH, kPelta, offsetof(KXRConvertOptions, xsiGetPeltaMatAttr), nullptr,
                                   0, nullptr, nullptr});
        if (asGLES11 && std::strcmp(f.name, "maxMipLevel") == 0)
            out.push_back(KXRField{KXR_FIELD_ENUM, "textureType", offsetof(KXRConvertOptions, textureType),
                                   kGLES11TextureTypes, 1, nullptr, nullptr});
    }
    return out;
}

namespace {

Registry::Registry() {
    // Every field of the earlier build gets one place, in the order of the
    // current record; texts take 256 bytes, everything else a word.
    struct Slot {
        long order;  // twice the current offset, +1 for what follows it
        size_t width;
        int32_t fieldType;
    };
    std::map<std::string, Slot> slots;
    std::vector<KXRField> lists[kTypeCount];
    for (size_t t = 0; t < kTypeCount; ++t) {
        const KXRChunkType* current = CurrentType(kTypeNames[t]);
        lists[t] = lib::EarlierConvertFields(current, IsGLES11(current));
        // The record was one layout for all types: the GLES 1.1 fields that
        // its type did not list yet still had their places.
        for (const KXRField& f : lib::EarlierConvertFields(current, false)) {
            const long order = 2 * static_cast<long>(f.offset) + (f.name == std::string_view(kPelta) ? 1 : 0);
            slots.emplace(f.name, Slot{order, Width(f.type), f.type});
        }
    }
    std::multimap<long, std::pair<std::string, size_t>> ordered;
    for (const auto& [name, slot] : slots) ordered.emplace(slot.order, std::make_pair(name, slot.width));
    std::map<std::string, size_t, std::less<>> offsetOf;
    size_t at = 0;
    for (const auto& [order, named] : ordered) {
        offsetOf[named.first] = at;
        at += named.second;
        if (named.first == kGapAfter) at += 4;
    }
    // Defaults reach every field of the record, also those a type does not list.
    auto resolve = [&](std::span<const lib::DefaultValue> values, std::vector<DefaultStep>& steps) {
        for (const lib::DefaultValue& v : values) {
            auto it = offsetOf.find(std::string_view(v.field));
            if (it == offsetOf.end()) {
                unresolved.emplace_back(v.field);
                continue;
            }
            steps.push_back(DefaultStep{it->second, slots.find(v.field)->second.fieldType, &v});
        }
    };

    for (size_t t = 0; t < kTypeCount; ++t) {
        LibType& lt = types[t];
        const KXRChunkType* current = CurrentType(kTypeNames[t]);
        lt.fields = std::move(lists[t]);
        for (KXRField& f : lt.fields) f.offset = offsetOf[f.name];
        resolve(lib::CommonDefaults(), lt.defaults);
        resolve(lib::TargetDefaults(current->name), lt.defaults);
        lt.type = KXRChunkType{current->name, lt.fields.data(), static_cast<int32_t>(lt.fields.size()),
                               kThunks[t], KXR_LIB_CONVERT_RECORD_SIZE};
    }
}

const Registry& Types() {
    static const Registry registry;
    return registry;
}

}  // namespace
}  // namespace kxr

namespace kxr::lib {
std::vector<std::string> UnresolvedDefaultNames() { return Types().unresolved; }
}  // namespace kxr::lib

extern "C" const KXRChunkType* kxrGetLibConvertOptionsType(const char* typeName) {
    if (!typeName) return nullptr;
    for (const kxr::LibType& t : kxr::Types().types)
        if (std::strcmp(t.type.name, typeName) == 0) return &t.type;
    return nullptr;
}
