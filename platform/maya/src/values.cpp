// Texts, statuses and matrices.
#include "scene.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The whole text as a number, blanks around it allowed.
bool ParseNumber(const std::string& text, double* value, bool integerOnly) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (*begin == '\0') return false;
  // Decimal only: strtod would also take hexadecimal, "inf" and "nan".
  for (const char* c = begin; *c; ++c)
    if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == 'e' || *c == 'E' || *c == '+' || *c == '-' ||
          *c == ' ' || *c == '\t'))
      return false;
  char* end = nullptr;
  errno = 0;
  double v;
  if (integerOnly) {
    long long n = std::strtoll(begin, &end, 10);
    if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<double>(n);
  } else {
    v = std::strtod(begin, &end);
    if (errno == ERANGE || !std::isfinite(v)) return false;
  }
  if (end == begin) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  *value = v;
  return true;
}

}  // namespace

MString MStatus::errorString() const {
  switch (code_) {
    case kSuccess: return "Success";
    case kFailure: return "Failure";
    case kInvalidParameter: return "Invalid parameter";
    case kNotFound: return "Not found";
  }
  return "Unknown";
}

void MStatus::perror(const char* text) const { kxmaya::detail::Host::Get().Print(text ? text : ""); }
void MStatus::perror(const MString& text) const { perror(text.asChar()); }

MString& MString::operator+=(int value) {
  text_ += std::to_string(value);
  return *this;
}

MString& MString::operator+=(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  text_ += buffer;
  return *this;
}

MStatus MString::split(char separator, MStringArray& parts) const {
  parts.clear();
  size_t start = 0;
  while (start <= text_.size()) {
    size_t end = text_.find(separator, start);
    if (end == std::string::npos) end = text_.size();
    if (end > start) parts.append(MString(text_.substr(start, end - start)));
    start = end + 1;
  }
  return MStatus::kSuccess;
}

int MString::asInt() const {
  double v;
  if (!ParseNumber(text_, &v, false) || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<int>(v);
}

float MString::asFloat() const {
  double v;
  if (!ParseNumber(text_, &v, false) || std::fabs(v) > 3.4028234663852886e38) return 0;
  return static_cast<float>(v);
}

double MString::asDouble() const {
  double v;
  return ParseNumber(text_, &v, false) ? v : 0;
}

bool MString::isInt() const {
  double v;
  return ParseNumber(text_, &v, true);
}

bool MString::isDouble() const {
  double v;
  return ParseNumber(text_, &v, false);
}

MString MString::substring(int start, int end) const {
  if (start < 0) start = 0;
  if (end >= static_cast<int>(text_.size())) end = static_cast<int>(text_.size()) - 1;
  if (end < start) return MString();
  return MString(text_.substr(start, end - start + 1));
}

int MString::index(char c) const {
  size_t at = text_.find(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int MString::rindex(char c) const {
  size_t at = text_.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

MString MString::toLowerCase() const {
  std::string lower = text_;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return MString(lower);
}

MMatrix::MMatrix() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[r][c] = r == c ? 1.0 : 0.0;
}

MMatrix::MMatrix(const double values[4][4]) { std::memcpy(matrix, values, sizeof matrix); }

const MMatrix MMatrix::identity;

MMatrix MMatrix::operator*(const MMatrix& right) const {
  MMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += matrix[r][k] * right.matrix[k][c];
      out.matrix[r][c] = sum;
    }
  return out;
}

bool MMatrix::operator==(const MMatrix& other) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (matrix[r][c] != other.matrix[r][c]) return false;
  return true;
}

bool MMatrix::isEquivalent(const MMatrix& other, double tolerance) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(matrix[r][c] - other.matrix[r][c]) > tolerance) return false;
  return true;
}
