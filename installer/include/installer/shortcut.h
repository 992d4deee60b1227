// Shortcuts dropped on the installer: a symbolic link or a desktop entry
// that starts Softimage names its installation.
#pragma once

#include <optional>
#include <string>

namespace instavel {

// The target of a symbolic link (relative targets taken from the link's
// folder) or the program of a desktop entry's "Exec" line; nullopt for
// anything else.
std::optional<std::string> ResolveShortcut(const std::string& path);

// The installation folder a shortcut target names: the text before
// "/application/bin/xsi.bat" or, failing that, "/3d/bin/sisoft.bat"
// (ignoring case, either separator), else the target itself. Its case is
// kept. nullopt when that is not a folder.
std::optional<std::string> RootFromShortcutTarget(const std::string& target);

}  // namespace instavel
