#include "viewer/error_log.h"

#include <vector>

namespace kxview {
namespace {

std::FILE* g_open = nullptr;
std::vector<std::string> g_refused;
int g_kept = 0;

}  // namespace

std::FILE* OpenErrorLog()
{
    // A kept log already holds the refusals: they went to the file itself.
    std::FILE* log = std::fopen(kErrorLogFile, g_kept > 0 ? "a" : "w");
    if (log == nullptr) return nullptr;
    g_open = log;
    if (g_kept > 0) return log;
    for (const std::string& line : g_refused) std::fputs(line.c_str(), log);
    std::fflush(log);
    g_refused.clear();
    return log;
}

bool ErrorLogOpen() { return g_open != nullptr; }

KeepErrorLog::KeepErrorLog() { ++g_kept; }
KeepErrorLog::~KeepErrorLog() { --g_kept; }

void CloseErrorLog(std::FILE* log)
{
    if (log == nullptr) return;
    if (log == g_open) g_open = nullptr;
    std::fclose(log);
}

void AppendErrorLog(const std::string& line)
{
    if (g_open != nullptr) {
        std::fputs(line.c_str(), g_open);
        std::fflush(g_open);
        return;
    }
    if (std::FILE* f = std::fopen(kErrorLogFile, "a")) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}

void LogRefusedFile(const std::string& path, const std::string& reason)
{
    // The loader's reasons start with the file's name; others get it.
    std::string line = reason.compare(0, path.size(), path) == 0 ? reason : path + ": " + reason;
    if (line.empty() || line.back() != '\n') line += '\n';
    AppendErrorLog(line);
    g_refused.push_back(line);
}

}  // namespace kxview
