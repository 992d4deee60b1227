// Reading and writing the .kxr text form of a resource.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chunk_types.h"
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
        // Kept as read; an unfinished chunk gets its end so later chunks stay apart.
        if (!chunk->rawOutside && chunk->rawGap) Put(stream, "\n");
        std::fwrite(chunk->rawText, 1, chunk->rawSize, stream);
        if (!chunk->rawOutside && !chunk->rawComplete) Put(stream, "ChunkEnd\n");
        return;
    }
    if (chunk->entryCount == 0) return;
    // A current number that matches no entry would give Current=Entry, which
    // older readers do not accept; the first entry stands in.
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

bool InList(const char* const* names, int32_t count, const char* name) {
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0) return true;
    return false;
}

// The first token of a line without its comment, and the rest after it.
struct Cut {
    char piece[kPieceLength + 1];
    char* token = nullptr;
    char* rest = nullptr;
    Cut(const char* text, size_t size) {
        const size_t n = size < kPieceLength ? size : kPieceLength;
        std::memcpy(piece, text, n);
        piece[n] = '\0';
        if (char* hash = std::strchr(piece, '#')) *hash = '\0';
        token = kxrCutToken(piece, &rest);
    }
};

// A field the chunk type has in another build of this library (the field
// lists differ by build): no fault, only not kept by this build.
bool FieldOfAnotherBuild(const char* chunk, const char* key) {
    if (std::strcmp(key, "xsiForPeltaExport") == 0) return true;
    return kxrFindField(CurrentType(chunk), key) || kxrFindField(kxrGetLibConvertOptionsType(chunk), key);
}

enum class State { Outside, Inside, Keeping, Dropping };

struct Reader {
    Reader(KXRAllRes* r, const ReadPlan& p) : res(r), plan(p) {}
    KXRAllRes* res;
    const ReadPlan& plan;
    State state = State::Outside;
    KXRChunk* chunk = nullptr;    // typed chunk being read, or raw chunk being kept
    KXRChunk* outside = nullptr;  // the text between chunks being kept
    KXREntry* target = nullptr;
    bool skipEntries = false;
    bool entryLost = false;  // after an entry line that did not read
    bool earlyTold = false;  // a line before the chunk's first entry was told
    bool lastEmpty = false;
    int32_t currentValue = 0;
    int32_t line = 0;
    std::string chunkName;
    std::unordered_map<const KXRChunk*, std::unordered_set<std::string>> seen;

    // Faults before the first chunk wait for it: a file without any chunk
    // is no resource at all, which its reader says once for the whole.
    struct Held {
        int32_t line;
        std::string key, value, why;
    };
    std::vector<Held> held;
    bool sawChunk = false;

    void Fault(const char* key, const std::string& value, const std::string& why) {
        if (!sawChunk && state == State::Outside) {
            held.push_back({line, key, value, why});
            return;
        }
        ReadSite site;
        site.file = plan.file;
        site.chunk = state == State::Outside ? "" : chunkName.c_str();
        site.entry = target ? target->name : "";
        site.line = line;
        ReportReadFault(&site, key, value, why);
    }

    void SawChunk() {
        if (sawChunk) return;
        sawChunk = true;
        for (const Held& h : held) {
            ReadSite site;
            site.file = plan.file;
            site.line = h.line;
            ReportReadFault(&site, h.key.c_str(), h.value, h.why);
        }
        held.clear();
    }

    // Returns 0, or the code that ends reading.
    int32_t Line(const std::string& text) {
        ++line;
        const size_t nul = text.find('\0');
        const size_t size = nul == std::string::npos ? text.size() : nul;
        if (nul != std::string::npos)
            Fault("", Trimmed(std::string(text, 0, nul).c_str()), "holds a NUL byte; the text after it is not read");
        int32_t rc = Step(text, size);
        lastEmpty = text.empty();
        return rc;
    }

