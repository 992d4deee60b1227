// The host's own side of the API layer: scene fixtures, loaded plug-ins,
// their commands and menu items, the script log and the command record.
// Plug-ins do not use this header.
#pragma once

#include <xsi/plugin.h>

#include <string>
#include <vector>

namespace kxxsi {

// Replaces the scene with a JSON fixture (see FIXTURES.md). On failure the
// scene is left empty and `error` names the file, the JSON path of the fault
// and what is wrong.
KXXSI_API bool LoadFixture(const std::string& path, std::string* error);
// The same from text; relative paths in it are taken from `baseFolder`.
KXXSI_API bool LoadFixtureText(const std::string& text, const std::string& baseFolder, std::string* error);
// An empty scene: the scene root, the project with its play control.
KXXSI_API void ResetScene();

// A polygon mesh object under the scene root, built in code (for meshes too
// large for a fixture): points as x, y, z triples, polygons as point
// indices. False with `error` when the name is taken or an index is off.
KXXSI_API bool AddPolygonMesh(const std::string& name, const std::vector<double>& points,
                              const std::vector<std::vector<int>>& polygons, std::string* error);
// A cluster of every sample of such a mesh holding one property: "uvspace"
// (u, v, w per sample) or "vertexcolor" (r, g, b, a).
KXXSI_API bool AddSampleProperty(const std::string& object, const std::string& type, const std::vector<double>& values,
                                 std::string* error);
// An envelope on such a mesh (as a fixture's "envelope"): deformers by
// full name, weights in percent, one per point and deformer, point-major.
KXXSI_API bool AddEnvelope(const std::string& object, const std::vector<std::string>& deformers,
                           const std::vector<double>& weights, std::string* error);
// Moves an object (with its subtree) to the end of another's children; its
// full name stays as it was when both lie in the same model.
KXXSI_API bool MoveUnder(const std::string& object, const std::string& parent, std::string* error);

// The states exporters switch while they read a scene, as JSON text:
// {"frame": <current frame>, "states": {"<full name>": value, ...}} with
// every envelope's "Mute", every mixer track's "mute" and every shape
// combiner's "ShowResult" and "SoloIndex".
KXXSI_API std::string SceneStateJson();

struct LogLine {
  XSI::siSeverityType severity;
  std::string text;  // UTF-8
};
// The script log in order; Take empties it.
KXXSI_API std::vector<LogLine> ScriptLog();
KXXSI_API std::vector<LogLine> TakeScriptLog();
// A log line as the host prints it ("// WARNING : text"; info lines bare).
KXXSI_API std::string FormatLogLine(const LogLine& line);

// Every command run through Application::ExecuteCommand, in order, as
// "Name(arg, arg)" with each argument's text.
KXXSI_API std::vector<std::string> CommandLog();

// Loads a plug-in by absolute path and calls XSILoadPlugin and the init
// callbacks of what it registered.
KXXSI_API bool LoadPlugin(const std::string& absolutePath, std::string* error);
// Unloads every plug-in and forgets its commands and menus.
KXXSI_API void UnloadPlugins();
KXXSI_API std::vector<std::string> RegisteredCommands();
// (anchor, label) of every callback item, in order.
KXXSI_API std::vector<std::pair<long, std::string>> MenuItems();
// A command line "Name key=value ..." (values in double quotes may hold
// blanks; positional values fill the arguments in order); the other
// arguments keep their defaults. False with `error` when the command is
// unknown, an argument is unknown or the command fails.
KXXSI_API bool RunCommandLine(const std::string& line, std::string* error);
// Calls the callback of the menu item with this label (UTF-8).
KXXSI_API bool RunMenuItem(const std::string& label, std::string* error);

}  // namespace kxxsi
