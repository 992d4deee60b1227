// CStringEX: the exporter's string, a host wide text with a multibyte
// (Shift_JIS) copy made on request. The copy stays valid until the next
// conversion or change of the same string.
#pragma once

#include <xsi/values.h>

#include <string>

namespace xsiexp {

// Status of a multibyte assignment whose temporary buffer cannot be had.
constexpr long kStatusOutOfMemory = static_cast<long>(0x8007000EL);

class CStringEX {
 public:
  CStringEX() = default;
  CStringEX(const CStringEX& other);
  CStringEX(const XSI::CString& text);
  explicit CStringEX(const char* multiByte);
  CStringEX& operator=(const CStringEX& other);
  virtual ~CStringEX();

  // From Shift_JIS bytes; bytes that are no Shift_JIS leave the text empty
  // and answer success. Answers 0 or kStatusOutOfMemory.
  long Assign(const char* multiByte);
  void Assign(const XSI::CString& text);
  void Assign(const CStringEX& other);

  // The text as Shift_JIS; a character Shift_JIS lacks becomes '?', and the
  // first such loss of each text is logged.
  const char* GetAsciiText();
  const char* GetAnsiText();
  bool IsEmpty() const { return text_.IsEmpty(); }
  // Offset of the other's converted text in this one's, -1 when absent.
  int Find(const CStringEX& other) const;
  // Copies min(max, length) bytes of the converted text, no terminator.
  int CopyTo(char* buffer, int max) const;
  const XSI::CString& Text() const { return text_; }

 private:
  void Refresh();

  XSI::CString text_;
  std::string cache_;
};

// A Shift_JIS copy of a host text, with the same replacement and logging as
// CStringEX.
std::string CStringToMultiByte(const XSI::CString& text);

}  // namespace xsiexp
