// Files whose header claims a bigger picture than their data can fill are
// refused before the picture is allocated; files packed as tightly as their
// format allows still load.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "load/tt_load_api.h"
#include "support/tt_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TT_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TT_HEAP_HOOKS 1
#endif
#endif

#ifdef TT_HEAP_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// The largest heap block asked for since StartWatchingHeap, seen through the
// sanitizer's allocation hooks.
std::atomic<size_t> gLargest{0};

// False in builds without the hooks: nothing is watched there.
bool StartWatchingHeap() {
#ifdef TT_HEAP_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
                                      [](const volatile void*, size_t size) {
                                          size_t seen = gLargest.load();
                                          while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
                                          }
                                      },
                                      [](const volatile void*) {}) != 0;
    gLargest = 0;
    return installed;
#else
    return false;
#endif
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
Bytes Repeat(const Bytes& unit, size_t times) {
    Bytes all;
    for (size_t i = 0; i < times; ++i) all.insert(all.end(), unit.begin(), unit.end());
    return all;
}
void Le16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Be16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void Be32(Bytes& b, uint32_t v) { Be16(b, v >> 16), Be16(b, v & 0xFFFF); }

constexpr int kHuge = TT_LOAD_MAX_SIDE;
constexpr int kFlat = 256;

// ---- builders, one small one per format ----

Bytes Tga(int type, int side, int bits, const Bytes& map, const Bytes& data) {
    Bytes b = {0, uint8_t(map.empty() ? 0 : 1), uint8_t(type)};
    Le16(b, 0), Le16(b, uint32_t(map.size() / 3)), b.push_back(map.empty() ? 0 : 24);
    Le16(b, 0), Le16(b, 0), Le16(b, uint32_t(side)), Le16(b, uint32_t(side));
    b.insert(b.end(), {uint8_t(bits), 0x20});
    return Cat({b, map, data});
}

Bytes Pix(int side, const Bytes& runs) {
    return Cat({{uint8_t(side >> 8), uint8_t(side), uint8_t(side >> 8), uint8_t(side), 0, 0, 0, 0, 0, 24}, runs});
}

Bytes Pic(int side, const Bytes& packet, const Bytes& data) {
    Bytes b(104, 0);
    b[0] = 0x53, b[1] = 0x80, b[2] = 0xF6, b[3] = 0x34;
    b[92] = uint8_t(side >> 8), b[93] = uint8_t(side), b[94] = uint8_t(side >> 8), b[95] = uint8_t(side);
    return Cat({b, packet, data});
}

Bytes Chunk(const char* id, const Bytes& data) {
    Bytes c(id, id + 4);
    Be32(c, uint32_t(data.size()));
    c.insert(c.end(), data.begin(), data.end());
    while (c.size() % 4) c.push_back(0);
    return c;
}

// Alpha and colour (flags 3) in one tile covering tileSide x tileSide from the corner.
Bytes Iff(int side, int tileSide, const Bytes& tileData) {
    Bytes hd;
    Be32(hd, uint32_t(side)), Be32(hd, uint32_t(side)), Be16(hd, 1), Be16(hd, 1), Be32(hd, 3), Be16(hd, 0);
    Be16(hd, 1), Be32(hd, 1);
    Bytes tile;
    Be16(tile, 0), Be16(tile, 0), Be16(tile, uint32_t(tileSide - 1)), Be16(tile, uint32_t(tileSide - 1));
    tile.insert(tile.end(), tileData.begin(), tileData.end());
    Bytes tbmp = Cat({{'T', 'B', 'M', 'P'}, Chunk("RGBA", tile)});
    return Chunk("FOR4", Cat({{'C', 'I', 'M', 'G'}, Chunk("TBHD", hd), Chunk("FOR4", tbmp)}));
}