    int32_t Step(const std::string& text, size_t size) {
        if (state == State::Keeping) return Keep(text, size);
        if (state == State::Dropping) {
            Cut cut(text.data(), size);
            if (cut.token && std::strcmp(cut.token, "ChunkEnd") == 0) {
                state = State::Outside;
                return 0;
            }
            if (!cut.token || std::strcmp(cut.token, "Chunk") != 0) return 0;
            char name[KXR_NAME_SIZE];
            int32_t entries = 0, current = 0;
            if (!kxrParseChunkLine(cut.rest, name, &entries, &current)) return 0;
            state = State::Outside;  // a chunk that reads ends the block that did not
        }
        if (state == State::Outside) return OutsideLine(text, size);
        for (size_t off = 0; off < size && state == State::Inside; off += kPieceLength) {
            if (int32_t rc = InsideLine(text.data() + off, size - off)) return rc;
        }
        return 0;
    }

    bool KeepOutside(const std::string& text) {
        if (!plan.keepRaw) return true;
        if (!outside) outside = AddRawChunk(res, "", true);
        return outside && AppendRaw(res, outside, text.data(), text.size()) && AppendRaw(res, outside, "\n", 1);
    }

    // The empty line before a chunk is the writer's own separator: it goes
    // with the chunk, not with the text before it.
    bool TakeGap() {
        const bool gap = lastEmpty;
        if (gap && outside && outside->rawSize > 0) outside->rawSize -= 1;
        outside = nullptr;
        return gap;
    }

    int32_t OutsideLine(const std::string& text, size_t size) {
        Cut cut(text.data(), size);
        // The header line: every write gives its own.
        if (line == 1 && cut.token && std::strncmp(cut.token, "/*", 2) == 0) return 0;
        if (!cut.token) return KeepOutside(text) ? 0 : KXR_ERR_MEMORY;
        if (std::strcmp(cut.token, "Chunk") == 0 && *cut.rest) return ChunkLine(cut.rest, text);
        Fault(cut.token, Trimmed(cut.rest), "is outside any chunk; the line is not read");
        return KeepOutside(text) ? 0 : KXR_ERR_MEMORY;
    }

    int32_t StartRaw(const char* name, const std::string& text) {
        const bool gap = TakeGap();
        chunk = AddRawChunk(res, name);
        if (!chunk) return KXR_ERR_MEMORY;
        chunk->rawGap = gap ? 1 : 0;
        chunkName = name;
        state = State::Keeping;
        if (!AppendRaw(res, chunk, text.data(), text.size()) || !AppendRaw(res, chunk, "\n", 1)) return KXR_ERR_MEMORY;
        return 0;
    }

    // Inside a kept block whole text lines are the unit, so the block is
    // written back and read again exactly as it was.
    int32_t Keep(const std::string& text, size_t size) {
        if (!AppendRaw(res, chunk, text.data(), text.size()) || !AppendRaw(res, chunk, "\n", 1)) return KXR_ERR_MEMORY;
        Cut cut(text.data(), size);
        if (cut.token && std::strcmp(cut.token, "ChunkEnd") == 0) {
            chunk->rawComplete = 1;
            chunk = nullptr;
            state = State::Outside;
        }
        return 0;
    }

    int32_t ChunkLine(const char* rest, const std::string& text) {
        SawChunk();
        char name[KXR_NAME_SIZE];
        int32_t entries = 0, current = 0;
        const bool valid = kxrParseChunkLine(rest, name, &entries, &current) != 0;
        const bool skipped = InList(plan.skip, plan.skipCount, name);
        const bool parsed = !plan.parsed || InList(plan.parsed, plan.parsedCount, name);
        if (!valid) {
            chunkName = name;
            state = State::Dropping;
            Fault("Chunk", Trimmed(rest),
                  "is not a chunk line that reads (Entry above 0, Current from 0 to Entry); the lines up to its "
                  "ChunkEnd are not read");
            // Kept unless a write replaces the chunks of its type: a block
            // nothing reads is lost only where it is replaced.
            if (plan.keepRaw && !skipped) return StartRaw(name, text);
            TakeGap();
            if (skipped) kxrAddChunk(res, name, nullptr);  // the replacement stands here
            return 0;
        }
        // A chunk the write does not change goes back as it was written,
        // values this library does not know included.
        if (plan.keepRaw && !skipped && !parsed) return StartRaw(name, text);
        int32_t code = KXR_OK;
        KXRChunk* c = kxrAddChunk(res, name, &code);
        if (code == KXR_ERR_TYPE) return StartRaw(name, text);
        if (!c) return code;
        c->rawGap = TakeGap() ? 1 : 0;
        if (c->currentNumber < 0) c->currentNumber = current;
        chunk = c;
        chunkName = name;
        target = nullptr;
        entryLost = earlyTold = false;
        currentValue = current;
        state = State::Inside;
        skipEntries = skipped;
        return 0;
    }

