// KxPViewGL: the OpenGL viewer of board runtime data; built with
// KXVIEW_D3D9, KxPViewG20, the Direct3D 9 viewer of Direct3D 9 and Xbox 360
// data. Files named on the command line load as if dropped on the object
// page.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <platform/gui/choosers.h>
#include <platform/gui/gl_view.h>
#include <platform/gui/gui_wx.h>
#include <platform/gui/tree_list.h>

#include "viewer/app/data_tree.h"
#include "viewer/app/viewer_app.h"
#include "viewer/app/window_settings.h"

namespace {

#ifdef KXVIEW_D3D9
constexpr const char* kProgram = "KxPViewG20";
constexpr kxview::ViewerVariant kVariant = kxview::ViewerVariant::Direct3D9;
#else
constexpr const char* kProgram = "KxPViewGL";
constexpr kxview::ViewerVariant kVariant = kxview::ViewerVariant::OpenGL;
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Names given relative to where the user stands, before the program's
    // folder becomes the working folder.
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (!name.empty() && name.front() != '/') {
            char here[4096];
            if (::getcwd(here, sizeof here) != nullptr) name = std::string(here) + "/" + name;
        }
        names.push_back(name);
    }
    const std::string folder = kxview::ProgramFolder();
    if (::chdir(folder.c_str()) != 0) std::perror(folder.c_str());

    auto gui = kxgui::StartWxGui(argc, argv);
    if (!gui) {
        std::fprintf(stderr, "%s: no display to open\n", kProgram);
        return 2;
    }
    kxgui::RouteMessageBoxes(gui.get());
    kxview::ViewerHooks hooks;
    hooks.variant = kVariant;
    hooks.createTree = [](kxgui::Window& page, int placeholder) {
        return kxgui::CreateTreeList(page, placeholder, kxview::DataTreeColumns());
    };
    hooks.createGlView = [](kxgui::Window& frame) {
        return kxgui::CreateGlView(frame, kxgui::GlViewSpec{2, 24, 8});
    };
    hooks.chooseColor = kxgui::ChooseColorWx;
    hooks.chooseSaveFile = [](kxgui::Window* owner, std::string& path) {
        return kxgui::ChooseSaveFileWx(owner, {{"KXV (*.kxv)", "*.kxv"}}, ".kxv", path);
    };
    int code = 0;
    {
        kxview::ViewerApp app(*gui, hooks, folder);
        if (!app.Start(names)) return 1;
        code = gui->Run();
    }
    kxgui::RouteMessageBoxes(nullptr);
    return code;
}
