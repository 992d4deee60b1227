// Texture phase: every picture of every object goes through the image front
// end into the target's texture files; problems come back as warnings, only
// running out of memory ends the phase.
#include <string>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "platform/path.h"

namespace {

int g_textureCounter = 0;
// Source file name of the picture in conversion, for the image front end's messages.
std::string g_textureLabel;

int32_t ChoosePixelFormat(const KXRConvertOptions* o, const KXC_PICTURE& p) {
    if (p.mapKind == 0) {
        if (p.flags & 0x1000000) return o->objNrmMapPixelFormat;
        if (p.flags & 0x2000000) return o->compressNrmMapPixelFormat;
        return o->tanNrmMapPixelFormat;
    }
    if (p.mapKind >= 5 && p.mapKind <= 19) {
        const int32_t byKind[] = {
            o->specMapPixelFormat,   o->shinMapPixelFormat,  o->dualParaMapPixelFormat, o->envMskMapPixelFormat,
            o->mulMapPixelFormat,    o->addMapPixelFormat,   o->opacMapPixelFormat,     o->user1MapPixelFormat,
            o->user2MapPixelFormat,  o->user3MapPixelFormat, o->user4MapPixelFormat,    o->user5MapPixelFormat,
            o->user6MapPixelFormat,  o->user7MapPixelFormat, o->user8MapPixelFormat,
        };
        return byKind[p.mapKind - 5];
    }
    if (p.flags & 0x200) return o->pixelFormat_T;
    if (p.flags & 0x400) return o->pixelFormat_P;
    return o->pixelFormat_O;
}

}  // namespace

void zqcPixloWarning(const char* text) { kxcWarning("[Warning : Convert %s]%s", g_textureLabel.c_str(), text); }

// Texture problems never stop a conversion: errors arrive as warnings.
void zqcPixloError(const char* text) { kxcWarning("[Error : Convert %s]%s", g_textureLabel.c_str(), text); }

void zqcPixloMessage(const char* text) { kxcPrintLog("[Convert %s]%s\n", g_textureLabel.c_str(), text); }

int zqcConvertObjectTextures(const KXRConvertOptions* o, KXC_ARRAY<KXC_PICTURE>* pictures) {
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    if (!back) return zqcCheckTargetBackEnd();
    zqcSetPixloCallbacks();
    for (int32_t i = 0; i < pictures->count; ++i) {
        KXC_PICTURE& p = (*pictures)[i];
        const std::string source = kxplat::ToNativePath(p.fileName.c_str());
        g_textureLabel = kxplat::BaseName(source);
        const std::string converted = kxplat::ReplaceExtension(kxplat::BaseName(source), back->textureExtension);
        if (zqcSetText(&p.convertedFileName, converted.c_str()) != 0) {
            kxcError(KXC_ERR_MEMORY, "[Convert Texture Error]Memory allocation error.");
            zqcClearPixloCallbacks();
            return KXC_ERR_MEMORY;
        }
        if (o->outputTexture) {
            std::string written;
            const int code = zqcPrepareTexture(&p, ChoosePixelFormat(o, p), source, o, &written);
            if (code == KXC_ERR_MEMORY) {
                kxcError(KXC_ERR_MEMORY, "[Convert Texture Error]Memory allocation error.");
                zqcClearPixloCallbacks();
                return KXC_ERR_MEMORY;
            }
            if (!written.empty()) {
                if (KXCOutputFileCallback report = zqcOutputFileCallback()) {
                    KXCOutputFileInfo info{};
                    const std::string path = kxplat::JoinPath(kxplat::ToNativePath(o->outputDirName), written);
                    std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
                    info.fileType = KXC_FILE_BINARY;
                    info.dataKind = KXC_DATA_TEXTUREFILE;
                    report(&info);
                }
            }
        }
        zqcReportProgress(++g_textureCounter);
    }
    zqcClearPixloCallbacks();
    return 0;
}

int zqcConvertTextures(KXC_SCENE* scene, const KXRConvertOptions* o) {
    if (!o->outputObject) return 0;
    zqcSetProgressStep(ZQC_PROGRESS_TEXTURE, zqcGetProgressStepCount(1, scene, o));
    zqcReportProgress(0);
    g_textureCounter = 0;
    zqcResetTextureNames();
    for (int32_t i = 0; i < scene->objects.count; ++i) {
        const int code = zqcConvertObjectTextures(o, &scene->objects[i].pictures);
        if (code != 0) return code;
    }
    return 0;
}
