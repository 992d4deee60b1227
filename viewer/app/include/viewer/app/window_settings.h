// The viewer program's settings file and the texts of its frame: the
// "Window" section (render size, frame and tab host places), the frame
// title and the version line of the about box and the tab host.
#pragma once

#include <string>

namespace kxview {

inline constexpr const char* kSettingsFileName = "KXPCViewer.ini";
inline constexpr const char* kViewerVersion = "KX PC Viewer Ver2.11.01";
inline constexpr const char* kLibraryVersion = "1.04.05";

struct WindowSettings {
    int renderWidth = 800;
    int renderHeight = 600;
    int frameX = 0;
    int frameY = 0;
    int dialogX = 700;
    int dialogY = 0;

    // A position read below 0 takes its default.
    void Read(const std::string& iniPath);
    // All six keys; false when the file cannot be written.
    bool Write(const std::string& iniPath) const;
};

// "KXPCViewer   (640,480)" for a render area of 640 x 480.
std::string FrameTitle(int renderWidth, int renderHeight);
// "KX PC Viewer Ver2.11.01 (lib Ver 1.04.05)".
std::string VersionText();

// The folder of the running program (of /proc/self/exe), with a trailing
// '/'; the settings file and every relative path of the program live there.
std::string ProgramFolder();

}  // namespace kxview
