// The DDS writer: source texels, mip chain, level skip and dither, then the
// packed or compressed levels as a file, a list entry or C-source text.
#include <cstdlib>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"
#include "ttlib.h"

namespace {

int DdsBits(int format) {
    switch (format) {
        case 1: return 24;
        case 2: case 3: case 16: case 33: case 34: case 35: case 36: case 37: return 32;
        case 4: case 5: case 6: case 7: case 10: case 11: case 21: return 16;
        // P8 is left out: no palette would go with its indices.
        case 8: case 9: case 20: return 8;
        default: return 0;
    }
}

}  // namespace

extern "C" {

int TTWriteDdsTexture(uint32_t category) {
    PVR_Input* input = TTGetWorkingInput();
    TTConvertSettings* W = TTGetWorkingSettings();
    auto done = [&](int result) {
        PVR_FreeInput(input);
        return result;
    };
    if (category != 0xA000) {
        TTError("Error : unsupported texture type = %08x\n", category);
        return done(TT_ERR_UNSUPPORTED);
    }
    if (int r = TTLoadSourceTexels(input, W->inputPath)) return done(r);
    int bits = DdsBits(W->pixelFormat);
    if (!bits) {
        const char* name = TTGetDdsFormatName(W->pixelFormat);
        TTError("Error : DDS pixel format %d (%s) has no texel packing; no texture written\n", W->pixelFormat,
                name ? name : "unknown");
        return done(TT_ERR_UNSUPPORTED);
    }
    const TTTexelLevel& top = input->levels[0];
    if (!top.texels || top.width < 1 || top.height < 1) return done(TT_ERR_CONTENT);
    int smallest = TTLog2Min(top.width, top.height);
    bool repeat = W->writerSwitch2 != 0;
    bool lacks = input->MipmapCnt <= smallest || !input->levels[smallest].texels;
    if (W->mipmap && lacks) {
        if (int r = ttBuildMipChain(input, smallest, repeat)) return done(r);
    }
    int skip = W->baseLevel;
    if (skip > 0) {
        if (skip > smallest) {
            TTError("Error : Bat texture output level size = %d %d(MAX SIZE)\n", skip, smallest);
            return done(TT_ERR_UNSUPPORTED);
        }
        if (!W->mipmap) {
            for (int i = 1; i < TT_MAX_LEVELS; ++i) TTFree(input->levels[i].texels), input->levels[i] = {};
            input->MipmapCnt = 1;
            if (int r = ttBuildMipChain(input, smallest, repeat)) return done(r);
        }
    }
    if (W->dither)
        for (int i = 0; i < input->MipmapCnt; ++i)
            if (input->levels[i].texels) TTDitherLevel(&input->levels[i], W->alphaDither);

    TTEncodedTexture* packed = nullptr;
    // Rows were flipped when the texels were loaded.
    int r = TTPackDdsLevels(&packed, input, bits, W->mipmap, category, W->pixelFormat, 0);
    if (r != TT_OK) return done(r);
    uint8_t* data = nullptr;
    int32_t size = 0;
    r = TTCompressDdsLevels(&data, &size, packed->levelCount - skip, packed, W->outputHasAlpha ? 0 : 1);
    if (r == TT_OK) {
        uint32_t type = static_cast<uint32_t>(packed->typeCode);
        int w = packed->levels[0].width, h = packed->levels[0].height;
        if (W->addToTextureList)
            r = TTAddDdsListEntry(W->globalIndex, type, w, h, packed, data, size, 1);
        else if (W->writerSwitch1)
            r = TTAddDdsListEntry(W->globalIndex, type, w, h, packed, data, size, 0);
        else if (!TTWriteDdsFile(W->outputPath, W->globalIndex, type, w, h, packed, data, size))
            r = TT_ERR_LAST;
        else if (W->makeSourceText &&
                 !TTWriteDdsSourceFile(W->textOutputPath, W->globalIndex, static_cast<uint32_t>(W->paletteBank), type,
                                       w, h, packed, data, size))
            r = TT_ERR_LAST;
        if (r == TT_OK) {
            W->info.typeCode = static_cast<int32_t>(type);
            W->info.bitsPerTexel = bits;
        }
    }
    std::free(data);
    TTFreeDdsLevels(&packed);
    return done(r);
}

}  // extern "C"
