// Reading and writing the .kxr text form of a resource.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fields.h"
#include "kxr.h"
#include "kxr_clock.h"
#include "restree.h"

namespace kxr {
namespace {

#if defined(KXR_LIBRARY_BUILD)
// The converter libraries carry the front end's code under their own version.
constexpr char kVersionText[] = "0.87.01";
constexpr int32_t kVersionNo = 8701;
#elif defined(KXR_MAYA_SCENEFILE_BUILD)
// The Maya scene-file exporters carry the current code under their own version.
constexpr char kVersionText[] = "0.85.00";
constexpr int32_t kVersionNo = 8500;
#elif defined(KXR_FRONTEND_BUILD)
// The front end links the earlier build of this library.
constexpr char kVersionText[] = "0.87.00";
constexpr int32_t kVersionNo = 8700;
#else
constexpr char kVersionText[] = "0.87.78";
constexpr int32_t kVersionNo = 8778;
#endif
// Lines were read into a 512-byte buffer: a longer line goes on as the next.
constexpr size_t kPieceLength = 511;

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void CompileTime(struct tm* out) {
    // __DATE__ is "Mmm dd yyyy", __TIME__ "hh:mm:ss".
    static const char date[] = __DATE__;
    static const char time[] = __TIME__;
    std::memset(out, 0, sizeof *out);
    for (int m = 0; m < 12; ++m)
        if (std::strncmp(date, kMonths[m], 3) == 0) out->tm_mon = m;
    out->tm_mday = std::atoi(date + 4);
    out->tm_year = std::atoi(date + 7) - 1900;
    out->tm_hour = std::atoi(time);
    out->tm_min = std::atoi(time + 3);
    out->tm_sec = std::atoi(time + 6);
}

KXRClock g_clock = nullptr;

// "Jul 26 2011 14:38:13", the form of __DATE__ and __TIME__.
std::string BuildStamp() {
    struct tm t;
    std::memset(&t, 0, sizeof t);
    (g_clock ? g_clock : &CompileTime)(&t);
    int mon = t.tm_mon < 0 ? 0 : (t.tm_mon > 11 ? 11 : t.tm_mon);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %2d %d %02d:%02d:%02d", kMonths[mon], t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return buf;
}

KXRWriteRefusalCallback g_refusal = nullptr;

// Every name and text of the typed chunks that would not read back; each
// is told. True when there is none.
bool AllTextsReadBack(const KXRAllRes* res) {
    bool ok = true;
    auto refuse = [&](const KXRChunk* c, const KXREntry* e, const char* field, const char* value, size_t size,
                      const char* why) {
        ok = false;
        if (!g_refusal) return;
        const std::string shown(value, strnlen(value, size));
        g_refusal(c->typeName, e->name[KXR_NAME_SIZE - 1] ? "" : e->name, field, shown.c_str(), why);
    };
    for (const KXRChunk* c = res->firstChunk; c; c = c->next) {
        if (!c->type) continue;
        for (const KXREntry* e = c->firstEntry; e; e = e->next) {
            if (const char* why = kxrUnreadableText(e->name, KXR_NAME_SIZE))
                refuse(c, e, nullptr, e->name, KXR_NAME_SIZE, why);
            for (int32_t f = 0; f < c->type->fieldCount; ++f) {
                const KXRField& field = c->type->fields[f];
                if (field.type != KXR_FIELD_TEXT64 && field.type != KXR_FIELD_TEXT256) continue;
                const size_t size = field.type == KXR_FIELD_TEXT64 ? 64 : 256;
                const char* text = static_cast<const char*>(e->data) + field.offset;
                if (const char* why = kxrUnreadableText(text, size)) refuse(c, e, field.name, text, size, why);
            }
        }
    }
    return ok;
}

void Put(FILE* stream, const std::string& s) { std::fwrite(s.data(), 1, s.size(), stream); }

void WriteChunk(const KXRChunk* chunk, FILE* stream) {
    if (!chunk->type) {
        // Kept as read; an unfinished one gets its end so later chunks stay apart.
        Put(stream, "\n");
        std::fwrite(chunk->rawText, 1, chunk->rawSize, stream);
        if (!chunk->rawComplete) Put(stream, "ChunkEnd\n");
        return;
    }
    if (chunk->entryCount == 0) return;
    // A current number that matches no entry would give Current=Entry, which
    // no reader accepts; the first entry stands in.
    int32_t current = 0;
    int32_t i = 0;
    for (const KXREntry* e = chunk->firstEntry; e; e = e->next, ++i)
        if (e->number == chunk->currentNumber) current = i;
    Put(stream, "\n");
    kxrPrintChunkLine(stream, chunk->typeName, chunk->entryCount, current);
    std::string block;
    i = 0;
    for (const KXREntry* e = chunk->firstEntry; e; e = e->next, ++i) {
        block.clear();
        char line[KXR_NAME_SIZE + 32];
        std::snprintf(line, sizeof line, "\n! %" PRId32 " \"%s\"\n", i, e->name);
        block += line;
        for (int32_t f = 0; f < chunk->type->fieldCount; ++f) {
            const KXRField& field = chunk->type->fields[f];
            block += field.name;
            size_t len = std::strlen(field.name);
            block.append(len < 28 ? 28 - len : 1, ' ');
            FormatValue(field, e->data, block);
            block += '\n';
        }
        Put(stream, block);
    }
    Put(stream, "\nChunkEnd\n");
}

// "\r\n" and "\n" both end a line; stray carriage returns before the end
// go too, so a kept line reads back the way it is written.
void TrimLineEnd(std::string& line) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
}

enum class State { Outside, Inside, Keeping };

struct Reader {
    KXRAllRes* res;
    const char* const* skip = nullptr;  // chunk types read without their entries
    int32_t skipCount = 0;
    const char* parsed = nullptr;       // with keepRaw: the one type read as entries
    bool keepRaw = false;               // every other chunk kept as its text
    bool skipEntries = false;           // in such a chunk now
    State state = State::Outside;
    KXRChunk* chunk = nullptr;  // typed chunk being read, or raw chunk being kept
    KXREntry* target = nullptr;
    int32_t currentValue = 0;

