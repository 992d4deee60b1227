/*
 * Reads, edits and writes INI-style settings that are kept as a list of raw text lines. Nothing is
 * indexed: a lookup or edit runs the lines through Classify again, so comments, blank lines and
 * text it does not recognise stay in place when a key is changed. Load and Parse replace the list,
 * Set and the Remove methods change it in memory only, and Save writes it out. The profile
 * functions at the end wrap these steps for C strings and load the file anew on each call. Section
 * and key names compare without regard to ASCII case.
 */
#include <platform/settings.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <platform/atomic_file.h>

#include "sjis.h"

namespace kxplat {
namespace {

using detail::EqualsNoCase;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are single bytes that no double-byte character ends with, so
// trimming from either end is safe.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

enum class Kind { Other, Section, Key };

// One classified line. The views point into the text given to Classify, so an Entry is valid only
// while that line exists unchanged.
struct Entry {
  Kind kind = Kind::Other;
  std::string_view name;
  std::string_view value;
};

// Splits at the first '=', so "  Key = a=b " gives the name "Key" and the value "a=b". Blank
// lines, ';' comments, lines without '=' and lines with an empty name such as "=x" stay Other.
Entry Classify(std::string_view raw) {
  std::string_view t = Trim(raw);
  Entry e;
  if (t.empty() || t[0] == ';') return e;
  if (t[0] == '[') {
    // ']' may be the trail byte of a double-byte character in the name.
    size_t close = detail::FindChar(t, ']', 1);
    // A header that is never closed counts as Other, so it neither starts a section nor ends the
    // one before it. Text after the ']' is ignored.
    if (close == std::string_view::npos) return e;
    e.kind = Kind::Section;
    e.name = Trim(t.substr(1, close - 1));
    return e;
  }
  size_t eq = t.find('=');  // '=' is never a trail byte
  if (eq == std::string_view::npos) return e;
  e.name = Trim(t.substr(0, eq));
  if (e.name.empty()) return e;
  e.kind = Kind::Key;
  e.value = Trim(t.substr(eq + 1));
  return e;
}

// Takes off one matching outer pair only: "'a'" loses its single quotes, while a lone quote or a
// mixed pair stays. The size test keeps a single quote character from serving as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Walks from the start, because the last byte alone does not tell its role: in 0x83 0x83 the
// second byte is in the lead range but is the trail of a pair, so the result is false. For empty
// text lastLen stays 0 and back() is not reached.
bool EndsInLeadByte(std::string_view s) {
  size_t i = 0, lastLen = 0;
  for (; i < s.size(); i += lastLen) lastLen = detail::CharLen(s, i);
  return lastLen == 1 && detail::IsSjisLead(static_cast<unsigned char>(s.back()));
}

// The explicit length 3 makes the NUL part of the searched set; without it the literal would end
// before it.
bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

bool IsHeaderFor(const std::string& line, std::string_view section) {
  Entry e = Classify(line);
  return e.kind == Kind::Section && EqualsNoCase(e.name, section);
}

// Copies at most size - 1 bytes and always terminates a usable buffer. The result is the number of
// bytes copied, without the NUL.
size_t CopyString(std::string_view s, char* out, size_t size) {
  if (!out || size == 0) return 0;
  size_t n = std::min(s.size(), size - 1);
  if (n) std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return n;
}

// Writes each name with a NUL after it and one more NUL at the end: "ab" and "cd" become
// "ab\0cd\0\0" with the result 6. With size 6 the second name is cut: one byte of it fits, two
// NULs fill the end, and the result is size - 2 = 4.
size_t CopyList(const std::vector<std::string>& names, char* out, size_t size) {
  if (!out || size == 0) return 0;
  if (size == 1) {
    out[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  for (const std::string& name : names) {
    // The 2 reserves this name's NUL and the closing one. A name that passes leaves pos at size -
    // 1 or less, so the closing NUL after the loop has room.
    if (pos + name.size() + 2 > size) {
      // The previous name may already reach size-1: then nothing more fits.
      size_t avail = pos < size - 2 ? size - 2 - pos : 0;
      if (avail) std::memcpy(out + pos, name.data(), avail);
      out[size - 2] = '\0';
      out[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(out + pos, name.data(), name.size());
    pos += name.size();
    out[pos++] = '\0';
  }
  out[pos] = '\0';
  // An empty list still ends in two NULs; size is at least 2 here.
  if (pos == 0) out[1] = '\0';
  return pos;
}

// Reads an optional sign and the digits after it, and stops at the first other character: "12abc"
// gives 12, "abc" gives 0.
int ParseLeadingInt(std::string_view v) {
  size_t i = 0;
  bool neg = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
  long long n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    // Capped at each digit so that n cannot overflow. The cap is INT_MAX + 1, the magnitude of
    // INT_MIN: "-9999999999" gives -2147483648, and the same digits without the sign give
    // 2147483647.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (neg) return static_cast<int>(-n);
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

}  // namespace

// The old lines go first, so a failed load leaves an empty file in memory and the reason in
// error_.
bool IniFile::Load(const std::string& path) {
  lines_.clear();
  error_.clear();
  auto data = ReadWholeFile(path, &error_);
  if (!data) return false;
  Parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
  return true;
}

// Drops the line ends, whether "\n" or "\r\n". A final line break adds no empty line: "a\r\nb\n"
// gives just "a" and "b".
void IniFile::Parse(std::string_view text) {
  lines_.clear();
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

// Ends each line with a plain "\n", also where the text that was parsed had "\r\n" or no final
// line break.
std::string IniFile::Serialize() const {
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

bool IniFile::Save(const std::string& path) {
  std::string text = Serialize();
  error_.clear();
  return WriteFileAtomic(path, text.data(), text.size(), &error_);
}

// Looks only in the first section of that name, and there the first matching key wins. A key with
// nothing after its '=' gives an empty string, not nullopt.
std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  size_t i = 0;
  while (i < lines_.size() && !IsHeaderFor(lines_[i], section)) ++i;
  // Steps over the header. If no header was found, i is already at the end and the loop does not
  // run.
  for (++i; i < lines_.size(); ++i) {
    Entry e = Classify(lines_[i]);
    if (e.kind == Kind::Section) break;
    if (e.kind == Kind::Key && EqualsNoCase(e.name, key)) return std::string(Unquote(e.value));
  }
  return std::nullopt;
}

bool IniFile::HasSection(std::string_view section) const {
  section = Trim(section);
  for (const std::string& l : lines_)
    if (IsHeaderFor(l, section)) return true;
  return false;
}

// Repeated sections are listed once, in file order and with the spelling of the first.
std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const std::string& l : lines_) {
    Entry e = Classify(l);
    if (e.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || EqualsNoCase(n, e.name);
    if (!seen) names.emplace_back(e.name);
  }
  return names;
}

// Covers the same lines as Get, the first section of that name, so a key listed here can be looked
// up there.
std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  section = Trim(section);
  std::vector<std::string> names;
  size_t i = 0;
  while (i < lines_.size() && !IsHeaderFor(lines_[i], section)) ++i;
  for (++i; i < lines_.size(); ++i) {
    Entry e = Classify(lines_[i]);
    if (e.kind == Kind::Section) break;
    if (e.kind != Kind::Key) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || EqualsNoCase(n, e.name);
    if (!seen) names.emplace_back(e.name);
  }
  return names;
}

// The checks come before any change, so a refused entry leaves the lines as they were. They reject
// names that Classify would read back differently. The value is stored as given; Get later takes
// off outer blanks and one pair of quotes.
bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  error_.clear();
  if (section.empty() || key.empty()) {
    error_ = "empty section or key name";
    return false;
  }
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) {
    error_ = "line break in a settings entry";
    return false;
  }
  if (detail::FindChar(section, ']') != std::string_view::npos) {
    error_ = "']' in section name";
    return false;
  }
  if (EndsInLeadByte(section)) {
    // The closing ']' would be read as its trail byte.
    error_ = "section name ends in a double-byte lead byte";
    return false;
  }
  if (key.find('=') != std::string_view::npos || key[0] == ';' || key[0] == '[') {
    error_ = "key name would not read back: '" + std::string(key) + "'";
    return false;
  }

  size_t header = 0;
  while (header < lines_.size() && !IsHeaderFor(lines_[header], section)) ++header;
  if (header == lines_.size()) {
    // Puts an empty line before a new section unless the text is empty or already ends in a blank
    // line.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + std::string(value));
    return true;
  }
  // Ends up just after the section's last key, so blank lines and comments before the next header
  // stay below the new key. With the header at 0, a key at 1 and a blank line at 2, the new key
  // goes in at 2.
  size_t insertAt = header + 1;
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    Entry e = Classify(lines_[i]);
    if (e.kind == Kind::Section) break;
    if (e.kind != Kind::Key) continue;
    // The first match is the one Get reads. e.name points into the line being replaced, so the new
    // text is built in full before it is assigned.
    if (EqualsNoCase(e.name, key)) {
      // Keep the key as it was spelled; only the value changes.
      lines_[i] = std::string(e.name) + "=" + std::string(value);
      return true;
    }
    insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                std::string(key) + "=" + std::string(value));
  return true;
}

// Unlike Get, covers every section of that name and every repeat of the key; otherwise a later
// duplicate could show up as the value once the first was gone.
bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  bool removed = false;
  bool inSection = false;
  for (size_t i = 0; i < lines_.size();) {
    Entry e = Classify(lines_[i]);
    if (e.kind == Kind::Section) inSection = EqualsNoCase(e.name, section);
    if (inSection && e.kind == Kind::Key && EqualsNoCase(e.name, key)) {
      // The next line moves into position i, so i must not advance here.
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

// Removes each section of that name from its header up to the next different header, including the
// comments and blank lines between.
bool IniFile::RemoveSection(std::string_view section) {
  section = Trim(section);
  bool removed = false;
  bool inSection = false;
  for (size_t i = 0; i < lines_.size();) {
    Entry e = Classify(lines_[i]);
    if (e.kind == Kind::Section) inSection = EqualsNoCase(e.name, section);
    if (inSection) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
}

// A null section lists the section names and a null key lists the section's keys, both in
// CopyList's form. The default is used only when the key is absent, not when its value is empty.
size_t GetProfileString(const char* section, const char* key, const char* def, char* out,
                        size_t size, const std::string& path) {
  IniFile ini;
  ini.Load(path);  // an unreadable file reads as an empty one
  if (!section) return CopyList(ini.SectionNames(), out, size);
  if (!key) return CopyList(ini.KeyNames(section), out, size);
  if (auto v = ini.Get(section, key)) return CopyString(*v, out, size);
  std::string_view d = def ? def : "";
  while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
  return CopyString(d, out, size);
}

// An empty value gives the default, but one without leading digits gives 0.
int GetProfileInt(const char* section, const char* key, int def, const std::string& path) {
  if (!section || !key) return def;
  IniFile ini;
  ini.Load(path);
  auto v = ini.Get(section, key);
  if (!v || v->empty()) return def;
  return ParseLeadingInt(*v);
}

// A null key removes the whole section and a null value removes the key. Removing what is not
// there succeeds without writing the file.
bool WriteProfileString(const char* section, const char* key, const char* value,
                        const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!section) return fail("no section name");

  IniFile ini;
  struct stat st;
  // Only a file that does not exist may start out empty; other stat errors stop here.
  if (::stat(path.c_str(), &st) == 0) {
    // Never rewrite a file we could not read: its contents would be lost.
    if (!ini.Load(path)) return fail(ini.Error());
  } else if (errno != ENOENT) {
    return fail("cannot open '" + path + "': " + std::strerror(errno));
  }

  if (!key) {
    if (!ini.RemoveSection(section)) return true;
  } else if (!value) {
    if (!ini.RemoveKey(section, key)) return true;
  } else if (!ini.Set(section, key, value)) {
    return fail(ini.Error());
  }
  if (!ini.Save(path)) return fail(ini.Error());
  return true;
}

}  // namespace kxplat
