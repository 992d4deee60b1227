// Value types of the host API: texts, statuses, arrays and matrices.
#pragma once

#include <maya/api_export.h>

#include <string>
#include <utility>
#include <vector>

class MString;
class MStringArray;

class KXMAYA_API MStatus {
 public:
  enum MStatusCode { kSuccess = 0, kFailure = 1, kInvalidParameter = 2, kNotFound = 3 };

  MStatus() = default;
  MStatus(MStatusCode code) : code_(code) {}

  MStatusCode statusCode() const { return code_; }
  bool error() const { return code_ != kSuccess; }
  explicit operator bool() const { return code_ == kSuccess; }
  bool operator==(const MStatus& other) const { return code_ == other.code_; }
  bool operator==(MStatusCode code) const { return code_ == code; }
  void clear() { code_ = kSuccess; }
  MString errorString() const;

  // Hands the text to the host's output as one message; this is the whole
  // output a plug-in has, whatever the status says.
  void perror(const char* text) const;
  void perror(const MString& text) const;

 private:
  MStatusCode code_ = kSuccess;
};

// A byte string (single-byte or Shift_JIS), as the host keeps its texts.
class KXMAYA_API MString {
 public:
  MString() = default;
  MString(const char* text) : text_(text ? text : "") {}
  MString(const char* text, int length) : text_(text ? std::string(text, length > 0 ? length : 0) : "") {}
  explicit MString(std::string text) : text_(std::move(text)) {}

  const char* asChar() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  unsigned length() const { return static_cast<unsigned>(text_.size()); }
  unsigned numChars() const { return length(); }

  MString& operator+=(const MString& other) { text_ += other.text_; return *this; }
  MString& operator+=(const char* other) { text_ += other ? other : ""; return *this; }
  MString& operator+=(char c) { text_ += c; return *this; }
  MString& operator+=(int value);
  MString& operator+=(double value);
  friend MString operator+(MString a, const MString& b) { return a += b; }
  friend MString operator+(MString a, const char* b) { return a += b; }
  friend MString operator+(const char* a, const MString& b) { return MString(a) += b; }
  bool operator==(const MString& other) const { return text_ == other.text_; }
  bool operator==(const char* other) const { return text_ == (other ? other : ""); }
  bool operator!=(const MString& other) const { return text_ != other.text_; }
  bool operator!=(const char* other) const { return !(*this == other); }
  bool operator<(const MString& other) const { return text_ < other.text_; }

  // Parts between the separators; empty parts are dropped ("a;;b" gives two).
  MStatus split(char separator, MStringArray& parts) const;
  // Numbers of the whole text (surrounding blanks allowed); 0 for any text
  // that is not a number. asInt cuts a decimal number toward zero.
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  bool isInt() const;
  bool isDouble() const;
  bool isFloat() const { return isDouble(); }
  // Characters start..end, both included; empty when out of range.
  MString substring(int start, int end) const;
  int index(char c) const;
  int rindex(char c) const;
  MString toLowerCase() const;
  MString& set(const char* text) { text_ = text ? text : ""; return *this; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

namespace kxmaya {

// Shared storage of the array types; elements keep their order.
template <class T>
class ArrayOf {
 public:
  ArrayOf() = default;
  ArrayOf(unsigned count, const T& value) : items_(count, value) {}
  ArrayOf(std::initializer_list<T> items) : items_(items) {}

  unsigned length() const { return static_cast<unsigned>(items_.size()); }
  const T& operator[](unsigned i) const { return items_[i]; }
  T& operator[](unsigned i) { return items_[i]; }
  MStatus append(const T& value) { items_.push_back(value); return MStatus::kSuccess; }
  MStatus insert(const T& value, unsigned index) {
    if (index > items_.size()) return MStatus::kInvalidParameter;
    items_.insert(items_.begin() + index, value);
    return MStatus::kSuccess;
  }
  MStatus remove(unsigned index) {
    if (index >= items_.size()) return MStatus::kInvalidParameter;
    items_.erase(items_.begin() + index);
    return MStatus::kSuccess;
  }
  MStatus set(const T& value, unsigned index) {
    if (index >= items_.size()) return MStatus::kInvalidParameter;
    items_[index] = value;
    return MStatus::kSuccess;
  }
  MStatus setLength(unsigned length) { items_.resize(length); return MStatus::kSuccess; }
  MStatus clear() { items_.clear(); return MStatus::kSuccess; }
  bool operator==(const ArrayOf& other) const { return items_ == other.items_; }
  const std::vector<T>& items() const { return items_; }

 private:
  std::vector<T> items_;
};

}  // namespace kxmaya

class MStringArray : public kxmaya::ArrayOf<MString> { using ArrayOf::ArrayOf; };
class MIntArray : public kxmaya::ArrayOf<int> { using ArrayOf::ArrayOf; };
class MFloatArray : public kxmaya::ArrayOf<float> { using ArrayOf::ArrayOf; };
class MDoubleArray : public kxmaya::ArrayOf<double> { using ArrayOf::ArrayOf; };

// 4x4 double matrix, row-major; points are row vectors (p * M).
class KXMAYA_API MMatrix {
 public:
  MMatrix();
  explicit MMatrix(const double values[4][4]);

  double operator()(unsigned row, unsigned col) const { return matrix[row][col]; }
  double& operator()(unsigned row, unsigned col) { return matrix[row][col]; }
  MMatrix operator*(const MMatrix& right) const;
  bool operator==(const MMatrix& other) const;
  bool operator!=(const MMatrix& other) const { return !(*this == other); }
  bool isEquivalent(const MMatrix& other, double tolerance = 1e-10) const;
  // The identity for a singular matrix.
  MMatrix inverse() const;
  MMatrix transpose() const;
  MStatus get(float out[4][4]) const;

  static const MMatrix identity;
  double matrix[4][4];
};
