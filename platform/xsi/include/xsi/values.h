// Value types of the host API: statuses, wide texts, variant values,
// references to host objects, arrays and time.
#pragma once

#include <xsi/types.h>

#include <memory>
#include <string>
#include <vector>

namespace kxxsi::detail {
struct Obj;
}

namespace XSI {

class KXXSI_API CStatus {
 public:
  enum Code {
    OK = 0,
    False = 1,
    Fail = -2147467259,            // 0x80004005
    InvalidArgument = -2147024809,  // 0x80070057
    MemoryError = -2147024882,      // 0x8007000E
    AccessDenied = -2147024891,     // 0x80070005
    NotImpl = -2147467263,          // 0x80004001
  };
  CStatus() = default;
  CStatus(Code code) : code_(code) {}
  Code GetCode() const { return code_; }
  bool Succeeded() const { return code_ == OK || code_ == False; }
  bool operator==(const CStatus& other) const { return code_ == other.code_; }
  bool operator==(Code code) const { return code_ == code; }
  bool operator!=(Code code) const { return code_ != code; }

 private:
  Code code_ = OK;
};

// A wide text. Bytes come in and go out as Shift_JIS (CP932), the way the
// plug-ins' own texts are kept.
class KXXSI_API CString {
 public:
  CString() = default;
  CString(const wchar_t* text) : text_(text ? text : L"") {}
  CString(std::wstring text) : text_(std::move(text)) {}
  CString(const CString&) = default;
  CString& operator=(const CString&) = default;

  // Shift_JIS bytes to wide text; bytes that are no Shift_JIS become U+FFFD.
  static CString FromAscii(const char* bytes);
  // The text as Shift_JIS bytes; characters Shift_JIS lacks become '?'.
  std::string GetAsciiString() const;
  // The text as UTF-8.
  std::string GetUtf8String() const;
  static CString FromUtf8(const std::string& text);

  const wchar_t* GetWideString() const { return text_.c_str(); }
  const std::wstring& Wide() const { return text_; }
  unsigned long Length() const { return static_cast<unsigned long>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Clear() { text_.clear(); }
  bool IsEqualNoCase(const CString& other) const;
  // Offset of `other`, -1 when absent (the SDK's ULONG_MAX as a signed number).
  long FindString(const CString& other, long start = 0) const;
  CString GetSubString(unsigned long start, unsigned long length = static_cast<unsigned long>(-1)) const;

  CString& operator+=(const CString& other) { text_ += other.text_; return *this; }
  CString& operator+=(const wchar_t* other) { text_ += other ? other : L""; return *this; }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend CString operator+(CString a, const wchar_t* b) { return a += b; }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
  bool operator==(const CString& other) const { return text_ == other.text_; }
  bool operator==(const wchar_t* other) const { return text_ == (other ? other : L""); }
  bool operator!=(const CString& other) const { return text_ != other.text_; }
  bool operator!=(const wchar_t* other) const { return !(*this == other); }
  bool operator<(const CString& other) const { return text_ < other.text_; }

 private:
  std::wstring text_;
};

class CValue;
class CRefArray;
class CValueArray;

// A reference to one host object. Every wrapper class (X3DObject,
// Parameter ...) is made from one and keeps it.
class KXXSI_API CRef {
 public:
  CRef() = default;
  explicit CRef(std::shared_ptr<kxxsi::detail::Obj> obj);

  // Looks the object up by its full name; fails and clears the reference
  // when there is none.
  CStatus Set(const CString& fullName);
  siClassID GetClassID() const;
  CString GetClassIDName() const;
  bool IsA(siClassID id) const { return GetClassID() == id; }
  // The full name.
  CString GetAsText() const;
  // Refers to an object that still exists.
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  bool operator==(const CRef& other) const;
  bool operator!=(const CRef& other) const { return !(*this == other); }
  bool IsEqualTo(const CRef& other) const { return *this == other; }

  const std::shared_ptr<kxxsi::detail::Obj>& Obj() const { return obj_; }

 private:
  std::shared_ptr<kxxsi::detail::Obj> obj_;
};

// A variant: empty, numbers, text, boolean, reference or array.
class KXXSI_API CValue {
 public:
  using DataType = siValueType;

