#include "kxw_text_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

namespace {

enum class Length { None, HH, H, L, LL, J, Z, T, BigL };

template <class T>
bool Append(std::string& out, const std::string& directive, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n < 0) return false;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return true;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  out.append(big.data(), static_cast<size_t>(n));
  return true;
}

bool AppendSigned(std::string& out, const std::string& directive, Length len, int64_t v) {
  switch (len) {
    case Length::None: return Append(out, directive, static_cast<int>(v));
    case Length::HH: return Append(out, directive, static_cast<int>(static_cast<signed char>(v)));
    case Length::H: return Append(out, directive, static_cast<int>(static_cast<short>(v)));
    case Length::L: return Append(out, directive, static_cast<long>(v));
    case Length::LL: return Append(out, directive, static_cast<long long>(v));
    case Length::J: return Append(out, directive, static_cast<intmax_t>(v));
    case Length::Z: return Append(out, directive, static_cast<ssize_t>(v));
    case Length::T: return Append(out, directive, static_cast<ptrdiff_t>(v));
    case Length::BigL: return false;
  }
  return false;
}

bool AppendUnsigned(std::string& out, const std::string& directive, Length len, int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  switch (len) {
    case Length::None: return Append(out, directive, static_cast<unsigned>(u));
    case Length::HH: return Append(out, directive, static_cast<unsigned>(static_cast<unsigned char>(u)));
    case Length::H: return Append(out, directive, static_cast<unsigned>(static_cast<unsigned short>(u)));
    case Length::L: return Append(out, directive, static_cast<unsigned long>(u));
    case Length::LL: return Append(out, directive, static_cast<unsigned long long>(u));
    case Length::J: return Append(out, directive, static_cast<uintmax_t>(u));
    case Length::Z: return Append(out, directive, static_cast<size_t>(u));
    case Length::T: return Append(out, directive, static_cast<ptrdiff_t>(u));
    case Length::BigL: return false;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int kxwFormatText(const char* format, const KXWArgs& args, std::string& out) {
  std::string text;
  size_t next = 0;
  auto take = [&]() -> const KXWArg* { return next < args.size() ? &args[next++] : nullptr; };

  for (const char* p = format; *p;) {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
      text.append(p, n);
      p += n;
      continue;
    }
    ++p;
    if (*p == '%') {
      text += '%';
      ++p;
      continue;
    }
    std::string directive = "%";
    while (*p && std::strchr("-+ #0'", *p)) directive += *p++;
    if (*p == '*') {
      const KXWArg* a = take();
      if (!a || !a->IsInteger()) return -1;
      directive += std::to_string(static_cast<int>(a->AsInt()));
      ++p;
    } else {
      while (IsDigit(*p)) directive += *p++;
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        const KXWArg* a = take();
        if (!a || !a->IsInteger()) return -1;
        int prec = static_cast<int>(a->AsInt());
        // A negative precision counts as none.
        if (prec >= 0) directive += "." + std::to_string(prec);
        ++p;
      } else {
        directive += '.';
        while (IsDigit(*p)) directive += *p++;
      }
    }
    Length len = Length::None;
    if (p[0] == 'h' && p[1] == 'h') len = Length::HH, p += 2, directive += "hh";
    else if (p[0] == 'l' && p[1] == 'l') len = Length::LL, p += 2, directive += "ll";
    else if (*p == 'h') len = Length::H, ++p, directive += 'h';
    else if (*p == 'l') len = Length::L, ++p, directive += 'l';
    else if (*p == 'j') len = Length::J, ++p, directive += 'j';
    else if (*p == 'z') len = Length::Z, ++p, directive += 'z';
    else if (*p == 't') len = Length::T, ++p, directive += 't';
    else if (*p == 'L') len = Length::BigL, ++p, directive += 'L';

    char conv = *p;
    if (!conv) return -1;
    ++p;
    directive += conv;
    const KXWArg* a = take();
    if (!a) return -1;
    bool ok = false;
    switch (conv) {
      case 'd':
      case 'i':
        ok = a->IsInteger() && AppendSigned(text, directive, len, a->AsInt());
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        ok = a->IsInteger() && AppendUnsigned(text, directive, len, a->AsInt());
        break;
      case 'c':
        ok = a->IsInteger() && len == Length::None && Append(text, directive, static_cast<int>(a->AsInt()));
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (a->kind() != KXWArg::Kind::Double) break;
        if (len == Length::BigL) ok = Append(text, directive, static_cast<long double>(a->AsDouble()));
        else if (len == Length::None || len == Length::L) ok = Append(text, directive, a->AsDouble());
        break;
      case 's':
        if (a->kind() == KXWArg::Kind::String && len == Length::None) {
          std::string s(a->AsString());
          ok = Append(text, directive, s.c_str());
        }
        break;
      default:
        break;
    }
    if (!ok) return -1;
  }
  out += text;
  return static_cast<int>(text.size());
}
