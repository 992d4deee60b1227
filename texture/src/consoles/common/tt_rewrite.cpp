// Container rewriting: index chunk updates and the Twiddled-Mipmap layout switch.
#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

int gToDma = 0;
int gToOld = 0;

// Sets the two words of a leading index chunk, or puts a new chunk in front when the file does not
// start with one. A value of -1 leaves its word alone; with both at -1 the call succeeds without
// reading or writing a file, even if another output path is given.
int UpdateIndex(const char* inputPath, const char* outputPath, const int32_t values[2], uint32_t id, bool bigEndian) {
    if (values[0] == -1 && values[1] == -1) return TT_OK;
    int32_t size = 0;
    auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, inputPath));
    if (!image) return TT_ERR_LAST;
    uint8_t* index = nullptr;
    uint8_t fresh[16];
    // Only a chunk at offset 0 counts, and it needs 8 bytes of header and 8 of payload because
    // both words are accessed below.
    bool present = size >= 16 && ttGet32(image + 4) >= 8 &&
                   (static_cast<uint32_t>(image[0]) << 24 | image[1] << 16 | image[2] << 8 | image[3]) == id;
    if (present) {
        // Points into the file image, so the edits below change the bytes that are written back.
        index = image;
    } else {
        // The new chunk is written in front of the file.
        uint8_t* cursor = fresh;
        // Zeroing matters for a word whose value is -1: it is not stored below and so stays 0 in
        // the new chunk.
        memset(fresh, 0, sizeof fresh);
        TTBufWriteChunkHeader(&cursor, id, 8, 1);
        index = fresh;
    }
    // Word 0 is at byte 8 and word 1 at byte 12, just after the chunk header. For big-endian files
    // a stored 00 00 00 01 is read as 0x01000000 and swapped to 1; put does the reverse.
    auto get = [&](int word) {
        uint32_t v = ttGet32(index + 8 + 4 * word);
        return bigEndian ? ttSwap32(v) : v;
    };
    auto put = [&](int word, uint32_t v) { ttPut32(index + 8 + 4 * word, bigEndian ? ttSwap32(v) : v); };
    // Without an output name the input file is overwritten, which works because its content is
    // already in memory.
    const char* output = TTIsValidString(outputPath) ? outputPath : inputPath;
    TTMessage("[INPUT] : %s\n", inputPath);
    if (values[0] != -1) {
        TTMessage("[UPDATE GLOBAL INDEX 0x%lx -> 0x%lx]\n", static_cast<unsigned long>(get(0)),
                  static_cast<unsigned long>(static_cast<uint32_t>(values[0])));
        put(0, static_cast<uint32_t>(values[0]));
    }
    if (values[1] != -1) {
        TTMessage("[UPDATE PALETTE BANK ID %d -> %d]\n", static_cast<int>(get(1)), values[1]);
        put(1, static_cast<uint32_t>(values[1]));
    }
    TTMessage("[OUTPUT] : %s\n", output);
    // Either the first part is empty and the image carries the edits, or the 16 new bytes precede
    // an unchanged image.
    TTBytes parts[2] = {{present ? nullptr : fresh, present ? 0 : 16}, {image, size}};
    int result = ttWriteWholeFile(output, parts, 2);
    TTFree(image);
    return result == TT_ERR_NO_NAME ? TT_ERR_OPEN : result;
}

}  // namespace

