// Lines, record heads and value forms as read. Text lines are taken whole,
// with either line end; binary records are checked against the end of the
// file before anything is read.
#include "file_reader.h"

#include <charconv>
#include <cstring>

namespace zqr090::file {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\n' || c == '\r'; }

// The next token of `rest` between separators (white space always separates).
std::string_view Token(std::string_view& rest, std::string_view seps) {
    // Leading separators are skipped as a run, so "1,,2" gives two tokens, and an empty token
    // means the text is used up. The separator that ends a token stays in `rest` for the next
    // call: from "point(1,2" the set "(" takes "point" and leaves "(1,2", from which ",)(" takes
    // "1".
    size_t i = 0;
    while (i < rest.size() && (IsBlank(rest[i]) || IsOneOf(rest[i], seps))) ++i;
    size_t j = i;
    while (j < rest.size() && !IsBlank(rest[j]) && !IsOneOf(rest[j], seps)) ++j;
    std::string_view token = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return token;
}

// Where "//" begins, or npos. string_view::find compares character by
// character; memchr scans for the slash much faster on every line.
size_t FindComment(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* slash = static_cast<const char*>(std::memchr(p, '/', static_cast<size_t>(end - p)));
        if (!slash) break;
        // A single slash is stepped over and the scan goes on behind it: "a/b//c" gives 3. The
        // bound is tested first, so a slash that ends the text is not looked past.
        if (slash + 1 < end && slash[1] == '/') return static_cast<size_t>(slash - text.data());
        p = slash + 1;
    }
    return std::string_view::npos;
}

// What follows the keyword token of a line.
std::string_view AfterKeyword(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    return line.substr(i);
}

// Succeeds when a number begins `t`; what stands behind the number is not looked at, so "1Fh" in
// base 16 gives 31. On failure *out keeps its value.
bool ParseInt(std::string_view t, int32_t* out, int base = 10) {
    if (t.empty()) return false;
    if (base == 16) {
        // Read unsigned first: from_chars into an int32_t would report "FFFFFFFF" as out of range,
        // while here it becomes -1.
        uint32_t u;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), u, 16);
        if (r.ec != std::errc()) return false;
        *out = static_cast<int32_t>(u);
        return true;
    }
    if (t[0] == '+') t.remove_prefix(1);
    return std::from_chars(t.data(), t.data() + t.size(), *out).ec == std::errc();
}

// With `hex` the digits are the bit pattern of the float, not its value: "3F800000" gives 1.0f.
// Otherwise the parser stops at the first character that cannot belong to the number, so "1.5f"
// gives 1.5.
bool ParseFloat(std::string_view t, bool hex, float* out) {
    if (t.empty()) return false;
    if (hex) {
        int32_t bits;
        if (!ParseInt(t, &bits, 16)) return false;
        std::memcpy(out, &bits, 4);
        return true;
    }
    if (t[0] == '+') t.remove_prefix(1);
    return std::from_chars(t.data(), t.data() + t.size(), *out).ec == std::errc();
}

// The word in front of a typed tuple. Several forms share one, so it tells the kind of tuple but
// not whether numbers or link marks follow. A form not listed gives "", which equals only the
// empty token of a used-up line.
const char* TypeWord(int form) {
    switch (form) {
        case kFormRange: case kFormInt2: case kFormLink2: return "range";
        case kFormColor3: case kFormColor4: return "color";
        case kFormVector3: return "vector";
        case kFormPoint3: return "point";
        case kFormUV: return "uv";
        case kFormXyzInt: case kFormLink3Xyz: return "xyz";
        case kFormArgbInt: case kFormLink4: return "argb";
        case kFormRgbInt: case kFormLink3Rgb: return "rgb";
        default: return "";
    }
}

}  // namespace

// A start beyond the end is brought back to the end. This sets up pos_ <= size_, which the later
// steps keep; without it Remaining would wrap round to a huge number.
Reader::Reader(const char* data, size_t size, size_t start, uint32_t attribute, bool binary)
    : data_(data), size_(size), pos_(start < size ? start : size), attribute_(attribute), binary_(binary) {}

