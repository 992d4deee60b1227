// Texture phase, per picture: the image front end converts the picture into
// the target's texture file in the output folder. Pictures of one run that would land on
// the same output name from different sources get distinct names.
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "pixlo.h"
#include "platform/path.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"

namespace {

// Output name (letter case folded, as on Windows) -> the source it holds.
std::map<std::string, std::string> g_outputNames;

std::string Folded(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// The base name the picture is written under: its own unless another source
// of this run already took it.
std::string ClaimName(const std::string& stem, const std::string& extension, const std::string& source) {
    auto [at, fresh] = g_outputNames.emplace(Folded(stem + extension), source);
    if (fresh || at->second == source) return stem;
    for (int n = 2;; ++n) {
        std::string candidate = stem + "_" + std::to_string(n);
        auto [slot, added] = g_outputNames.emplace(Folded(candidate + extension), source);
        if (added || slot->second == source) return candidate;
    }
}

}  // namespace

void zqcSetPixloCallbacks() {
    PixloSetWarningCallback(zqcPixloWarning);
    PixloSetErrorCallback(zqcPixloError);
    PixloSetMessageCallback(zqcPixloMessage);
}

void zqcClearPixloCallbacks() {
    PixloSetWarningCallback(nullptr);
    PixloSetErrorCallback(nullptr);
    PixloSetMessageCallback(nullptr);
}

void zqcResetTextureNames() { g_outputNames.clear(); }

int zqcPrepareTexture(KXC_PICTURE* picture, int32_t pixelFormat, const std::string& sourcePath,
                      const KXRConvertOptions* options, std::string* written) {
    if (written) written->clear();
    const std::string source = FullPath(sourcePath);
    const std::string fileName = kxplat::BaseName(source);
    const std::string stem = kxplat::ReplaceExtension(fileName, "");
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    if (!back) return zqcCheckTargetBackEnd();
    const std::string extension = back->textureExtension;
    const std::string name = ClaimName(stem, extension, source);
    if (name != stem) {
        const std::string converted = name + extension;
        kxcWarning("[Warning : Convert %s]\"%s\" is also the output of another picture; written as \"%s\"",
                   fileName.c_str(), (stem + extension).c_str(), converted.c_str());
        if (zqcSetText(&picture->convertedFileName, converted.c_str()) != 0) return KXC_ERR_MEMORY;
    }

    PixloTexSettings settings{};
    settings.globalIndex = picture->number;
    settings.paletteBank = picture->word;
    settings.textureType = options->textureType;
    settings.pixelFormat = pixelFormat;
    settings.mipmapOn = options->mipmapOn;
    settings.maxMipLevel = options->maxMipLevel;
    settings.target = back->textureTarget;
    const std::string folder = kxplat::ToNativePath(options->outputDirName);
    PixloImageInfo info{};
    zqcFinishTextureMessages(false);
    zqcTakeTextureErrors();
    const int result = PixloPrepareTextureAs(&info, options->forceTexConv, source.c_str(),
                                             folder.empty() ? nullptr : folder.c_str(),
                                             name != stem ? name.c_str() : nullptr, &settings);
    if (result == 1001) return KXC_ERR_MEMORY;
    zqcFinishTextureMessages(result != 0 && result != PIXLO_ERR_OPEN);
    const std::string reasons = zqcTakeTextureErrors();
    if (result == PIXLO_ERR_OPEN) {
        kxcWarning("[Error : Convert %s]texture file not found (%d): \"%s\"", fileName.c_str(), result,
                   source.c_str());
        return 0;
    }
    if (result != 0) {
        kxcWarning("[Error : Convert %s]not converted (%d): %s", fileName.c_str(), result,
                   reasons.empty() ? "the texture library gave no reason" : reasons.c_str());
        return 0;
    }
    if (result == 0 && written) *written = info.fileName;
    return 0;
}
