// The "Window" section, the frame title and the version line.
#include "viewer/app/window_settings.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include <platform/settings.h>

namespace kxview {

namespace {

// Reads and writes the window geometry under one ini section and builds the title, version and
// program-folder strings. Read fills the members from the file, with a default for what is absent.
// Write loads the same file before setting its keys, so what it already held goes into the save.
constexpr const char* kSection = "Window";

// Any negative stored value counts as unset: -8 gives def, while 0 is kept. The width and height
// skip this test.
int ReadPosition(const char* key, int def, const std::string& path)
{
    const int v = kxplat::GetProfileInt(kSection, key, def, path);
    return v < 0 ? def : v;
}

}  // namespace

void WindowSettings::Read(const std::string& iniPath)
{
    // Defaults come from a fresh object, not from the current members, so reading again never
    // keeps an old value for an absent key.
    const WindowSettings d;
    renderWidth = kxplat::GetProfileInt(kSection, "KXDrawWindowWidth", d.renderWidth, iniPath);
    renderHeight = kxplat::GetProfileInt(kSection, "KXDrawWindowHeight", d.renderHeight, iniPath);
    frameX = ReadPosition("KXDrawWindowPosX", d.frameX, iniPath);
    frameY = ReadPosition("KXDrawWindowPosY", d.frameY, iniPath);
    dialogX = ReadPosition("DialogWindowPosX", d.dialogX, iniPath);
    dialogY = ReadPosition("DialogWindowPosY", d.dialogY, iniPath);
}

bool WindowSettings::Write(const std::string& iniPath) const
{
    kxplat::IniFile ini;
    ini.Load(iniPath);  // a missing file starts empty
    const std::pair<const char*, int> keys[] = {
        {"KXDrawWindowWidth", renderWidth}, {"KXDrawWindowHeight", renderHeight},
        {"KXDrawWindowPosX", frameX},       {"KXDrawWindowPosY", frameY},
        {"DialogWindowPosX", dialogX},      {"DialogWindowPosY", dialogY},
    };
    for (const auto& [key, value] : keys) ini.Set(kSection, key, std::to_string(value));
    return ini.Save(iniPath);
}

std::string FrameTitle(int renderWidth, int renderHeight)
{
    char text[64];
    std::snprintf(text, sizeof text, "KXPCViewer   (%d,%d)", renderWidth, renderHeight);
    return text;
}

std::string VersionText()
{
    char text[96];
    std::snprintf(text, sizeof text, "%s (lib Ver %s)", kViewerVersion, kLibraryVersion);
    return text;
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "./";
    std::string p(path, size_t(n));
    const size_t slash = p.rfind('/');
    // The slash stays, so a file name can be appended directly: "/opt/kx/viewer" gives "/opt/kx/".
    return slash == std::string::npos ? std::string("./") : p.substr(0, slash + 1);
}

}  // namespace kxview