bool Reader::Get(void* out, size_t n) {
    if (Remaining() < n) return false;
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool Reader::GetI32(int32_t* v) {
    // Put together lowest byte first, whatever the byte order of the machine: 00 70 03 00 gives
    // 0x37000.
    unsigned char b[4];
    if (!Get(b, 4)) return false;
    *v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// Divides what is left instead of multiplying the count, so a huge count cannot overflow: with 100
// bytes left and 12 per element, 8 pass and 9 fail. An element size of 0 counts as 1.
bool Reader::CanHold(int64_t count, size_t textBytes, size_t binaryBytes) const {
    if (count < 0) return false;
    const size_t each = binary_ ? binaryBytes : textBytes;
    return static_cast<uint64_t>(count) <= Remaining() / (each ? each : 1);
}

// Takes what the inline Next hands over: item heads and the last few bytes of the file. A head is
// "##" and a four-byte type, six bytes in all. When the file ends inside a head or a tag, the
// position does not move.
int Reader::NextRecord(Line* line) {
    line->row = nullptr;
    const size_t left = Remaining();
    if (left == 0) return kEndOfFile;
    if (left < 2) return kStructure;
    if (data_[pos_] == '#' && data_[pos_ + 1] == '#') {
        if (left < 6) return kStructure;
        const char* head = ItemHead(WordAt(pos_ + 2));
        pos_ += 6;
        line->text = head ? std::string_view(head) : std::string_view("#");
        return 0;
    }
    if (left < 4) return kStructure;
    const int32_t tag = WordAt(pos_);
    pos_ += 4;
    line->text = "UnknownParam";
    line->row = FindKeywordByTag(tag, &line->text);
    return 0;
}

// Moves on even when the record is of another kind: its tag is consumed, so the caller cannot try
// the same record again as something else. *itemType is set only with result 0.
int Reader::NextHead(int32_t* itemType) {
    const size_t left = Remaining();
    if (left == 0) return kEndOfFile;
    if (left < 2) return kStructure;
    if (data_[pos_] == '#' && data_[pos_ + 1] == '#') {
        if (left < 6) return kStructure;
        *itemType = WordAt(pos_ + 2);
        pos_ += 6;
        return 0;
    }
    if (left < 4) return kStructure;
    pos_ += 4;  // no keyword row begins with '#'
    return kWrongBlock;
}

// Consumes the record whatever the answer: four bytes for a tag, six for an item head. A record
// cut off by the end of the file gives false and stays where it is.
bool Reader::NextIsOpen() {
    const size_t left = Remaining();
    if (left < 2) return false;
    if (data_[pos_] == '#' && data_[pos_ + 1] == '#') {
        if (left >= 6) pos_ += 6;
        return false;
    }
    if (left < 4) return false;
    pos_ += 4;
    return WordAt(pos_ - 4) == OpenRow().tag;
}

// Blank lines and lines with nothing but a comment are passed over, so callers may look at text[0]
// without testing for an empty text. The text is a view into the file's data, and blanks at its
// end are kept.
int Reader::NextLine(Line* line) {
    line->row = nullptr;
    while (pos_ < size_) {
        const char* start = data_ + pos_;
        const void* nl = std::memchr(start, '\n', size_ - pos_);
        const size_t length = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : size_ - pos_;
        pos_ += nl ? length + 1 : length;
        std::string_view text(start, length);
        // "Id\t5 // x\r\n" is cut to "Id\t5 // x" here and to "Id\t5 " by the comment search. A
        // last line without a line end is read up to the end of the file.
        if (const size_t cr = text.find('\r'); cr != std::string_view::npos) text = text.substr(0, cr);
        if (const size_t comment = FindComment(text); comment != std::string_view::npos) text = text.substr(0, comment);
        size_t i = 0;
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) continue;
        line->text = text.substr(i);
        return 0;
    }
    return kEndOfFile;
}

// In text the value stands on its keyword's line and has been read with it. In binary the length
// comes from the row, so a null row moves nothing; SkipBlock tests for that before it calls.
int Reader::SkipValue(const Line& line) {
    if (!binary_ || !line.row) return 0;
    const Keyword& row = *line.row;
    size_t n = 0;
    switch (row.form) {
        case kFormOpen: case kFormClose: case kFormLink: return 0;
        case kFormBool: case kFormInt8: n = 1; break;
        case kFormInt16: case kFormHex16: n = 2; break;
        // One byte per mark, as LinkMarks reads them, while the tuples under default take four
        // bytes per element: a count of 3 means 3 bytes here and 12 there.
        case kFormLink2: case kFormLink3Rgb: case kFormLink3Xyz: case kFormLink4: n = static_cast<size_t>(row.count); break;
        case kFormString:
        case kFormInt32Array:
        case kFormFloatArray: {
            int32_t count;
            // The element count stands in front of the data; a negative one would turn into a huge
            // size.
            if (!GetI32(&count) || count < 0) return kStructure;
            n = static_cast<size_t>(count) * (row.form == kFormString ? 1 : 4);
            break;
        }
        default: n = 4 * static_cast<size_t>(row.count); break;
    }
    if (Remaining() < n) return kStructure;
    pos_ += n;
    return 0;
}

// Text lines before a head are read and dropped, while in binary the first record has to be the
// head. The name ends at the first blank, so "#Name x" gives "Name".
int Reader::FindItemHeader(std::string_view* name) {
    Line line;
    for (;;) {
        if (int r = Next(&line)) return r;
        if (!line.text.empty() && line.text[0] == '#') break;
        if (binary_) return kWrongBlock;
    }
    std::string_view rest = line.text.substr(1);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    *name = rest.substr(0, end);
    return 0;
}

// Starts in front of the head. In binary, a size from `keyBytes` means a list of untagged keys; a
// null function or a size of 0 means tagged records, which are walked one by one.
int Reader::SkipBlock(int32_t count, size_t (*keyBytes)(int32_t itemType)) {
    Line line;
    if (binary_) {
        char two[2];
        int32_t type, open;
        // The ten bytes that Writer::BeginBlock writes: "##", the type and the open word. The
        // reads run from left to right and stop at the first that fails.
        if (!Get(two, 2) || two[0] != '#' || two[1] != '#' || !GetI32(&type) || !GetI32(&open) || open != 0x7FFFFFFF)
            return kWrongBlock;
        if (const size_t each = keyBytes ? keyBytes(type) : 0) {
            // Keeps the jump inside the file. Five keys of 20 bytes step over 100 bytes, and the
            // record after them has to be the close.
            if (!CanHold(count, 0, each)) return kStructure;
            pos_ += static_cast<size_t>(count) * each;
            if (int rc = Next(&line)) return rc == kEndOfFile ? kStructure : rc;
            return line.text == "}" ? 0 : kStructure;
        }
        // Tagged records up to the close; a tag without a row has no known length.
        for (;;) {
            // A file that ends before the close is broken, so its end is reported as kStructure
            // and not as an ordinary end of file.
            if (int rc = Next(&line)) return rc == kEndOfFile ? kStructure : rc;
            if (line.text == "}") return 0;
            // Inner blocks are not followed in binary: their head comes back without a row and
            // ends the walk here.
            if (!line.row) return kStructure;
            if (int rc = SkipValue(line)) return rc;
        }
    }
    std::string_view name;
    if (int rc = FindItemHeader(&name)) return rc;
    if (int rc = Next(&line)) return rc;
    if (line.text[0] != '{') return kWrongBlock;
    // Braces are counted by the first character of a line, starting at 1 for the one just read; an
    // inner block takes the count to 2 and back to 1.
    for (int open = 1; open > 0;) {
        if (int rc = Next(&line)) return rc;
        if (line.text[0] == '{') ++open;
        else if (line.text[0] == '}') --open;
    }
    return 0;
}

int Reader::Int(const Line& line, int32_t* out) {
    if (binary_) return GetI32(out) ? 0 : kStructure;
    std::string_view rest = AfterKeyword(line.text);
    const std::string_view t = Token(rest, "");
    return ParseInt(t, out) ? 0 : kStructure;
}

int Reader::Number(const Line& line, int form, int32_t* out) {
    size_t bytes;
    bool hex = false;
    switch (form) {
        case kFormInt8: bytes = 1; break;
        case kFormInt16: bytes = 2; break;
        case kFormHex16: bytes = 2, hex = true; break;
        case kFormInt32: bytes = 4; break;
        case kFormHex32: case kFormVersion: bytes = 4, hex = true; break;
        default: return kBadForm;
    }
    int32_t v = 0;
    if (binary_) {
        unsigned char b[4];
        if (!Get(b, bytes)) return kStructure;
        uint32_t u = 0;
        // Lowest byte first and without a sign: the INT8 byte FF gives 255 here and becomes -1 in
        // the narrowing below.
        for (size_t i = 0; i < bytes; ++i) u |= uint32_t(b[i]) << (8 * i);
        v = static_cast<int32_t>(u);
    } else {
        std::string_view rest = AfterKeyword(line.text);
        // An INT8 is written as its number, so it is read as one too.
        if (!ParseInt(Token(rest, hex ? "h" : ""), &v, hex ? 16 : 10)) return kStructure;
    }
    // Text is narrowed like binary, so a number too large for its form wraps: 300 read as INT8
    // gives 44.
    if (form == kFormInt8) v = static_cast<int8_t>(v);
    else if (form == kFormInt16) v = static_cast<int16_t>(v);
    else if (form == kFormHex16) v = static_cast<uint16_t>(v);
    *out = v;
    return 0;
}

int Reader::Float(const Line& line, float* out) {
    if (binary_) return Get(out, 4) ? 0 : kStructure;
    std::string_view rest = AfterKeyword(line.text);
    // Only the small "f" separates. The writer uses capital hexadecimal digits, so "3F800000h"
    // stays whole and the parser stops at its "h".
    const std::string_view t = Token(rest, "f");
    return ParseFloat(t, Has(kHexNumbers), out) ? 0 : kStructure;
}

int Reader::Floats(const Line& line, int form, float* out, int n) {
    if (binary_) return Get(out, 4 * static_cast<size_t>(n)) ? 0 : kStructure;
    std::string_view rest = AfterKeyword(line.text);
    if (!Has(kUntypedTuples)) {
        // The word has to fit the form, as in "point(1.0f,2.0f,3.0f)". The bracket stays in
        // `rest`, where the loop skips it as a separator.
        if (Token(rest, "(") != TypeWord(form)) return kStructure;
    }
    for (int i = 0; i < n; ++i) {
        const std::string_view t = Token(rest, "h,)(");
        // Too few values and an unreadable value give different results; values read before either
        // are already in `out`.
        if (t.empty()) return kValueCount;
        if (!ParseFloat(t, Has(kHexNumbers), &out[i])) return kStructure;
    }
    return 0;
}

int Reader::Bool(const Line& line, int32_t* out) {
    if (binary_) {
        unsigned char b;
        if (!Get(&b, 1)) return kStructure;
        *out = b ? 1 : 0;
        return 0;
    }
    std::string_view rest = AfterKeyword(line.text);
    const std::string_view t = Token(rest, "");
    if (t.empty()) return kStructure;
    // The underscore belongs to the word, as Writer::Bool writes it; a plain "True" is refused.
    if (t == "True_") *out = 1;
    else if (t == "False") *out = 0;
    else return kBadForm;
    return 0;
}

int Reader::Bool3(const Line& line, int32_t* out) {
    if (binary_) {
        // Each flag takes four bytes here, against the single byte that Bool reads.
        for (int i = 0; i < 3; ++i) {
            if (!GetI32(&out[i])) return kStructure;
            out[i] = out[i] ? 1 : 0;
        }
        return 0;
    }
    std::string_view rest = AfterKeyword(line.text);
    for (int i = 0; i < 3; ++i) {
        const std::string_view t = Token(rest, ",");
        if (t.empty()) return kStructure;
        if (t == "True_") out[i] = 1;
        else if (t == "False") out[i] = 0;
        else return kBadForm;
    }
    return 0;
}

int Reader::String(const Line& line, std::string* out) {
    if (binary_) {
        int32_t n;
        if (!GetI32(&n) || n < 0 || Remaining() < static_cast<size_t>(n)) return kStructure;
        out->assign(data_ + pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return 0;
    }
    std::string_view rest = AfterKeyword(line.text);
    // Tabs that pad the keyword are skipped, spaces only when there is no tab, so "Name\t  a"
    // keeps its two spaces. The value ends at the next tab or with the line, and a missing one
    // gives an empty string with result 0.
    size_t i = 0;
    while (i < rest.size() && rest[i] == '\t') ++i;
    if (i == 0)
        while (i < rest.size() && rest[i] == ' ') ++i;
    rest.remove_prefix(i);
    const size_t end = rest.find('\t');
    out->assign(end == std::string_view::npos ? rest : rest.substr(0, end));
    return 0;
}

int Reader::Link(const Line& line, bool* set) {
    // In binary the record itself is the mark: Writer::Link puts nothing behind the tag, so no
    // byte is read.
    if (binary_) {
        *set = true;
        return 0;
    }
    std::string_view rest = AfterKeyword(line.text);
    const std::string_view t = Token(rest, "");
    if (t.empty()) return kEndOfFile;
    *set = t != "NULL";
    return 0;
}

int Reader::Enum(const Line& line, const EnumTable& names, int32_t* out) {
    if (binary_) return GetI32(out) ? 0 : kStructure;
    // Taken from the last tab and not as a token, so a name with spaces in it stays whole. Blanks
    // left in front of a removed comment are trimmed below, or the name would not be found.
    const size_t tab = line.text.rfind('\t');
    if (tab == std::string_view::npos) return kBadForm;
    std::string_view value = line.text.substr(tab + 1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    if (EnumValueOfName(names, value, out)) return 0;
    return ParseInt(value, out) ? 0 : kBadForm;
}

int Reader::Ints(const Line& line, int form, int32_t* out, int n) {
    if (binary_) return Get(out, 4 * static_cast<size_t>(n)) ? 0 : kStructure;
    std::string_view rest = AfterKeyword(line.text);
    if (!Has(kUntypedTuples) && Token(rest, "(") != TypeWord(form)) return kBadForm;
    for (int i = 0; i < n; ++i) {
        const std::string_view t = Token(rest, ",)(");
        if (t.empty()) return kValueCount;
        if (!ParseInt(t, &out[i])) return kStructure;
    }
    return 0;
}

// The two forms differ on an empty mark: in text "NULL" clears the flag, in binary a 0 byte leaves
// it as it was. A flag that is already set keeps its value under any other mark, be it 1 or 3. The
// buffer limits n to four.
int Reader::LinkMarks(const Line& line, int form, int32_t* flags, int n) {
    if (binary_) {
        unsigned char b[4];
        if (!Get(b, static_cast<size_t>(n))) return kStructure;
        for (int i = 0; i < n; ++i)
            if (b[i] && !flags[i]) flags[i] = 1;
        return 0;
    }
    std::string_view rest = AfterKeyword(line.text);
    if (!Has(kUntypedTuples) && Token(rest, "(") != TypeWord(form))
        return form == kFormLink3Rgb || form == kFormLink3Xyz ? kBadForm : kWrongBlock;
    for (int i = 0; i < n; ++i) {
        const std::string_view t = Token(rest, ",)(");
        if (t.empty()) return kValueCount;
        if (t == "NULL") flags[i] = 0;
        else if (!flags[i]) flags[i] = 1;
    }
    return 0;
}

int Reader::KeyTypes(const Line& line, int32_t* out, int n) {
    if (binary_) return Get(out, 4 * static_cast<size_t>(n)) ? 0 : kStructure;
    std::string_view rest = AfterKeyword(line.text);
    // The type word is taken off but not compared with anything.
    if (!Has(kUntypedTuples)) Token(rest, "(");
    for (int i = 0; i < n; ++i) {
        const std::string_view t = Token(rest, ",)(");
        if (t.empty()) return kValueCount;
        if (!EnumValueOfName(kKeyTypeNames, t, &out[i]) && !ParseInt(t, &out[i])) return kStructure;
    }
    return 0;
}

// `out` points to n floats or n int32_t, as `floats` says. In binary the stored count has to equal
// n. In text the values may run over several lines, and the lines after the first carry no
// keyword.
int Reader::ArrayValues(const Line& line, int n, bool floats, void* out) {
    if (binary_) {
        int32_t count;
        if (!GetI32(&count)) return kStructure;
        if (count != n) return kWrongBlock;
        return Get(out, 4 * static_cast<size_t>(n)) ? 0 : kStructure;
    }
    std::string_view rest = AfterKeyword(line.text);
    Line more;
    for (int i = 0; i < n; ++i) {
        // "h" ends a hexadecimal value; no other value holds one.
        std::string_view t = Token(rest, ",h");
        // Takes further lines until one gives a value. A brace or a head means that the array
        // ended short; that line has been consumed by then.
        while (t.empty()) {
            if (Next(&more)) return kValueCount;
            if (more.text[0] == '}' || more.text[0] == '#') return kValueCount;
            rest = more.text;
            t = Token(rest, ",h");
        }
        bool ok;
        // The small "f" marks a decimal value and is cut off; capital hexadecimal digits are not
        // affected. Integers are read in base 16 whatever kHexNumbers says, since Writer::IntArray
        // writes them that way.
        if (floats) ok = ParseFloat(t.back() == 'f' ? t.substr(0, t.size() - 1) : t, Has(kHexNumbers),
                                    static_cast<float*>(out) + i);
        else ok = ParseInt(t, static_cast<int32_t*>(out) + i, 16);
        if (!ok) return kStructure;
    }
    return 0;
}

int Reader::IntArray(const Line& line, int32_t* out, int n) { return ArrayValues(line, n, false, out); }
int Reader::FloatArray(const Line& line, float* out, int n) { return ArrayValues(line, n, true, out); }

}  // namespace zqr090::file
