// Writes the GameCube and palette-bank seeds of the container fuzz corpus with
// the library's own chunk builders. Each seed starts with the entry byte the
// fuzz entry expects (see tt_container_fuzz.cpp).
//   texture_fuzz_seeds <corpus folder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ttlib.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// These values are written into the seed files, so renumbering them would send existing seeds to a
// different entry.
enum Entry : uint8_t { kDecode = 0, kBank = 1, kInfo = 2, kArgb = 3, kProbe = 4, kPriority = 5, kBankList = 6, kIndexed = 7 };

// Takes a builder's block; size by reference since the builder sets it while the arguments are evaluated.
Bytes Take(uint8_t* chunk, const int32_t& size) {
    // Ends the whole program, so helpers further up never have to handle an empty chunk.
    if (!chunk) {
        std::fprintf(stderr, "chunk builder failed\n");
        std::exit(1);
    }
    // The block belongs to the library, so its bytes are copied out before TTFree releases it.
    Bytes b(chunk, chunk + size);
    TTFree(chunk);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Byte i is i * step modulo 256; step 37 gives 0, 37, 74, 111, 148, 185, 222, 3. The content
// varies, yet each run produces identical files.
Bytes Ramp(size_t n, unsigned step) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * step);
    return b;
}

Bytes Gcix(uint32_t index) {
    int32_t n = 0;
    return Take(TTBuildGcixChunk(&n, index, 0), n);
}

// Puts the index chunk in front of the texture chunk. The data size is passed on as it is, so the
// caller must supply as many bytes as the type and dimensions need: 8 x 8 texels at 4 bits take
// 32.
Bytes Gvr(uint32_t type, int w, int h, const Bytes& data) {
    int32_t n = 0;
    return Cat({Gcix(5), Take(TTBuildGvrtChunk(&n, type, w, h, static_cast<int32_t>(data.size()), data.data()), n)});
}

// The palette goes in without a size, so its buffer must hold every entry the builder reads. The
// callers pass 32 bytes, which is 16 entries of 2 bytes.
Bytes GvrBind(uint32_t type, int w, int h, const Bytes& data, int paletteFormat, const Bytes& palette) {
    int32_t n = 0;
    return Cat({Gcix(6), Take(TTBuildGvrtBindChunk(&n, type, w, h, static_cast<int32_t>(data.size()), data.data(),
                                                   paletteFormat, 0, palette.data()),
                              n)});
}

Bytes Gvpl(int format, int bank, int count) {
    int32_t n = 0;
    // The library works out the size from format and count, so the buffer fits whatever width an
    // entry has.
    Bytes entries = Ramp(static_cast<size_t>(TTGcPaletteDataSize(format, count)), 37);
    return Take(TTBuildGvplChunk(&n, format, bank, 0, count, entries.data()), n);
}

Bytes Pvpl(int format, int bank, int count) {
    int32_t n = 0;
    // The size function takes a 16-bit count, so counts above 65535 would be cut here and the
    // buffer would no longer match the count given to the builder.
    Bytes entries = Ramp(static_cast<size_t>(TTPaletteDataSize(format, static_cast<uint16_t>(count))), 41);
    return Take(TTBuildPvplChunk(&n, format, bank, 0, count, entries.data()), n);
}

Bytes Uvpl(int format, int bank, int count) {
    int32_t n = 0;
    Bytes entries = Ramp(static_cast<size_t>(TTUvrPaletteDataSize(format, static_cast<uint16_t>(count))), 43);
    return Take(TTBuildUvplChunk(&n, format, bank, 0, count, entries.data()), n);
}

Bytes Prefix(std::initializer_list<uint8_t> head, const Bytes& body) {
    Bytes out(head);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Split layout of entries 2 and 3: 16-bit little-endian palette length first.
Bytes WithPalette(std::initializer_list<uint8_t> head, const Bytes& palette, const Bytes& container) {
    Bytes out(head);
    // Low byte first: 600 bytes (0x258) are written as 0x58, 0x02, and an empty palette as 0x00,
    // 0x00. Only 16 bits are kept, so the palette must stay below 65536 bytes.
    out.push_back(static_cast<uint8_t>(palette.size()));
    out.push_back(static_cast<uint8_t>(palette.size() >> 8));
    return Cat({out, palette, container});
}

}  // namespace

// 24-bit BMP of w x h texels, rows padded to 4 bytes.
Bytes Bmp(int w, int h) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header. Fields not written below,
    // such as the file size, stay zero.
    Bytes b(54, 0);
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(10, 54, 4), put(14, 40, 4), put(18, static_cast<uint32_t>(w), 4), put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2), put(28, 24, 2);
    // Three texels take 9 bytes and round up to 12; four take exactly 12 and stay there.
    Bytes rows = Ramp(static_cast<size_t>((w * 3 + 3) & ~3) * h, 11);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// An indexed BMP of `colours` palette entries, rows of ramped indices.
