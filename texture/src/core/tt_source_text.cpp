// C-source texts: a container's bytes as a C array with a comment block.
#include <cstring>
#include <ctime>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

std::string gVersionText = "Texture Library";
TTClockHook gClock = nullptr;

struct tm LocalNow() {
    time_t now = gClock ? static_cast<time_t>(gClock()) : time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return local;
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char* Text(const char* s) { return s ? s : ""; }

std::string Symbol(const char* path) {
    const char* name = TTGetFileName(path ? path : "");
    std::string symbol(strlen(name) + 1, '\0');
    TTMakeSymbolName(name, symbol.data());
    symbol.resize(strlen(symbol.c_str()));
    return symbol;
}

char* MakeHeader(int32_t* length, const std::string& info, const std::string& symbol, int32_t arraySize,
                 const char* alignment) {
    return ttMakeSourceHeader(length, info.c_str(), symbol.c_str(), arraySize, alignment);
}

const char* Ps2Alignment(bool aligned) { return aligned ? kTTAlignPs2 : ""; }

char* PaletteHeader(int32_t* length, int32_t chunkSize, const char* formatName, int bankId, int entryCount,
                    bool aligned) {
    char info[256];
    snprintf(info, sizeof info, "PALETTE(%d) BANKID(0x%04x) %s", static_cast<uint16_t>(entryCount), bankId,
             Text(formatName));
    return MakeHeader(length, info, Symbol(TTGetWorkingSettings()->paletteOutputPath), chunkSize,
                      Ps2Alignment(aligned));
}

int WriteText(const char* path, char* header, int32_t headerLength, uint8_t* first, int32_t firstSize,
              uint8_t* second, int32_t secondSize) {
    return ttWriteSourceText(path, header, headerLength, first, firstSize, second, secondSize);
}

int WriteContainerText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                       uint8_t* texture, int32_t textureSize) {
    if (!texture) return 0;
    uint8_t* index = nullptr;
    int32_t indexSize = 0;
    if (globalIndex != -1) {
        index = TTBuildGbixChunk(&indexSize, static_cast<uint32_t>(globalIndex), bankId);
        if (!index) {
            TTFree(texture);
            return 0;
        }
    }
    int32_t headerLength = 0;
    char* header = TTMakeTextureSourceHeader(&headerLength, indexSize, textureSize, globalIndex, bankId, type, width,
                                             height);
    return WriteText(path, header, headerLength, index, indexSize, texture, textureSize);
}

}  // namespace

const char* const kTTAlignPs2 = " __attribute__((aligned( 16 )))";
const char* const kTTAlignGc = " ATTRIBUTE_ALIGN(32)";

std::string ttSymbolOf(const char* path) { return Symbol(path); }

char* ttMakeSourceHeader(int32_t* length, const char* info, const char* symbol, int32_t arraySize,
                         const char* alignment) {
    char date[32], time[32];
    TTGetDateText(date);
    TTGetTimeText(time);
    std::string text = "/*\n\t" + gVersionText + "\n\n\tCreate\t\t: " + date + " " + time + "\n\n\tInfomation\t: " +
                       info + "\n*/\n\n";
    char declaration[1024];
    snprintf(declaration, sizeof declaration, "int %s_Size = %d;\n\nchar %s_Binary[]%s = {\n", symbol, arraySize,
             symbol, alignment ? alignment : "");
    text += declaration;
    auto* out = static_cast<char*>(TTMalloc(static_cast<int32_t>(text.size() + 1)));
    if (!out) return nullptr;
    memcpy(out, text.c_str(), text.size() + 1);
    *length = static_cast<int32_t>(text.size());
    return out;
}

int ttWriteSourceText(const char* path, char* header, int32_t headerLength, uint8_t* first, int32_t firstSize,
                      uint8_t* second, int32_t secondSize) {
    int ok = 0;
    if (header) {
        int32_t length = 0;
        char* text = TTMakeSourceText(&length, header, headerLength, first, firstSize, second, secondSize);
        if (text) {
            TTBytes part{reinterpret_cast<const uint8_t*>(text), length};
            ok = ttWriteWholeFile(path, &part, 1) == TT_OK;
            TTFree(text);
        }
    }
    TTFree(header);
    TTFree(first);
    TTFree(second);
    return ok;
}

