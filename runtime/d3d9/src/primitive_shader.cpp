// primitive_shader.cpp - the program of primitive batches: positions through
// the model-view-projection matrix, coloured by the vertex colour or by the
// primitive material's diffuse. Once the standard shader's table is started
// its primitive programs take this over.
#include <cstring>

#include "device_context.h"

namespace {

// PRIM_COLOR picks where the vertex program takes its front colour from, so this one text yields
// two vertex programs; the pixel program does not depend on it.
const char kPrimitiveText[] =
    "#ifdef KX_VERTEX_SHADER\n"
    "attribute vec4 a_Position;\n"
    "attribute vec4 a_Color;\n"
    "attribute vec4 a_TexCoord0;\n"
    "struct Material { vec4 diffuse; };\n"
    "uniform Material u_FrontMaterial;\n"
    "uniform mat4 u_ModelViewProjectionMatrix;\n"
    "void PrimitiveVS()\n{\n"
    "    gl_Position = u_ModelViewProjectionMatrix * vec4(a_Position.xyz, 1.0);\n"
    "#if PRIM_COLOR\n    gl_FrontColor = a_Color;\n#else\n    gl_FrontColor = u_FrontMaterial.diffuse;\n#endif\n"
    "    gl_TexCoord[0] = a_TexCoord0;\n}\n"
    "#else\n"
    "void PrimitivePS()\n{\n    gl_FragColor = gl_Color;\n}\n"
    "#endif\n";

struct Program {
    IDirect3DVertexShader9 *vs = nullptr;
    ID3DXConstantTable *table = nullptr;
};
// Slot 0 takes the material diffuse and slot 1 the vertex colour. g_pixel serves both slots. All
// three are filled on first use by kxSelectPrimitiveShader.
Program g_programs[2];
IDirect3DPixelShader9 *g_pixel = nullptr;

// The constant table is handed out by the compile step, before the device creates the shader. A
// false return can therefore still leave a table behind, which the caller has to release.
template <class Shader>
bool Compile(bool vertex, bool colour, Shader **shader, ID3DXConstantTable **table)
{
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    const D3DXMACRO macros[] = {{"PRIM_COLOR", colour ? "1" : "0"}, {nullptr, nullptr}};
    ID3DXBuffer *code = nullptr;
    if (FAILED(D3DXCompileShader(kPrimitiveText, static_cast<UINT>(std::strlen(kPrimitiveText)), macros, nullptr,
                                 vertex ? "PrimitiveVS" : "PrimitivePS", vertex ? kxGetVertexShaderProfile()
                                                                                : kxGetPixelShaderProfile(),
                                 0, &code, nullptr, table)))
        return false;
    HRESULT hr;
    // Shader is a template argument, so the branch that does not fit its type is discarded at
    // compile time; an ordinary if would not compile.
    if constexpr (std::is_same_v<Shader, IDirect3DVertexShader9>)
        hr = device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), shader);
    else
        hr = device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), shader);
    code->Release();
    return SUCCEEDED(hr);
}

}  // namespace

namespace kxd3d9 {

// Emptying the slots as well as releasing them lets the next kxSelectPrimitiveShader compile again
// on the current device.
void ReleasePrimitivePrograms()
{
    for (Program &p : g_programs) {
        if (p.vs) p.vs->Release();
        if (p.table) p.table->Release();
        p = Program{};
    }
    if (g_pixel) g_pixel->Release();
    g_pixel = nullptr;
}

}  // namespace kxd3d9

extern "C" void kxSelectPrimitiveShader(Sint32 lighting, Sint32 hasNormal, Sint32 hasColor, Sint32 textured,
                                        Sint32 textureMode)
{
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    if (!device) return;
    if (kxd3d9::SelectStandardPrimitiveShader(lighting, hasNormal, hasColor, textured, textureMode)) return;
    Program &p = g_programs[hasColor ? 1 : 0];
    // A failed build drops whatever table it left and empties the slot, so the next call tries
    // again.
    if (!p.vs && !Compile(true, hasColor != 0, &p.vs, &p.table)) {
        if (p.table) p.table->Release();
        p = Program{};
    }
    if (!g_pixel && !Compile<IDirect3DPixelShader9>(false, false, &g_pixel, nullptr)) g_pixel = nullptr;
    device->SetVertexShader(p.vs);
    // Without a vertex program both stages are set to null, which puts Direct3D 9 back on its
    // fixed-function pipeline; a pixel program is not left bound alone.
    device->SetPixelShader(p.vs ? g_pixel : nullptr);
    if (!p.vs) return;
    D3DXHANDLE mvp = p.table->GetConstantByName(nullptr, "u_ModelViewProjectionMatrix");
    // The matrix is read at this moment, so the view and model matrices have to be set before the
    // shader is selected. kxSetPrimitiveState keeps that order.
    p.table->SetMatrix(device, mvp, reinterpret_cast<const D3DXMATRIX *>(kxGetModelViewProjectionMatrix()));
    D3DXHANDLE material = p.table->GetConstantByName(nullptr, "u_FrontMaterial");
    // The member is looked up inside its struct's handle. The vertex-colour program does not use
    // the material, so the lookup can come back null and the upload is skipped.
    D3DXHANDLE diffuse = material ? p.table->GetConstantByName(material, "diffuse") : nullptr;
    if (diffuse) {
        const Float32 *c = kxd3d9::PrimMaterial().diffuse;
        const D3DXVECTOR4 v = {c[0], c[1], c[2], c[3]};
        p.table->SetVector(device, diffuse, &v);
    }
}
