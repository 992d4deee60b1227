// The host's own side of the API layer: scene fixtures, the session, what
// plug-ins registered, and the switches through which a test host refuses
// a registration, fails a command or interrupts the user's work. Plug-ins
// do not use this header.
#pragma once

#include <maya/plugin.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kxmaya {

// Replaces the scene and session with a JSON fixture (see FIXTURES.md).
// On failure the host is left empty and `error` names the file, the JSON
// path of the fault and what is wrong.
KXMAYA_API bool LoadFixture(const std::string& path, std::string* error);
// The same from text; relative paths in it are taken from `baseFolder`.
KXMAYA_API bool LoadFixtureText(const std::string& text, const std::string& baseFolder, std::string* error);
// The scene and session state as a fixture that loads back to the same state.
KXMAYA_API std::string DumpScene();
// An empty scene with the default session.
KXMAYA_API void ResetScene();

// Receives every perror message, one call each. Without a sink they are
// kept and handed out by TakeMessages.
KXMAYA_API void SetOutputSink(std::function<void(const std::string&)> sink);
KXMAYA_API std::vector<std::string> TakeMessages();

// Test switches; all cleared by ResetHostSwitches.
KXMAYA_API void RefuseRegistration(const std::string& name);
KXMAYA_API void FailCommand(const std::string& commandName);
// The n-th interruption check (1 = the first) and every later one answer true.
KXMAYA_API void InterruptAtCheck(int n);
KXMAYA_API void ResetHostSwitches();

// The object handed to initializePlugin; `name` is what pluginInfo and
// loadPlugin know the plug-in as.
KXMAYA_API MObject CreatePluginObject(const std::string& name, const std::string& path);
KXMAYA_API std::vector<std::string> RegisteredTranslators();
KXMAYA_API std::vector<std::string> RegisteredCommands();
// A new translator from its creator (the caller deletes it); null when none
// is registered under the name.
KXMAYA_API MPxFileTranslator* CreateTranslator(const std::string& name);
// Forgets every registration and plug-in object (after an unload).
KXMAYA_API void ForgetPlugins();

// Current time changes and curve evaluations since the scene was loaded.
KXMAYA_API uint64_t TimeChangeCount();
KXMAYA_API uint64_t EvaluationCount();

// The value the image library's control was last set to by any image;
// -1 when it never was.
KXMAYA_API int LastImageControl(int control);

// Every MEL command run so far, one statement each, re-quoted.
KXMAYA_API std::vector<std::string> CommandLog();
// The answer of the last MEL run, one line per value ("4 2" prints as two
// lines); and why it failed, when it did.
KXMAYA_API MStatus RunMel(const std::string& text, std::vector<std::string>* resultLines, std::string* error);

}  // namespace kxmaya