Bytes IndexedBmp(int w, int h, int bits, int colours) {
    // Rounds the bits of a row up to bytes, then to a multiple of four: 8 texels at 4 bits give 4
    // bytes, and at 8 bits 8.
    int rowBytes = ((w * bits + 7) / 8 + 3) & ~3;
    Bytes b(54, 0);
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    // The pixel offset has to skip the palette of four bytes per colour: 16 colours put the rows
    // at 118.
    put(10, static_cast<uint32_t>(54 + colours * 4), 4), put(14, 40, 4), put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4), put(26, 1, 2), put(28, static_cast<uint32_t>(bits), 2);
    // States the palette length. Zero would mean the full count for the bit depth, 256 at 8 bits,
    // even where only 20 are stored.
    put(46, static_cast<uint32_t>(colours), 4);
    Bytes palette = Ramp(static_cast<size_t>(colours) * 4, 23);
    // The indices are not limited to the palette: 8 x 4 texels at 8 bits reach 31 * 7 = 217 with
    // only 20 colours present.
    Bytes rows = Ramp(static_cast<size_t>(rowBytes) * h, 7);
    return Cat({b, palette, rows});
}

// A colour-mapped TGA (24-bit map entries), top-left origin.
Bytes MappedTga(int w, int h, int colours) {
    // The 18-byte header announces an uncompressed colour-mapped image with 8-bit indices. Width
    // and height fill only their low bytes, so both must stay below 256.
    Bytes b = {0, 1, 1, 0, 0, static_cast<uint8_t>(colours), static_cast<uint8_t>(colours >> 8), 24, 0, 0, 0, 0,
               static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0, 8, 0x20};
    Bytes map = Ramp(static_cast<size_t>(colours) * 3, 19);
    Bytes pixels(static_cast<size_t>(w) * h);
    // The modulo keeps each index inside the map: with 16 colours they run 0, 5, 10, 15, 4.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 5) % colours);
    return Cat({b, map, pixels});
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    // GameCube types: low byte the texel format, next nibble the category.
    const Bytes clut4 = Gvr(0x0208, 8, 8, Ramp(32, 17));
    const Bytes clut8 = Gvr(0x0209, 8, 8, Ramp(64, 3));
    // Four levels at 16 bits per texel: 8 x 8 takes 128 bytes and 4 x 4 takes 32. The 2 x 2 and 1
    // x 1 levels still fill a whole 32-byte block each.
    const Bytes mip565 = Gvr(0x0104, 8, 8, Ramp(128 + 32 + 32 + 32, 5));
    const Bytes rgba8 = Gvr(0x0006, 4, 4, Ramp(64, 9));
    const Bytes cmpr = Gvr(0x000E, 8, 8, Ramp(32, 29));
    const Bytes bind4 = GvrBind(0x1808, 8, 8, Ramp(32, 13), 5, Ramp(32, 7));
    const Bytes gvp16 = Gvpl(5, 0, 16);
    const Bytes gvp256 = Gvpl(4, 1, 256);
    const Bytes pvp256 = Pvpl(8, 0, 256);  // more than 16 entries: stored in the GS order
    const Bytes svp16 = Pvpl(9, 0, 16);
    const Bytes pvp16 = Pvpl(1, 0, 16);
    const Bytes uvp16 = Uvpl(3, 0, 16);
    // The banks differ in number, format and size, so picking the wrong one gives a visibly
    // different result.
    const Bytes twoBanks = Cat({Pvpl(1, 3, 16), Pvpl(2, 4, 256)});
    const Bytes bmp4 = Bmp(4, 4);

    // The byte after kBank or kInfo selects the bank: 1 takes the second of two, and 7 lies past
    // the end. For kArgb, 2 << 1 leaves bit 0 clear and gives suffix index 2, .gvp. For kIndexed,
    // 10 << 2 starts the palette at 10, and 1 | 5 << 2 is a TGA starting at 5.
    const struct {
        const char* name;
        // Holds the complete file content, entry byte included. The cut seeds stop inside their
        // data: the 4 x 4 BMP has 54 + 48 = 102 bytes, so keeping 80 leaves 26 of its pixel bytes.
        Bytes data;
    } seeds[] = {
        {"gvr_clut4.bin", Prefix({kDecode}, clut4)},
        {"gvr_clut8.bin", Prefix({kDecode}, clut8)},
        {"gvr_rgb565_mipmap.bin", Prefix({kDecode}, mip565)},
        {"gvr_rgba8_small.bin", Prefix({kDecode}, rgba8)},
        {"gvr_cmpr.bin", Prefix({kDecode}, cmpr)},
        {"gvr_bind_rgb5a3.bin", Prefix({kDecode}, bind4)},
        {"bank_gvp_rgb5a3.bin", Prefix({kBank, 0}, gvp16)},
        {"bank_gvp_256.bin", Prefix({kBank, 0}, gvp256)},
        {"bank_svp_gs_order.bin", Prefix({kBank, 0}, pvp256)},
        {"bank_svp_32bit.bin", Prefix({kBank, 0}, svp16)},
        {"bank_pvp.bin", Prefix({kBank, 0}, pvp16)},
        {"bank_uvp.bin", Prefix({kBank, 0}, uvp16)},
        {"bank_second_of_two.bin", Prefix({kBank, 1}, twoBanks)},
        {"bank_index_past_end.bin", Prefix({kBank, 7}, twoBanks)},
        {"info_gvr_clut8_gvp.bin", WithPalette({kInfo, 0}, gvp256, clut8)},
        {"info_gvr_no_palette.bin", WithPalette({kInfo, 0}, {}, clut4)},
        {"info_gvr_direct.bin", WithPalette({kInfo, 0}, {}, mip565)},
        {"info_second_bank.bin", WithPalette({kInfo, 1}, twoBanks, clut8)},
        // Entry 3 flags: bit 0 level 0 only, then the palette suffix index (.pvp .svp .gvp .xvp .uvp).
        {"argb_gvr_clut4_gvp.bin", WithPalette({kArgb, 2 << 1}, gvp16, clut4)},
        {"argb_gvr_clut8_gvp.bin", WithPalette({kArgb, 2 << 1}, gvp256, clut8)},
        {"argb_gvr_bind.bin", WithPalette({kArgb, 0}, {}, bind4)},
        {"argb_gvr_mipmap.bin", WithPalette({kArgb, 0}, {}, mip565)},
        {"argb_gvr_mipmap_direct.bin", WithPalette({kArgb, 1}, {}, mip565)},
        {"argb_gvr_cmpr.bin", WithPalette({kArgb, 0}, {}, cmpr)},
        // Entry 4 suffix index: 2 ".gvr", 5 ".pvp", 6 ".svp", 7 ".gvp", 8 ".uvp", 20 none.
        {"probe_gvr.bin", Prefix({kProbe, 2}, clut8)},
        {"probe_gvr_mipmap.bin", Prefix({kProbe, 2}, mip565)},
        {"probe_gvr_rgba8.bin", Prefix({kProbe, 2}, rgba8)},
        {"probe_gvr_rgb5a3_2x2.bin", Prefix({kProbe, 2}, Gvr(0x0005, 2, 2, Ramp(32, 3)))},
        {"probe_gvr_bind_rgb5a3.bin", Prefix({kProbe, 2}, GvrBind(0x2808, 8, 8, Ramp(32, 13), 5, Ramp(32, 7)))},
        {"probe_gvp.bin", Prefix({kProbe, 7}, gvp16)},
        {"probe_svp.bin", Prefix({kProbe, 6}, pvp256)},
        {"probe_pvp.bin", Prefix({kProbe, 5}, pvp16)},
        {"probe_uvp.bin", Prefix({kProbe, 8}, uvp16)},
        {"probe_no_suffix_gvr.bin", Prefix({kProbe, 20}, mip565)},
        {"priority_bmp_4x4.bin", Prefix({kPriority}, bmp4)},
        {"priority_bmp_3x2_padded.bin", Prefix({kPriority}, Bmp(3, 2))},
        {"priority_bmp_cut.bin", Prefix({kPriority}, Bytes(bmp4.begin(), bmp4.begin() + 80))},
        // Entry 6: bank lists, next byte % 3 picks PVPL, UVPL, GVPL.
        {"banks_pvpl_two.bin", Prefix({kBankList, 0}, twoBanks)},
        {"banks_pvpl_gs_order.bin", Prefix({kBankList, 0}, pvp256)},
        {"banks_uvpl.bin", Prefix({kBankList, 1}, uvp16)},
        {"banks_gvpl_two.bin", Prefix({kBankList, 2}, Cat({gvp16, gvp256}))},
        {"banks_gvpl_cut.bin", Prefix({kBankList, 2}, Bytes(gvp256.begin(), gvp256.begin() + 100))},
        // Entry 7: bit 0 TGA, bit 1 a 4-bit mode, bits 2-7 the palette start.
        {"indexed_bmp4.bin", Prefix({kIndexed, 2}, IndexedBmp(8, 8, 4, 16))},
        {"indexed_bmp8_short_palette.bin", Prefix({kIndexed, 10 << 2}, IndexedBmp(8, 4, 8, 20))},
        {"indexed_bmp24.bin", Prefix({kIndexed, 0}, Bmp(4, 4))},
        {"indexed_tga4.bin", Prefix({kIndexed, 3}, MappedTga(8, 8, 16))},
        {"indexed_tga8.bin", Prefix({kIndexed, 1 | 5 << 2}, MappedTga(8, 8, 40))},
    };
    for (const auto& seed : seeds) {
        // Binary mode matters because text mode on Windows would insert a byte before each 0x0A.
        // The folder is not created here, so it must already exist.
        std::ofstream out(dir / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data.data()), static_cast<std::streamsize>(seed.data.size()));
        // Also catches a file that could not be opened, since writing to an unopened stream only
        // sets its error state. Seeds written before the failure stay on disk.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    std::printf("wrote %zu seeds\n", sizeof seeds / sizeof seeds[0]);
    return 0;
}
