// Key lists: one block of untagged key lines (text) or bare payload records
// (binary), as many as the parent declared.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "access.h"
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Writes and reads lists of animation keys, with a table of shapes in place of separate code for
// each key type. Move carries a key between the handle and a plain Key, which is then put or
// parsed as a binary record, decimal text or hexadecimal bit patterns. WriteKeyList and
// ReadKeyList are the ways in; both use the result of ShapeOf unchecked, so the item type must be
// one that IsKeyType accepts. Text lines and records keep no member numbers, so the order of
// values must be the same in both directions.
struct FloatRun {
    uint32_t offset;  // member = type + offset
    int n;
};

// Members of one key type in line order: integers (the interpolation first
// when `interpolation`), then float runs.
struct KeyShape {
    // Also the base of the member numbers: 0x105000 puts the frame at 0x105001 and the
    // interpolation at 0x105002.
    int32_t type;
    const char* word;  // type word of lines that carry one
    bool interpolation;
    // Counts the interpolation too, and may not exceed 2, the size of intOffsets and Key::ints.
    int ints;
    uint32_t intOffsets[2];
    int runs;
    FloatRun floatRuns[3];
    bool interpolationFirst;  // binary: the interpolation comes before the frame
    bool deeper;              // written one tab deeper than its header
    int writeError, readError;
};

constexpr KeyShape kShapes[] = {
    {0x100000, "floatkey", false, 0, {}, 1, {{2, 1}}, false, false, 25, 25},
    {0x102000, "quaternionkey", false, 0, {}, 1, {{2, 4}}, false, true, 27, 27},
    {0x103000, "idkey", false, 1, {2}, 0, {}, false, false, 23, 23},
    {0x104000, "itemidkey", false, 2, {2, 3}, 0, {}, false, true, 24, 24},
    {0x105000, "typicalkey", true, 1, {2}, 3, {{3, 1}, {4, 3}, {5, 3}}, true, false, 26, 26},
    {0x106000, "uIDkey", false, 1, {2}, 0, {}, false, false, 23, 52},
    {0x107000, "tUIDkey", true, 2, {2, 3}, 0, {}, false, false, 23, 51},
};

// Gives null for a type without a row, such as 0x101000.
const KeyShape* ShapeOf(int32_t type) {
    for (const KeyShape& s : kShapes)
        if (s.type == type) return &s;
    return nullptr;
}

// The arrays fit the largest shapes: typicalkey needs 1 + 3 + 3 = 7 floats. A shape with more
// values needs larger arrays here, as the loops go by the shape and do not check these sizes.
struct Key {
    float frame = 0;
    int32_t ints[2] = {};
    float floats[7] = {};
};

int FloatCount(const KeyShape& s) {
    int n = 0;
    for (int k = 0; k < s.runs; ++k) n += s.floatRuns[k].n;
    return n;
}

// Stores the key when `set` is true and fetches it otherwise, so both directions share one member
// order. It stops at the first failure, which can leave a key partly moved.
int Move(bool set, ZQR090_HANDLE* h, int32_t i, const KeyShape& s, Key* key) {
    const uint32_t base = static_cast<uint32_t>(s.type);
    if (int r = AccessQuiet(set, h, i, base + 1, kAny, -1, &key->frame)) return r;
    for (int k = 0; k < s.ints; ++k)
        if (int r = AccessQuiet(set, h, i, base + s.intOffsets[k], kAny, -1, &key->ints[k])) return r;
    float* f = key->floats;
    for (int k = 0; k < s.runs; ++k) {
        if (int r = AccessQuiet(set, h, i, base + s.floatRuns[k].offset, kAny, -1, f)) return r;
        // Packs the runs one after another: for typicalkey they land in floats[0], floats[1] to
        // [3] and floats[4] to [6].
        f += s.floatRuns[k].n;
    }
    return 0;
}

