// The target preview: viewer library settings and loading, and the preview
// run that converts the scene in memory and calls the viewer.
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "ZqrToKx.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"
#include "platform/module.h"
#include "platform/path.h"
#include "zqrtokx_options.h"
#include "zqrtokx_preview_data.h"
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
// A viewer still loaded when this library is unloaded stays for the
// process: closing it from this library's own unloading can unmap this
// library under the call (at process exit the loader finishes unused
// libraries inside that nested close). ZqrToKxPreviewExit is where the
// viewer goes.
struct KeptViewer {
    kxplat::Module module;
    ~KeptViewer() { module.Release(); }
};
KeptViewer g_kept;
kxplat::Module& Viewer() { return g_kept.module; }

// The folder of this converter library: where its viewer ships when no
// folder is set, and what a relative folder is taken from.
std::string OwnFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return "";
    std::string path = info.dli_fname;
    if (!kxplat::IsAbsolute(path)) return "";
    return kxplat::DirName(path);
}

// "<folder>/<name>.so"; "" when it cannot name a file in that folder. The
// library is never looked up by bare name through the search path.
std::string ViewerPath() {
    const std::string& name = Name();
    // A name is a file name: one holding a separator could leave the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") return "";
    const std::string own = OwnFolder();
    std::string folder = kxplat::ToNativePath(g_folder);
    if (folder.empty()) folder = own;
    else if (!kxplat::IsAbsolute(folder)) folder = own.empty() ? "" : kxplat::JoinPath(own, folder);
    if (folder.empty()) return "";
    const bool hasSuffix = name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
    const std::string path = kxplat::JoinPath(folder, hasSuffix ? name : name + ".so");
    if (auto found = kxplat::ResolveCaseInsensitive(path)) return *found;
    return path;
}

bool LoadViewer(kxplat::Module* module) {
    const std::string path = ViewerPath();
    return !path.empty() && module->Load(path);
}

int PreviewSteps(ZQCContext* context, const KXRConvertOptions* options) {
    if (!zqcCurrentTarget()->backEnd) {
        zqcCallPhase(KXC_PHASE_CONVERT);
        const int code = zqcCheckTargetBackEnd();
        zqcResetProgress();
        return code;
    }
    zqcCallPhase(KXC_PHASE_CONVERT);
    zqcAddPhaseDone(1);
    int code = zqcConvertObjects(context->scene, options);
    if (code == 0) {
        zqcCallPhase(KXC_PHASE_OUTPUT);
        zqcAddPhaseDone(3);
        zqcSetActivity("building the preview");
        code = zqrtokxBuildViewerData(context->scene, options);
    }
    zqcResetProgress();
    return code;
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
    if (!Viewer().IsLoaded()) return 0;
    auto open = reinterpret_cast<KXViewerOpenFlagFunc>(Viewer().Symbol("GetViewerOpenFlag"));
    return open && open() ? 1 : 0;
}

ZQRTOKX_EXPORT int ZqrToKxPreviewExit(void) {
    if (!Viewer().IsLoaded()) return 1;
    Viewer().Unload();
    // Nothing is left to show the images.
    zqrtokxReleaseViewerData();
    return 0;
}

ZQRTOKX_EXPORT int ZqrToKxPreview(ZQR_HANDLE* scene, void** viewerModule, int* result1, int* result2, int mode,
                                  const KXRChunkType* callerType, const void* callerRecord) {
    KXRConvertOptions options;
    // As a file run: a null type or record stops the run at the option check.
    zqrtokxTakeConvertOptions(zqrtokxTarget().optionType(), callerType, callerRecord, &options);
    zqSysInitSystem();
    zqcSelectTarget(zqrtokxTarget().target);

    if (!Viewer().IsLoaded()) LoadViewer(&Viewer());
    auto viewerMain = reinterpret_cast<KXViewerMainFunc>(Viewer().IsLoaded() ? Viewer().Symbol("ViewerMain") : nullptr);
    if (!viewerMain) {
        Viewer().Unload();
        return ZQRTOKX_PREVIEW_FAILED;
    }

    ZQR_HANDLE handle{};
    if (scene) handle = *scene;
    const int code = zqcRun(handle, &options, PreviewSteps);
    zqrtokxEndRun();
    if (code != 0) {
        Viewer().Unload();
        return code;
    }

    int first = 0, second = 0;
    viewerMain(zqrtokxViewerData(), &first, &second, mode);
    if (viewerModule) *viewerModule = Viewer().Handle();
    if (result1) *result1 = first;
    if (result2) *result2 = second;
    return 0;
}
