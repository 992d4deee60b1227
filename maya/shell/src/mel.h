// MEL as the layer runs it: never echoed, never in the undo queue.
#pragma once

#include <maya/global.h>
#include <mth_shell.h>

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

inline std::string MelQuoted(const std::string& text) { return mthMelQuoted(text); }

}  // namespace mdt