    int32_t InsideLine(const char* text, size_t size) {
        Cut cut(text, size);
        if (!cut.token) return 0;
        if (std::strcmp(cut.token, "ChunkEnd") == 0) {
            state = State::Outside;
            chunk = nullptr;
            target = nullptr;
            skipEntries = false;
            return 0;
        }
        if (skipEntries) return 0;
        if (std::strcmp(cut.token, "!") == 0) return EntryLine(cut.rest);
        if (!target) {
            if (!entryLost && !earlyTold)
                Fault(cut.token, Trimmed(cut.rest), "comes before the chunk's first entry; the line is not read");
            earlyTold = true;
            return 0;
        }
        ReadSite site;
        site.file = plan.file;
        site.chunk = chunkName.c_str();
        site.entry = target->name;
        site.line = line;
        if (ParseFieldIndexed(res, chunk, target->data, cut.token, cut.rest, &site) == 0 &&
            !FieldOfAnotherBuild(chunkName.c_str(), cut.token))
            Fault(cut.token, Trimmed(cut.rest), "is not an option of " + chunkName + "; the line is not read");
        return 0;
    }

    int32_t EntryLine(const char* rest) {
        int64_t number = 0;
        char name[KXR_NAME_SIZE];
        target = nullptr;
        earlyTold = false;
        // The name as written, to tell one the name storage cuts.
        char whole[kPieceLength + 1] = "";
        char* end = nullptr;
        std::strtoll(rest, &end, 0);
        if (end != rest) kxrReadStringToken(sizeof whole, whole, end);
        // A quoted empty name is a name (the exporters write entries so).
        if (!kxrParseEntryLine(rest, &number, name)) {
            entryLost = true;
            Fault("!", Trimmed(rest),
                  "is an entry line without a number and a name; the lines up to the next entry line are not read");
            return 0;
        }
        entryLost = false;
        if (std::strlen(whole) > std::strlen(name))
            Fault("!", whole, "is an entry name longer than 255 bytes; the entry is read as \"" + std::string(name) + "\"");
        if (!seen[chunk].insert(name).second)
            Fault("!", name, "names an entry a second time; its lines go to the first entry of the name");
        target = kxrFindEntry(chunk, name);
        if (!target) {
            int32_t code = KXR_OK;
            target = kxrCreateEntry(res, chunk, name, &code);
            if (!target) return code;
            if (number == currentValue) chunk->currentNumber = target->number;
        }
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

int32_t kxrReadRes(KXRAllRes* res, FILE* stream) { return kxr::ReadResReplacing(res, stream, kxr::ReadPlan{}); }

int32_t kxrReadResKeeping(KXRAllRes* res, FILE* stream, const char* const* types, int32_t typeCount) {
    kxr::ReadPlan plan;
    plan.keepRaw = true;
    // Empty, not null: a plan without parsed types parses every chunk.
    static const char* const kNone[] = {""};
    plan.parsed = types && typeCount > 0 ? types : kNone;
    plan.parsedCount = types && typeCount > 0 ? typeCount : 0;
    return kxr::ReadResReplacing(res, stream, plan);
}

}  // extern "C"

int32_t kxr::ReadResReplacing(KXRAllRes* res, FILE* stream, const ReadPlan& plan) {
    if (!res) return KXR_ERR_NULL;
    if (!stream) return KXR_OK;
    Reader reader(res, plan);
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
