// Loading of plug-in shared libraries (what shipped as DLLs).
#pragma once

#include <string>

namespace kxplat {

// One loaded shared library. Loading is by absolute path only: a bare name
// would be looked up through the library search path and could pick up a
// different copy than the folder the caller means.
class Module {
 public:
  Module() = default;
  ~Module();
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // dlopen(path, RTLD_NOW | RTLD_LOCAL). Unloads any library loaded before.
  bool Load(const std::string& absolutePath);
  // nullptr when the name is not exported (or nothing is loaded); see Error().
  void* Symbol(const char* name);
  void Unload();
  // Forgets the library without unloading it; it stays for the process.
  void Release();

  bool IsLoaded() const { return handle_ != nullptr; }
  // The loader's handle, for callers that look symbols up themselves.
  void* Handle() const { return handle_; }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  std::string error_;
};

// "<folder>/<name>.so", the file name a plug-in named `name` ships as.
std::string ModuleFileName(const std::string& folder, const std::string& name);

// Absolute folder of the running program's executable (no trailing '/'),
// where libraries shipped beside it are looked for; "" when it is unknown.
std::string RunningProgramFolder();

}  // namespace kxplat
