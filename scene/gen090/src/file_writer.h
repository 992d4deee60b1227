// The writer's side of a 0.90 scene file: the bytes gathered for the file and
// every value form in text and binary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "file_format.h"

namespace zqr090::file {

class Writer {
 public:
    explicit Writer(uint32_t attribute) : attribute_(attribute) {}

    uint32_t Attribute() const { return attribute_; }
    bool Binary() const { return (attribute_ & kBinary) != 0; }
    bool Has(uint32_t bit) const { return (attribute_ & bit) != 0; }
    std::string& Bytes() { return out_; }

    // The file error number names the first block that failed.
    int FileError() const { return fileError_; }
    // A block ends with `result`: sets its number when none is set, remembers
    // the failure, and answers what the block returns to its parent (0 under
    // the go-on attribute, so the writing continues).
    int Fail(int result, int fileError);
    int FirstFailure() const { return firstFailure_; }

    void Header(int32_t rootType);
    void BeginBlock(int32_t itemType, int depth);  // header and "{"
    void EndBlock(int depth);                           // "}"
    void Indent(int depth);
    void StructureError(int depth);  // the line after a failed nested block

    // Optimise test of one value of a row: false when it is to be left out.
    bool Wanted(const Keyword& row, const float* values, int n) const;

    int Int(const Keyword& row, int32_t value, int depth);
    // One number in `form`: INT8, INT16, INT32, HEX16, HEX32 or VERSION. The
    // parameter-error form writes its line and answers 1002; any other form
    // writes the unknown-form line and answers 1003.
    int Number(const Keyword& row, int form, int32_t value, int depth);
    int Float(const Keyword& row, float value, int depth);
    int Floats(const Keyword& row, int form, const float* values, int n, int depth);
    int Bool(const Keyword& row, bool value, int depth);
    int Bool3(const Keyword& row, const int32_t* values, int depth);
    int String(const Keyword& row, std::string_view text, int depth);
    int Link(const Keyword& row, int depth);
    int Enum(const Keyword& row, int32_t value, const EnumTable& names, int depth);
    // Integer tuples (int pairs, xyz, argb, rgb): "%d" joined by ",".
    int Ints(const Keyword& row, const int32_t* values, int n, int depth);
    // One mark per axis, "----" or "NULL"; binary one byte each.
    int LinkMarks(const Keyword& row, const int32_t* counts, int n, int depth);
    // Key item types by their key type names, numbers where there is none.
    int KeyTypes(const Keyword& row, const int32_t* types, int n, int depth);
    int IntArray(const Keyword& row, const int32_t* values, int n, int depth);
    int FloatArray(const Keyword& row, const float* values, int n, int depth);
    // One vector-list row: the ID and up to four floats.
    void VectorRow(int32_t id, const float* values, int n, int depth);

    // Text number forms.
    void FloatText(float v);
    void PutTag(int32_t tag) { PutI32(tag); }
    void PutI32(int32_t v);
    void PutF32(float v);

 private:
    void KeywordLine(const Keyword& row, int depth);
    void Comma() { out_ += ','; }

    uint32_t attribute_;
    std::string out_;
    int fileError_ = 0;
    int firstFailure_ = 0;
};

}  // namespace zqr090::file
