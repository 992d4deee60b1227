#include "xml_values.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/codepage.h"

namespace zqxml {

namespace {

int32_t gJapaneseNames = 0;
int32_t gWriteAll = 0;

const char* Word(bool value) { return value ? "true" : "false"; }

bool SetAttr(Tag& tag, const ZQR_XmlAttributeInfo* row, std::string_view text) {
    const char* name = NameOf(*row, JapaneseNames());
    if (!name) return false;
    tag.Set(name, text);
    return true;
}

bool Omit(const ZQR_XmlAttributeInfo* row, int32_t value) {
    return !WriteAll() && row->hasDefault && value == row->defaultInt;
}

std::string_view MappedName(const ZQR_XmlAttributeInfo* row, int32_t value) {
    return zquXMLRowNameView(row->enumTable, zquXMLMappedRow(*row, value), JapaneseNames());
}

}  // namespace

bool JapaneseNames() { return gJapaneseNames == 1; }
bool WriteAll() { return gWriteAll == 1; }

namespace {

// XML 1.0 has no way to carry these, not even as references.
bool XmlRefuses(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

std::optional<std::string> zquXMLTextToVariant(std::string_view bytes, std::string* why) {
    for (const char c : bytes) {
        if (!XmlRefuses(static_cast<unsigned char>(c))) continue;
        if (why) *why = "the control character " + kxplat::HexBytes(std::string_view(&c, 1));
        return std::nullopt;
    }
    kxplat::Cp932Fault fault;
    std::optional<std::string> utf8 = kxplat::Cp932ToUtf8Exact(bytes, why ? &fault : nullptr);
    if (!utf8 && why) {
        const std::string_view bad = bytes.substr(fault.at, fault.length);
        if (fault.givesBack.empty())
            *why = kxplat::NoCp932CharacterText(bad);
        else
            *why = "the character " + kxplat::HexBytes(bad) + ", which Shift_JIS gives back as " +
                   kxplat::HexBytes(fault.givesBack);
    }
    return utf8;
}

std::string zquXMLWideToText(std::string_view text) {
    if (std::optional<std::string> bytes = kxplat::Utf8ToCp932(text, '?')) return *bytes;
    return std::string();
}

size_t FormatFloats(const float* values, int n, char* out) {
    char* at = out;
    for (int k = 0; k < n; ++k) {
        if (k) *at++ = ' ';
        // "%.6f" of a float this large may need ~50 characters; snprintf bounds it.
        const int w = std::snprintf(at, 64, "%.6f", static_cast<double>(values[k]));
        at += w > 0 ? (w < 64 ? w : 63) : 0;
    }
    return static_cast<size_t>(at - out);
}

std::string FormatFloats(const float* values, int n) {
    char buffer[4 * 64 + 4];
    return std::string(buffer, FormatFloats(values, n, buffer));
}

namespace {

// A token that from_chars reads to the same float as strtof: an optional
// minus, digits and at most one point, short enough to stay in the normal
// range of floats.
bool IsPlainDecimal(std::string_view t) {
    if (t.empty() || t.size() > 32) return false;
    size_t i = t[0] == '-' ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (IsDigit(c)) digit = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

}  // namespace

bool DecimalPointIsDot() {
    const std::lconv* l = std::localeconv();
    return l && l->decimal_point && l->decimal_point[0] == '.' && l->decimal_point[1] == '\0';
}

int ParseFloats(std::string_view text, float* out, int n) { return ParseFloats(text, out, n, DecimalPointIsDot()); }

int ParseFloats(std::string_view text, float* out, int n, bool dotDecimal) {
    size_t p = 0;
    int k = 0;
    for (; k < n; ++k) {
        while (p < text.size() && IsSpace(static_cast<unsigned char>(text[p]))) ++p;
        size_t end = p;
        while (end < text.size() && !IsSpace(static_cast<unsigned char>(text[end]))) ++end;
        if (end == p || end - p > 128) break;
        const std::string_view token = text.substr(p, end - p);
        if (dotDecimal && IsPlainDecimal(token)) {
            float v = 0;
            const std::from_chars_result r = std::from_chars(token.data(), token.data() + token.size(), v);
            if (r.ec == std::errc() && r.ptr == token.data() + token.size()) {
                out[k] = v;
                p = end;
                continue;
            }
        }
        // strtof needs a terminated string; the token is bounded.
        char buffer[132];
        std::memcpy(buffer, token.data(), token.size());
        buffer[token.size()] = '\0';
        char* stop = nullptr;
        const float v = std::strtof(buffer, &stop);
        if (stop == buffer) break;
        out[k] = v;
        // "%f" stops at the first character that is not part of the number.
        if (*stop != '\0') {
            ++k;
            break;
        }
        p = end;
    }
    return k;
}

int32_t zquXMLLookupRow(int32_t table, std::string_view text) {
    const ZQR_XmlEnumTable* t = zquXMLGetEnumTable(table);
    if (!t) return -1;
    for (int32_t r = 0; r < t->rowCount; ++r)
        if (text == t->rows[r].englishName || text == t->rows[r].japaneseName) return r;
    return -1;
}

int32_t zquXMLMappedRow(const ZQR_XmlAttributeInfo& row, int32_t value) {
    const ZQR_XmlEnumTable* t = zquXMLGetEnumTable(row.enumTable);
    if (!t) return -1;
    if (!row.valueList.values) return value >= 0 && value < t->rowCount ? value : -1;
    for (int32_t r = 0; r < row.valueList.count && r < t->rowCount; ++r)
        if (row.valueList.values[r] == value) return r;
    return -1;
}

std::string_view zquXMLRowNameView(int32_t table, int32_t row, bool japanese) {
    const ZQR_XmlEnumTable* t = zquXMLGetEnumTable(table);
    if (!t || row < 0 || row >= t->rowCount) return zquXMLUndefinedName(japanese);
    return japanese ? t->rows[row].japaneseName : t->rows[row].englishName;
}

std::string zquXMLRowName(int32_t table, int32_t row, bool japanese) {
    return std::string(zquXMLRowNameView(table, row, japanese));
}

int32_t zquXMLRowValue(const ZQR_XmlAttributeInfo& row, int32_t tableRow) {
    if (!row.valueList.values) return tableRow;
    return tableRow >= 0 && tableRow < row.valueList.count ? row.valueList.values[tableRow] : 0;
}

// ---- writing ------------------------------------------------------------------

bool zquXMLWriteBoolAttribute(ZQR_HANDLE* h, int32_t i, Tag& tag, const ZQR_XmlAttributeInfo* row) {
    int32_t v = 0;
    zqGetValueBool(h, i, row->memberId, &v);
    if (Omit(row, v)) return false;
    return SetAttr(tag, row, Word(v == 1));
}

bool zquXMLWriteBoolPairAttribute(ZQR_HANDLE* h, int32_t i, Tag& tag, const ZQR_XmlAttributeInfo* row) {
    int32_t a = 0;
    int32_t b = 0;
    zqGetValueBool(h, i, row[0].memberId, &a);
    zqGetValueBool(h, i, row[1].memberId, &b);
    if (!WriteAll() && row[0].hasDefault && row[1].hasDefault && a == row[0].defaultInt && b == row[1].defaultInt)
        return false;
    static constexpr const char* kPairs[2][2] = {{"false false", "false true"}, {"true false", "true true"}};
    return SetAttr(tag, row, kPairs[a != 0][b != 0]);
}

bool zquXMLWriteHasLinkAttribute(ZQR_HANDLE* h, int32_t i, Tag& tag, const ZQR_XmlAttributeInfo* row) {
    ZQR_HANDLE linked;
    zqInitHandle(&linked, 0);
    const int32_t flag = zqGetHandle(h, i, row->memberId, &linked) == 0 && !zqIsNullHandle(&linked) ? 1 : 0;
    if (Omit(row, flag)) return false;
    return SetAttr(tag, row, Word(flag == 1));
}

int32_t zquXMLWriteEnumAttribute(ZQR_HANDLE* h, int32_t i, Tag& tag, const ZQR_XmlAttributeInfo* row) {
    int32_t v = 0;
    zqGetValueSint32(h, i, row->memberId, &v);
    if (!Omit(row, v)) SetAttr(tag, row, zquXMLRowNameView(row->enumTable, v, JapaneseNames()));
    return v;
}

int32_t zquXMLWriteMappedEnumAttribute(ZQR_HANDLE* h, int32_t i, Tag& tag, const ZQR_XmlAttributeInfo* row) {
    int32_t v = 0;
    if (zqGetValueSint32(h, i, row->memberId, &v) != 0) v = -1;
    if (!Omit(row, v)) SetAttr(tag, row, MappedName(row, v));
    return v;
}

int32_t zquXMLWriteLinkTypeAttribute(ZQR_HANDLE* h, int32_t i, Tag& tag, const ZQR_XmlAttributeInfo* row) {
    ZQR_HANDLE linked;
    zqInitHandle(&linked, 0);
    int32_t type = 0;
    if (zqGetHandle(h, i, row->memberId, &linked) == 0) type = zqGetHandleType(&linked);
    if (!Omit(row, type)) SetAttr(tag, row, MappedName(row, type));
    return type;
}

void zquXMLWriteLinkTypeXAttribute(ZQR_HANDLE* h, int32_t i, Tag* const* tags, int n, const ZQR_XmlAttributeInfo* row,
                                   const int32_t* defaults, int32_t* types) {
    ZQR_HANDLE linked[4];
    for (auto& l : linked) zqInitHandle(&l, 0);
    zqGetHandleX(h, i, row->memberId, linked);
    for (int k = 0; k < n; ++k) {
        types[k] = zqGetHandleType(&linked[k]);
        if (!WriteAll() && row->hasDefault && types[k] == defaults[k]) continue;
        if (tags[k]) SetAttr(*tags[k], row, MappedName(row, types[k]));
    }
}

void zquXMLWriteIntText(ZQR_HANDLE* list, int32_t i, StreamWriter& out, StreamWriter::Node el, uint32_t member,
                        bool trailingBlank) {
    int32_t v = 0;
    zqGetValueSint32(list, i, member, &v);
    char text[16];
    char* end = std::to_chars(text, text + sizeof text - 1, v).ptr;
    if (trailingBlank) *end++ = ' ';
    out.AppendText(el, std::string_view(text, static_cast<size_t>(end - text)));
}

// ---- reading ------------------------------------------------------------------

int32_t zquXMLReadBoolAttribute(ZQR_HANDLE* h, int32_t i, std::string_view text, const ZQR_XmlAttributeInfo* row) {
    const int32_t flag = text == "true" ? 1 : 0;
    zqSetValueBool(h, i, row->memberId, flag);
    return flag;
}

BoolPair zquXMLParseBoolPair(std::string_view text) {
    const int32_t first = text.substr(0, 4) == "true" ? 1 : 0;
    const int32_t second = text.size() > 1 && text.find("true", 1) != std::string_view::npos ? 1 : 0;
    return {first, second};
}

void zquXMLReadBoolPairAttribute(ZQR_HANDLE* h, int32_t i, std::string_view text, const ZQR_XmlAttributeInfo* row) {
    const BoolPair pair = zquXMLParseBoolPair(text);
    zqSetValueBool(h, i, row[0].memberId, pair.first);
    zqSetValueBool(h, i, row[1].memberId, pair.second);
}

int32_t zquXMLIsTrueAttribute(std::string_view text) { return text == "true" ? 1 : 0; }

int32_t zquXMLReadEnumAttribute(ZQR_HANDLE* h, int32_t i, std::string_view text, const ZQR_XmlAttributeInfo* row) {
    const int32_t r = zquXMLLookupRow(row->enumTable, text);
    if (r >= 0) zqSetValueSint32(h, i, row->memberId, r);
    return r;
}

int32_t zquXMLReadMappedEnumAttribute(ZQR_HANDLE* h, int32_t i, std::string_view text,
                                      const ZQR_XmlAttributeInfo* row) {
    const int32_t r = zquXMLLookupRow(row->enumTable, text);
    if (r >= 0) zqSetValueSint32(h, i, row->memberId, zquXMLRowValue(*row, r));
    return r;
}

std::optional<int32_t> zquXMLLookupMappedEnum(const ZQR_XmlAttributeInfo& row, std::string_view text) {
    const int32_t r = zquXMLLookupRow(row.enumTable, text);
    if (r < 0) return std::nullopt;
    return zquXMLRowValue(row, r);
}

void zquXMLReadIntList(ZQR_HANDLE* list, int32_t count, uint32_t member, std::string_view text) {
    ReadIntList(count, text, [&](int32_t k, int32_t v) { zqSetValueSint32(list, k, member, v); });
}

}  // namespace zqxml

extern "C" {

void zquXMLSetJapaneseNames(int32_t value) { zqxml::gJapaneseNames = value; }
void zquXMLSetWriteAll(int32_t value) { zqxml::gWriteAll = value; }

}  // extern "C"
