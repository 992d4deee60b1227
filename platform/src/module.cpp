#include <platform/module.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include <utility>

#include <platform/path.h>

namespace kxplat {

Module::~Module() { Unload(); }

Module::Module(Module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

Module& Module::operator=(Module&& other) noexcept {
  if (this != &other) {
    Unload();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool Module::Load(const std::string& absolutePath) {
  Unload();
  error_.clear();
  if (absolutePath.empty() || absolutePath[0] != '/') {
    error_ = "module path is not absolute: '" + absolutePath + "'";
    return false;
  }
  handle_ = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = ::dlerror();
    error_ = e ? e : ("cannot load '" + absolutePath + "'");
    return false;
  }
  path_ = absolutePath;
  return true;
}

void* Module::Symbol(const char* name) {
  if (!handle_) {
    error_ = "no module loaded";
    return nullptr;
  }
  if (!name) {
    error_ = "no symbol name";
    return nullptr;
  }
  ::dlerror();  // clear any stale error so a failure below is ours
  void* p = ::dlsym(handle_, name);
  if (!p) {
    const char* e = ::dlerror();
    error_ = e ? e : (std::string("symbol '") + name + "' is null");
  }
  return p;
}

void Module::Unload() {
  if (handle_) ::dlclose(std::exchange(handle_, nullptr));
  path_.clear();
}

void Module::Release() {
  handle_ = nullptr;
  path_.clear();
}

std::string ModuleFileName(const std::string& folder, const std::string& name) {
  return JoinPath(folder, name + ".so");
}

std::string RunningProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  return DirName(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace kxplat