    // Returns 0, or the code that ends reading.
    int32_t Line(const std::string& line) {
        if (state == State::Keeping) return Keep(line);
        // In a chunk being replaced only its end counts.
        if (state == State::Inside && skipEntries && line.find("ChunkEnd") == std::string::npos) return 0;
        for (size_t off = 0; off < line.size(); off += kPieceLength) {
            char piece[kPieceLength + 1];
            size_t n = line.size() - off < kPieceLength ? line.size() - off : kPieceLength;
            std::memcpy(piece, line.data() + off, n);
            piece[n] = '\0';
            bool keepLine = false;
            int32_t rc = Piece(piece, keepLine);
            if (rc) return rc;
            if (keepLine) {
                // The chunk line of an unknown type starts a kept block; the
                // rest of its text line goes with it.
                if (!AppendLine(line)) return KXR_ERR_MEMORY;
                return 0;
            }
        }
        return 0;
    }

    bool AppendLine(const std::string& line) {
        return AppendRaw(res, chunk, line.data(), line.size()) && AppendRaw(res, chunk, "\n", 1);
    }

    // Inside a kept block whole text lines are the unit, so the block is
    // written back and read again exactly as it was.
    int32_t Keep(const std::string& line) {
        if (!AppendLine(line)) return KXR_ERR_MEMORY;
        char piece[kPieceLength + 1];
        size_t n = line.size() < kPieceLength ? line.size() : kPieceLength;
        std::memcpy(piece, line.data(), n);
        piece[n] = '\0';
        if (char* hash = std::strchr(piece, '#')) *hash = '\0';
        char* rest = nullptr;
        char* token = kxrCutToken(piece, &rest);
        if (token && std::strcmp(token, "ChunkEnd") == 0) {
            chunk->rawComplete = 1;
            chunk = nullptr;
            state = State::Outside;
        }
        return 0;
    }

    int32_t Piece(char* piece, bool& keepLine) {
        if (char* hash = std::strchr(piece, '#')) *hash = '\0';
        char* rest = nullptr;
        char* token = kxrCutToken(piece, &rest);
        if (!token) return 0;
        if (state == State::Outside) return ChunkLine(token, rest, keepLine);

        if (std::strcmp(token, "ChunkEnd") == 0) {
            state = State::Outside;
            chunk = nullptr;
            target = nullptr;
            skipEntries = false;
            return 0;
        }
        if (skipEntries) return 0;
        if (std::strcmp(token, "!") == 0) {
            int64_t number = 0;
            char name[KXR_NAME_SIZE];
            target = nullptr;
            if (!kxrParseEntryLine(rest, &number, name)) return 0;
            target = kxrFindEntry(chunk, name);
            if (!target) {
                int32_t code = KXR_OK;
                target = kxrCreateEntry(res, chunk, name, &code);
                if (!target) return code;
                if (number == currentValue) chunk->currentNumber = target->number;
            }
            return 0;
        }
        if (target) ParseFieldIndexed(res, chunk, target->data, token, rest, target->name);
        return 0;
    }

