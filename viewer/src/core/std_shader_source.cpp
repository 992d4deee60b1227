// Standard shader sources, the compile log and the compiled-program cache.
#include "viewer/std_shader_source.h"

#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/read_open.h"
#include "viewer/error_log.h"

extern char** environ;

namespace kxview {
namespace {

// Set by the first failure in CompileStdShaders and not cleared here, so later failures on that
// route leave the error files alone. The cgc route ignores it and writes its error file each time.
bool g_errorFilesWritten = false;
int g_cgcRuns = 0;
std::string g_programFolder;
std::function<void(const std::string&, const std::string&)> g_errorDisplay;
bool g_errorDisplayArmed = false;

// Folder of the running executable with its trailing slash: "/opt/kx/bin/view" gives
// "/opt/kx/bin/". Empty when the link can't be read.
std::string RunningProgramFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    // readlink adds no terminator, so the string is built from the returned length.
    const std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/') + 1);
}

// stat follows symbolic links, so a link to an executable file counts. The regular-file test is
// needed because a folder can pass X_OK too.
bool Executable(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first compile failure of a build goes to the display as well.
void ShowCompilerError(bool vertex, const std::string& message)
{
    if (!g_errorDisplayArmed || !g_errorDisplay) return;
    // Disarmed before the call, so a failure raised from within the display is not shown in turn.
    // Without a display the function has already returned and the flag stays armed.
    g_errorDisplayArmed = false;
    g_errorDisplay(vertex ? "Compile error in vertex shader." : "Compile error in fragment shader.", message);
}

// Replaces `out` with the file's bytes, adding no terminator. On a read error it returns false
// with `out` holding what was read so far; when the file can't be opened `out` is untouched.
bool ReadWhole(const char* path, std::vector<char>& out)
{
    std::FILE* f = kxplat::OpenRegularFileStream(path);
    if (f == nullptr) return false;
    out.clear();
    char buf[32768];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A log that doesn't exist counts as 0 bytes, so LogTail from that point yields the whole file.
long LogSize()
{
    struct stat st{};
    return ::stat(kErrorLogFile, &st) == 0 ? long(st.st_size) : 0;
}

// What the log gained from `from` on.
std::string LogTail(long from)
{
    std::vector<char> all;
    // With `from` 100 and a log of 150 bytes the last 50 are returned; at 100 bytes or fewer there
    // is nothing new and the result is empty.
    if (!ReadWhole(kErrorLogFile, all) || long(all.size()) <= from) return {};
    return std::string(all.begin() + from, all.end());
}

void WriteText(const char* path, const std::string& text)
{
    if (std::FILE* f = std::fopen(path, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// How a run of the compiler ended: 0 for success; otherwise `why` says
// what went wrong in a line of its own.
struct CompilerRun {
    // The compiler's own exit code when it exited normally, -1 when it was not found, not started,
    // lost or ended by a signal.
    int status = 0;
    std::string why;
};

// Runs the compiler from an argument list, no shell between, by its path;
// with `logPath` its standard output is added to that file.
CompilerRun RunCompiler(const std::vector<std::string>& args, const char* logPath)
{
    // Counted before any check, so a call that finds no compiler counts, and a failed build with
    // its second run counts twice.
    ++g_cgcRuns;
    const std::string& program = args[0];
    if (program.empty())
        return {-1, "The shader compiler cgc is in neither the program's folder nor PATH (nor CG_BIN_PATH).\n"};
    std::vector<char*> argv;
    // argv borrows the strings' storage, so `args` must stay unchanged until the spawn. The list
    // has to end with a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (logPath != nullptr)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    // posix_spawn takes the path as it is, without a PATH search, which is why CgcProgram does the
    // searching. It returns the error number itself, so `rc` and not errno goes to strerror.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {-1, "The shader compiler " + program + " could not be started: " + std::strerror(rc) + "\n"};
    int status = 0;
    // A signal arriving in the viewer can interrupt the wait; EINTR means wait again, as the child
    // is still to be collected.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return {-1, "The shader compiler " + program + " was lost: " + std::strerror(errno) + "\n"};
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        return {code, code == 0 ? "" : "The shader compiler " + program + " ended with exit status " + std::to_string(code) + ".\n"};
    }
    return {-1, "The shader compiler " + program + " was ended by signal " + std::to_string(WTERMSIG(status)) + ".\n"};
}

// The command's define options, taken from the library's own command text
// so the argument list and the text never differ.
std::vector<std::string> DefineOptions(const Sint32* profile, bool vertex)
{
    // The paths and command name are passed empty because the text is only split at white space
    // and its -D words kept. A define therefore has to be a single word without spaces.
    std::vector<char> text(8192 + 64);
    (vertex ? kxMakeCgcVertexCommand : kxMakeCgcFragmentCommand)(text.data(), profile, "", "", "", "");
    std::istringstream in(text.data());
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        if (t.rfind("-D", 0) == 0) out.push_back(t);
    return out;
}

// A program's text: the cached file, or the compiler run into it. 0, or -1
// after the failure path has left its error file.
int BuildCached(bool force, bool vertex, const Sint32* profile, const char* cacheName, std::vector<char>& text)
{
    const char* source = vertex ? kStdShaderVertexPath : kStdShaderFragmentPath;
    const char* errorFile = vertex ? "error.vert" : "error.frag";
    // Without `force` a readable cache file is taken as it is, with no comparison against the
    // shader source's date. After editing the source, the caller has to force the build or remove
    // the cached files.
    if (force || !ReadWhole(cacheName, text)) {
        std::vector<std::string> args = {CgcProgram(), "-oglsl", "-profile", vertex ? "vp40" : "fp40", "-o", cacheName};
        for (std::string& d : DefineOptions(profile, vertex)) args.push_back(std::move(d));
        args.push_back(std::string("-I") + kStdShaderIncludeFolder);
        args.push_back(source);
        CompilerRun run = RunCompiler(args, nullptr);
        if (run.status != 0) {
            // Once more with the compiler's messages into a new log (one that
            // started can end otherwise the second time: its own reason
            // counts then); the command as a shell would have run it goes to
            // the error file.
            std::vector<char> command(8192 + 64);
            (vertex ? kxMakeCgcVertexCommand : kxMakeCgcFragmentCommand)(
                command.data(), profile, cacheName, source, kStdShaderIncludeFolder, CgcCommandName().c_str());
            if (!ErrorLogOpen()) CloseErrorLog(OpenErrorLog());
            // Measured once the log exists and before the second run, so LogTail later returns
            // just this failure's messages and reason.
            const long before = LogSize();
            // With no compiler found a second run would tell nothing new; `run.why` already says
            // so.
            if (!args[0].empty()) {
                const CompilerRun again = RunCompiler(args, kErrorLogFile);
                // If the second run succeeds, the first run's reason is kept, and the build still
                // returns -1.
                if (again.status != 0) run = again;
            }
            AppendErrorLog(run.why);
            WriteText(errorFile, std::string(command.data()) + " > errorlog.txt");
            ShowCompilerError(vertex, LogTail(before));
            return -1;
        }
        if (!ReadWhole(cacheName, text)) return -1;
    }
    // CompileShader passes no length to GL, so the text must end in a zero byte. ReadWhole clears
    // the vector first, so reusing it for the next key leaves no old terminator inside.
    text.push_back('\0');
    return 0;
}

// Returns the shader's name, or 0 after writing GL's log to `errorFile` and deleting the shader,
// so the caller has nothing to release for a failed one.
GLuint CompileShader(GLenum type, const char* text, const char* errorFile)
{
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the terminator and may be 0; at least one byte keeps the buffer valid,
    // and c_str() below cuts the text at the terminator.
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    WriteText(errorFile, log.c_str());
    glDeleteShader(s);
    return 0;
}

}  // namespace

// CG_BIN_PATH, when set, wins without a check that cgc is there; a wrong value shows up as a start
// failure in RunCompiler. The other places are tested with Executable, and an empty result means
// none had it.
std::string CgcProgram()
{
    if (const char* bin = std::getenv("CG_BIN_PATH")) return std::string(bin) + "/cgc";
    // A program named without a folder is looked for where the system the
    // viewer comes from looks: the program's own folder, then PATH.
    std::string folder = g_programFolder.empty() ? RunningProgramFolder() : g_programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!folder.empty() && Executable(folder + "cgc")) return folder + "cgc";
    const char* path = std::getenv("PATH");
    for (std::string rest = path != nullptr ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        // For "/usr/bin:tools" the first pass takes "/usr/bin" and leaves "tools"; the second
        // finds no colon, takes all of it and empties `rest`, which ends the loop.
        std::string dir = rest.substr(0, colon);
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
        if (dir.empty()) continue;
        // A relative PATH entry is joined to the current folder, so the path handed on is
        // absolute.
        if (dir.front() != '/') {
            char here[4096];
            if (::getcwd(here, sizeof here) == nullptr) continue;
            dir = std::string(here) + "/" + dir;
        }
        if (Executable(dir + "/cgc")) return dir + "/cgc";
    }
    return {};
}

void SetProgramFolder(const std::string& folder) { g_programFolder = folder; }

void SetCompilerErrorDisplay(std::function<void(const std::string& kind, const std::string& message)> display)
{
    // An empty function turns the display off. Setting one doesn't arm it; ArmCompilerErrorDisplay
    // has to be called before each build whose first failure should be shown.
    g_errorDisplay = std::move(display);
}

void ArmCompilerErrorDisplay() { g_errorDisplayArmed = true; }

// The name for the command text in the error file, not for running anything. The quotes keep a
// folder with spaces one word for a shell: /opt/my cg becomes "/opt/my cg/cgc".
std::string CgcCommandName()
{
    const char* bin = std::getenv("CG_BIN_PATH");
    if (bin == nullptr) return "cgc";
    std::string quoted = "\"";
    quoted.append(bin).append("/cgc\"");
    return quoted;
}

int CgcRunCount() { return g_cgcRuns; }

// On success the record owns three malloc buffers and the open log until FreeStdShaderSource. Its
// old pointers are overwritten, so a loaded record has to be freed before loading again.
int LoadStdShaderSource(StdShaderSource* record, const char* vertexPath, const char* fragmentPath)
{
    record->errorLog = OpenErrorLog();
    if (record->errorLog == nullptr) return -1;
    std::vector<char> text[2];
    const char* paths[2] = {vertexPath, fragmentPath};
    // Both files are read before anything is allocated, so a failure here has just the log to
    // close.
    for (int i = 0; i < 2; ++i)
        if (!ReadWhole(paths[i], text[i])) {
            std::fprintf(record->errorLog, "File open error : %s\n", paths[i]);
            CloseErrorLog(record->errorLog);
            record->errorLog = nullptr;
            return -1;
        }
    for (int i = 0; i < 2; ++i) {
        char* p = static_cast<char*>(std::malloc(text[i].size() + 1));
        std::memcpy(p, text[i].data(), text[i].size());
        p[text[i].size()] = '\0';
        (i == 0 ? record->vertexText : record->fragmentText) = p;
        (i == 0 ? record->vertexSize : record->fragmentSize) = int(text[i].size());
    }
    // The work size is computed from both text sizes, so this must come after the loop that sets
    // them.
    record->combined =
        static_cast<char*>(std::malloc(size_t(kxGetStdShaderSourceWorkSize(record->vertexSize, record->fragmentSize))));
    return 0;
}

void FreeStdShaderSource(StdShaderSource* record)
{
    std::free(record->combined);
    std::free(record->vertexText);
    std::free(record->fragmentText);
    CloseErrorLog(record->errorLog);
    *record = StdShaderSource{};
}

int CompileStdShaders(const KXS_OBJECT* object, unsigned drawFlags0, unsigned drawFlags1, StdShaderSource* record)
{
    kxRegisterObjectStdShaderKeys(object, drawFlags0, drawFlags1);
    if (record->combined == nullptr) return -1;
    const Sint32 rc = kxCompilePendingStdShaders(record->combined, record->vertexText, record->vertexSize,
                                                 record->fragmentText, record->fragmentSize);
    if (rc >= 0) return 0;
    if (std::FILE* log = record->errorLog) {
        GLuint failed = 0;
        // -1 means the vertex shader and -2 the fragment shader; the rest is reported as a link
        // error. With no failed object the length stays 0 and an empty line is logged.
        if (rc == -1) {
            std::fputs("Compile error in vertex shader.\n", log);
            failed = kxGetFailedVertexShader();
        } else if (rc == -2) {
            std::fputs("Compile error in fragment shader.\n", log);
            failed = kxGetFailedFragmentShader();
        } else {
            std::fputs("Link error in shader program.\n", log);
            failed = kxGetFailedProgram();
        }
        GLint length = 0;
        if (failed != 0) {
            if (rc == -3)
                glGetProgramiv(failed, GL_INFO_LOG_LENGTH, &length);
            else
                glGetShaderiv(failed, GL_INFO_LOG_LENGTH, &length);
        }
        std::string text(size_t(std::max(length, 1)), '\0');
        if (length > 0) {
            if (rc == -3)
                glGetProgramInfoLog(failed, length, nullptr, text.data());
            else
                glGetShaderInfoLog(failed, length, nullptr, text.data());
        }
        std::fprintf(log, "%s\n", text.c_str());
        std::fflush(log);
    }
    if (!g_errorFilesWritten) {
        g_errorFilesWritten = true;
        if (const char* v = kxGetStdShaderVertexText()) WriteText("error.vert", v);
        if (const char* f = kxGetStdShaderFragmentText()) WriteText("error.frag", f);
    }
    kxResetStdShaderKeys();
    return -1;
}

// The highest word comes first, eight hex digits each: words 1, 2, 3, 4 from w[0] up give
// kxstdshader_00000004000000030000000200000001.vert. The caller's buffer holds 96 bytes; name,
// slash and terminator take 51, leaving 45 for the folder.
void MakeVertexCacheName(char* text, const KXS_STDSHADER_KEY& key)
{
    std::sprintf(text, "%s/kxstdshader_%08x%08x%08x%08x.vert", kCompiledShaderFolder, key.w[3], key.w[2], key.w[1],
                 key.w[0]);
}

void MakeFragmentCacheName(char* text, const KXS_STDSHADER_KEY& key)
{
    std::sprintf(text, "%s/kxstdshader_%08x%08x%08x%08x.frag", kCompiledShaderFolder, key.w[3], key.w[2], key.w[1],
                 key.w[0]);
}

// Stops at the first failure with -1; programs stored by earlier passes stay stored. An existing
// cache folder is no error, as mkdir's result is not looked at.
int CgcCompileStdShaders(int forceCompile, const KXS_OBJECT* object, unsigned drawFlags0, unsigned drawFlags1)
{
    kxRegisterObjectStdShaderKeys(object, drawFlags0, drawFlags1);
    ::mkdir(kCompiledShaderFolder, 0755);
    Sint32 profile[KXE_STDPROF_COUNT];
    std::vector<char> text[2];
    while (kxNextPendingStdShader(profile) > 0) {
        KXS_STDSHADER_KEY key;
        kxPackStdShaderKey(&key, profile);
        char names[2][96];
        MakeVertexCacheName(names[0], key);
        MakeFragmentCacheName(names[1], key);
        GLuint shaders[2] = {};
        for (int i = 0; i < 2; ++i) {
            const bool vertex = i == 0;
            // The order matters: the shader is compiled only once BuildCached has filled the text.
            // A failing shader leaves 0 in its slot, so on a fragment failure the vertex shader is
            // the one left to delete.
            if (BuildCached(forceCompile != 0, vertex, profile, names[i], text[i]) < 0 ||
                (shaders[i] = CompileShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, text[i].data(),
                                            vertex ? "error.vert" : "error.frag")) == 0) {
                if (shaders[0] != 0) glDeleteShader(shaders[0]);
                return -1;
            }
        }
        const GLuint program = glCreateProgram();
        for (GLuint s : shaders) {
            glAttachShader(program, s);
            // An attached shader is only marked for deletion; GL frees it together with the
            // program, so later exits need to delete just the program.
            glDeleteShader(s);
        }
        // The attribute places the library's vertex arrays use.
        glBindAttribLocation(program, 1, "kxglaWeight");
        glBindAttribLocation(program, 5, "kxglaMtxIdx");
        glBindAttribLocation(program, 6, "kxglaTangent");
        glBindAttribLocation(program, 7, "kxglaBinormal");
        // Attribute bindings take effect at link time, so the calls above must stay before this
        // one.
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string log(size_t(std::max(length, 1)), '\0');
            glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
            WriteText("error.frag", log.c_str());
            glDeleteProgram(program);
            return -1;
        }
        const KXS_STDSHADER_HANDLES handles = {KXD_STDSHADER_GLSL, program, 0, 0};
        // The program is deleted here only if the store fails; after a successful store it must be
        // left alone, since its name is now in the library's hands.
        if (kxStoreStdShaderProgram(&handles, profile) < 0) {
            glDeleteProgram(program);
            return -1;
        }
    }
    return 0;
}

}  // namespace kxview
