// Value forms as written: text numbers (plain, short, hexadecimal), multi-line
// arrays with their comments, binary records, and the optimise test.
#include "file_writer.h"

#include <cstdio>
#include <cstring>

namespace zqr090::file {
namespace {

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

// Meant for short pieces: snprintf returns the length that the whole text needs, so the result has
// to stay below 64 characters. The largest finite float as "% 4.06f" takes 47. A negative result
// appends nothing.
void Append(std::string& out, const char* format, auto... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    out.append(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// row.text runs on past row.length with the tabs that lead to the value; the array writers need
// their number to line up further lines.
int TabsAfterKeyword(const Keyword& row) {
    int n = 0;
    for (const char* p = row.text + row.length; *p == '\t'; ++p) ++n;
    return n;
}

}  // namespace

// The first failure and the first file error are kept, each by itself. With kGoOnAfterFailure the
// caller gets 0 and writes on, so the failure then shows only in these fields.
int Writer::Fail(int result, int fileError) {
    if (!fileError_) fileError_ = fileError;
    if (!firstFailure_) firstFailure_ = result;
    return Has(kGoOnAfterFailure) ? 0 : result;
}

// Both forms begin with a mark of 14 bytes, whose last is a NUL in binary and a line end in text.
// With its three words the binary header takes 26 bytes. A version left out is written as -1.
void Writer::Header(int32_t rootType) {
    const bool noVersion = Has(kNoVersion);
    if (Binary()) {
        out_.append("ZQRFormatBina", 14);  // with its NUL
        PutI32(noVersion ? -1 : static_cast<int32_t>(kVersionWord));
        PutI32(static_cast<int32_t>(attribute_));
        PutI32(rootType);
        return;
    }
    out_ += "ZQRFormatText\n";
    if (noVersion) out_ += "Version\t\t-1.-1.-1.-1\n\n";
    else
        Append(out_, "Version\t\t%d.%d.%d.%d\n\n", int(kVersionWord >> 24), int((kVersionWord >> 16) & 0xFF),
               int((kVersionWord >> 8) & 0xFF), int(kVersionWord & 0xFF));
    Append(out_, "Attribute\t%08X\n\n", attribute_);
    Append(out_, "RootData\t%d\n\n", rootType);
}

void Writer::Indent(int depth) {
    // The test for depth > 0 also keeps a negative depth from turning into a huge length.
    if (!Has(kNoIndent) && depth > 0) out_.append(static_cast<size_t>(depth), '\t');
}

// The brace stands one tab deeper than the head, level with the block's keyword lines. Binary has
// the open word in its place, which Reader::SkipBlock insists on.
void Writer::BeginBlock(int32_t itemType, int depth) {
    if (Binary()) {
        out_ += "##";
        PutI32(itemType);
        PutI32(0x7FFFFFFF);
        return;
    }
    Indent(depth);
    out_ += '#';
    out_ += ItemName(itemType);
    out_ += '\n';
    Indent(depth + 1);
    out_ += "{\n";
}

void Writer::EndBlock(int depth) {
    if (Binary()) {
        PutI32(0x7EEEEEEE);
        return;
    }
    Indent(depth + 1);
    out_ += "}\n";
}

// A note for people: the reader drops comments, and a binary file has no place for one.
void Writer::StructureError(int depth) {
    if (Binary()) return;
    Indent(depth);
    out_ += "// Structure error occuerd\n";
}

// Lowest byte first on any machine, the counterpart of Reader::GetI32: 0x37000 becomes 00 70 03
// 00.
void Writer::PutI32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
    out_.append(b, 4);
}

void Writer::PutF32(float v) { PutI32(static_cast<int32_t>(Bits(v))); }

void Writer::FloatText(float v) {
    if (!Has(kShortNumbers)) {
        // The blank in the format holds the place of a minus sign: 1.5 gives " 1.500000f". Six
        // decimals round the value; the bit form under kHexNumbers keeps it exactly.
        Append(out_, "% 4.06f", double(v));
        out_ += 'f';
        return;
    }
    char buffer[64];
    // Zeros are taken off down to the point and no further: "1.500000" becomes "1.5" and
    // "100.000000" becomes "100.".
    int n = std::snprintf(buffer, sizeof buffer, "%.6f", double(v));
    while (n > 0 && buffer[n - 1] == '0') --n;
    out_.append(buffer, static_cast<size_t>(n));
    out_ += 'f';
}

// Under kOptimise a tuple is left out when each value equals its default; one difference writes
// the whole tuple. With n = 0 nothing can differ, so the result is false unless the row is always
// written.
bool Writer::Wanted(const Keyword& row, const float* values, int n) const {
    if (!Has(kOptimise) || row.always) return true;
    for (int i = 0; i < n; ++i) {
        float def = row.defaultValue;
        // A default of -100000 stands for 0 in all places but the last, which has 1: four values
        // are compared with 0, 0, 0, 1 and a single value with 1.
        if (def == -100000.0f) def = i == n - 1 ? 1.0f : 0.0f;
        if (values[i] != def) return true;
    }
    return false;
}

void Writer::KeywordLine(const Keyword& row, int depth) {
    Indent(depth + 1);
    out_ += row.text;
}

int Writer::Int(const Keyword& row, int32_t value, int depth) {
    const float f = static_cast<float>(value);
    // A value left out is no failure: the result is 0, and the reader meets no record for it.
    if (!Wanted(row, &f, 1)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        PutI32(value);
        return 0;
    }
    KeywordLine(row, depth);
    Append(out_, "%d\n", value);
    return 0;
}

// The value is narrowed to its form first, so the default test and both outputs see what the
// reader will get back: 65535 as INT16 is handled as -1.
int Writer::Number(const Keyword& row, int form, int32_t value, int depth) {
    int bytes;
    switch (form) {
        case kFormInt8: value = static_cast<int8_t>(value), bytes = 1; break;
        case kFormInt16: value = static_cast<int16_t>(value), bytes = 2; break;
        case kFormHex16: value = static_cast<uint16_t>(value), bytes = 2; break;
        case kFormInt32: case kFormHex32: case kFormVersion: bytes = 4; break;
        // Text gets a comment line in place of the value and binary nothing, not even the tag; the
        // result reports the error in both.
        case kFormParamError:
            if (!Binary()) {
                Indent(depth + 1);
                out_ += "//";
                out_ += row.text;
                out_ += " Parametor error occuerd\n";
            }
            return kValueCount;
        default:
            if (!Binary()) {
                // The line as the format has it, in its code page (CP932).
                Indent(depth + 1);
                out_ += "// \x95\x73\x90\xb3\x82\xc8\x83\x58\x83\x5e\x83\x43\x83\x8b\x49\x44\x82\xc5\x8f\x91\x82\xab"
                        "\x8f\x6f\x82\xbb\x82\xa4\x82\xc6\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n";
            }
            return kBadForm;
    }
    const float f = static_cast<float>(value);
    // A version is written even when it equals the default.
    if (form != kFormVersion && !Wanted(row, &f, 1)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        const uint32_t u = static_cast<uint32_t>(value);
        // As many bytes as the form is wide, lowest first: INT16 -2 gives FE FF. Reader::Number
        // and SkipValue count on these widths.
        for (int i = 0; i < bytes; ++i) out_ += char((u >> (8 * i)) & 0xFF);
        return 0;
    }
    KeywordLine(row, depth);
    const uint32_t u = static_cast<uint32_t>(value);
    switch (form) {
        // 255 gives "00FFh", or "FFh" when short; the reader splits at the "h".
        case kFormHex16: Append(out_, Has(kShortNumbers) ? "%Xh" : "%04Xh", u); break;
        case kFormHex32: Append(out_, "%08Xh", u); break;
        case kFormVersion:
            Append(out_, "%08Xh", u);
            if (!Has(kShortNumbers)) Append(out_, "\t//%d.%d.%d.%d", int(u >> 24), int((u >> 16) & 0xFF), int((u >> 8) & 0xFF), int(u & 0xFF));
            break;
        default: Append(out_, "%d", value); break;
    }
    out_ += '\n';
    return 0;
}

int Writer::Float(const Keyword& row, float value, int depth) {
    if (!Wanted(row, &value, 1)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        PutF32(value);
        return 0;
    }
    KeywordLine(row, depth);
    // The order of the tests matters: kShortNumbers drops the comment even without kNoHexComment.
    // In full, 1.0 gives "3F800000h", a tab and "// 1.00000".
    if (!Has(kHexNumbers)) FloatText(value);
    else if (Has(kShortNumbers)) Append(out_, "%Xh", Bits(value));
    else if (Has(kNoHexComment)) Append(out_, "%08Xh", Bits(value));
    else Append(out_, "%08Xh\t//% 5.05f", Bits(value), double(value));
    out_ += '\n';
    return 0;
}

int Writer::Floats(const Keyword& row, int form, const float* values, int n, int depth) {
    (void)form;
    if (!Wanted(row, values, n)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        for (int i = 0; i < n; ++i) PutF32(values[i]);
        return 0;
    }
    KeywordLine(row, depth);
    if (Has(kHexNumbers)) {
        for (int i = 0; i < n; ++i) {
            if (i) Comma();
            Append(out_, Has(kShortNumbers) ? "%Xh" : "%08Xh", Bits(values[i]));
        }
        // Unlike in Float, short numbers do not drop the comment here; kNoHexComment alone does.
        if (!Has(kNoHexComment)) {
            out_ += "\t//";
            for (int i = 0; i < n; ++i) {
                if (i) Comma();
                FloatText(values[i]);
            }
        }
    } else {
        for (int i = 0; i < n; ++i) {
            if (i) Comma();
            FloatText(values[i]);
        }
    }
    out_ += '\n';
    return 0;
}

int Writer::Bool(const Keyword& row, bool value, int depth) {
    const float f = value ? 1.0f : 0.0f;
    if (!Wanted(row, &f, 1)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        out_ += char(value ? 1 : 0);
        return 0;
    }
    KeywordLine(row, depth);
    out_ += value ? "True_\n" : "False\n";
    return 0;
}

int Writer::Bool3(const Keyword& row, const int32_t* values, int depth) {
    // Compared with the row default like any tuple: a false flag is written,
    // or it would read back as the creation value (true).
    const float f[3] = {values[0] ? 1.0f : 0.0f, values[1] ? 1.0f : 0.0f, values[2] ? 1.0f : 0.0f};
    if (!Wanted(row, f, 3)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        for (int i = 0; i < 3; ++i) PutI32(values[i] ? 1 : 0);
        return 0;
    }
    KeywordLine(row, depth);
    for (int i = 0; i < 3; ++i) {
        if (i) Comma();
        out_ += values[i] ? "True_" : "False";
    }
    out_ += '\n';
    return 0;
}

// There is no default test, so a string is written even under kOptimise. Binary puts the length in
// front and no NUL behind. In text the reader ends the value at a tab, a line end or "//", so only
// binary can carry these inside it.
int Writer::String(const Keyword& row, std::string_view text, int depth) {
    if (Binary()) {
        PutI32(row.tag);
        PutI32(static_cast<int32_t>(text.size()));
        out_ += text;
        return 0;
    }
    KeywordLine(row, depth);
    out_ += text;
    out_ += '\n';
    return 0;
}

int Writer::Ints(const Keyword& row, const int32_t* values, int n, int depth) {
    // Holds the values for the default test and limits n to four, as in LinkMarks and KeyTypes.
    float f[4];
    for (int i = 0; i < n; ++i) f[i] = static_cast<float>(values[i]);
    if (!Wanted(row, f, n)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        for (int i = 0; i < n; ++i) PutI32(values[i]);
        return 0;
    }
    KeywordLine(row, depth);
    for (int i = 0; i < n; ++i) Append(out_, i ? ",%d" : "%d", values[i]);
    out_ += '\n';
    return 0;
}

// A count is reduced to whether there is a link at all: 3 is written as "----" and sets a cleared
// flag to 1 when read back.
int Writer::LinkMarks(const Keyword& row, const int32_t* counts, int n, int depth) {
    float f[4];
    for (int i = 0; i < n; ++i) f[i] = counts[i] ? 1.0f : 0.0f;
    if (!Wanted(row, f, n)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        for (int i = 0; i < n; ++i) out_ += counts[i] ? '\1' : '\0';
        return 0;
    }
    KeywordLine(row, depth);
    for (int i = 0; i < n; ++i) {
        if (i) Comma();
        out_ += counts[i] ? "----" : "NULL";
    }
    out_ += '\n';
    return 0;
}

int Writer::KeyTypes(const Keyword& row, const int32_t* types, int n, int depth) {
    float f[4];
    for (int i = 0; i < n; ++i) f[i] = static_cast<float>(types[i]);
    if (!Wanted(row, f, n)) return 0;
    if (Binary()) {
        PutI32(row.tag);
        for (int i = 0; i < n; ++i) PutI32(types[i]);
        return 0;
    }
    KeywordLine(row, depth);
    for (int i = 0; i < n; ++i) {
        if (i) Comma();
        // A type without a name goes out as a number, which Reader::KeyTypes tries after the
        // names.
        const int32_t at = EnumIndexOfValue(kKeyTypeNames, types[i]);
        if (at >= 0) out_ += kKeyTypeNames.rows[at].name;
        else Append(out_, "%d", types[i]);
    }
    out_ += '\n';
    return 0;
}

// There is neither a value nor a default test: the record states by being there that the link is
// set, so call this for set links only.
int Writer::Link(const Keyword& row, int depth) {
    if (Binary()) {
        PutI32(row.tag);
        return 0;
    }
    KeywordLine(row, depth);
    out_ += "----\n";
    return 0;
}

int Writer::Enum(const Keyword& row, int32_t value, const EnumTable& names, int depth) {
    const float f = static_cast<float>(value);
    if (!Wanted(row, &f, 1)) return 0;
    const int32_t index = EnumIndexOfValue(names, value);
    // Binary holds the number whether or not it has a name; text falls back on it when the table
    // has none, and Reader::Enum takes both.
    if (Binary() || index < 0) {
        if (Binary()) {
            PutI32(row.tag);
            PutI32(value);
            return 0;
        }
        KeywordLine(row, depth);
        Append(out_, "%d\n", value);
        return 0;
    }
    KeywordLine(row, depth);
    out_ += names.rows[index].name;
    out_ += '\n';
    return 0;
}

namespace {
constexpr int kPerLine = 4;  // int32 and float arrays
// Columns of one value in full: eight digits, the "h" and the separator.
constexpr int kWidth = 10;
}  // namespace

int Writer::IntArray(const Keyword& row, const int32_t* values, int n, int depth) {
    float f[16];
    for (int i = 0; i < n && i < 16; ++i) f[i] = static_cast<float>(values[i]);
    if (!Wanted(row, f, n)) return 0;
    if (Binary()) {
        // An empty array gets here only without kOptimise or with a row that is always written.
        // Text puts out nothing for it and returns 0.
        if (n == 0) return kValueCount;
        PutI32(row.tag);
        PutI32(n);
        for (int i = 0; i < n; ++i) PutI32(values[i]);
        return 0;
    }
    // The values are hexadecimal whatever kHexNumbers says, because the reader takes integer
    // arrays in base 16. Six values make a line of four and a line of two.
    for (int start = 0; start < n; start += kPerLine) {
        if (start == 0) KeywordLine(row, depth);
        else {
            Indent(depth + 1);
            // Brings further lines under the first value, given tabs of four columns: a keyword of
            // 10 characters with 2 tabs reaches column 16, and so do 2 + 10 / 4 = 4 tabs.
            out_.append(static_cast<size_t>(TabsAfterKeyword(row) + row.length / 4), '\t');
        }
        const int end = start + kPerLine < n ? start + kPerLine : n;
        for (int i = start; i < end; ++i) {
            Append(out_, Has(kShortNumbers) ? "%Xh" : "%08Xh", static_cast<uint32_t>(values[i]));
            if (i != n - 1) Comma();
        }
        if (!Has(kNoHexComment)) {
            const int last = end - 1 - start;
            // The width of the values just written, used to bring the comments to the same tab
            // stop. A full line with more to follow has 40 columns, which is stop 10, and gets 7
            // tabs; a last line of four has 39, is past stop 9 and gets 8. Both reach stop 17. The
            // widths hold for eight digits, not for short numbers.
            const int chars = last * kWidth + kWidth - 1 + (end != n ? 1 : 0);
            const int tabs = 17 - chars / 4;
            if (tabs > 0) out_.append(static_cast<size_t>(tabs), '\t');
            out_ += "\t//";
            for (int i = start; i < end; ++i) {
                Append(out_, "% 10ld", long(values[i]));
                if (i - start == 2 && i + 1 < end) out_ += ' ';
            }
        }
        out_ += '\n';
    }
    return 0;
}

int Writer::FloatArray(const Keyword& row, const float* values, int n, int depth) {
    if (!Wanted(row, values, n)) return 0;
    if (Binary()) {
        if (n == 0) return kValueCount;
        PutI32(row.tag);
        PutI32(n);
        for (int i = 0; i < n; ++i) PutF32(values[i]);
        return 0;
    }
    // Unlike integers, floats are hexadecimal only under kHexNumbers, and only then does a line
    // get a comment with the readable values.
    const bool hex = Has(kHexNumbers);
    for (int start = 0; start < n; start += kPerLine) {
        if (start == 0) KeywordLine(row, depth);
        else {
            Indent(depth + 1);
            out_.append(static_cast<size_t>(TabsAfterKeyword(row) + row.length / 4), '\t');
        }
        const int end = start + kPerLine < n ? start + kPerLine : n;
        for (int i = start; i < end; ++i) {
            if (hex) Append(out_, Has(kShortNumbers) ? "%Xh" : "%08Xh", Bits(values[i]));
            else FloatText(values[i]);
            if (i != n - 1) Comma();
        }
        if (hex && !Has(kNoHexComment)) {
            const int last = end - 1 - start;
            const int chars = last * kWidth + kWidth - 1 + (end != n ? 1 : 0);
            const int tabs = 17 - chars / 4;
            if (tabs > 0) out_.append(static_cast<size_t>(tabs), '\t');
            out_ += "\t//";
            for (int i = start; i < end; ++i) {
                // Two decimals are for the eye alone; the digits in front carry the exact bits.
                Append(out_, "% 5.02f", double(values[i]));
                out_ += 'f';
                if (i - start == 2 && i + 1 < end) out_ += ' ';
            }
        }
        out_ += '\n';
    }
    return 0;
}

void Writer::VectorRow(int32_t id, const float* values, int n, int depth) {
    if (Binary()) {
        PutI32(0x37001);
        PutI32(id);
        // The values are a record of their own, left out when there are none; ReadBinary steps
        // through the same layout.
        if (n > 0) {
            PutI32(0x37002);
            for (int i = 0; i < n; ++i) PutF32(values[i]);
        }
        return;
    }
    const bool shortForms = Has(kShortNumbers);
    // Serves as the row itself or, behind a hexadecimal row, as its comment. ID 5 with the values
    // 1 and 2 begins with "    5," and goes on with " 1.000000f". Short forms drop the padding but
    // keep all six decimals, where FloatText cuts the zeros.
    auto decimal = [&] {
        Append(out_, shortForms ? "%d," : "% 5d,", id);
        for (int i = 0; i < n; ++i) {
            Append(out_, shortForms ? "%.6f" : "% 4.06f", double(values[i]));
            out_ += 'f';
            if (i != n - 1) Comma();
        }
    };
    Indent(depth + 1);
    if (!Has(kHexNumbers)) {
        decimal();
    } else {
        Append(out_, shortForms ? "%Xh," : "%08Xh,", static_cast<uint32_t>(id));
        for (int i = 0; i < n; ++i) {
            Append(out_, shortForms ? "%Xh" : "%08Xh", Bits(values[i]));
            if (i != n - 1) Comma();
        }
        if (!Has(kNoHexComment)) {
            out_ += "\t//";
            decimal();
        }
    }
    out_ += '\n';
}

}  // namespace zqr090::file