    int32_t ChunkLine(const char* token, const char* rest, bool& keepLine) {
        if (std::strcmp(token, "Chunk") != 0 || !*rest) return 0;
        char name[KXR_NAME_SIZE];
        int32_t entries = 0, current = 0;
        if (!kxrParseChunkLine(rest, name, &entries, &current)) return 0;
        bool skipped = false;
        for (int32_t i = 0; i < skipCount; ++i) skipped = skipped || std::strcmp(skip[i], name) == 0;
        // A chunk the write does not change goes back as it was written,
        // values this library does not know included.
        const bool raw = keepRaw && !skipped && !(parsed && std::strcmp(parsed, name) == 0);
        int32_t code = KXR_OK;
        KXRChunk* c = raw ? nullptr : kxrAddChunk(res, name, &code);
        if (raw || code == KXR_ERR_TYPE) {
            chunk = AddRawChunk(res, name);
            if (!chunk) return KXR_ERR_MEMORY;
            state = State::Keeping;
            keepLine = true;
            return 0;
        }
        if (!c) return code;
        if (c->currentNumber < 0) c->currentNumber = current;
        chunk = c;
        target = nullptr;
        currentValue = current;
        state = State::Inside;
        skipEntries = false;
        for (int32_t i = 0; i < skipCount; ++i)
            if (c->type && std::strcmp(skip[i], c->type->name) == 0) skipEntries = true;
        return 0;
    }
};

}  // namespace
}  // namespace kxr

using namespace kxr;

extern "C" {

void kxrSetClock(KXRClock clock) { g_clock = clock; }

const char* kxrGetVersion(void) {
    static char text[128];
    std::snprintf(text, sizeof text, "KXResource Version %s Build: %s", kVersionText, BuildStamp().c_str());
    return text;
}

int32_t kxrGetVersionNo(void) { return kVersionNo; }

void kxrWriteFileHeader(FILE* stream) {
    if (!stream) return;
    std::fprintf(stream, "/* KXR Version %s KXResource  Build: %s */\n", kVersionText, BuildStamp().c_str());
}

void kxrSetWriteRefusalCallback(KXRWriteRefusalCallback callback) { g_refusal = callback; }

const char* kxrUnreadableText(const char* text, size_t size) {
    if (!text || size == 0) return nullptr;
    const size_t n = strnlen(text, size);
    // The reader takes a quoted text up to the next '"', drops a line from
    // '#' on as a comment, and ends a line at a line break.
    if (n == size) return "fills its field without an end (too long)";
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '"') return "holds a '\"', which ends a text in an option file";
        if (text[i] == '#') return "holds a '#', which starts a comment in an option file";
        if (text[i] == '\n' || text[i] == '\r') return "holds a line break";
    }
    return nullptr;
}

int32_t kxrWriteRes(const KXRAllRes* res, FILE* stream) {
    if (!res) return KXR_ERR_NULL;
    if (!stream) return KXR_OK;
    if (!AllTextsReadBack(res)) return KXR_ERR_TEXT;
    for (const KXRChunk* c = res->firstChunk; c; c = c->next) WriteChunk(c, stream);
    return KXR_OK;
}

int32_t kxrReadRes(KXRAllRes* res, FILE* stream) { return kxr::ReadResReplacing(res, stream, nullptr, 0, false, nullptr); }

}  // extern "C"

int32_t kxr::ReadResReplacing(KXRAllRes* res, FILE* stream, const char* const* skip, int32_t skipCount, bool keepRaw,
                              const char* parsed) {
    if (!res) return KXR_ERR_NULL;
    if (!stream) return KXR_OK;
    Reader reader{res, skip, skipCount, parsed, keepRaw};
    std::string line;
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, stream)) > 0) {
        const char* p = buf;
        const char* end = buf + got;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!nl) {
                line.append(p, end);
                break;
            }
            line.append(p, nl);
            p = nl + 1;
            TrimLineEnd(line);
            if (int32_t rc = reader.Line(line)) return rc;
            line.clear();
        }
    }
    if (!line.empty()) {
        TrimLineEnd(line);
        if (int32_t rc = reader.Line(line)) return rc;
    }
    return KXR_OK;
}
