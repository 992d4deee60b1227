// MEL as the layer runs it: never echoed, never in the undo queue.
#pragma once

#include <maya/global.h>

#include <string>

namespace mdt {

inline bool MelStrings(const std::string& command, MStringArray* out) {
  MStringArray scratch;
  return static_cast<bool>(MGlobal::executeCommand(MString(command), out ? *out : scratch, false, false));
}

inline bool MelRun(const std::string& command) {
  return static_cast<bool>(MGlobal::executeCommand(MString(command), false, false));
}

// The first name a listConnections answer gives; false for none or an
// empty one.
inline bool FirstConnection(const std::string& command, std::string* first) {
  MStringArray names;
  if (!MelStrings(command, &names) || names.length() == 0 || names[0].length() == 0) return false;
  *first = names[0].str();
  return true;
}

// A text as a MEL string literal.
inline std::string MelQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace mdt