  CValue() = default;
  CValue(int value) : type_(siInt4), i_(value) {}
  CValue(long value) : type_(siInt4), i_(static_cast<int>(value)) {}
  CValue(short value) : type_(siInt2), i_(value) {}
  CValue(signed char value) : type_(siInt1), i_(value) {}
  CValue(unsigned char value) : type_(siUByte), i_(value) {}
  CValue(unsigned short value) : type_(siUInt2), i_(value) {}
  CValue(unsigned int value) : type_(siUInt4), i_(value) {}
  CValue(unsigned long value) : type_(siUInt4), i_(static_cast<unsigned int>(value)) {}
  CValue(float value) : type_(siFloat), d_(value) {}
  CValue(double value) : type_(siDouble), d_(value) {}
  CValue(bool value) : type_(siBool), i_(value ? 1 : 0) {}
  CValue(const CString& value);
  CValue(const wchar_t* value);
  CValue(const CRef& value);
  CValue(const CRefArray& value);
  CValue(const CValueArray& value);

  siValueType GetType() const { return type_; }
  bool IsEmpty() const { return type_ == siEmpty; }
  // Converts in place; numbers, booleans and texts convert among each
  // other, a text that is no number fails and leaves the value.
  CStatus ChangeType(siValueType type);
  CString GetAsText() const;
  void Clear() { *this = CValue(); }

  operator int() const { return static_cast<int>(AsInt()); }
  operator long() const { return static_cast<long>(AsInt()); }
  operator short() const { return static_cast<short>(AsInt()); }
  operator unsigned char() const { return static_cast<unsigned char>(AsInt()); }
  operator unsigned short() const { return static_cast<unsigned short>(AsInt()); }
  operator unsigned int() const { return static_cast<unsigned int>(AsInt()); }
  operator unsigned long() const { return static_cast<unsigned long>(static_cast<unsigned int>(AsInt())); }
  operator float() const;
  operator double() const { return AsDouble(); }
  operator bool() const { return AsDouble() != 0.0; }
  operator CString() const { return GetAsText(); }
  operator CRef() const;
  operator CRefArray() const;
  operator CValueArray() const;

  bool operator==(const CValue& other) const;
  bool operator!=(const CValue& other) const { return !(*this == other); }

 private:
  long long AsInt() const;
  double AsDouble() const;

  siValueType type_ = siEmpty;
  long long i_ = 0;
  double d_ = 0.0;
  std::shared_ptr<const void> box_;  // text, reference or array
};

// After CValue: its inline members need the element type complete.
class KXXSI_API CValueArray {
 public:
  CValueArray() = default;
  explicit CValueArray(long count);
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CValue& value);
  void Resize(long count);
  void Clear() { items_.clear(); }
  CValue& operator[](long index);
  const CValue& operator[](long index) const;
  bool operator==(const CValueArray& other) const;

 private:
  std::vector<CValue> items_;
};

class KXXSI_API CRefArray {
 public:
  CRefArray() = default;
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CRef& ref) { items_.push_back(ref); }
  void Clear() { items_.clear(); }
  const CRef& operator[](long index) const;
  CRef& operator[](long index);
  CRef GetItem(long index) const;
  // The element whose name (not full name) matches; empty when none.
  CRef GetItem(const CString& name) const;
  long Find(const CRef& ref) const;

 private:
  std::vector<CRef> items_;
};

template <typename T>
class KXXSI_API CNumberArray {
 public:
  CNumberArray() = default;
  explicit CNumberArray(long count, T value = T()) : items_(count > 0 ? count : 0, value) {}
  long GetCount() const { return static_cast<long>(items_.size()); }
  CStatus Resize(long count) {
    if (count < 0) return CStatus::InvalidArgument;
    items_.resize(count);
    return CStatus::OK;
  }
  void Add(T value) { items_.push_back(value); }
  void Clear() { items_.clear(); }
  T& operator[](long index) { return items_.at(index); }
  const T& operator[](long index) const { return items_.at(index); }
  const T* GetArray() const { return items_.data(); }

 private:
  std::vector<T> items_;
};
using CLongArray = CNumberArray<int>;
using CDoubleArray = CNumberArray<double>;
using CFloatArray = CNumberArray<float>;

class KXXSI_API CStringArray {
 public:
  long GetCount() const { return static_cast<long>(items_.size()); }
  void Add(const CString& text) { items_.push_back(text); }
  CString& operator[](long index) { return items_.at(index); }
  const CString& operator[](long index) const { return items_.at(index); }

 private:
  std::vector<CString> items_;
};

// Time in frames of the scene's frame rate.
class KXXSI_API CTime {
 public:
  enum Format { Frames = 0, Seconds = 1 };
  CTime() = default;
  explicit CTime(double frames) : frames_(frames) {}
  // Frames for format 0; seconds (at the play control's rate) for 1.
  double GetTime(int format = Frames) const;
  void PutTime(double frames) { frames_ = frames; }

 private:
  double frames_ = 0.0;
};

}  // namespace XSI
