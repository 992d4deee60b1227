// Texts, variants, references and arrays.
#include "object.h"

#include <platform/codepage.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace kxxsi::detail {

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    auto c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Malformed sequences become U+FFFD, one per bad byte.
std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (n & 0x3F);
    }
    if (!ok || (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      out += static_cast<wchar_t>(0xFFFD);
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += extra + 1;
  }
  return out;
}

}  // namespace kxxsi::detail

namespace XSI {

using namespace kxxsi::detail;

CString CString::FromAscii(const char* bytes) {
  if (!bytes) return CString();
  std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(bytes);
  return CString(FromUtf8(utf8 ? *utf8 : std::string(bytes)));
}

std::string CString::GetAsciiString() const {
  std::optional<std::string> bytes = kxplat::Utf8ToCp932(ToUtf8(text_));
  return bytes ? *bytes : std::string();
}

std::string CString::GetUtf8String() const { return ToUtf8(text_); }
CString CString::FromUtf8(const std::string& text) { return CString(kxxsi::detail::FromUtf8(text)); }

bool CString::IsEqualNoCase(const CString& other) const {
  if (text_.size() != other.text_.size()) return false;
  for (size_t i = 0; i < text_.size(); ++i)
    if (std::towlower(text_[i]) != std::towlower(other.text_[i])) return false;
  return true;
}

long CString::FindString(const CString& other, long start) const {
  if (start < 0) start = 0;
  size_t at = text_.find(other.text_, static_cast<size_t>(start));
  return at == std::wstring::npos ? -1 : static_cast<long>(at);
}

CString CString::GetSubString(unsigned long start, unsigned long length) const {
  if (start >= text_.size()) return CString();
  return CString(text_.substr(start, length));
}

// ---- CRef

CRef::CRef(std::shared_ptr<kxxsi::detail::Obj> obj) : obj_(std::move(obj)) {}

CStatus CRef::Set(const CString& fullName) {
  obj_ = FindByFullName(fullName.Wide());
  return obj_ ? CStatus::OK : CStatus::InvalidArgument;
}

siClassID CRef::GetClassID() const { return IsValid() ? obj_->classId : siUnknownClassID; }
CString CRef::GetClassIDName() const { return CString(ClassName(GetClassID())); }
CString CRef::GetAsText() const { return IsValid() ? CString(FullName(*obj_)) : CString(); }
bool CRef::IsValid() const { return obj_ && obj_->alive; }
bool CRef::operator==(const CRef& other) const {
  return IsValid() == other.IsValid() && (!IsValid() || obj_ == other.obj_);
}

// ---- arrays

CValueArray::CValueArray(long count) : items_(count > 0 ? count : 0) {}
void CValueArray::Add(const CValue& value) { items_.push_back(value); }
void CValueArray::Resize(long count) { items_.resize(count > 0 ? count : 0); }
CValue& CValueArray::operator[](long index) { return items_.at(index); }
const CValue& CValueArray::operator[](long index) const { return items_.at(index); }
bool CValueArray::operator==(const CValueArray& other) const { return items_ == other.items_; }

const CRef& CRefArray::operator[](long index) const { return items_.at(index); }
CRef& CRefArray::operator[](long index) { return items_.at(index); }
CRef CRefArray::GetItem(long index) const {
  return index >= 0 && index < GetCount() ? items_[index] : CRef();
}
CRef CRefArray::GetItem(const CString& name) const {
  for (const CRef& ref : items_)
    if (ref.IsValid() && ref.Obj()->name == name.Wide()) return ref;
  return CRef();
}
long CRefArray::Find(const CRef& ref) const {
  for (long i = 0; i < GetCount(); ++i)
    if (items_[i] == ref) return i;
  return -1;
}

double CTime::GetTime(int format) const {
  if (format == Seconds) {
    double rate = FrameRate();
    return rate > 0 ? frames_ / rate : 0.0;
  }
  return frames_;
}

// ---- CValue

CValue::CValue(const CString& value) : type_(siString), box_(std::make_shared<CString>(value)) {}
CValue::CValue(const wchar_t* value) : CValue(CString(value)) {}
CValue::CValue(const CRef& value) : type_(siRef), box_(std::make_shared<CRef>(value)) {}
CValue::CValue(const CRefArray& value) : type_(siArray) {
  CValueArray items;
  for (long i = 0; i < value.GetCount(); ++i) items.Add(CValue(value[i]));
  box_ = std::make_shared<CValueArray>(std::move(items));
}
CValue::CValue(const CValueArray& value) : type_(siArray), box_(std::make_shared<CValueArray>(value)) {}

namespace {

bool IsNumeric(siValueType t) {
  switch (t) {
    case siInt1: case siInt2: case siInt4: case siUByte: case siUInt2: case siUInt4: case siBool:
    case siFloat: case siDouble:
      return true;
    default:
      return false;
  }
}
bool IsFloating(siValueType t) { return t == siFloat || t == siDouble; }

// Doubles beyond the float range become infinities, as the hardware would
// round them, rather than an undefined conversion.
float ToFloat(double d) {
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::wstring NumberText(double d, int digits) {
  if (d == std::floor(d) && std::fabs(d) < 1e15) {
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%.0f", d);
    return buffer;
  }
  wchar_t buffer[40];
  std::swprintf(buffer, 40, L"%.*g", digits, d);
  return buffer;
}

// Wraps an integer into the range of the type, as a C cast would.
long long FitInteger(siValueType t, long long v) {
  switch (t) {
    case siInt1: return static_cast<signed char>(v);
    case siInt2: return static_cast<short>(v);
    case siInt4: return static_cast<int>(v);
    case siUByte: return static_cast<unsigned char>(v);
    case siUInt2: return static_cast<unsigned short>(v);
    case siUInt4: return static_cast<unsigned int>(v);
    case siBool: return v != 0 ? 1 : 0;
    default: return v;
  }
}

}  // namespace

long long CValue::AsInt() const {
  if (IsFloating(type_)) {
    if (!std::isfinite(d_) || std::fabs(d_) > 9.2e18) return 0;
    return static_cast<long long>(d_);
  }
  if (IsNumeric(type_)) return i_;
  if (type_ == siString) {
    CValue copy = *this;
    return copy.ChangeType(siDouble) == CStatus::OK ? copy.AsInt() : 0;
  }
  return 0;
}

double CValue::AsDouble() const {
  if (IsFloating(type_)) return d_;
  if (IsNumeric(type_)) return static_cast<double>(i_);
  if (type_ == siString) {
    CValue copy = *this;
    return copy.ChangeType(siDouble) == CStatus::OK ? copy.d_ : 0.0;
  }
  if (type_ == siRef) return static_cast<const CRef*>(box_.get())->IsValid() ? 1.0 : 0.0;
  return 0.0;
}

CValue::operator float() const { return ToFloat(AsDouble()); }

CValue::operator CRef() const { return type_ == siRef ? *static_cast<const CRef*>(box_.get()) : CRef(); }

CValue::operator CValueArray() const {
  return type_ == siArray ? *static_cast<const CValueArray*>(box_.get()) : CValueArray();
}

CValue::operator CRefArray() const {
  CRefArray refs;
  if (type_ == siRef) refs.Add(CRef(*this));
  if (type_ == siArray) {
    const auto& items = *static_cast<const CValueArray*>(box_.get());
    for (long i = 0; i < items.GetCount(); ++i)
      if (items[i].GetType() == siRef) refs.Add(CRef(items[i]));
  }
  return refs;
}

CString CValue::GetAsText() const {
  switch (type_) {
    case siEmpty: return CString();
    case siString: return *static_cast<const CString*>(box_.get());
    case siBool: return CString(i_ ? L"True" : L"False");
    case siFloat: return CString(NumberText(d_, 7));
    case siDouble: return CString(NumberText(d_, 15));
    case siRef: return static_cast<const CRef*>(box_.get())->GetAsText();
    case siArray: {
      const auto& items = *static_cast<const CValueArray*>(box_.get());
      CString text;
      for (long i = 0; i < items.GetCount(); ++i) {
        if (i) text += L",";
        text += items[i].GetAsText();
      }
      return text;
    }
    default: return CString(std::to_wstring(i_));
  }
}

CStatus CValue::ChangeType(siValueType type) {
  if (type == type_) return CStatus::OK;
  if (type == siEmpty) {
    *this = CValue();
    return CStatus::OK;
  }
  if (type == siString) {
    if (type_ == siEmpty) return CStatus::InvalidArgument;
    CString text = GetAsText();
    *this = CValue(text);
    return CStatus::OK;
  }
  if (!IsNumeric(type)) return CStatus::InvalidArgument;
  double d = 0.0;
  long long i = 0;
  bool floating = false;
  if (type_ == siString) {
    const std::wstring& text = static_cast<const CString*>(box_.get())->Wide();
    if (text == L"True" || text == L"true") {
      i = 1;
    } else if (text == L"False" || text == L"false") {
      i = 0;
    } else {
      wchar_t* end = nullptr;
      d = std::wcstod(text.c_str(), &end);
      if (text.empty() || end == text.c_str()) return CStatus::InvalidArgument;
      while (*end && std::iswspace(*end)) ++end;
      if (*end) return CStatus::InvalidArgument;
      floating = true;
    }
  } else if (IsFloating(type_)) {
    d = d_, floating = true;
  } else if (IsNumeric(type_)) {
    i = i_;
  } else {
    return CStatus::InvalidArgument;
  }
  CValue out;
  out.type_ = type;
  if (IsFloating(type)) {
    out.d_ = floating ? d : static_cast<double>(i);
    if (type == siFloat) out.d_ = ToFloat(out.d_);
  } else if (type == siBool) {
    out.i_ = floating ? (d != 0.0) : (i != 0);
  } else {
    long long whole = i;
    if (floating) whole = std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<long long>(d) : 0;
    out.i_ = FitInteger(type, whole);
  }
  *this = out;
  return CStatus::OK;
}

bool CValue::operator==(const CValue& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case siEmpty: return true;
    case siString: return GetAsText() == other.GetAsText();
    case siRef: return CRef(*this) == CRef(other);
    case siArray: return CValueArray(*this) == CValueArray(other);
    case siFloat: case siDouble: return d_ == other.d_;
    default: return i_ == other.i_;
  }
}

}  // namespace XSI
