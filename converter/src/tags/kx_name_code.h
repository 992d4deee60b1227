// The code reader the material name tags share. A code is one upper-case
// letter followed by lower-case letters and digits; a table row takes it only
// whole. Each row's code text is a little format: letters and digits stand
// for themselves, the other characters read or write the bound fields.
#pragma once

#include <cstdint>
#include <string>

namespace kxtag {

struct Row;
// Custom parts of a code: decode gets the text after the '!' and returns
// whether the code is accepted; encode appends the text and returns its length.
using CustomDecode = bool (*)(int32_t* fields, const char* rest, int length, const Row& row);
using CustomEncode = int (*)(std::string* out, const int32_t* fields, const Row& row);

struct Row {
    const char* format;
    int32_t value;
    int field;
    int fieldCount;
    CustomDecode decode;
    CustomEncode encode;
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

}  // namespace kxtag
