// CStringEX and the Shift_JIS conversion of host texts.
#include "xe/cstring_ex.h"

#include <platform/codepage.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "export_log.h"

namespace xsiexp {
namespace {

// Keeps a text in two forms, the host's wide text and its Shift_JIS bytes, and converts between
// them. Every change of a CStringEX leaves cache_ matching text_, so the const readers Find and
// CopyTo can use the bytes without converting again. Conversions to bytes go through
// CStringToMultiByte, which also reports lost characters.
size_t CountQuestionMarks(const std::string& text) { return std::count(text.begin(), text.end(), '?'); }

// Each text that loses characters is named once per loaded plug-in, not at
// every read of the same name.
void NoteLostCharacters(const std::string& utf8, const std::string& converted) {
  static std::set<std::string> logged;
  if (!logged.insert(utf8).second) return;
  LogWarning("characters without a Shift_JIS form became '?' in \"" + converted + "\"");
}

}  // namespace

std::string CStringToMultiByte(const XSI::CString& text) {
  if (text.IsEmpty()) return std::string();
  std::string utf8 = text.GetUtf8String();
  std::optional<std::string> bytes = kxplat::Utf8ToCp932(utf8, '?');
  if (!bytes) return std::string();
  // A '?' already in the source is no loss: "a?b" counts one mark on both sides and is not logged,
  // while a replaced character makes the converted count the larger one.
  if (CountQuestionMarks(*bytes) > CountQuestionMarks(utf8)) NoteLostCharacters(utf8, *bytes);
  return *bytes;
}

CStringEX::CStringEX(const CStringEX& other) : text_(other.text_) { Refresh(); }
CStringEX::CStringEX(const XSI::CString& text) : text_(text) { Refresh(); }
CStringEX::CStringEX(const char* multiByte) { Assign(multiByte); }
CStringEX::~CStringEX() = default;

CStringEX& CStringEX::operator=(const CStringEX& other) {
  Assign(other);
  return *this;
}

long CStringEX::Assign(const char* multiByte) {
  text_.Clear();
  cache_.clear();
  // Both forms are already empty here, so null and "" need no conversion.
  if (!multiByte || !*multiByte) return 0;
  std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(multiByte);
  if (utf8) text_ = XSI::CString::FromUtf8(*utf8);
  Refresh();
  return 0;
}

void CStringEX::Assign(const XSI::CString& text) {
  text_ = text;
  Refresh();
}

void CStringEX::Assign(const CStringEX& other) {
  if (this == &other) return;
  text_ = other.text_;
  Refresh();
}

void CStringEX::Refresh() { cache_ = CStringToMultiByte(text_); }

const char* CStringEX::GetAsciiText() {
  Refresh();
  return cache_.c_str();
}

const char* CStringEX::GetAnsiText() { return GetAsciiText(); }

int CStringEX::Find(const CStringEX& other) const {
  // The offset counts bytes, not characters: a match after one two-byte character is at 2.
  size_t at = cache_.find(other.cache_);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CStringEX::CopyTo(char* buffer, int max) const {
  if (cache_.empty() || !buffer || max <= 0) return 0;
  int n = std::min(max, static_cast<int>(cache_.size()));
  std::memcpy(buffer, cache_.data(), n);
  return n;
}

}  // namespace xsiexp
