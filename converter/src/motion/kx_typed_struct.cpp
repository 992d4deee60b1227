// Typed-struct text writer and reader.
#include "motion/kx_typed_struct.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kxr.h"
#include "platform/atomic_file.h"

// Turns trees of plain records into text and back by walking descriptor tables, and keeps a
// counted memory pool beside that. A write starts with `vbqOpenWriteFile`, gathers all its text in
// memory and reaches the disk in `vbqCloseWriteFile`, which also deletes the handle. A read loads
// the whole file and passes it to `vbqReadStructText`, where `Reader` fills records from the
// caller's allocator. Both directions start at the first listed type and find the others through
// array descriptors. Callbacks, nesting depth and pool are module globals used without locking, so
// calls must not overlap.
struct VBQFile {
    kxplat::AtomicFileWriter writer;
    std::string text;
};

namespace {

constexpr int kMaxIndentDepth = 64;
// Records may nest no deeper than this while reading; the Tvo types need three.
constexpr int kMaxReadDepth = 64;
// A line longer than 511 characters is read in pieces, and the second piece is then parsed as a
// line of its own.
constexpr size_t kLineLimit = 512;

// Both callbacks may stay null; reports are then dropped and only the return codes remain.
VBQErrorCallback g_error = nullptr;
VBQMessageCallback g_message = nullptr;
// Settable from outside through `vbqSetDepth`, so `Indent` can't assume that it is in range.
int g_depth = 0;

struct Pool {
    KXRPoolContext context{};
    bool initialised = false;
    // Counts successful allocations since the last `vbqInitMallocList`, not live blocks.
    int32_t allocations = 0;
    int32_t frees = 0;
};
Pool g_pool;

void ReportError(int code, const char* text) {
    if (g_error) g_error(code, text);
}

void Message(const std::string& text) {
    if (g_message) g_message(text.c_str());
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut. Record text values don't pass through here, so this
    // limit doesn't shorten them.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

template <class T>
T Load(const void* record, size_t place) {
    T v;
    // Copying bytes avoids any demand on the alignment or declared type at `place`, which is only
    // a byte offset from a descriptor.
    std::memcpy(&v, static_cast<const char*>(record) + place, sizeof v);
    return v;
}

template <class T>
void Store(void* record, size_t place, T v) {
    // The width written is that of T, so callers name it explicitly; a wrong T would overwrite the
    // neighbouring field.
    std::memcpy(static_cast<char*>(record) + place, &v, sizeof v);
}

int32_t MemberCount(const VBQTypeDesc* type) { return type->memberCount ? *type->memberCount : 0; }

// ---- writing ----------------------------------------------------------------------------------

struct Writer {
    VBQFile* file;
    const VBQObject* settings;

    void Indent() {
        if (!settings->indent) return;
        // Clamped because the depth can be set to anything from outside. At depth 2 and width 4
        // this adds 8 spaces; a negative width adds none.
        const int depth = std::min(std::max(g_depth, 0), kMaxIndentDepth);
        file->text.append(static_cast<size_t>(depth) * static_cast<size_t>(std::max(settings->indentWidth, 0)), ' ');
    }

    int32_t ElementCount(const void* record, const VBQMemberDesc& m) {
        // Array members carry the counted bit: 0x8200011 & 0x200000 is not zero. The other value
        // types lack it and count as one element.
        if (!(m.valueType & VBQ_VALUE_COUNTED) || !m.array) return 1;
        return Load<int32_t>(record, m.array->countPlace);
    }

    std::string ValueText(const void* record, const VBQMemberDesc& m) {
        switch (m.textForm) {
            case VBQ_FORM_NAMED_INT: {
                const int32_t v = Load<int32_t>(record, m.place);
                // A value found in the table is written by name and any other as digits; `Set`
                // accepts both, so unlisted values survive a round trip.
                if (m.names)
                    for (int32_t i = 0; i < m.names->count; ++i)
                        if (m.names->entries[i].value == v) return m.names->entries[i].name;
                return Format("%d", v);
            }
            case VBQ_FORM_INT: return Format("%d", Load<int32_t>(record, m.place));
            // Six decimals are kept, so 0.1234567 is written as 0.123457 and small differences are
            // lost in a round trip.
            case VBQ_FORM_FLOAT: return Format("%f", static_cast<double>(Load<float>(record, m.place)));
            case VBQ_FORM_FLOAT3:
            case VBQ_FORM_FLOAT4: {
                const int n = m.textForm == VBQ_FORM_FLOAT3 ? 3 : 4;
                std::string s;
                for (int i = 0; i < n; ++i) {
                    if (i) s += ',';
                    s += Format("%f", static_cast<double>(Load<float>(record, m.place + 4 * static_cast<size_t>(i))));
                }
                return s;
            }
            case VBQ_FORM_TEXT: {
                const char* text = static_cast<const char*>(record) + m.place;
                // The length is bounded by the field size, so a name that fills its buffer without
                // a terminating zero is still read within bounds.
                return std::string(text, strnlen(text, static_cast<size_t>(std::max(m.count, 0))));
            }
            case VBQ_FORM_COUNT: return Format("%d", ElementCount(record, m));
            // An unset switch gives empty text, which makes `Record` leave out the line; the
            // reader then keeps the zero the allocator put there.
            case VBQ_FORM_SWITCH: return Load<int32_t>(record, m.place) != 0 ? "True" : "";
            default: return "Unknown Type.";
        }
    }

    void Record(const VBQTypeDesc* type, const void* record) {
        Indent();
        file->text += Format("%s  {\n", type->name);
        // Raised after the opening line and lowered before the closing one, so both braces line up
        // and the depth ends where it began.
        ++g_depth;
        for (int32_t i = 0, n = MemberCount(type); i < n; ++i) {
            const VBQMemberDesc& m = type->members[i];
            if (!m.enabled || (m.flags & VBQ_NOT_WRITTEN)) continue;
            const std::string value = ValueText(record, m);
            if (!value.empty()) {
                Indent();
                // Pads or cuts the name to 20 columns: "Name" gets 16 spaces. Member names must
                // stay shorter than 20 characters, or no blank separates them from the value and
                // the reader can't split the line.
                file->text += Format("%-20.20s", m.name);
                file->text += value;
                file->text += '\n';
            }
            // The count line written just above comes first because `ReadArray` needs the count
            // before it can allocate and read the elements.
            if (m.array && m.array->elementType) {
                const int32_t count = ElementCount(record, m);
                const char* elements = Load<const char*>(record, m.array->pointerPlace);
                if (!elements) continue;
                // A zero or negative count writes no elements.
                for (int32_t e = 0; e < count; ++e)
                    Record(m.array->elementType, elements + m.array->elementType->size * static_cast<size_t>(e));
            }
        }
        --g_depth;
        Indent();
        file->text += Format("}  /* %s */ \n", type->name);
        if (settings->blankLine) file->text += '\n';
    }
};

// ---- reading ----------------------------------------------------------------------------------

struct Reader {
    const char* data;
    size_t size;
    size_t pos = 0;
    const VBQReader* settings;
    int depth = 0;
    // Element records the file may still ask for; every one read needs at
    // least an opening line, so counts beyond the file's size are refused.
    size_t budget;
    int failure = VBQ_OK;

    // Up to 511 characters or through the newline, like a 512-byte line buffer.
    bool NextLine(std::string* line) {
        // False only at the end of the data; a last line without a newline is still returned.
        if (pos >= size) return false;
        const size_t limit = std::min(size - pos, kLineLimit - 1);
        size_t n = 0;
        while (n < limit) {
            if (data[pos + n++] == '\n') break;
        }
        line->assign(data + pos, n);
        pos += n;
        return true;
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    // First word and the rest of a line, without the line end.
    static void Split(const std::string& line, std::string* word, std::string* rest) {
        // For "Name    Left Arm \r\n" this yields the word "Name" and the rest "Left Arm": blanks
        // inside the value stay, while those around it are lost. A closing line gives the word "}"
        // and its trailing comment as the rest.
        size_t end = line.size();
        while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
        size_t i = 0;
        while (i < end && IsBlank(line[i])) ++i;
        const size_t w = i;
        while (i < end && !IsBlank(line[i])) ++i;
        word->assign(line, w, i - w);
        while (i < end && IsBlank(line[i])) ++i;
        size_t r = end;
        while (r > i && IsBlank(line[r - 1])) --r;
        rest->assign(line, i, r - i);
    }

    static int32_t Number(const std::string& text) {
        errno = 0;
        // Text without leading digits gives 0, and "12abc" gives 12. Large values are clamped
        // rather than wrapped: 3000000000 becomes 2147483647.
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    }

    void Set(void* record, const VBQMemberDesc& m, const std::string& rest) {
        switch (m.valueType) {
            case VBQ_VALUE_NAMED_INT: {
                // Names are tried before numbers, so with a table that lists it "None" stores -1.
                // An unknown word falls through to `Number` and stores 0.
                if (m.names)
                    for (int32_t i = 0; i < m.names->count; ++i)
                        if (rest == m.names->entries[i].name) {
                            Store<int32_t>(record, m.place, m.names->entries[i].value);
                            return;
                        }
                Store<int32_t>(record, m.place, Number(rest));
                return;
            }
            case VBQ_VALUE_INT: Store<int32_t>(record, m.place, Number(rest)); return;
            case VBQ_VALUE_FLOATS: {
                const char* p = rest.c_str();
                // Blanks and commas both separate numbers, and a token that is no number is
                // skipped without using up a slot. "1.0,x,3.0" sets the first two floats to 1.0
                // and 3.0 and leaves the third as it was; numbers past `count` are ignored.
                for (int32_t i = 0; i < m.count && *p;) {
                    while (*p == ' ' || *p == '\t' || *p == ',' || *p == '\n') ++p;
                    if (!*p) break;
                    char* end = nullptr;
                    const float v = std::strtof(p, &end);
                    if (end == p) {
                        while (*p && *p != ' ' && *p != '\t' && *p != ',') ++p;
                        continue;
                    }
                    Store<float>(record, m.place + 4 * static_cast<size_t>(i++), v);
                    p = end;
                }
                return;
            }
            case VBQ_VALUE_TEXT: {
                if (m.count <= 0) return;
                // Cut to the buffer, terminating zero included.
                const size_t n = std::min(rest.size(), static_cast<size_t>(m.count) - 1);
                char* out = static_cast<char*>(record) + m.place;
                std::memcpy(out, rest.data(), n);
                // Clears the whole remainder of the field, so nothing of an earlier, longer value
                // stays behind the new one.
                std::memset(out + n, 0, static_cast<size_t>(m.count) - n);
                return;
            }
            // Only the exact text "True" switches on; "true" or "1" stores 0.
            case VBQ_VALUE_SWITCH: Store<int32_t>(record, m.place, rest == "True" ? 1 : 0); return;
            case VBQ_VALUE_ARRAY: ReadArray(record, m, rest); return;
            default: return;
        }
    }

    void ReadArray(void* record, const VBQMemberDesc& m, const std::string& rest) {
        if (!m.array || !m.array->elementType) return;
        const int32_t n = Number(rest);
        // Checked before allocating, so a huge count in a short text fails here instead of asking
        // for the memory.
        if (n < 0 || static_cast<size_t>(n) > budget) {
            failure = VBQ_ERR_CONTENT;
            return;
        }
        // One budget serves the whole read. Nested arrays draw on the same amount, so their counts
        // can't multiply beyond it.
        budget -= static_cast<size_t>(n);
        const VBQTypeDesc* type = m.array->elementType;
        char* elements = nullptr;
        if (n > 0) {
            elements = static_cast<char*>(settings->allocate(type->size * static_cast<size_t>(n)));
            if (!elements) {
                failure = VBQ_ERR_CONTENT;
                return;
            }
        }
        // Count and pointer are stored before the elements are read, so a read that fails midway
        // still leaves them reachable from the root. A count of 0 stores a null pointer.
        Store<int32_t>(record, m.array->countPlace, n);
        Store<char*>(record, m.array->pointerPlace, elements);
        // Recurses through `Record`, which continues at the shared read position; the elements
        // must therefore follow their count line directly and in order.
        for (int32_t e = 0; e < n && failure == VBQ_OK; ++e)
            Record(type, elements + type->size * static_cast<size_t>(e));
    }

    void Record(const VBQTypeDesc* type, void* record) {
        // Every way out lowers `depth` again, so it counts open records and not all records read
        // so far.
        if (++depth > kMaxReadDepth) {
            failure = VBQ_ERR_CONTENT;
            --depth;
            return;
        }
        std::string line, word, rest;
        bool open = false;
        // Skips everything up to a line made of one word and "{", which is how headers and
        // comments are passed over. The word itself isn't compared with the type's name. If no
        // such line follows, the record keeps its allocated contents.
        while (NextLine(&line)) {
            Split(line, &word, &rest);
            if (!word.empty() && rest == "{") {
                open = true;
                break;
            }
        }
        // The end of the data closes a record just as "}" does, without setting a failure.
        while (open && failure == VBQ_OK && NextLine(&line)) {
            Split(line, &word, &rest);
            if (word.empty()) continue;
            if (word == "}") break;
            const VBQMemberDesc* member = nullptr;
            // Names must match exactly, and the first match wins. `enabled` isn't looked at here:
            // it only keeps a member from being written, so a disabled member is still read.
            for (int32_t i = 0, n = MemberCount(type); i < n; ++i)
                if (word == type->members[i].name) {
                    member = &type->members[i];
                    break;
                }
            // An unknown name is reported but isn't a failure; reading goes on with the next line.
            if (!member) {
                Message(Format("Invalid Member Name. :: %s (%s)", word.c_str(), type->name));
                continue;
            }
            if (member->flags & VBQ_NOT_READ) continue;
            Set(record, *member, rest);
        }
        --depth;
    }
};

}  // namespace

void vbqSetErrorCallback(VBQErrorCallback callback) { g_error = callback; }
void vbqSetMessageCallback(VBQMessageCallback callback) { g_message = callback; }

// A null name and a failed open are reported alike, and the handle is deleted in both cases. A
// returned handle must go to `vbqCloseWriteFile`, which writes its text and frees it.
VBQFile* vbqOpenWriteFile(const char* fileName, const char*) {
    auto* file = new VBQFile;
    if (!fileName || !file->writer.Open(fileName)) {
        delete file;
        ReportError(VBQ_ERR_OPEN, "Can't Open File.");
        return nullptr;
    }
    return file;
}

bool vbqCloseWriteFile(VBQFile* file) {
    if (!file) return false;
    // The commit runs only after a successful write, so incomplete text is not committed. The
    // handle is gone afterwards whatever the result.
    const bool ok = file->writer.Write(file->text.data(), file->text.size()) && file->writer.Commit();
    if (!ok) ReportError(VBQ_ERR_OPEN, "Can't Open File.");
    delete file;
    return ok;
}

void vbqWriteLines(VBQFile* file, const char* const* lines) {
    if (!file || !lines) return;
    for (; *lines; ++lines) file->text += *lines;
}

void vbqWriteLine(VBQFile* file, const char* text) {
    if (!file) return;
    file->text += text ? text : "";
    file->text += '\n';
}

void vbqWriteText(VBQFile* file, const std::string& text) {
    if (file) file->text += text;
}

int vbqWriteStruct(VBQFile* file, const VBQObject* settings, const void* root) {
    if (!settings) return VBQ_ERR_NO_SETTINGS;
    if (!settings->types || settings->typeCount < 1 || !settings->types[0]) return VBQ_ERR_NO_TYPES;
    if (!root) return VBQ_ERR_NO_RECORD;
    // A null file counts as success, but only after the settings and the record have been checked.
    if (!file) return VBQ_OK;
    vbqWriteLines(file, settings->header);
    file->text += "<Struct Start>\n";
    // This only appends to memory, so disk errors don't show in this function's result but when
    // the file is closed.
    Writer{file, settings}.Record(settings->types[0], root);
    file->text += "<Struct End>\n";
    return VBQ_OK;
}

int vbqReadStructText(const char* data, size_t size, const VBQReader* settings, void** root) {
    if (!settings || !settings->types || settings->typeCount < 1 || !settings->types[0]) return VBQ_ERR_NO_TYPES;
    if (!root) return VBQ_ERR_NO_RECORD;
    if (!settings->allocate) return VBQ_ERR_NO_ALLOCATOR;
    const VBQTypeDesc* type = settings->types[0];
    void* record = settings->allocate(type->size);
    if (!record) return VBQ_ERR_CONTENT;
    // The shortest opening line, such as "a {", has 3 characters, so a text of 300 bytes may ask
    // for at most 101 elements.
    Reader reader{data, size, 0, settings, 0, size / 3 + 1, VBQ_OK};
    reader.Record(type, record);
    *root = record;
    // The root is handed out even when the result is a failure, possibly half filled; callers must
    // look at the result before using it.
    return reader.failure;
}

int vbqReadStruct(const char* fileName, const VBQReader* settings, void** root) {
    if (!fileName || !*fileName) {
        ReportError(VBQ_ERR_OPEN, "Can't Open File. :: ");
        return VBQ_ERR_OPEN;
    }
    // Settings are checked before the file is loaded, so a bad call costs no disk access.
    if (!settings || !settings->types || settings->typeCount < 1) return VBQ_ERR_NO_TYPES;
    if (!root) return VBQ_ERR_NO_RECORD;
    if (!settings->allocate) return VBQ_ERR_NO_ALLOCATOR;
    auto bytes = kxplat::ReadWholeFile(fileName);
    if (!bytes) {
        ReportError(VBQ_ERR_OPEN, Format("Can't Open File. :: %s", fileName).c_str());
        return VBQ_ERR_OPEN;
    }
    return vbqReadStructText(reinterpret_cast<const char*>(bytes->data()), bytes->size(), settings, root);
}

int vbqGetDepth() { return g_depth; }
void vbqSetDepth(int depth) { g_depth = depth; }

// ---- pooled memory ------------------------------------------------------------------------------

void vbqInitMallocList() {
    // The pool is set up once. Later calls only reset the counters and leave existing blocks
    // alone, so freeing older blocks can lift the free count above the allocation count.
    if (!g_pool.initialised) {
        kxrPoolInit(&g_pool.context);
        g_pool.initialised = true;
    }
    g_pool.allocations = 0;
    g_pool.frees = 0;
}

void* vbqMalloc(size_t size) {
    // The first allocation sets up the pool by itself; `vbqFree` doesn't, and reports an error
    // instead.
    if (!g_pool.initialised) vbqInitMallocList();
    void* block = kxrPoolAlloc(&g_pool.context, size);
    if (block) ++g_pool.allocations;
    return block;
}

char* vbqStrDup(const char* text) {
    // Empty text gives null just as null does, so a null result doesn't by itself mean that memory
    // ran out.
    if (!text || !*text) return nullptr;
    // The terminating zero is included: "abc" asks for 4 bytes. The copy comes from the pool and
    // goes back through `vbqFree`.
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(vbqMalloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void vbqFree(void* block, const char* structureName) {
    if (!g_pool.initialised) {
        ReportError(
            0, Format("Error: You must call vbqInitMallocList for VBQObject %s\n", structureName ? structureName : "")
                   .c_str());
        return;
    }
    // Freeing null does nothing and isn't counted.
    if (!block) return;
    kxrPoolFree(&g_pool.context, block);
    ++g_pool.frees;
}

int32_t vbqGetMallocCount() { return g_pool.allocations; }
int32_t vbqGetFreeCount() { return g_pool.frees; }