extern "C" {

void TTSetVersionText(const char* text) { gVersionText = text ? text : ""; }
const char* TTGetVersionText(void) { return gVersionText.c_str(); }

void TTSetClockHook(TTClockHook hook) { gClock = hook; }

void TTGetDateText(char* text) {
    struct tm local = LocalNow();
    snprintf(text, 16, "%s %2d %4d", kMonths[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900);
}

void TTGetTimeText(char* text) {
    struct tm local = LocalNow();
    snprintf(text, 16, "%2d:%2d:%2d", local.tm_hour, local.tm_min, local.tm_sec);
}

void TTMakeSymbolName(const char* path, char* symbol) {
    const char* name = TTGetFileName(path ? path : "");
    size_t length = strlen(name);
    const char* dot = strrchr(name, '.');
    size_t stem = dot ? static_cast<size_t>(dot - name) : length;
    for (size_t i = 0; i < stem; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' ||
                    c == 0xFF;
        symbol[i] = keep ? static_cast<char>(c) : '_';
        // A double-byte character becomes two underscores.
        if (((c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE)) && i + 1 < stem) symbol[++i] = '_';
    }
    if (stem && symbol[0] >= '0' && symbol[0] <= '9') symbol[0] = '_';
    symbol[stem] = '\0';
}

char* TTMakeTextureSourceHeader(int32_t* length, int32_t firstSize, int32_t secondSize, int32_t globalIndex,
                                uint32_t bankId, uint32_t type, int width, int height) {
    // Each console names its pixel formats by its own table: PSP format 0 is RGBA5551, Quorlane's ARGB1555.
    int low = static_cast<int>(type & 0xFF);
    const char* format = TTIsXvrType(type)   ? TTGetXvrPixelFormatName(low)
                         : TTIsUvrType(type) ? ttUvrPixelFormatName(low)
                                             : TTGetPvrPixelFormatName(low);
    char info[256];
    snprintf(info, sizeof info, "%dx%d GID(0x%08x) BANKID(0x%04x) %s %s", static_cast<uint16_t>(width),
             static_cast<uint16_t>(height), static_cast<uint32_t>(globalIndex), bankId, Text(TTGetTypeName(type)),
             Text(format));
    return MakeHeader(length, info, Symbol(TTGetWorkingSettings()->outputPath), firstSize + secondSize,
                      Ps2Alignment(TTIsSvrType(type) != 0));
}

char* TTMakePaletteSourceHeader(int32_t* length, int32_t chunkSize, uint32_t textureType, int format, int bankId,
                                int entryCount) {
    return PaletteHeader(length, chunkSize, TTGetPvrPixelFormatName(format), bankId, entryCount,
                         TTIsSvrType(textureType) != 0);
}

char* TTMakeUvrPaletteSourceHeader(int32_t* length, int32_t chunkSize, uint32_t textureType, int format, int bankId,
                                   int entryCount) {
    return PaletteHeader(length, chunkSize, ttUvrPixelFormatName(format), bankId, entryCount,
                         TTIsUvrType(textureType) != 0);
}

int TTAppendHexLines(int32_t* length, char** cursor, const uint8_t* bytes, int32_t count) {
    static const char kHex[] = "0123456789abcdef";
    char* p = *cursor;
    for (int32_t i = 0; i < count; ++i) {
        if (i % 8 == 0) *p++ = '\t';
        *p++ = '0';
        *p++ = 'x';
        *p++ = kHex[bytes[i] >> 4];
        *p++ = kHex[bytes[i] & 15];
        *p++ = ',';
        if (i % 8 == 7) *p++ = '\n';
    }
    *length += static_cast<int32_t>(p - *cursor);
    *cursor = p;
    return 1;
}

char* TTMakeSourceText(int32_t* length, const char* header, int32_t headerLength, const uint8_t* first,
                       int32_t firstSize, const uint8_t* second, int32_t secondSize) {
    int64_t bytes = static_cast<int64_t>(firstSize) + secondSize;
    // 5 characters a byte, a tab and a line end per 8, one spare tab per part.
    int64_t capacity = headerLength + bytes * 5 + bytes / 4 + 2 + 4 + 1;
    if (headerLength < 0 || firstSize < 0 || secondSize < 0 || capacity > 0x7FFFFFFF) return nullptr;
    auto* text = static_cast<char*>(TTMalloc(static_cast<int32_t>(capacity)));
    if (!text) return nullptr;
    memcpy(text, header, static_cast<size_t>(headerLength));
    char* cursor = text + headerLength;
    int32_t total = headerLength;
    if (firstSize) TTAppendHexLines(&total, &cursor, first, firstSize);
    if (secondSize) TTAppendHexLines(&total, &cursor, second, secondSize);
    memcpy(cursor, "};\n", 4);
    *length = total + 3;
    return text;
}

int TTWritePvrText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data, int copy) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtChunk(&size, type, width, height, dataLength, data, copy);
    return WriteContainerText(path, globalIndex, bankId, type, width, height, chunk, size);
}

int TTWritePvrBindText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                       int32_t dataLength, const void* data, int copy, int paletteFormat, int entryCount,
                       const void* palette) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvrtBindChunk(&size, type, width, height, dataLength, data, copy, paletteFormat,
                                          entryCount, palette);
    return WriteContainerText(path, globalIndex, bankId, type, width, height, chunk, size);
}

int TTWriteUvrBindText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                       int32_t dataLength, const void* data, int copy, int paletteFormat, int entryCount,
                       const void* palette) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtBindChunk(&size, type, width, height, dataLength, data, copy, paletteFormat,
                                          entryCount, palette);
    return WriteContainerText(path, globalIndex, bankId, type, width, height, chunk, size);
}

int TTWriteUvrText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data, int copy) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvrtChunk(&size, type, width, height, dataLength, data, copy);
    return WriteContainerText(path, globalIndex, bankId, type, width, height, chunk, size);
}

int TTWriteUvplText(const char* path, uint32_t textureType, int format, int bankId, int start, int entryCount,
                    const void* entries) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildUvplChunk(&size, format, bankId, start, entryCount, entries);
    if (!chunk) return 0;
    int32_t headerLength = 0;
    char* header = TTMakeUvrPaletteSourceHeader(&headerLength, size, textureType, format, bankId, entryCount);
    return WriteText(path, header, headerLength, chunk, size, nullptr, 0);
}

int TTWritePvplText(const char* path, uint32_t textureType, int format, int bankId, int start, int entryCount,
                    const void* entries) {
    int32_t size = 0;
    uint8_t* chunk = TTBuildPvplChunk(&size, format, bankId, start, entryCount, entries);
    if (!chunk) return 0;
    int32_t headerLength = 0;
    char* header = TTMakePaletteSourceHeader(&headerLength, size, textureType, format, bankId, entryCount);
    return WriteText(path, header, headerLength, chunk, size, nullptr, 0);
}

}  // extern "C"
