// Loading and binding of the 0.90 library, and the upgrade's entry points.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/module.h"
#include "platform/path.h"
#include "upgrade_api.h"
#include "zqrupgrade.h"

namespace {

struct Binding {
    kxplat::Module module;
    Zqr090Api api{};
    bool bound = false;
};

Binding& State() {
    static Binding binding;
    return binding;
}

// Every export is required; the order is the order they are resolved in.
struct Export {
    const char* name;
    size_t offset;
};
#define ZQR_EXPORT(name, field) {name, offsetof(Zqr090Api, field)}
constexpr Export kExports[] = {
    ZQR_EXPORT("zqSysInitSystem", sysInitSystem),         ZQR_EXPORT("zqSysExitSystem", sysExitSystem),
    ZQR_EXPORT("zqIsNullHandle", isNullHandle),           ZQR_EXPORT("zqDeleteModule", deleteModule),
    ZQR_EXPORT("zqGetValueDataHandle", getHandle),        ZQR_EXPORT("zqSetValueDataHandle", setHandle),
    ZQR_EXPORT("zqGetValueDataHandleX3", getHandleX3),    ZQR_EXPORT("zqSetValueDataHandleX3", setHandleX3),
    ZQR_EXPORT("zqGetValueDataHandleX4", getHandleX4),    ZQR_EXPORT("zqSetValueDataHandleX4", setHandleX4),
    ZQR_EXPORT("zqGetNbString", getNbString),             ZQR_EXPORT("zqGetString", getString),
    ZQR_EXPORT("zqGetValueBool", getBool),                ZQR_EXPORT("zqGetUint32X", getUint32X),
    ZQR_EXPORT("zqSetUint32X", setUint32X),               ZQR_EXPORT("zqGetValueSint32", getSint32),
    ZQR_EXPORT("zqSetValueSint32", setSint32),            ZQR_EXPORT("zqGetValueSint32X3", getSint32X3),
    ZQR_EXPORT("zqSetValueSint32X3", setSint32X3),        ZQR_EXPORT("zqGetValueSint32X4", getSint32X4),
    ZQR_EXPORT("zqSetValueSint32X4", setSint32X4),        ZQR_EXPORT("zqGetValueFloat", getFloat),
    ZQR_EXPORT("zqSetValueFloat", setFloat),              ZQR_EXPORT("zqGetValueFloatX2", getFloatX2),
    ZQR_EXPORT("zqSetValueFloatX2", setFloatX2),          ZQR_EXPORT("zqGetValueFloatX3", getFloatX3),
    ZQR_EXPORT("zqSetValueFloatX3", setFloatX3),          ZQR_EXPORT("zqGetValueFloatX4", getFloatX4),
    ZQR_EXPORT("zqSetValueFloatX4", setFloatX4),          ZQR_EXPORT("zquFIOExportZQRFile", exportFile),
    ZQR_EXPORT("zquFIOImportZQRFile", importFile),
};
#undef ZQR_EXPORT
static_assert(sizeof kExports / sizeof kExports[0] * sizeof(void*) == sizeof(Zqr090Api));

// Only ever an absolute path: a bare name would go through the library
// search path and could load another copy than the one beside the program.
std::string LibraryPath(const char* given) {
    if (!given || !*given) {
        const std::string folder = kxplat::RunningProgramFolder();
        return folder.empty() ? std::string() : kxplat::JoinPath(folder, ZQRUPGRADE_LIBRARY_NAME);
    }
    std::string path = kxplat::ToNativePath(given);
    if (path[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return std::string();
        path = kxplat::JoinPath(cwd, path);
    }
    return path;
}

}  // namespace

const Zqr090Api* zqUpgradeApi() { return State().bound ? &State().api : nullptr; }

extern "C" {

int zqUpgradeLoadLibrary(const char* libraryPath) {
    Binding& b = State();
    if (b.bound) return 1;
    const std::string path = LibraryPath(libraryPath);
    if (path.empty() || !b.module.Load(path)) return 0;
    Zqr090Api api{};
    for (const Export& e : kExports) {
        void* symbol = b.module.Symbol(e.name);
        if (!symbol) {
            b.module.Unload();
            return 0;
        }
        std::memcpy(reinterpret_cast<char*>(&api) + e.offset, &symbol, sizeof symbol);
    }
    b.api = api;
    b.bound = true;
    b.api.sysInitSystem();
    return 1;
}

int zqUpgradeIsLoaded(void) { return State().bound ? 1 : 0; }

int zqUpgradeReadFile(ZQR090_HANDLE* handle, const char* path, uint32_t* attribute, int32_t* detail) {
    const Zqr090Api* api = zqUpgradeApi();
    if (!api || !handle || !path) return 0;
    return api->importFile(handle, path, attribute, detail) == 0 ? 1 : 0;
}

void zqUpgradeUnload(ZQR090_HANDLE* handle) {
    Binding& b = State();
    if (!b.bound) return;
    if (handle && !b.api.isNullHandle(handle)) b.api.deleteModule(handle);
    b.api.sysExitSystem();
    b.api = Zqr090Api{};
    b.bound = false;
    b.module.Unload();
}

// A failed read is cleaned up like a finished upgrade: the partly read 0.90
// scene is deleted and the library unloaded, so the next call starts afresh.
int zqUpgradeZqr090(ZQR_HANDLE* scene, const char* path, const char* libraryPath, uint32_t* attribute,
                    int32_t* detail) {
    if (!scene || !path || !zqUpgradeLoadLibrary(libraryPath)) return 0;
    ZQR090_HANDLE handle{};
    const int read = zqUpgradeReadFile(&handle, path, attribute, detail);
    if (read) zqUpgradeConvertScene(scene, &handle);
    zqUpgradeUnload(&handle);
    return read;
}

const char* zqUpgradeGetVersion(void) { return "ZQR 0.90 to ZQR 1.00 Version 0.33.03 Build: Nov 14 2008 14:59:33"; }

}  // extern "C"
