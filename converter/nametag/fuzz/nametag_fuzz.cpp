// Fuzz entry: the name tag decoders. The first byte picks the decoder, the
// rest is the name, copied into a block of exactly its size so a read past
// its zero is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kxnametag.h"

namespace {

// The writer takes the decoded record back into a name of bounded size,
// which must then read back to the same record when the tag fits.
template <class R>
void Rewrite(const char* name, const R& attr, int (*encode)(char*, size_t, const R*), int (*decode)(R*, const char*)) {
    char buffer[256 + 1024];
    std::strncpy(buffer, name, 256);
    buffer[256] = '\0';
    if (encode(buffer, sizeof buffer, &attr) < 0) return;
    R again;
    decode(&again, buffer);
    char twice[sizeof buffer];
    std::memcpy(twice, buffer, sizeof buffer);
    if (encode(twice, sizeof twice, &again) < 0 || std::strcmp(twice, buffer) != 0) std::abort();
}

void DecodePsp(const char* name) {
    KXPspMaterialNameAttr attr;
    if (kxDecodePspMaterialNameAttr(&attr, name) < 0) std::abort();
    char text[4];
    for (const KXPspLayerAttr& layer : attr.layer)
        if (kxWritePspBlendCode(text, sizeof text, &layer) > 3) std::abort();
    Rewrite(name, attr, kxEncodePspMaterialNameAttr, kxDecodePspMaterialNameAttr);
}

void DecodeMaterial(const char* name) {
    KXMaterialNameAttr attr;
    if (kxDecodeMaterialNameAttr(&attr, name) < 0) std::abort();
    // The encoder reads the decoded record back into a name of bounded size.
    char buffer[512 + KX_MATERIAL_NAME_ATTR_TAG_MAX + 1];
    std::strncpy(buffer, name, 512);
    buffer[512] = '\0';
    kxEncodeMaterialNameAttr(buffer, sizeof buffer, &attr);
}

void DecodeNode(const char* name) {
    kxSetNameAttrPrefix("Kn");
    kxRegisterNodeNameAttrs();
    kxRegisterObjectNameAttrs();
    kxSortNameAttrs();
    if (kxParseNameAttrs(name)) kxBuildNameAttrName();
}

void DecodeXbox(const char* name) {
    KXXboxMaterialNameAttr attr;
    if (kxDecodeXboxMaterialNameAttr(&attr, name) < 0) std::abort();
    // The writers never give more than their codes hold.
    char text[8];
    if (kxWriteXboxBlendCode(text, sizeof text, &attr.material) > 4) std::abort();
    for (const KXXboxTexAttr& t : attr.texture)
        if (kxWriteXboxFilterCode(text, sizeof text, &t) > 3) std::abort();
    Rewrite(name, attr, kxEncodeXboxMaterialNameAttr, kxDecodeXboxMaterialNameAttr);
}

// Each decode is carried over to the other console's record and back.
void DecodePs2(const char* name) {
    KXPs2MaterialNameAttr attr;
    if (kxDecodePs2MaterialNameAttr(&attr, name) < 0) std::abort();
    Rewrite(name, attr, kxEncodePs2MaterialNameAttr, kxDecodePs2MaterialNameAttr);
    KXGcMaterialNameAttr gc;
    kxConvertMaterialNameAttrPs2ToGc(&gc, &attr);
    kxConvertMaterialNameAttrGcToPs2(&attr, &gc);
}

void DecodeGc(const char* name) {
    KXGcMaterialNameAttr attr;
    if (kxDecodeGcMaterialNameAttr(&attr, name) < 0) std::abort();
    Rewrite(name, attr, kxEncodeGcMaterialNameAttr, kxDecodeGcMaterialNameAttr);
    KXPs2MaterialNameAttr ps2;
    kxConvertMaterialNameAttrGcToPs2(&ps2, &attr);
    kxConvertMaterialNameAttrPs2ToGc(&attr, &ps2);
}

void DecodeMq12(const char* name) {
    KXMq12MaterialNameAttr attr;
    if (DecodeMaterialNameMQ12(&attr, name) < 0) std::abort();
    Rewrite(name, attr, EncodeMaterialNameMQ12, DecodeMaterialNameMQ12);
}

void DecodeGles11(const char* name) {
    KXGles11MaterialNameAttr attr;
    if (DecodeMaterialNameGLES11(&attr, name) < 0) std::abort();
    Rewrite(name, attr, EncodeMaterialNameGLES11, DecodeMaterialNameGLES11);
}

using Decoder = void (*)(const char*);
// New decoders go at the end, so the corpus keeps its meaning.
const Decoder kDecoders[] = {DecodePsp,  DecodeMaterial, DecodeNode, DecodeXbox,
                             DecodePs2,  DecodeGc,       DecodeMq12, DecodeGles11};
constexpr size_t kDecoderCount = sizeof kDecoders / sizeof kDecoders[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Decoder decode = kDecoders[data[0] % kDecoderCount];
    // Names end at their first zero, as they do in the scene.
    const size_t length = strnlen(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<char[]> name(new char[length + 1]);
    std::memcpy(name.get(), data + 1, length);
    name[length] = '\0';
    decode(name.get());
    return 0;
}