extern "C" {

int TTUpdateIndexChunk(const char* inputPath, const char* outputPath, const int32_t values[2]) {
    return UpdateIndex(inputPath, outputPath, values, TT_ID_GBIX, false);
}

int TTUpdateGcIndexChunk(const char* inputPath, const char* outputPath, const int32_t values[2]) {
    return UpdateIndex(inputPath, outputPath, values, TT_ID_GCIX, true);
}

// Since -1 means no change, an index of -1 (0xFFFFFFFF) cannot be stored through this call; it
// returns TT_OK and writes nothing.
int TTUpdateGlobalIndex(const char* inputPath, const char* outputPath, int32_t globalIndex) {
    const int32_t values[2] = {globalIndex, -1};
    return TTUpdateIndexChunk(inputPath, outputPath, values);
}

int TTUpdateGcGlobalIndex(const char* inputPath, const char* outputPath, int32_t globalIndex) {
    const int32_t values[2] = {globalIndex, -1};
    return TTUpdateGcIndexChunk(inputPath, outputPath, values);
}

// Returns the earlier setting so that a caller can put it back afterwards.
int TTSetConvertToDma(int flag) {
    int previous = gToDma;
    gToDma = flag;
    return previous;
}

int TTSetConvertToOldMipmap(int flag) {
    int previous = gToOld;
    gToOld = flag;
    return previous;
}

int TTGetConvertToDma(void) { return gToDma; }
int TTGetConvertToOldMipmap(void) { return gToOld; }

// Switches the first PVRT chunk between categories 0x02 and 0x12, which differ by four pad bytes
// in front of the texels. A file already in the wanted layout, or of another category, gives a
// warning and TT_OK with no output written, so TT_OK alone does not prove that the output exists.
int TTConvertTwiddledMipmapDma(const char* inputPath, const char* outputPath, int toDma) {
    int32_t size = 0;
    auto* image = static_cast<uint8_t*>(TTReadWholeFile(&size, inputPath));
    if (!image) return TT_ERR_LAST;
    // Walk the chunks; each length is checked against what is left.
    int64_t at = 0;
    // Offset 0 is a valid place for the chunk, so -1 marks that none was found.
    int64_t chunk = -1;
    while (at + 8 <= size) {
        uint32_t id = static_cast<uint32_t>(image[at]) << 24 | image[at + 1] << 16 | image[at + 2] << 8 | image[at + 3];
        uint32_t length = ttGet32(image + at + 4);
        if (id == TT_ID_PVRT) {
            chunk = at;
            break;
        }
        // The 64-bit position cannot wrap: a length of 0xFFFFFFFF carries it past the end of the
        // file and the loop stops.
        at += 8 + static_cast<int64_t>(length);
    }
    if (chunk < 0) {
        TTWarning("not found [PVRT] chunk in %s\n", inputPath);
        TTFree(image);
        return TT_ERR_NO_CHUNK;
    }
    uint32_t length = ttGet32(image + chunk + 4);
    int64_t fieldsEnd = chunk + 16;
    // The type, width and height, and for the DMA layout its pad, must be there.
    if (fieldsEnd > size || length < 8 || (!toDma && (fieldsEnd + 4 > size || length < 12))) {
        TTWarning("not found [PVRT] chunk in %s\n", inputPath);
        TTFree(image);
        return TT_ERR_TRUNCATED;
    }
    TTMessage("[INPUT] : %s\n", inputPath);
    uint32_t type = ttGet32(image + chunk + 8);
    unsigned category = (type >> 8) & 0xFF;
    if (category == 0x02) {
        if (!toDma) {
            TTWarning("already converted to old Twiddled-Mipmap, abort\n");
            TTFree(image);
            return TT_OK;
        }
        TTMessage("[CONVERT Twiddled-Mipmap -> Twiddled-Mipmap DMA]\n");
    } else if (category == 0x12) {
        if (toDma) {
            TTWarning("already converted to Twiddled-Mipmap DMA, abort\n");
            TTFree(image);
            return TT_OK;
        }
        TTMessage("[CONVERT Twiddled-Mipmap DMA -> old Twiddled-Mipmap]\n");
    } else {
        TTWarning("incorrect type, must be inputted Twiddled-Mipmap format\n");
        TTFree(image);
        return TT_OK;
    }
    const char* output = TTIsValidString(outputPath) ? outputPath : inputPath;
    TTMessage("[OUTPUT] : %s\n", output);
    // Only the category byte is replaced, so the pixel format and the upper half survive: 0x0201
    // becomes 0x1201.
    ttPut32(image + chunk + 8, (type & ~0xFF00u) | (toDma ? 0x1200u : 0x0200u));
    // The chunk length has to follow the pad, or a reader would look for the next chunk four bytes
    // off.
    ttPut32(image + chunk + 4, toDma ? length + 4 : length - 4);
    static const uint8_t kPad[4] = {0, 0, 0, 0};
    int32_t head = static_cast<int32_t>(fieldsEnd);
    int32_t restStart = toDma ? head : head + 4;
    // The head runs through the width and height and includes any chunks before PVRT. With PVRT at
    // offset 16 it is 32 bytes long; going to DMA adds the pad after it, and going back resumes
    // copying at byte 36. Chunks after PVRT are copied along with the rest.
    TTBytes parts[3] = {{image, head}, {kPad, toDma ? 4 : 0}, {image + restStart, size - restStart}};
    int result = ttWriteWholeFile(output, parts, 3);
    TTFree(image);
    return result == TT_ERR_NO_NAME ? TT_ERR_OPEN : result;
}

}  // extern "C"
