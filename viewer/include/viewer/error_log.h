// The program's error log "./errorlog.txt" (in the program's folder, the
// current one). The standard shader sources create it anew at every load and
// keep it open while they are loaded (a rebuild of the programs between two
// builds adds to the build's log instead); the shader compiler's messages
// land in it; the data table names every file it refuses in it.
#pragma once

#include <cstdio>
#include <string>

namespace kxview {

inline constexpr const char* kErrorLogFile = "./errorlog.txt";

// Creates the log anew and keeps it open for the shader sources until
// CloseErrorLog; null when it cannot be created. The files refused since the
// log was last created are named in it again, so a load followed by a build
// keeps its reasons.
std::FILE* OpenErrorLog();
void CloseErrorLog(std::FILE* log);
bool ErrorLogOpen();
// While one lives, OpenErrorLog adds to the log instead of creating it anew,
// so the files the build named stay named.
class KeepErrorLog {
public:
    KeepErrorLog();
    ~KeepErrorLog();
    KeepErrorLog(const KeepErrorLog&) = delete;
    KeepErrorLog& operator=(const KeepErrorLog&) = delete;
};
// One line: through the open log when there is one, else appended to the file.
void AppendErrorLog(const std::string& line);
// A refused data file: its name and the reason, in the log now and again
// after the next OpenErrorLog.
void LogRefusedFile(const std::string& path, const std::string& reason);

}  // namespace kxview
