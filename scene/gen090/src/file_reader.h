// The reader's side of a 0.90 scene file: lines (text) or record heads
// (binary) over the whole file in memory, and every value form read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "file_format.h"

namespace zqr090::file {

// A text line without leading white space, cut at "//" and at its end; in
// binary the text of the record's keyword row ("#Name" for an item head).
struct Line {
    std::string_view text;
    const Keyword* row = nullptr;  // binary: the record's row, null when unknown
};

class Reader {
 public:
    Reader(const char* data, size_t size, size_t start, uint32_t attribute, bool binary);

    bool Binary() const { return binary_; }
    uint32_t Attribute() const { return attribute_; }
    void SetAttribute(uint32_t a) { attribute_ = a; }
    bool Has(uint32_t bit) const { return (attribute_ & bit) != 0; }
    size_t Remaining() const { return size_ - pos_; }

    // 0 with the next line; 1 at the end of the file; binary: 1005 when the
    // file ends inside a record head.
    inline int Next(Line* line);
    // Binary: the next record taken as an item head, as FindItemHeader takes
    // it: 0 with the head's item type; 1 after a record of another kind, or
    // the results of Next.
    int NextHead(int32_t* itemType);
    // Binary: whether the next record is the "{" that opens a block.
    bool NextIsOpen();
    // Steps over the value of a binary record whose row was not taken.
    int SkipValue(const Line& line);
    // "#Name" heads: reads lines until one (text) or takes the next record
    // (binary); 0 with the name, or the line reader's result.
    int FindItemHeader(std::string_view* name);
    // Steps over the next block, its head, "{", everything up to the "}" that
    // closes it (text: nested braces counted). A binary key list holds
    // `count` untagged records of `keyBytes` each.
    int SkipBlock(int32_t count, size_t (*keyBytes)(int32_t itemType));

    // Whether `count` elements of at least `bytes` each can still be in the file.
    bool CanHold(int64_t count, size_t textBytes, size_t binaryBytes) const;

    // Binary primitives; false when the file ends first.
    bool Get(void* out, size_t n);
    bool GetI32(int32_t* v);

    // Value forms. `line` is the matched line; binary reads the value bytes.
    int Int(const Line& line, int32_t* out);
    // A number written by Writer::Number; 1003 for the forms without one.
    int Number(const Line& line, int form, int32_t* out);
    int Float(const Line& line, float* out);
    int Floats(const Line& line, int form, float* out, int n);
    int Bool(const Line& line, int32_t* out);
    int Bool3(const Line& line, int32_t* out);
    int String(const Line& line, std::string* out);
    // Link mark: *set is true for "----" (any mark but "NULL"); 1 when missing.
    int Link(const Line& line, bool* set);
    int Enum(const Line& line, const EnumTable& names, int32_t* out);
    int Ints(const Line& line, int form, int32_t* out, int n);
    // "NULL" clears a flag, any other mark sets a cleared one to 1.
    int LinkMarks(const Line& line, int form, int32_t* flags, int n);
    int KeyTypes(const Line& line, int32_t* out, int n);
    int IntArray(const Line& line, int32_t* out, int n);
    int FloatArray(const Line& line, float* out, int n);

    int fileError = 0;
    int Fail(int result, int number) {
        if (!fileError) fileError = number;
        return result;
    }
    uint32_t version = 0;

 private:
    int ArrayValues(const Line& line, int n, bool floats, void* out);
    int NextLine(Line* line);
    int NextRecord(Line* line);
    int32_t WordAt(size_t at) const {
        const auto* p = reinterpret_cast<const unsigned char*>(data_ + at);
        return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }

    const char* data_;
    size_t size_;
    size_t pos_;
    uint32_t attribute_;
    bool binary_;
    struct TagEntry {
        int32_t tag = 0;
        const Keyword* row = nullptr;
        std::string_view text;  // empty (null data) until looked up
    };
    static constexpr uint32_t kTagSlots = 64;
    TagEntry tags_[kTagSlots];
};

// Inline: runs once per line or record. Keyword records, by far the most,
// take the short road here; heads, the file's end and text lines do not.
inline int Reader::Next(Line* line) {
    if (!binary_) return NextLine(line);
    if (Remaining() < 4 || (data_[pos_] == '#' && data_[pos_ + 1] == '#')) return NextRecord(line);
    const int32_t tag = WordAt(pos_);
    pos_ += 4;
    // A file repeats a few tags: their rows are looked up once.
    TagEntry& e = tags_[static_cast<uint32_t>(tag ^ (tag >> 8)) % kTagSlots];
    if (e.tag != tag || !e.text.data()) {
        e.tag = tag;
        e.text = "UnknownParam";
        e.row = FindKeywordByTag(tag, &e.text);
    }
    line->text = e.text;
    line->row = e.row;
    return 0;
}

// Whether `set` holds c: a plain loop, since the sets are a few characters
// tested once per character of a line.
inline bool IsOneOf(char c, std::string_view set) {
    for (char s : set)
        if (c == s) return true;
    return false;
}

// Whether `line` holds the keyword of `row` (followed by a tab or a blank;
// the shared rows by their keyword alone). Inline: every line of a block is
// tried against the block's rows.
inline bool Matches(const Line& line, const Keyword& row) {
    // Binary records carry their row: the same row is a match at once.
    if (line.row == &row) return true;
    const size_t n = static_cast<size_t>(row.length);
    if (line.text.size() < n) return false;
    // Most rows differ in their first letter; spare those the call.
    if (n > 0 && line.text[0] != row.text[0]) return false;
    if (std::memcmp(line.text.data(), row.text, n) != 0) return false;
    if (&row == &UserReservedRow() || &row == &UserDataRow()) return true;
    return line.text.size() > n && (line.text[n] == '\t' || line.text[n] == ' ');
}

}  // namespace zqr090::file