void Put(std::string& out, const char* format, auto... args) {
    char buffer[64];
    // The result is the length the text needs, not what fitted, so the text must stay below 64
    // characters. The longest float, 39 digits with a sign, a point and 6 decimals, takes 47.
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    out.append(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

void PutFloat(std::string& out, float v, bool shortForm) {
    if (!shortForm) {
        Put(out, "% 4.06f", double(v));
    } else {
        char buffer[64];
        // Always formats six decimals, so stripping zeros stops at the point at the latest: 1.5
        // becomes "1.5", and 10 becomes "10." without losing its own zero.
        int n = std::snprintf(buffer, sizeof buffer, "%.6f", double(v));
        while (n > 0 && buffer[n - 1] == '0') --n;
        out.append(buffer, static_cast<size_t>(n > 0 ? n : 0));
    }
    out += 'f';
}

// The decimal text of a key; `names` writes the interpolation by name.
void Decimal(std::string& out, const KeyShape& s, const Key& key, bool shortForm, bool names) {
    PutFloat(out, key.frame, shortForm);
    out += ',';
    for (int k = 0; k < s.ints; ++k) {
        const int32_t v = key.ints[k];
        // A value without a name gives -1 and is written as a number, which ParseKeyLine also
        // accepts.
        const int32_t at = k == 0 && s.interpolation && names ? EnumIndexOfValue(kInterpolationNames, v) : -1;
        if (at >= 0) {
            out += kInterpolationNames.rows[at].name;
            out += ',';
        } else {
            Put(out, shortForm || (k == 0 && s.interpolation) ? "%d," : "% 5d,", v);
        }
    }
    const int n = FloatCount(s);
    for (int k = 0; k < n; ++k) {
        PutFloat(out, key.floats[k], shortForm);
        // Integers always end in a comma but the last float does not, so an idkey line ends in
        // one: frame 1 and value 7 give " 1.000000f,    7,".
        if (k != n - 1) out += ',';
    }
}

// Floats are written as their bits, so 1.0 becomes 3F800000h and keeps its exact value. The
// interpolation stays a name or a decimal number, as ParseKeyLine never reads it as hexadecimal.
void Hex(std::string& out, const KeyShape& s, const Key& key, bool shortForm) {
    Put(out, shortForm ? "%Xh," : "%08Xh,", Bits(key.frame));
    for (int k = 0; k < s.ints; ++k) {
        const int32_t v = key.ints[k];
        if (k == 0 && s.interpolation) {
            const int32_t at = EnumIndexOfValue(kInterpolationNames, v);
            if (at >= 0) {
                out += kInterpolationNames.rows[at].name;
                out += ',';
            } else {
                Put(out, "%d,", v);
            }
            continue;
        }
        Put(out, shortForm ? "%Xh," : "%08Xh,", static_cast<uint32_t>(v));
    }
    const int n = FloatCount(s);
    for (int k = 0; k < n; ++k) Put(out, shortForm ? "%Xh%s" : "%08Xh%s", Bits(key.floats[k]), k != n - 1 ? "," : "");
}

// GetKeyRecord must mirror this order. For typicalkey it is interpolation, frame, 7 floats;
// tUIDkey has an interpolation too, but its frame comes first.
void PutKeyRecord(Writer& w, const KeyShape& s, const Key& key) {
    if (s.interpolationFirst) w.PutI32(key.ints[0]);
    w.PutF32(key.frame);
    for (int k = s.interpolationFirst ? 1 : 0; k < s.ints; ++k) w.PutI32(key.ints[k]);
    for (int k = 0; k < FloatCount(s); ++k) w.PutF32(key.floats[k]);
}

bool GetKeyRecord(Reader& r, const KeyShape& s, Key* key) {
    if (s.interpolationFirst && !r.GetI32(&key->ints[0])) return false;
    if (!r.Get(&key->frame, 4)) return false;
    for (int k = s.interpolationFirst ? 1 : 0; k < s.ints; ++k)
        if (!r.GetI32(&key->ints[k])) return false;
    return r.Get(key->floats, 4 * static_cast<size_t>(FloatCount(s)));
}

// The 1 is the frame: quaternionkey takes 4 * (1 + 0 + 4) = 20 bytes, typicalkey 4 * (1 + 1 + 7) =
// 36.
size_t RecordBytes(const KeyShape& s) { return 4 * static_cast<size_t>(1 + s.ints + FloatCount(s)); }

// The next token of a key line, up to one of `ends`; the end mark and the
// comma after it are taken with it.
std::string_view Token(std::string_view& rest, std::string_view ends) {
    size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    size_t j = i;
    while (j < rest.size() && !IsOneOf(rest[j], ends)) ++j;
    const std::string_view t = rest.substr(i, j - i);
    // Only "h", blanks and one comma are passed over. A ")" stays in `rest`, so asking for another
    // value gives an empty token, which the parsers report as kValueCount.
    if (j < rest.size() && rest[j] == 'h') ++j;
    while (j < rest.size() && (rest[j] == ' ' || rest[j] == '\t')) ++j;
    if (j < rest.size() && rest[j] == ',') ++j;
    rest.remove_prefix(j);
    return t;
}

int ParseFloat(std::string_view t, bool hex, float* out) {
    if (t.empty()) return kValueCount;
    if (hex) {
        uint32_t u;
        if (std::from_chars(t.data(), t.data() + t.size(), u, 16).ec != std::errc()) return kStructure;
        std::memcpy(out, &u, 4);
        return 0;
    }
    // Parsing stops at the first character that is not part of the number, so the "f" that
    // PutFloat adds does no harm.
    return std::from_chars(t.data(), t.data() + t.size(), *out).ec == std::errc() ? 0 : kStructure;
}

int ParseInt(std::string_view t, bool hex, int32_t* out) {
    if (t.empty()) return kValueCount;
    if (hex) {
        uint32_t u;
        if (std::from_chars(t.data(), t.data() + t.size(), u, 16).ec != std::errc()) return kStructure;
        *out = static_cast<int32_t>(u);
        return 0;
    }
    // UID values are written as signed decimals of their bits; take either.
    if (std::from_chars(t.data(), t.data() + t.size(), *out).ec == std::errc()) return 0;
    // Reached for values above the signed range: 4294967295 does not fit int32_t, is read here and
    // stored as -1.
    uint32_t u;
    if (std::from_chars(t.data(), t.data() + t.size(), u).ec != std::errc()) return kStructure;
    *out = static_cast<int32_t>(u);
    return 0;
}

bool StartsWithWord(std::string_view text, std::string_view word) {
    // Needs at least one character beyond the word, which also makes the look at text[word.size()]
    // valid. ParseKeyLine then removes the word together with that separator.
    if (text.size() <= word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    const char after = text[word.size()];
    return after == ' ' || after == '\t' || after == '(';
}

int ParseKeyLine(const Reader& r, const KeyShape& s, std::string_view text, Key* key) {
    if (!r.Has(kUntypedTuples)) {
        if (!StartsWithWord(text, s.word)) return kStructure;
        text.remove_prefix(std::strlen(s.word) + 1);
    }
    const bool hex = r.Has(kHexNumbers);
    if (int rc = ParseFloat(Token(text, hex ? ",)\n" : "h,)\n"), hex, &key->frame)) return rc;
    for (int k = 0; k < s.ints; ++k) {
        if (k == 0 && s.interpolation) {
            const std::string_view t = Token(text, ",)\n \t");
            if (t.empty()) return kValueCount;
            if (EnumValueOfName(kInterpolationNames, t, &key->ints[0])) continue;
            // Decimal even when the other values are hexadecimal, to match what Hex writes.
            if (int rc = ParseInt(t, false, &key->ints[0])) return rc;
            continue;
        }
        if (int rc = ParseInt(Token(text, hex ? "h,)\n" : ",)\n"), hex, &key->ints[k])) return rc;
    }
    for (int k = 0; k < FloatCount(s); ++k)
        if (int rc = ParseFloat(Token(text, "h,)\n"), hex, &key->floats[k])) return rc;
    return 0;
}

int ReadKeys(Reader& r, const KeyShape& s, ZQR090_HANDLE* target, int32_t count) {
    // Checked before zqCreateHandle so that a count the input cannot hold creates no list.
    if (!r.CanHold(count, 2, RecordBytes(s))) return kStructure;
    if (int rc = zqCreateHandle(target, count, s.type)) return rc;
    if (int rc = OpenBlock(r, ItemName(s.type))) return rc;
    Line line;
    if (r.Binary()) {
        for (int32_t i = 0; i < count; ++i) {
            Key key;
            if (!GetKeyRecord(r, s, &key)) return kStructure;
            if (int rc = Move(true, target, i, s, &key)) return rc;
        }
        // Binary records carry no marks of their own, so exactly `count` of them are read and the
        // closing brace must come next.
        if (int rc = r.Next(&line)) return rc;
        return line.text == "}" ? 0 : kStructure;
    }
    // A "}" right after "{" ends the block as well, whatever was declared.
    for (int32_t i = 0;;) {
        if (int rc = r.Next(&line)) return rc;
        if (line.text.find('}') != std::string_view::npos) return 0;
        Key key;
        // The index does not advance for a line that fails to parse, so good, bad, good fills keys
        // 0 and 1.
        if (ParseKeyLine(r, s, line.text, &key)) continue;  // stores nothing
        if (int rc = Move(true, target, i, s, &key)) return rc;
        ++i;
    }
}

}  // namespace

bool IsKeyType(int32_t itemType) { return ShapeOf(itemType) != nullptr; }

size_t KeyRecordBytes(int32_t itemType) {
    const KeyShape* s = ShapeOf(itemType);
    return s ? RecordBytes(*s) : 0;
}

int WriteKeyList(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    const KeyShape& s = *ShapeOf(h->itemType);
    std::string& out = w.Bytes();
    if (w.Binary()) {
        w.BeginBlock(s.type, depth);
    } else {
        w.Indent(depth);
        out += '#';
        out += ItemName(s.type);
        out += '\n';
        // Raised only after the header is written, so the braces and keys move in but the header
        // does not: at depth 0 they are indented by 2 instead of 1.
        if (s.deeper) ++depth;
        w.Indent(depth + 1);
        out += "{\n";
    }
    const bool shortForm = w.Has(kShortNumbers);
    for (int32_t i = 0; i < count; ++i) {
        Key key;
        if (int r = Move(false, h, i, s, &key)) return w.Fail(r, s.writeError);
        if (w.Binary()) {
            PutKeyRecord(w, s, key);
            continue;
        }
        w.Indent(depth + 1);
        if (!w.Has(kHexNumbers)) {
            Decimal(out, s, key, shortForm, true);
        } else {
            Hex(out, s, key, shortForm);
            if (!w.Has(kNoHexComment)) {
                // Repeats the key in decimal for human readers, with the interpolation as a
                // number. ParseKeyLine stops after the values its shape calls for, so it does not
                // look at this part.
                out += "\t//";
                Decimal(out, s, key, shortForm, false);
            }
        }
        out += '\n';
    }
    if (w.Binary()) {
        w.EndBlock(depth);
    } else {
        w.Indent(depth + 1);
        out += "}\n";
    }
    return 0;
}

int ReadKeyList(Reader& r, int32_t itemType, ZQR090_HANDLE* target, int32_t count) {
    const KeyShape& s = *ShapeOf(itemType);
    const int rc = ReadKeys(r, s, target, count);
    if (rc) {
        // ReadKeys returns from many places without cleaning up, so a list it created is deleted
        // here. *target is examined even if nothing was created, so it must hold a valid or empty
        // handle on entry.
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, s.readError);
    }
    return 0;
}

}  // namespace zqr090::file
