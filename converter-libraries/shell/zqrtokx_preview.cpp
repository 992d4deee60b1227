// Viewer library settings and loading of the target preview. The converted
// scene is not handed to a viewer in this build: a preview that finds its
// viewer reports that and fails.
#include <cstring>
#include <string>

#include "ZqrToKx.h"
#include "platform/module.h"
#include "platform/path.h"
#include "zqrtokx_options.h"
#include "zqrtokx_target.h"

#define ZQRTOKX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kFolderSize = 260;
constexpr size_t kNameSize = 256;

std::string g_folder;
std::string& Name() {
    static std::string name = zqrtokxTarget().viewerName;
    return name;
}
kxplat::Module g_viewer;

// The folder and the name joined; the library ships as "<name>.so". A bare
// name is never looked up through the search path.
std::string ViewerPath() {
    if (g_folder.empty()) return "";
    std::string folder = kxplat::ToNativePath(g_folder);
    std::string name = Name();
    if (name.size() < 3 || name.compare(name.size() - 3, 3, ".so") != 0) name += ".so";
    if (folder.back() != '/') folder += '/';
    return folder + name;
}

bool LoadViewer(kxplat::Module* module) {
    const std::string path = ViewerPath();
    return !path.empty() && module->Load(path);
}

}  // namespace

ZQRTOKX_EXPORT int ZqrToKxSetPreviewDllPath(const char* folder) {
    if (!folder || std::strlen(folder) >= kFolderSize) return 0;
    g_folder = folder;
    return 1;
}

ZQRTOKX_EXPORT const char* ZqrToKxGetPreviewDllPath(void) { return g_folder.c_str(); }

ZQRTOKX_EXPORT int ZqrToKxSetPreviewDllName(const char* name) {
    if (!name || std::strlen(name) >= kNameSize) return 0;
    Name() = name;
    return 1;
}

ZQRTOKX_EXPORT const char* ZqrToKxGetPreviewDllName(void) { return Name().c_str(); }

ZQRTOKX_EXPORT int ZqrToKxPreviewCheck(void) {
    kxplat::Module probe;
    if (!LoadViewer(&probe)) return ZQRTOKX_PREVIEW_NO_LIBRARY;
    return probe.Symbol("ViewerMain") ? ZQRTOKX_PREVIEW_OK : ZQRTOKX_PREVIEW_NO_ENTRY;
}

ZQRTOKX_EXPORT int ZqrToKxIsPreview(void) {
    if (!g_viewer.IsLoaded()) return 0;
    auto open = reinterpret_cast<int (*)()>(g_viewer.Symbol("GetViewerOpenFlag"));
    return open && open() ? 1 : 0;
}

ZQRTOKX_EXPORT int ZqrToKxPreviewExit(void) {
    if (!g_viewer.IsLoaded()) return 1;
    g_viewer.Unload();
    return 0;
}

ZQRTOKX_EXPORT int ZqrToKxPreview(ZQR_HANDLE*, void** viewerModule, int*, int*, int,
                                  const KXRChunkType* callerType, const void* callerRecord) {
    KXRConvertOptions options;
    zqrtokxTakeConvertOptions(zqrtokxTarget().optionType(), callerType, callerRecord, &options);
    zqSysInitSystem();
    zqcSelectTarget(zqrtokxTarget().target);
    if (viewerModule) *viewerModule = nullptr;
    if (!g_viewer.IsLoaded() && !LoadViewer(&g_viewer)) return ZQRTOKX_PREVIEW_FAILED;
    if (!g_viewer.Symbol("ViewerMain")) {
        g_viewer.Unload();
        return ZQRTOKX_PREVIEW_FAILED;
    }
    kxcError(ZQRTOKX_PREVIEW_FAILED, "%s: the target preview is not available in this build.",
             zqrtokxRow().libraryName);
    g_viewer.Unload();
    return ZQRTOKX_PREVIEW_FAILED;
}
