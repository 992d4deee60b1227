// Settings (.ini) files with the Windows profile-file rules.
//
//   [Section]          names compare ignoring ASCII case
//   key = value        blanks around names and values are dropped;
//   key="  value  "    one pair of matching quotes around a value is dropped
//   ; comment          kept as written when the file is rewritten
//
// Lines end in "\r\n" or "\n" on reading; files are written with "\n".
// If a section or key appears twice, the first one counts.
// Lines outside any section, and lines in a section that are neither a
// comment nor key=value, are ignored on reading and kept on writing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxplat {

class IniFile {
 public:
  // Replaces the contents with the file's. False (Error() says why) when it
  // cannot be read; the contents are then empty.
  bool Load(const std::string& path);
  void Parse(std::string_view text);
  std::string Serialize() const;
  // Through the atomic replace: the old file stays if the write fails.
  bool Save(const std::string& path);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Unique names in file order, spelled as first written.
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Replaces the value of an existing key in place, or adds the key after the
  // last key of its section, or adds the section at the end. Refuses names
  // and values that would not read back as the same entry (line breaks, '='
  // in a key, ']' in a section name or a lead byte ending it, empty names);
  // Error() says why.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Both return whether anything was removed; every copy goes, so that
  // afterwards Get() finds nothing.
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

  const std::string& Error() const { return error_; }

 private:
  std::vector<std::string> lines_;
  std::string error_;
};

// Reads `key` of `section` into `out` (at most size-1 chars, always
// zero-terminated) and returns the number of chars copied. A missing file,
// section or key gives `def` (nullptr counts as ""; trailing blanks dropped).
// With a null `key`, `out` receives the section's key names; with a null
// `section`, the section names: each zero-terminated, the list ending with
// an extra zero. A list that does not fit is cut and ends with two zeros;
// the result is then size-2.
size_t GetProfileString(const char* section, const char* key, const char* def, char* out,
                        size_t size, const std::string& path);

// The value as a decimal integer (optional leading '-' or '+'); `def` when the
// file, section or key is missing or the value is empty. A present value
// that does not start with a number gives 0, not `def`, as on Windows where
// a key that is there but not an integer reads as zero; a number that starts
// the value is used and the rest ignored ("12px" gives 12). Out-of-range
// numbers are clamped to int.
int GetProfileInt(const char* section, const char* key, int def, const std::string& path);

// Sets `key` of `section`, creating the file or section when needed. A null
// `key` deletes the whole section; a null `value` deletes the key. False
// (with `error` set) when the file cannot be read or replaced, or the names
// are refused as by IniFile::Set.
bool WriteProfileString(const char* section, const char* key, const char* value,
                        const std::string& path, std::string* error = nullptr);

}  // namespace kxplat