// 8-bit RGB; the offset table follows `lines` laid end to end.
Bytes Rla(int side, const std::vector<Bytes>& lines) {
    Bytes b(740, 0);
    b[10] = uint8_t((side - 1) >> 8), b[11] = uint8_t(side - 1), b[14] = uint8_t((side - 1) >> 8);
    b[15] = uint8_t(side - 1), b[659] = 8;
    uint32_t offset = uint32_t(740 + 4 * side);
    for (int j = 0; j < side; ++j) {
        Be32(b, offset);
        if (size_t(j) < lines.size()) offset += uint32_t(lines[size_t(j)].size());
    }
    for (const Bytes& l : lines) b.insert(b.end(), l.begin(), l.end());
    return b;
}

// Global table of 256 entries, index i: red i, green i / 2, blue i / 3.
Bytes Gif(int side, const Bytes& lzw) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(b, uint32_t(side)), Le16(b, uint32_t(side)), b.insert(b.end(), {0x87, 0, 0});
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(i / 2), uint8_t(i / 3)});
    b.push_back(',');
    Le16(b, 0), Le16(b, 0), Le16(b, uint32_t(side)), Le16(b, uint32_t(side)), b.push_back(0);
    return Cat({b, lzw, {';'}});
}

// LZW (code size 8) of `count` pixels of one index: after the first, each code
// is the newest entry, one pixel longer than the code before.
Bytes FlatLzw(int count, uint8_t index) {
    Bytes packed;
    uint32_t acc = 0;
    int bits = 0, width = 9, next = 258;
    auto emit = [&](int code) {
        acc |= uint32_t(code) << bits;
        for (bits += width; bits >= 8; bits -= 8) packed.push_back(uint8_t(acc)), acc >>= 8;
    };
    emit(256);
    for (int length = 1, left = count; left > 0; ++length) {
        const int take = std::min(length, left);
        emit(take == 1 ? index : 256 + take);
        if (length > 1 && ++next == (1 << width) && width < 12) ++width;
        left -= take;
    }
    emit(257);
    if (bits) packed.push_back(uint8_t(acc));
    Bytes out = {8};
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    out.push_back(0);
    return out;
}

Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

void PngChunk(Bytes& b, const char* id, const Bytes& data) {
    Be32(b, uint32_t(data.size()));
    const size_t at = b.size();
    b.insert(b.end(), id, id + 4);
    b.insert(b.end(), data.begin(), data.end());
    Be32(b, uint32_t(crc32(0, b.data() + at, uInt(b.size() - at))));
}

// 8-bit RGB with the given compressed image data.
Bytes Png(int side, const Bytes& idat) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Be32(ihdr, uint32_t(side)), Be32(ihdr, uint32_t(side)), ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PngChunk(b, "IHDR", ihdr);
    PngChunk(b, "IDAT", idat);
    PngChunk(b, "IEND", {});
    return b;
}

Bytes FlatPngRows(int side, const Bytes& rgb) {
    const Bytes row = Cat({{0}, Repeat(rgb, size_t(side))});  // filter byte 0: none
    return Repeat(row, size_t(side));
}

// One grey value everywhere, with Huffman tables fitted to it: two bits a block,
// the least a Huffman-coded block can take.
Bytes FlatJpeg(int side, uint8_t grey, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = JDIMENSION(side);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.optimize_coding = TRUE;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(size_t(side), grey);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// The same file with its frame header claiming side x side.
Bytes ClaimJpegSide(Bytes jpeg, int side) {
    for (size_t at = 2; at + 9 < jpeg.size();) {
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = jpeg[at + 7] = uint8_t(side >> 8);
            jpeg[at + 6] = jpeg[at + 8] = uint8_t(side);
            return jpeg;
        }
        at += 2 + (size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// RGB in one strip: written raw when `raw` is given, else compressed by libtiff from one colour.
Bytes Tiff(const std::filesystem::path& path, int side, uint16_t compression, const Bytes* raw, const Bytes& rgb) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(t, nullptr);
    if (!t) return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(side));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(side));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(side));
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    if (raw) {
        TIFFWriteRawStrip(t, 0, const_cast<uint8_t*>(raw->data()), tmsize_t(raw->size()));
    } else {
        if (compression == COMPRESSION_ADOBE_DEFLATE) TIFFSetField(t, TIFFTAG_ZIPQUALITY, 9);
        Bytes row = Repeat(rgb, size_t(side));
        for (int y = 0; y < side; ++y) TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    }
    TIFFClose(t);
    return tttest::ReadFile(path);
}

