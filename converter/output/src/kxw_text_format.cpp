#include "kxw_text_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

namespace {

enum class Length { None, HH, H, L, LL, J, Z, T, BigL };

// Widths and precisions up to this size are formatted here; larger ones go to
// snprintf, which decides whether they fail.
constexpr int kDirectLimit = 4096;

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

// The value a signed conversion prints after the length modifier's cast.
int64_t SignedValue(Length len, int64_t v) {
  switch (len) {
    case Length::None: return static_cast<int>(v);
    case Length::HH: return static_cast<signed char>(v);
    case Length::H: return static_cast<short>(v);
    default: return v;
  }
}

uint64_t UnsignedValue(Length len, int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  switch (len) {
    case Length::None: return static_cast<unsigned>(u);
    case Length::HH: return static_cast<unsigned char>(u);
    case Length::H: return static_cast<unsigned short>(u);
    default: return u;
  }
}

// One directive as parsed; `width` and `precision` are -1 when absent, and
// kDirectLimit + 1 when larger than the direct path handles.
struct Spec {
  bool minus = false, plus = false, space = false, hash = false, zero = false, quote = false;
  int width = -1;
  int precision = -1;
};

int Clip(int64_t v) { return v > kDirectLimit ? kDirectLimit + 1 : static_cast<int>(v); }

// Sign or prefix, then the body, padded as printf pads numbers.
void PadNumber(std::string& out, const Spec& s, std::string_view sign, std::string_view body) {
  size_t length = sign.size() + body.size();
  size_t pad = s.width > 0 && static_cast<size_t>(s.width) > length ? static_cast<size_t>(s.width) - length : 0;
  if (s.minus) {
    out.append(sign);
    out.append(body);
    out.append(pad, ' ');
  } else if (s.zero) {
    out.append(sign);
    out.append(pad, '0');
    out.append(body);
  } else {
    out.append(pad, ' ');
    out.append(sign);
    out.append(body);
  }
}

// The direct paths cover the flags and forms the converter prints; false
// leaves the directive to snprintf.
bool DirectInteger(std::string& out, const Spec& s, char conv, Length len, int64_t raw) {
  if (s.quote || s.hash || s.precision >= 0 || s.width > kDirectLimit) return false;
  char digits[24];
  std::string_view sign;
  char* end;
  if (conv == 'd' || conv == 'i') {
    int64_t v = SignedValue(len, raw);
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    sign = v < 0 ? "-" : s.plus ? "+" : s.space ? " " : "";
  } else if (conv == 'u' || conv == 'x' || conv == 'X') {
    end = std::to_chars(digits, digits + sizeof digits, UnsignedValue(len, raw), conv == 'u' ? 10 : 16).ptr;
    if (conv == 'X')
      for (char* c = digits; c != end; ++c)
        if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  } else {
    return false;
  }
  const auto length = static_cast<size_t>(end - digits) + sign.size();
  if (s.width <= 0 || static_cast<size_t>(s.width) <= length) {
    // No padding: sign and digits as they come.
    if (!sign.empty()) out += sign[0];
    out.append(digits, static_cast<size_t>(end - digits));
    return true;
  }
  PadNumber(out, s, sign, std::string_view(digits, static_cast<size_t>(end - digits)));
  return true;
}

// Fixed notation with up to nine decimals as to_chars gives it, for values
// whose scaled form fits 64 bits (every vertex value): the exact binary value
// times 10^precision, rounded half to even, in 128-bit integers. Null when
// it does not fit.
char* FixedByIntegers(double v, int precision, char* out) {
  static constexpr uint64_t kPow10[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};
  if (precision < 0 || precision > 9) return nullptr;
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int exponent = static_cast<int>(bits >> 52 & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int shift = -1074;  // v = mantissa * 2^shift
  if (exponent != 0) {
    mantissa |= uint64_t{1} << 52;
    shift = exponent - 1075;
  }
  using U128 = unsigned __int128;
  const U128 scaled = U128{mantissa} * kPow10[precision];  // below 2^83
  U128 q = 0;
  if (shift >= 0) {
    if (shift > 40) return nullptr;
    q = scaled << shift;
  } else if (-shift < 84) {
    const int drop = -shift;
    q = scaled >> drop;
    const U128 rest = scaled - (q << drop), half = U128{1} << (drop - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
  }  // else below half of the last decimal: zero
  if (q >> 64) return nullptr;
  const uint64_t whole = static_cast<uint64_t>(q) / kPow10[precision];
  auto fraction = static_cast<uint32_t>(static_cast<uint64_t>(q) % kPow10[precision]);
  if (bits >> 63) *out++ = '-';
  out = std::to_chars(out, out + 24, whole).ptr;
  if (precision > 0) {
    *out++ = '.';
    // Two decimals a step, from the last.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int d = precision;
    for (; d >= 2; d -= 2, fraction /= 100) std::memcpy(out + d - 2, kPairs + 2 * (fraction % 100), 2);
    if (d == 1) out[0] = static_cast<char>('0' + fraction % 10);
    out += precision;
  }
  return out;
}

bool DirectFixed(std::string& out, const Spec& s, double v) {
  if (s.quote || s.width > kDirectLimit || s.precision > 60 || !std::isfinite(v)) return false;
  const int precision = s.precision < 0 ? 6 : s.precision;
  char text[400];  // 309 integer digits, the point and 60 decimals
  char* end = FixedByIntegers(v, precision, text);
  if (!end) {
    const auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return false;
    end = r.ptr;
  }
  if (precision == 0 && s.hash) *end++ = '.';
  // Without flags or padding the text is printed as it was made, sign and all.
  if (!s.plus && !s.space && (s.width <= 0 || static_cast<size_t>(s.width) <= static_cast<size_t>(end - text))) {
    out.append(text, static_cast<size_t>(end - text));
    return true;
  }
  std::string_view body(text, static_cast<size_t>(end - text));
  std::string_view sign = s.plus ? "+" : s.space ? " " : "";
  if (!body.empty() && body[0] == '-') {
    sign = "-";
    body.remove_prefix(1);
  }
  PadNumber(out, s, sign, body);
  return true;
}

bool DirectChar(std::string& out, const Spec& s, int64_t v) {
  if (s.width > kDirectLimit || s.precision >= 0 || s.plus || s.space || s.hash || s.zero || s.quote) return false;
  const size_t pad = s.width > 1 ? static_cast<size_t>(s.width) - 1 : 0;
  if (!s.minus) out.append(pad, ' ');
  out += static_cast<char>(static_cast<unsigned char>(static_cast<int>(v)));
  if (s.minus) out.append(pad, ' ');
  return true;
}

bool DirectString(std::string& out, const Spec& s, std::string_view v) {
  if (s.width > kDirectLimit || s.precision > kDirectLimit || s.plus || s.space || s.hash || s.zero || s.quote)
    return false;
  // %s stops at the first NUL, as the C string it was given would.
  size_t nul = v.find('\0');
  if (nul != std::string_view::npos) v = v.substr(0, nul);
  if (s.precision >= 0 && v.size() > static_cast<size_t>(s.precision)) v = v.substr(0, static_cast<size_t>(s.precision));
  size_t pad = s.width > 0 && static_cast<size_t>(s.width) > v.size() ? static_cast<size_t>(s.width) - v.size() : 0;
  if (!s.minus) out.append(pad, ' ');
  out.append(v);
  if (s.minus) out.append(pad, ' ');
  return true;
}

// Formats into `out`, or with a null `out` only checks the arguments.
int Format(const char* format, const KXWArgs& args, std::string* out) {
  std::string scratch;
  std::string& text = out ? *out : scratch;
  const size_t start = text.size();
  size_t next = 0;
  auto take = [&]() -> const KXWArg* { return next < args.size() ? &args[next++] : nullptr; };
  auto fail = [&]() {
    text.resize(start);
    return -1;
  };

  for (const char* p = format; *p;) {
    if (*p != '%') {
      const char* q = p;
      while (*q && *q != '%') ++q;  // runs are short: a call per run costs more
      if (out) text.append(p, static_cast<size_t>(q - p));
      p = q;
      continue;
    }
    ++p;
    if (*p == '%') {
      if (out) text += '%';
      ++p;
      continue;
    }
    // The bare directives the writers print most need no parsing; anything
    // they cannot print goes the long way with its argument.
    if (out && (*p == 's' || *p == 'd' || *p == 'f')) {
      const KXWArg* a = take();
      if (!a) return fail();
      const Spec bare;
      bool done = false;
      if (*p == 'd') done = a->IsInteger() && DirectInteger(text, bare, 'd', Length::None, a->AsInt());
      else if (*p == 'f') done = a->kind() == KXWArg::Kind::Double && DirectFixed(text, bare, a->AsDouble());
      else done = a->kind() == KXWArg::Kind::String && DirectString(text, bare, a->AsString());
      if (done) {
        ++p;
        continue;
      }
      --next;
    }
    // The directive for snprintf is only spelled out when it is needed: the
    // text as written, with the numbers taken for '*' put in.
    const char* const directiveStart = p - 1;
    int starWidth = 0, starPrecision = 0;
    bool hasStarWidth = false, hasStarPrecision = false;
    Spec spec;
    for (;; ++p) {
      if (*p == '-') spec.minus = true;
      else if (*p == '+') spec.plus = true;
      else if (*p == ' ') spec.space = true;
      else if (*p == '#') spec.hash = true;
      else if (*p == '0') spec.zero = true;
      else if (*p == '\'') spec.quote = true;
      else break;
    }
    if (*p == '*') {
      const KXWArg* a = take();
      if (!a || !a->IsInteger()) return fail();
      const int width = static_cast<int>(a->AsInt());
      hasStarWidth = true;
      starWidth = width;
      // A negative width left-aligns; snprintf handles that case.
      spec.width = width < 0 ? kDirectLimit + 1 : Clip(width);
      ++p;
    } else if (IsDigit(*p)) {
      int64_t width = 0;
      for (; IsDigit(*p); ++p) width = width > kDirectLimit ? width : width * 10 + (*p - '0');
      spec.width = Clip(width);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        const KXWArg* a = take();
        if (!a || !a->IsInteger()) return fail();
        int prec = static_cast<int>(a->AsInt());
        hasStarPrecision = true;
        starPrecision = prec;
        // A negative precision counts as none.
        if (prec >= 0) spec.precision = Clip(prec);
        ++p;
      } else {
        int64_t prec = 0;
        for (; IsDigit(*p); ++p) prec = prec > kDirectLimit ? prec : prec * 10 + (*p - '0');
        spec.precision = Clip(prec);
      }
    }
    Length len = Length::None;
    if (p[0] == 'h' && p[1] == 'h') len = Length::HH, p += 2;
    else if (p[0] == 'l' && p[1] == 'l') len = Length::LL, p += 2;
    else if (*p == 'h') len = Length::H, ++p;
    else if (*p == 'l') len = Length::L, ++p;
    else if (*p == 'j') len = Length::J, ++p;
    else if (*p == 'z') len = Length::Z, ++p;
    else if (*p == 't') len = Length::T, ++p;
    else if (*p == 'L') len = Length::BigL, ++p;

    char conv = *p;
    if (!conv) return fail();
    ++p;
    auto spell = [&]() {
      std::string directive;
      if (!hasStarWidth && !hasStarPrecision) return std::string(directiveStart, p);
      for (const char* d = directiveStart; d < p; ++d) {
        if (*d != '*') {
          directive += *d;
        } else if (d[-1] != '.') {
          directive += std::to_string(starWidth);
        } else if (starPrecision >= 0) {
          directive += std::to_string(starPrecision);
        } else {
          directive.pop_back();  // a negative precision counts as none: no '.' either
        }
      }
      return directive;
    };
    const KXWArg* a = take();
    if (!a) return fail();
    // Checking alone needs snprintf only where it could refuse: sizes past
    // the direct limit.
    const bool direct = spec.width <= kDirectLimit && spec.precision <= kDirectLimit;
    const bool check = !out && direct;
    bool ok = false;
    switch (conv) {
      case 'd':
      case 'i':
        ok = a->IsInteger() && len != Length::BigL &&
             (check || DirectInteger(text, spec, conv, len, a->AsInt()) ||
              AppendSigned(text, spell(), len, a->AsInt()));
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        ok = a->IsInteger() && len != Length::BigL &&
             (check || (conv != 'o' && DirectInteger(text, spec, conv, len, a->AsInt())) ||
              AppendUnsigned(text, spell(), len, a->AsInt()));
        break;
      case 'c':
        ok = a->IsInteger() && len == Length::None &&
             (check || DirectChar(text, spec, a->AsInt()) || Append(text, spell(), static_cast<int>(a->AsInt())));
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (a->kind() != KXWArg::Kind::Double) break;
        if (len == Length::BigL) {
          ok = check || Append(text, spell(), static_cast<long double>(a->AsDouble()));
        } else if (len == Length::None || len == Length::L) {
          ok = check || ((conv == 'f' || conv == 'F') && DirectFixed(text, spec, a->AsDouble())) ||
               Append(text, spell(), a->AsDouble());
        }
        break;
      case 's':
        if (a->kind() == KXWArg::Kind::String && len == Length::None) {
          ok = check || DirectString(text, spec, a->AsString());
          if (!ok) {
            std::string s(a->AsString());
            ok = Append(text, spell(), s.c_str());
          }
        }
        break;
      default:
        break;
    }
    if (!ok) return fail();
  }
  return static_cast<int>(text.size() - start);
}

}  // namespace

int kxwFormatText(const char* format, const KXWArgs& args, std::string& out) { return Format(format, args, &out); }

bool kxwCheckTextArgs(const char* format, const KXWArgs& args) { return Format(format, args, nullptr) >= 0; }
