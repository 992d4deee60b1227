// The code reader and writer the material name tags share. A code is one
// upper-case letter followed by lower-case letters and digits; a table row
// takes it only whole. Each row's code text is a little format: letters and
// digits stand for themselves, the other characters read or write the bound
// fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kxnametag.h"

namespace kxtag {

struct Row;
// Custom part of a code: gets the text after the '!' and returns whether the
// code is accepted.
using CustomDecode = bool (*)(int32_t* fields, const char* rest, int length, const Row& row);

// A code row with its reader; rows of letters and value characters only need none.
struct Row : KXMatNameAttrCode {
    CustomDecode decode;
};

struct Table {
    const Row* rows;
    int count;
};

int HexDigit(char c);
bool IsSpecial(char c);
// Length of the code at `s` (0 when no code starts there); never reads past
// the terminating zero.
int CodeLength(const char* s);
// Accepts one code of `length` characters with the first row that takes it
// whole, storing into `fields`.
bool DecodeCode(const Table& table, const char* code, int length, int32_t* fields);

// Walks the first `tag` of the name: codes of the current section through
// its table, each "<letter><digit>" that `open(letter, part, &table, &fields)`
// takes starting a section (null fields skip its codes), up to the next
// "__". The number of codes read.
template <class Open>
int DecodeTag(const char* name, const char* tag, const Table* table, int32_t* fields, Open open) {
    const size_t tagLength = std::strlen(tag);
    const char* at = name ? std::strstr(name, tag) : nullptr;
    if (!at || !at[tagLength]) return 0;
    const char* p = at + tagLength;
    int count = 0;
    for (;;) {
        for (int length; fields && (length = CodeLength(p)) > 0 && DecodeCode(*table, p, length, fields);) {
            ++count;
            p += length;
        }
        if (!*p || (p[0] == '_' && p[1] == '_')) return count;
        if (p[1] >= '0' && p[1] <= '9' && open(p[0], p[1] - '0', &table, &fields)) p += 2;
        else ++p;
        if (!*p) return count;
    }
}

// Appends one row's code when its values differ from the defaults; nothing
// when a value has no text.
void EncodeCode(const KXMatNameAttrCode& row, const int32_t* fields, const int32_t* defaults, std::string* out);

template <class R>
size_t EncodeCodes(const R* rows, int count, const int32_t* fields, const int32_t* defaults, std::string* out) {
    const size_t before = out->size();
    for (int i = 0; i < count; ++i) EncodeCode(rows[i], fields, defaults, out);
    return out->size() - before;
}

void RemoveTag(std::string* name, const char* tag, const char* terminator);

// One section of a tag: its marker ("" for the material section), rows and
// the words it covers in the record and in the default record.
struct Section {
    const char* marker;
    const KXMatNameAttrCode* rows;
    int count;
    const int32_t* fields;
    const int32_t* defaults;
    size_t words;  // compared to decide whether the section is written
};

// Replaces the name's `tag` by the sections' codes: the first section always,
// the others when their words differ from the defaults and give codes. The
// tag's length, 0 when no code results, -1 when the name would not fit (left
// as it was).
int EncodeTag(char* name, size_t size, const char* tag, const Section* sections, int count);

// A value writer's text into a buffer of `size` bytes; its length, 0 when it
// does not fit.
int PutText(char* text, size_t size, const char* value);

// Value parts shared by several tags (the rows' '!' callbacks). "Lo": logic
// switch and operation, one hex digit (written by kxEncodeLogicOpValue).
bool kxParseMatNameAttrLogicOp(int32_t* fields, const char* rest, int length, const Row& row);
// "Cw": red, green, blue and alpha write switches as bits 3 to 0 of one hex
// digit; nothing is written when all four are on.
bool kxParseMatNameAttrColorWrite(int32_t* fields, const char* rest, int length, const Row& row);
int kxFormatMatNameAttrColorWrite(char* text, size_t size, const int32_t* fields);
// "F": set-up switch, magnification ("n", "l"), minification ("n", "l",
// "nn", "nl", "ln", "ll") and anisotropy digit ("1", "2", "4", "8").
bool kxParseMatNameAttrFilter(int32_t* fields, const char* rest, int length, const Row& row);
int kxFormatMatNameAttrFilter(char* text, size_t size, const int32_t* fields);
// A minification text at `s` (at most `length` characters): its value 0-5,
// -1 when none; `used` gets its length. And the text of a value, null when
// it has none.
int ReadMinFilter(const char* s, int length, int* used);
const char* MinFilterText(int32_t minification);

}  // namespace kxtag