class ClaimedSize : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("load_claimed_size");
        Reset();
    }
    void TearDown() override {
        Reset();
        TTFree(level.texels);
    }
    static void Reset() {
        TTConvertSettings* s = TTGetWorkingSettings();
        s->maskPath[0] = 0;
        s->loaderSwitch = s->readAlpha = 0;
    }
    int Load(int kind, const std::string& name, const Bytes& bytes) {
        TTFree(level.texels);
        level = {};
        tttest::WriteFile(dir / name, bytes);
        PVR_Input input{};
        int rc = TTLoadTexelsOfKind(&input, kind, (dir / name).c_str());
        level = input.levels[0];
        return rc;
    }
    tttest::Captured captured;
    std::filesystem::path dir;
    TTTexelLevel level{};
};

// Each file claims 4096 x 4096 and carries far less data than the most its
// format packs into that many pixels.
TEST_F(ClaimedSize, TooLittleDataIsRefusedBeforeThePictureIsAllocated) {
    const Bytes map = Repeat({1, 2, 3}, 256);
    const Bytes tiny = Deflate(Bytes(64, 0));
    const Bytes jpeg = FlatJpeg(16, 100, false), progressive = FlatJpeg(16, 100, true);
    const Bytes rawStrip(64, 7);
    struct Case {
        const char* name;
        int kind;
        Bytes file;
        int rc;
    };
    const Case cases[] = {
        {"raw.tga", TT_KIND_TGA, Tga(2, kHuge, 24, {}, Bytes(300, 9)), TT_ERR_READ},
        {"rle.tga", TT_KIND_TGA, Tga(10, kHuge, 32, {}, Repeat({0xFF, 1, 2, 3, 4}, 40)), TT_ERR_READ},
        {"mapped_rle.tga", TT_KIND_TGA, Tga(9, kHuge, 8, map, Repeat({0xFF, 5}, 40)), TT_ERR_READ},
        {"runs.pix", TT_KIND_PIX, Pix(kHuge, Repeat({255, 1, 2, 3}, 40)), TT_ERR_READ},
        {"raw.pic", TT_KIND_PIC, Pic(kHuge, {0, 8, 0, 0xE0}, Bytes(300, 9)), TT_ERR_READ},
        {"mixed.pic", TT_KIND_PIC, Pic(kHuge, {0, 8, 2, 0xF0}, Repeat({128, 0xFF, 0xFF, 1, 2, 3, 4}, 40)),
         TT_ERR_READ},
        // One 16 x 16 tile of 128-byte runs in four planes.
        {"tile.iff", TT_KIND_IFF, Iff(kHuge, 16, Repeat({0xFF, 9}, 8)), TT_ERR_READ},
        // The offset table is there; its scanlines are not, which fails the decode.
        {"lines.rla", TT_KIND_RLA, Rla(kHuge, {Repeat({0, 2, 0x7F, 5}, 3)}), TT_ERR_MEMORY},
        {"lzw.gif", TT_KIND_GIF, Gif(kHuge, FlatLzw(2000, 7)), TT_ERR_READ},
        {"deflate.png", TT_KIND_PNG, Png(kHuge, tiny), TT_ERR_READ},
        {"huffman.jpg", TT_KIND_JPG, ClaimJpegSide(jpeg, kHuge), TT_ERR_READ},
        {"progressive.jpg", TT_KIND_JPG, ClaimJpegSide(progressive, kHuge), TT_ERR_READ},
        {"raw.tif", TT_KIND_TIF, Tiff(dir / "raw.tif", kHuge, COMPRESSION_NONE, &rawStrip, {}), TT_ERR_READ},
        {"deflate.tif", TT_KIND_TIF, Tiff(dir / "deflate.tif", kHuge, COMPRESSION_ADOBE_DEFLATE, &tiny, {}),
         TT_ERR_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.file.size(), 20000u);
        const bool watching = StartWatchingHeap();
        EXPECT_EQ(Load(c.kind, c.name, c.file), c.rc) << captured.All();
        EXPECT_EQ(level.texels, nullptr);
        // The picture would be 64 MiB of texels; nothing near it may be asked for.
        if (watching) {
            EXPECT_LT(gLargest.load(), size_t{1} << 20);
        }
    }
}

