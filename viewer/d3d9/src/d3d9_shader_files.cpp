// Standard-shader sources, the compiled-program cache and the compile error
// gate of the Direct3D 9 viewer.
#include "viewer/d3d9_shader_files.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstring>

#include "kxd3d9.h"
#include "platform/atomic_file.h"
#include "platform/message.h"
#include "platform/read_open.h"
#include "viewer/error_log.h"
#include "viewer/shader_error_dialog.h"

namespace kxview {
namespace {

constexpr size_t kReadBufferBytes = 0x8000;

kxgui::Gui* g_gui = nullptr;
bool g_gate = false;

bool ReadWhole(const char* path, std::vector<char>* out)
{
    out->clear();
    std::FILE* f = kxplat::OpenRegularFileStream(path);
    if (f == nullptr) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long n = ok ? std::ftell(f) : -1;
    ok = n >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out->resize(size_t(n));
        ok = std::fread(out->data(), 1, out->size(), f) == out->size();
    }
    std::fclose(f);
    return ok;
}

// The cache file whole into `buffer`, which grows to it and keeps a zero
// word after it; false when it cannot be read.
bool ReadCache(const std::string& name, std::vector<uint8_t>* buffer)
{
    std::vector<char> bytes;
    if (!ReadWhole(name.c_str(), &bytes)) return false;
    if (buffer->size() < bytes.size() + 4) buffer->resize(bytes.size() + 4);
    std::fill(buffer->begin(), buffer->end(), 0);
    std::memcpy(buffer->data(), bytes.data(), bytes.size());
    return !bytes.empty();
}

void Release(IUnknownKx* p)
{
    if (p != nullptr) p->Release();
}

// One stage of a program from its cache file: compiled into it first when
// forced or missing, and once more when the device refuses what it holds.
template <class Shader>
int StageFromCache(const KXStdShaderProfile& profile, const char* source, Sint32 length, int kind,
                   const std::string& name, bool force, std::vector<uint8_t>* buffer, Shader** shader,
                   ID3DXConstantTable** constants)
{
    IDirect3DDevice9* device = kxGetDevice();
    if (device == nullptr) return -1;
    bool compiled = false;
    if (force || !ReadCache(name, buffer)) {
        if (CompileShaderToCache(profile, source, length, kind, name) < 0) return -1;
        compiled = true;
        if (!ReadCache(name, buffer)) return -1;
    }
    for (;;) {
        const auto* code = reinterpret_cast<const DWORD*>(buffer->data());
        HRESULT hr;
        if constexpr (std::is_same_v<Shader, IDirect3DVertexShader9>) hr = device->CreateVertexShader(code, shader);
        else hr = device->CreatePixelShader(code, shader);
        if (SUCCEEDED(hr)) break;
        if (compiled || CompileShaderToCache(profile, source, length, kind, name) < 0 || !ReadCache(name, buffer))
            return -1;
        compiled = true;
    }
    if (FAILED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(buffer->data()), constants))) {
        *constants = nullptr;
        (*shader)->Release();
        *shader = nullptr;
        return -1;
    }
    return 0;
}

}  // namespace

int LoadStdShaderSource(D3d9StdShaderSource* record, const char* vertexPath, const char* pixelPath)
{
    FreeStdShaderSource(record);
    record->log = OpenErrorLog();
    if (record->log == nullptr) {
        kxplat::MessageBox("Can't write error log file", "ERROR", kxplat::MB_OK);
        return -1;
    }
    if (!ReadWhole(vertexPath, &record->vertex)) {
        kxplat::MessageBox("Can't open standerd vertex shader", "ERROR", kxplat::MB_OK);
        std::fprintf(record->log, "File open error : %s\n", vertexPath);
        FreeStdShaderSource(record);
        return -1;
    }
    if (!ReadWhole(pixelPath, &record->pixel)) {
        kxplat::MessageBox("Can't open standerd fragment shader", "ERROR", kxplat::MB_OK);
        std::fprintf(record->log, "File open error : %s\n", pixelPath);
        FreeStdShaderSource(record);
        return -1;
    }
    return 0;
}

void FreeStdShaderSource(D3d9StdShaderSource* record)
{
    record->vertex.clear();
    record->pixel.clear();
    CloseErrorLog(record->log);
    record->log = nullptr;
}

std::string MakeShaderCacheName(const std::string& folder, const KXStdShaderProfile& profile, int kind)
{
    KXStdShaderKey key;
    kxPackStdShaderKey(&key, &profile);
    uint32_t w[4];
    for (int i = 0; i < 4; ++i) {
        const uint8_t* b = key.bytes + 4 * i;
        w[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    char name[64];
    std::snprintf(name, sizeof name, "/kxstdshader_%08" PRIx32 "%08" PRIx32 "%08" PRIx32 "%08" PRIx32 ".%s", w[3],
                  w[2], w[1], w[0], kind == 0 ? "vsh" : "psh");
    return folder + name;
}

int CompileShaderToCache(const KXStdShaderProfile& profile, const char* source, Sint32 length, int kind,
                         const std::string& name)
{
    void* code = nullptr;
    ID3DXConstantTable* constants = nullptr;
    if (kxCompileStdShader(source, length, kind, &profile, &code, &constants) < 0) return -1;
    Release(constants);
    auto* buffer = static_cast<ID3DXBuffer*>(code);
    const bool written = kxplat::WriteFileAtomic(name, buffer->GetBufferPointer(), buffer->GetBufferSize());
    buffer->Release();
    return written ? 0 : -2;
}

int BuildStdShaderPrograms(const char* vertexSource, Sint32 vertexLength, const char* pixelSource, Sint32 pixelLength,
                           const std::string& folder, bool force)
{
    ::mkdir(folder.c_str(), 0777);
    std::vector<uint8_t> buffer(kReadBufferBytes);
    KXStdShaderProfile profile;
    while (kxGetNextStdShaderProfile(&profile) > 0) {
        KXStdShaderCompiled c{};
        if (StageFromCache(profile, vertexSource, vertexLength, 0, MakeShaderCacheName(folder, profile, 0), force,
                           &buffer, &c.vertexShader, &c.vertexConstants) < 0)
            return -1;
        if (StageFromCache(profile, pixelSource, pixelLength, 1, MakeShaderCacheName(folder, profile, 1), force,
                           &buffer, &c.pixelShader, &c.pixelConstants) < 0) {
            Release(c.vertexShader);
            Release(c.vertexConstants);
            return -1;
        }
        c.compiled = 1;
        if (kxStoreStdShaderProgram(&c, &profile) == nullptr) {
            // The table is full: nothing more can be kept.
            Release(c.vertexShader);
            Release(c.vertexConstants);
            Release(c.pixelShader);
            Release(c.pixelConstants);
            return -1;
        }
    }
    return 0;
}

void SetShaderErrorGui(kxgui::Gui* gui) { g_gui = gui; }
void ArmShaderErrorDialog() { g_gate = true; }

void OnShaderCompileError(Sint32 kind, const char* text, Sint32 length)
{
    if (!g_gate) return;
    g_gate = false;
    const char* what = kind == 0 ? "Compile error in vertex shader." : "Compile error in pixel shader.";
    const std::string message = text != nullptr && length > 0 ? std::string(text, size_t(length)) : std::string();
    if (g_gui != nullptr) CShaderErrorDlg(what, message).DoModal(*g_gui);
    else kxplat::MessageBox(std::string(what) + "\n" + message, "Shader Error Infomation", kxplat::MB_OK);
}

}  // namespace kxview
