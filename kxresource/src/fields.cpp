#include "fields.h"

#include <cerrno>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <locale.h>

namespace kxr {
namespace {

template <class T>
T Load(const void* record, size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
    return v;
}

template <class T>
void Store(void* record, size_t offset, T v) {
    std::memcpy(static_cast<unsigned char*>(record) + offset, &v, sizeof v);
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// First blank-separated token of the text ("" when there is none).
std::string FirstToken(const char* text) {
    const char* p = SkipBlanks(text);
    const char* e = p;
    while (*e && !IsBlank(*e)) e += CharLen(e);
    return std::string(p, e);
}

// A C unsigned integer read the way a 32-bit strtoul reads it: a minus sign
// negates modulo 2^32, a magnitude beyond 32 bits gives the maximum.
uint32_t ReadUnsigned(const char*& p) {
    const char* q = SkipBlanks(p);
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        ++q;
    }
    if (*q < '0' || *q > '9') return 0;
    char* end = nullptr;
    errno = 0;
    unsigned long long m = std::strtoull(q, &end, 0);
    if (end == q) return 0;
    p = end;
    if (errno == ERANGE || m > UINT32_MAX) return UINT32_MAX;
    uint32_t v = static_cast<uint32_t>(m);
    return negative ? 0u - v : v;
}

size_t TextSize(int32_t type) { return type == KXR_FIELD_TEXT64 ? 64 : 256; }

void Append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n > 0) out.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// Integers without printf: the same digits, without its cost per field.
template <typename T>
void AppendInt(std::string& out, T value) {
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

// Six digits ("%#g", "%#.15g" for a double) as resources have always held
// them; a value those digits do not give back as itself, as the reader reads
// it, gets the fewest that do. Called under CLocale.
void AppendFloat(std::string& out, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#g", static_cast<double>(value));
    for (int digits = 7; std::isfinite(value) && std::strtof(buf, nullptr) != value && digits <= 9; ++digits)
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    out += buf;
}

void AppendDouble(std::string& out, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.15g", value);
    for (int digits = 16; std::isfinite(value) && std::strtod(buf, nullptr) != value && digits <= 17; ++digits)
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    out += buf;
}

const KXREnumItem* FindByValue(const KXRField& f, int32_t value) {
    for (int32_t i = 0; i < f.enumCount; ++i)
        if (f.enumItems[i].value == value) return &f.enumItems[i];
    return nullptr;
}

const KXREnumItem* FindByName(const KXRField& f, const char* name) {
    for (int32_t i = 0; i < f.enumCount; ++i)
        if (std::strcmp(f.enumItems[i].name, name) == 0) return &f.enumItems[i];
    return nullptr;
}

// Numbers in .kxr files always use the C forms ("2.5", not "2,5"), whatever
// locale the host program has set.
class CLocale {
 public:
    CLocale() {
        static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c) previous_ = uselocale(c);
    }
    ~CLocale() {
        if (previous_) uselocale(previous_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

 private:
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace

void CopyText(char* dst, size_t size, const char* src) {
    size_t n = 0;
    while (src[n]) {
        size_t len = CharLen(src + n);
        if (n + len > size - 1) break;
        n += len;
    }
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

std::string Trimmed(const char* text) {
    const char* b = SkipBlanks(text);
    const char* e = b + std::strlen(b);
    while (e > b && IsBlank(e[-1])) --e;
    return std::string(b, e);
}

bool EqualsNoCase(const char* a, const char* b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (*a && *b) {
        size_t la = CharLen(a), lb = CharLen(b);
        if (la != lb) return false;
        if (la == 2) {
            if (a[0] != b[0] || a[1] != b[1]) return false;
        } else if (lower(*a) != lower(*b)) {
            return false;
        }
        a += la;
        b += lb;
    }
    return *a == *b;
}

void FormatValue(const KXRField& f, const void* r, std::string& out) {
    const size_t o = f.offset;
    switch (f.type) {
        case KXR_FIELD_SWITCH:
            out += Load<int32_t>(r, o) ? "on" : "off";
            break;
        case KXR_FIELD_CHAR: {
            auto c = Load<int8_t>(r, o);
            if (c >= 0x20 && c < 0x7F)
                Append(out, "'%c'", c);
            else
                Append(out, "%d", c);
            break;
        }
        case KXR_FIELD_INT8:
            AppendInt(out, Load<int8_t>(r, o));
            break;
        case KXR_FIELD_UINT8:
            AppendInt(out, Load<uint8_t>(r, o));
            break;
        case KXR_FIELD_INT16:
            AppendInt(out, Load<int16_t>(r, o));
            break;
        case KXR_FIELD_UINT16:
            AppendInt(out, Load<uint16_t>(r, o));
            break;
        case KXR_FIELD_INT32:
        case KXR_FIELD_LONG:
            AppendInt(out, Load<int32_t>(r, o));
            break;
        case KXR_FIELD_UINT32:
        case KXR_FIELD_ULONG:
            AppendInt(out, Load<uint32_t>(r, o));
            break;
        case KXR_FIELD_TEXT64:
        case KXR_FIELD_TEXT256: {
            const char* s = static_cast<const char*>(r) + o;
            out += '"';
            out.append(s, strnlen(s, TextSize(f.type)));
            out += '"';
            break;
        }
        case KXR_FIELD_FLOAT: {
            CLocale c;
            AppendFloat(out, Load<float>(r, o));
            break;
        }
        case KXR_FIELD_DOUBLE: {
            CLocale c;
            AppendDouble(out, Load<double>(r, o));
            break;
        }
        case KXR_FIELD_UBYTE3:
        case KXR_FIELD_UBYTE4: {
            int n = f.type == KXR_FIELD_UBYTE3 ? 3 : 4;
            for (int i = 0; i < n; ++i) {
                if (i) out += ' ';
                AppendInt(out, Load<uint8_t>(r, o + i));
            }
            break;
        }
        case KXR_FIELD_FLOAT3:
        case KXR_FIELD_FLOAT4: {
            int n = f.type == KXR_FIELD_FLOAT3 ? 3 : 4;
            CLocale c;
            for (int i = 0; i < n; ++i) {
                if (i) out += ' ';
                AppendFloat(out, Load<float>(r, o + 4 * i));
            }
            break;
        }
        case KXR_FIELD_AUTOINT: {
            int32_t v = Load<int32_t>(r, o);
            if (v == -1)
                out += "auto";
            else
                AppendInt(out, v);
            break;
        }
        case KXR_FIELD_ENUM:
            // A value without a name writes nothing, which reads back as "keep".
            if (const KXREnumItem* item = FindByValue(f, Load<int32_t>(r, o))) out += item->name;
            break;
        case KXR_FIELD_FLAGS: {
            uint32_t v = Load<uint32_t>(r, o);
            if (f.flagsToText) {
                char text[512];
                f.flagsToText(v, text, sizeof text);
                out += text;
            } else {
                AppendInt(out, v);
            }
            break;
        }
        default:
            break;
    }
}

namespace {
KXRValueWarningCallback gValueWarning = nullptr;

// The names of a flags value, as `name` returns true; blanks around a name
// (before a '#' comment, say) are not part of it.
template <typename Name>
void ForEachFlagName(const char* text, Name name) {
    for (const char* p = text ? text : ""; *p;) {
        const char* b = p;
        while (*p && *p != '|') p += CharLen(p);
        const char* e = p;
        while (b < e && IsBlank(*b)) ++b;
        while (e > b && IsBlank(e[-1])) --e;
        if (*p == '|') ++p;
        if (!name(std::string(b, e))) return;
    }
}

// A keyword the field does not know leaves the value it had; whoever reads
// the file is told, or a typing error would pass as the default.
void WarnValue(const ReadSite* site, const KXRField& f, const std::string& value, const char* used) {
    if (FaultSink* sink = GetFaultSink()) {
        (*sink)(site ? site->chunk : "", f.name, value, site ? site->line : 0,
                std::string("is not one of its values; ") + used + " is used");
        return;
    }
    if (FaultsMuted()) return;
    if (gValueWarning)
        gValueWarning(site && site->chunk ? site->chunk : "", site && site->entry ? site->entry : "", f.name,
                      value.c_str(), used);
}

// Each name of a flags value the field does not know is dropped from it;
// a name is known when the value it alone gives is written with it.
void WarnUnknownFlags(const ReadSite* site, const KXRField& f, const char* text, uint32_t kept) {
    if ((!gValueWarning && !GetFaultSink()) || !f.textToFlags || !f.flagsToText || !text) return;
    std::string used;
    ForEachFlagName(text, [&](const std::string& piece) {
        if (piece.empty()) return true;
        char alone[512];
        f.flagsToText(f.textToFlags(piece.c_str()), alone, sizeof alone);
        bool known = false;
        for (const char* q = alone; *q && !known;) {
            const char* name = q;
            while (*q && *q != '|') ++q;
            known = std::string_view(name, static_cast<size_t>(q - name)) == piece;
            if (*q == '|') ++q;
        }
        if (known) return true;
        if (used.empty()) {
            char keptText[512];
            f.flagsToText(kept, keptText, sizeof keptText);
            used = keptText[0] ? keptText : "no flag";
        }
        WarnValue(site, f, piece, used.c_str());
        return true;
    });
}

// The value refused: the field keeps what it had, and that is said.
void Refuse(const ReadSite* site, const KXRField& f, const void* r, const char* rest, const char* why) {
    std::string kept;
    FormatValue(f, r, kept);
    ReportReadFault(site, f.name, Trimmed(rest), std::string(why) + "; " + (kept.empty() ? "\"\"" : kept) + " is used");
}

enum class Number { Read, Missing, Bad, Range };

// One C integer token (decimal, 0x hexadecimal, leading 0 octal) within
// [lo, hi]; p moves past it.
Number ReadInteger(const char*& p, long long lo, long long hi, long long& out) {
    const char* q = SkipBlanks(p);
    if (!*q) return Number::Missing;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(q, &end, 0);
    if (end == q || (*end && !IsBlank(*end))) return Number::Bad;
    if (errno == ERANGE || v < lo || v > hi) return Number::Range;
    p = end;
    out = v;
    return Number::Read;
}

// An unsigned C integer: a minus sign negates modulo 2^bits, as strtoul does.
Number ReadUnsignedInteger(const char*& p, unsigned long long max, unsigned long long& out) {
    const char* q = SkipBlanks(p);
    if (!*q) return Number::Missing;
    bool negative = false;
    const char* digits = q;
    if (*digits == '+' || *digits == '-') negative = *digits++ == '-';
    if (*digits < '0' || *digits > '9') return Number::Bad;
    char* end = nullptr;
    errno = 0;
    const unsigned long long m = std::strtoull(digits, &end, 0);
    if (*end && !IsBlank(*end)) return Number::Bad;
    if (errno == ERANGE || m > max) return Number::Range;
    p = end;
    out = negative ? (max - m + 1) & max : m;
    return Number::Read;
}

Number ReadReal(const char*& p, bool single, double& out) {
    const char* q = SkipBlanks(p);
    if (!*q) return Number::Missing;
    char* end = nullptr;
    errno = 0;
    const double v = single ? static_cast<double>(std::strtof(q, &end)) : std::strtod(q, &end);
    if (end == q || (*end && !IsBlank(*end))) return Number::Bad;
    if (!std::isfinite(v)) return Number::Range;
    p = end;
    out = v;
    return Number::Read;
}

const char* NumberWhy(Number n) {
    switch (n) {
        case Number::Missing: return "has no value";
        case Number::Range: return "is out of the range of its field";
        default: return "is not a number";
    }
}

// The rest of a line after a value has nothing but blanks.
bool OnlyBlanks(const char* p) { return !*SkipBlanks(p); }

// A text value: quoted up to its closing quote, or bare; a bare text with
// blanks is taken whole, as a folder with a blank in it was meant.
void ParseText(const KXRField& f, void* r, const char* rest, const ReadSite* site) {
    const size_t size = f.type == KXR_FIELD_TEXT64 ? 64 : 256;
    const char* p = SkipBlanks(rest);
    std::string text;
    const char* why = nullptr;
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        if (!close) {
            text.assign(p + 1);
            while (!text.empty() && IsBlank(text.back())) text.pop_back();
            why = "has no closing quote";
        } else {
            text.assign(p + 1, close);
            if (!OnlyBlanks(close + 1)) why = "has text after its closing quote";
        }
    } else {
        text = Trimmed(p);
        for (char c : text)
            if (IsBlank(c)) why = "holds a blank but no quotes";
    }
    if (text.size() > size - 1) {
        char limit[64];
        std::snprintf(limit, sizeof limit, "is longer than %zu bytes", size - 1);
        Refuse(site, f, r, rest, limit);
        return;
    }
    std::memcpy(static_cast<char*>(r) + f.offset, text.c_str(), text.size() + 1);
    if (why) ReportReadFault(site, f.name, Trimmed(rest), std::string(why) + "; \"" + text + "\" is used");
}

}  // namespace

void ParseValue(const KXRField& f, void* r, const char* rest, const ReadSite* site) {
    CLocale c;
    const size_t o = f.offset;
    const char* p = rest;
    auto integer = [&](long long lo, long long hi, auto store) {
        long long v = 0;
        const Number n = ReadInteger(p, lo, hi, v);
        if (n != Number::Read || !OnlyBlanks(p)) return Refuse(site, f, r, rest, NumberWhy(n));
        store(v);
    };
    auto unsignedInteger = [&](unsigned long long max, auto store) {
        unsigned long long v = 0;
        const Number n = ReadUnsignedInteger(p, max, v);
        if (n != Number::Read || !OnlyBlanks(p)) return Refuse(site, f, r, rest, NumberWhy(n));
        store(v);
    };
    // Three or four numbers in a row; missing ones at the end read as 0.
    auto row = [&](int count, auto read, auto store) {
        std::array<double, 4> v{};
        for (int i = 0; i < count; ++i) {
            const Number n = read(v[static_cast<size_t>(i)]);
            if (n == Number::Missing) break;
            if (n != Number::Read) return Refuse(site, f, r, rest, NumberWhy(n));
        }
        if (!OnlyBlanks(p)) return Refuse(site, f, r, rest, "holds more numbers than its field");
        for (int i = 0; i < count; ++i) store(i, v[static_cast<size_t>(i)]);
    };
    switch (f.type) {
        case KXR_FIELD_SWITCH: {
            std::string t = FirstToken(rest);
            if (t.empty()) break;
            const bool on = t == "on" || t == "1";
            if (!on && t != "off" && t != "0") WarnValue(site, f, t, "off");
            Store<int32_t>(r, o, on ? 1 : 0);
            break;
        }
        case KXR_FIELD_CHAR:
            if (*rest == '\'')
                Store<int8_t>(r, o, static_cast<int8_t>(rest[1]));
            else
                integer(INT64_MIN, INT64_MAX, [&](long long v) { Store<uint8_t>(r, o, static_cast<uint8_t>(v)); });
            break;
        // The narrow kinds keep the low bits of any integer, as they always did.
        case KXR_FIELD_INT8:
        case KXR_FIELD_UINT8:
            integer(INT64_MIN, INT64_MAX, [&](long long v) { Store<uint8_t>(r, o, static_cast<uint8_t>(v)); });
            break;
        case KXR_FIELD_INT16:
        case KXR_FIELD_UINT16:
            integer(INT64_MIN, INT64_MAX, [&](long long v) { Store<uint16_t>(r, o, static_cast<uint16_t>(v)); });
            break;
        case KXR_FIELD_INT32:
        case KXR_FIELD_LONG:
            integer(INT32_MIN, INT32_MAX, [&](long long v) { Store<int32_t>(r, o, static_cast<int32_t>(v)); });
            break;
        case KXR_FIELD_UINT32:
        case KXR_FIELD_ULONG:
            unsignedInteger(UINT32_MAX, [&](unsigned long long v) { Store<uint32_t>(r, o, static_cast<uint32_t>(v)); });
            break;
        case KXR_FIELD_TEXT64:
        case KXR_FIELD_TEXT256:
            ParseText(f, r, rest, site);
            break;
        case KXR_FIELD_FLOAT:
        case KXR_FIELD_DOUBLE: {
            double v = 0;
            const Number n = ReadReal(p, f.type == KXR_FIELD_FLOAT, v);
            if (n != Number::Read || !OnlyBlanks(p)) {
                Refuse(site, f, r, rest, NumberWhy(n));
                break;
            }
            if (f.type == KXR_FIELD_FLOAT)
                Store<float>(r, o, static_cast<float>(v));
            else
                Store<double>(r, o, v);
            break;
        }
        case KXR_FIELD_UBYTE3:
        case KXR_FIELD_UBYTE4:
            row(f.type == KXR_FIELD_UBYTE3 ? 3 : 4,
                [&](double& v) {
                    long long i = 0;
                    const Number n = ReadInteger(p, INT64_MIN, INT64_MAX, i);
                    v = static_cast<double>(i);
                    return n;
                },
                [&](int i, double v) {
                    Store<uint8_t>(r, o + static_cast<size_t>(i), static_cast<uint8_t>(static_cast<long long>(v)));
                });
            break;
        case KXR_FIELD_FLOAT3:
        case KXR_FIELD_FLOAT4:
            row(f.type == KXR_FIELD_FLOAT3 ? 3 : 4, [&](double& v) { return ReadReal(p, true, v); },
                [&](int i, double v) { Store<float>(r, o + 4 * static_cast<size_t>(i), static_cast<float>(v)); });
            break;
        case KXR_FIELD_AUTOINT:
            if (FirstToken(rest) == "auto" && OnlyBlanks(SkipBlanks(rest) + 4))
                Store<int32_t>(r, o, -1);
            else
                integer(INT32_MIN, INT32_MAX, [&](long long v) { Store<int32_t>(r, o, static_cast<int32_t>(v)); });
            break;
        case KXR_FIELD_ENUM: {
            std::string t = FirstToken(rest);
            if (const KXREnumItem* item = FindByName(f, t.c_str())) {
                Store<int32_t>(r, o, item->value);
            } else if (!t.empty()) {
                // An empty value is how a value without a name is written.
                const KXREnumItem* kept = FindByValue(f, Load<int32_t>(r, o));
                WarnValue(site, f, t, kept ? kept->name : std::to_string(Load<int32_t>(r, o)).c_str());
            }
            break;
        }
        case KXR_FIELD_FLAGS: {
            const uint32_t v = f.textToFlags ? f.textToFlags(rest) : ReadUnsigned(p);
            Store<uint32_t>(r, o, v);
            WarnUnknownFlags(site, f, rest, v);
            break;
        }
        default:
            break;
    }
}

bool SameValue(const KXRField& f, const void* a, const void* b) {
    std::string x, y;
    FormatValue(f, a, x);
    FormatValue(f, b, y);
    return x == y;
}

void kxrCopyField(const KXRField& s, const void* sr, const KXRField& d, void* dr) {
    auto* src = static_cast<const unsigned char*>(sr) + s.offset;
    auto* dst = static_cast<unsigned char*>(dr) + d.offset;
    size_t n = 0;
    switch (d.type) {
        case KXR_FIELD_CHAR:
        case KXR_FIELD_INT8:
        case KXR_FIELD_UINT8:
            n = 1;
            break;
        case KXR_FIELD_INT16:
        case KXR_FIELD_UINT16:
            n = 2;
            break;
        case KXR_FIELD_UBYTE3:
            n = 3;
            break;
        case KXR_FIELD_DOUBLE:
            n = 8;
            break;
        case KXR_FIELD_FLOAT3:
            n = 12;
            break;
        case KXR_FIELD_FLOAT4:
            n = 16;
            break;
        case KXR_FIELD_TEXT64:
        case KXR_FIELD_TEXT256: {
            size_t size = TextSize(d.type);
            size_t len = strnlen(reinterpret_cast<const char*>(src), size - 1);
            std::memmove(dst, src, len);
            dst[len] = '\0';
            return;
        }
        case KXR_FIELD_ENUM: {
            // Targets number the same name differently: match by name.
            const KXREnumItem* from = FindByValue(s, Load<int32_t>(sr, s.offset));
            const KXREnumItem* to = from ? FindByName(d, from->name) : nullptr;
            if (to) Store<int32_t>(dr, d.offset, to->value);
            return;
        }
        default:
            n = 4;
            break;
    }
    std::memmove(dst, src, n);
}

}  // namespace kxr

using namespace kxr;

extern "C" {

void kxrSetValueWarningCallback(KXRValueWarningCallback callback) { gValueWarning = callback; }

void kxrFlagsToText(uint32_t value, char* text, size_t textSize, const KXRFlagItem* table, int32_t rowCount) {
    if (!text || textSize == 0) return;
    std::string out;
    for (int32_t i = 0; i < rowCount; ++i) {
        const KXRFlagItem& row = table[i];
        if (!row.isFlag) {
            if (row.value == value) {
                out = row.name;
                break;
            }
        } else if ((value & row.value) == row.value) {
            if (!out.empty()) out += '|';
            out += row.name;
        }
    }
    CopyText(text, textSize, out.c_str());
}

void kxrTextToFlags(uint32_t* value, const char* text, const KXRFlagItem* table, int32_t rowCount) {
    if (!value) return;
    uint32_t v = 0;
    // A name of no flag stands for the whole value.
    ForEachFlagName(text, [&](const std::string& piece) {
        for (int32_t i = 0; i < rowCount; ++i) {
            if (piece != table[i].name) continue;
            if (!table[i].isFlag) {
                v = table[i].value;
                return false;
            }
            v |= table[i].value;
            break;
        }
        return true;
    });
    *value = v;
}

const KXRField* kxrFindField(const KXRChunkType* type, const char* fieldName) {
    if (!type || !fieldName) return nullptr;
    for (int32_t i = 0; i < type->fieldCount; ++i)
        if (std::strcmp(type->fields[i].name, fieldName) == 0) return &type->fields[i];
    return nullptr;
}

void kxrPrintField(FILE* stream, const KXRField* field, const void* record) {
    if (!stream || !field || !record) return;
    std::string line = field->name;
    size_t len = line.size();
    line.append(len < 28 ? 28 - len : 1, ' ');
    FormatValue(*field, record, line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
}

int32_t kxrParseField(const KXRChunkType* type, void* record, const char* name, const char* rest) {
    if (!type || !record || !name) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < type->fieldCount; ++i) {
        if (std::strcmp(type->fields[i].name, name) != 0) continue;
        ReadSite site;
        site.chunk = type->name;
        ParseValue(type->fields[i], record, rest ? rest : "", &site);
        ++n;
    }
    return n;
}

}  // extern "C"