// 256 x 256 of one colour, each packed about as tightly as its format allows.
TEST_F(ClaimedSize, FlatPicturesPackedToTheLimitStillLoad) {
    const int n = kFlat * kFlat;
    // Planes of 128-byte runs: alpha 40, blue, green, red.
    Bytes iffPlanes;
    for (uint8_t v : {40, 10, 20, 30}) iffPlanes = Cat({iffPlanes, Repeat({0xFF, v}, size_t(n / 128))});
    // Red, green, blue channels of two 128-byte runs each.
    std::vector<Bytes> rlaLines(kFlat);
    for (Bytes& l : rlaLines)
        for (uint8_t v : {30, 20, 10}) l = Cat({l, {0, 4, 0x7F, v, 0x7F, v}});
    // Deflate packs zero bytes hardest: black comes closest to its bound.
    const Bytes pngRows = FlatPngRows(kFlat, {0, 0, 0});
    const Bytes jpeg = FlatJpeg(kFlat, 128, false), progressive = FlatJpeg(kFlat, 128, true);
    struct Case {
        const char* name;
        int kind;
        Bytes file;
        Bytes texel;
    };
    const Case cases[] = {
        {"rle.tga", TT_KIND_TGA, Tga(10, kFlat, 32, {}, Repeat({0xFF, 10, 20, 30, 40}, size_t(n / 128))),
         {10, 20, 30, 40}},
        {"runs.pix", TT_KIND_PIX, Pix(kFlat, Cat({Repeat({255, 10, 20, 30}, size_t(n / 255)), {1, 10, 20, 30}})),
         {10, 20, 30, 255}},
        // 65535 pixels, then the last one.
        {"mixed.pic", TT_KIND_PIC, Pic(kFlat, {0, 8, 2, 0xE0}, {128, 0xFF, 0xFF, 30, 20, 10, 128, 0, 1, 30, 20, 10}),
         {10, 20, 30, 255}},
        {"tile.iff", TT_KIND_IFF, Iff(kFlat, kFlat, iffPlanes), {10, 20, 30, 40}},
        {"lines.rla", TT_KIND_RLA, Rla(kFlat, rlaLines), {10, 20, 30, 255}},
        {"lzw.gif", TT_KIND_GIF, Gif(kFlat, FlatLzw(n, 90)), {30, 45, 90, 255}},
        {"deflate.png", TT_KIND_PNG, Png(kFlat, Deflate(pngRows)), {0, 0, 0, 255}},
        {"huffman.jpg", TT_KIND_JPG, jpeg, {128, 128, 128, 255}},
        {"progressive.jpg", TT_KIND_JPG, progressive, {128, 128, 128, 255}},
        {"deflate.tif", TT_KIND_TIF, Tiff(dir / "deflate.tif", kFlat, COMPRESSION_ADOBE_DEFLATE, nullptr, {0, 0, 0}),
         {0, 0, 0, 255}},
        // PackBits repeats single bytes: a grey row is one run after another.
        {"packbits.tif", TT_KIND_TIF, Tiff(dir / "packbits.tif", kFlat, COMPRESSION_PACKBITS, nullptr, {20, 20, 20}),
         {20, 20, 20, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.kind, c.name, c.file), 0) << captured.All();
        if (!level.texels || level.width != kFlat || level.height != kFlat) {
            ADD_FAILURE() << "no 256 x 256 picture";
            continue;
        }
        const Bytes texels(level.texels, level.texels + size_t(n) * 4);
        EXPECT_EQ(texels, Repeat(c.texel, size_t(n)));
    }
}

}  // namespace
