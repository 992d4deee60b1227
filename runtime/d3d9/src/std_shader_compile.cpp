// std_shader_compile.cpp - compiling the waiting keys into programs, the
// sorted program table and the constant handles each program keeps.
#include <cstring>

#include "std_shader.h"

using kxd3d9::StdShader;

namespace {

// Turns the profile keys waiting in the shared table into pairs of vertex and pixel shaders, and
// finds finished pairs again. kxCompileStdShaderPrograms unpacks the first waiting key, compiles
// both stages with the macros built from it, creates the device shaders and hands them to
// kxStoreStdShaderProgram, which moves the entry into the sorted front part and fetches its
// constant handles. kxFindStdShaderProgram then searches that part by bisection. Table entries
// below compiled are sorted and those from there up to registered are waiting, so kxInitStdShader
// has to run first.
const char kMacroOverflow[] = "the standard shader's macro list does not fit its area";

ID3DXConstantTable *Table(ID3DXConstantTable *t) { return t; }

D3DXHANDLE Top(ID3DXConstantTable *t, const char *name) { return t ? t->GetConstantByName(nullptr, name) : nullptr; }

// A structure member is kept only when the shader uses it.
D3DXHANDLE Member(ID3DXConstantTable *t, D3DXHANDLE parent, const char *name)
{
    // With a null parent GetConstantByName would search the top level, so a structure the shader
    // lacks could pick up an unrelated constant that happens to be called diffuse or color.
    if (!t || !parent) return nullptr;
    D3DXHANDLE h = t->GetConstantByName(parent, name);
    if (!h) return nullptr;
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    if (FAILED(t->GetConstantDesc(h, &desc, &count)) || desc.RegisterCount == 0) return nullptr;
    return h;
}

void Material(ID3DXConstantTable *t, const void *parent, KXStdShaderMaterialHandles *m)
{
    m->ambient = Member(t, parent, "ambient");
    m->diffuse = Member(t, parent, "diffuse");
    m->specular = Member(t, parent, "specular");
    m->emission = Member(t, parent, "emission");
    m->shininess = Member(t, parent, "shininess");
}

void Fog(ID3DXConstantTable *t, const void *parent, KXStdShaderFogHandles *f)
{
    f->color = Member(t, parent, "color");
    f->density = Member(t, parent, "density");
    f->start = Member(t, parent, "start");
    f->end = Member(t, parent, "end");
    f->scale = Member(t, parent, "scale");
}

void Lights(ID3DXConstantTable *t, const void *array, KXStdShaderLightHandles lights[8])
{
    if (!t || !array) return;
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    if (FAILED(t->GetConstantDesc(array, &desc, &count))) return;
    // The handle array holds eight lights, so a longer shader array is cut there. With four
    // elements, lights[0] to lights[3] are filled and the others keep the nulls that
    // LookupStdShaderConstants wrote.
    const UINT n = desc.Elements < 8 ? desc.Elements : 8;
    for (UINT i = 0; i < n; ++i) {
        D3DXHANDLE e = t->GetConstantElement(array, i);
        if (!e) break;
        KXStdShaderLightHandles &l = lights[i];
        l.element = e;
        l.ambient = Member(t, e, "ambient");
        l.diffuse = Member(t, e, "diffuse");
        l.specular = Member(t, e, "specular");
        l.position = Member(t, e, "position");
        l.halfVector = Member(t, e, "halfVector");
        l.spotDirection = Member(t, e, "spotDirection");
        l.spotExponent = Member(t, e, "spotExponent");
        l.spotCutoff = Member(t, e, "spotCutoff");
        l.spotCosCutoff = Member(t, e, "spotCosCutoff");
        l.constantAttenuation = Member(t, e, "constantAttenuation");
        l.linearAttenuation = Member(t, e, "linearAttenuation");
        l.quadraticAttenuation = Member(t, e, "quadraticAttenuation");
    }
}

// Takes over the code buffer: it is released on success, on failure and without a device, so the
// caller must not touch it afterwards. A missing device counts as an invalid call.
template <class Shader>
Sint32 CreateShader(ID3DXBuffer *code, Shader **shader)
{
    IDirect3DDevice9 *device = kxGetDevice();
    HRESULT hr = D3DERR_INVALIDCALL;
    if (device) {
        const DWORD *function = static_cast<const DWORD *>(code->GetBufferPointer());
        if constexpr (std::is_same_v<Shader, IDirect3DVertexShader9>) hr = device->CreateVertexShader(function, shader);
        else hr = device->CreatePixelShader(function, shader);
    }
    code->Release();
    return FAILED(hr) ? -1 : 0;
}

// One stage: compile with the macros, report a failed compile's text.
Sint32 CompileStage(const char *source, Sint32 length, Sint32 stage, const KXStdShaderMacro *macros,
                    ID3DXBuffer **code, ID3DXConstantTable **table)
{
    ID3DXBuffer *errors = nullptr;
    // The cast needs KXStdShaderMacro to keep D3DXMACRO's layout of two string pointers, and the
    // list to end in the null pair that MacroWriter::Finish writes. Stage 0 uses the vertex
    // profile, any other value the pixel profile.
    const HRESULT hr = D3DXCompileShader(source, static_cast<UINT>(length), reinterpret_cast<const D3DXMACRO *>(macros),
                                         nullptr, "main",
                                         stage == 0 ? kxGetVertexShaderProfile() : kxGetPixelShaderProfile(), 0,
                                         code, &errors, table);
    // The buffer can also hold warnings from a compile that succeeded, so the callback depends on
    // hr while the release does not.
    if (errors) {
        KXShaderErrorCallback callback = StdShader().callback;
        if (FAILED(hr) && callback)
            callback(stage, static_cast<const char *>(errors->GetBufferPointer()),
                     static_cast<Sint32>(std::strlen(static_cast<const char *>(errors->GetBufferPointer()))));
        errors->Release();
    }
    return FAILED(hr) ? -1 : 0;
}

void ReleaseTable(ID3DXConstantTable *&t)
{
    if (t) t->Release();
    t = nullptr;
}

}  // namespace

namespace kxd3d9 {

// Refills both handle sets from the program's two constant tables, asking only for names that the
// profile and settings call for. A handle not asked for or not found is null. The handles belong
// to the tables and are usable only while the program keeps those.
void LookupStdShaderConstants(KXStdShaderProgram *p, const KXStdShaderProfile &profile)
{
    const Sint32 *f = profile.field;
    const Sint32 *s = StdShader().settings;
    ID3DXConstantTable *vt = Table(p->vertexConstants), *pt = Table(p->pixelConstants);
    KXStdShaderVertexHandles &v = p->vs;
    KXStdShaderPixelHandles &x = p->ps;
    // A program replaced in place still carries handles into tables already released, and the
    // lookups below skip many fields, so both sets start empty.
    std::memset(&v, 0, sizeof v);
    std::memset(&x, 0, sizeof x);

    if (f[KXE_STDPROF_VTX_TFM_MODE] != 0) {
        v.modelViewBoneMatrix = Top(vt, "u_ModelViewBoneMatrix");
        v.modelViewBoneNormalMatrix = Top(vt, "u_ModelViewBoneNormalMatrix");
        v.projectionMatrix = Top(vt, "u_ProjectionMatrix");
    } else {
        v.modelViewMatrix = Top(vt, "u_ModelViewMatrix");
        v.normalMatrix = Top(vt, "u_NormalMatrix");
        v.modelViewProjectionMatrix = Top(vt, "u_ModelViewProjectionMatrix");
    }
    bool textured = f[KXE_STDPROF_TEX_SHADOW] != 0;
    // Both loops walk enum ranges, so the map fields must stay contiguous from TEX_NORMAL to the
    // eighth user map, and the sampler fields from SAMPLER2D1 to SAMPLERCUBE2. The shadow field
    // lies outside both and is tested first.
    for (int i = KXE_STDPROF_TEX_NORMAL; i <= KXE_STDPROF_TEX_USER1 + 7; ++i) textured = textured || f[i] != 0;
    for (int i = KXE_STDPROF_SAMPLER2D1; i <= KXE_STDPROF_SAMPLERCUBE2; ++i) textured = textured || f[i] != 0;
    if (textured) {
        v.textureMatrix = Top(vt, "u_TextureMatrix");
        x.textureMatrix = Top(pt, "u_TextureMatrix");
    }
    v.frontMaterial = Top(vt, "u_FrontMaterial");
    Material(vt, v.frontMaterial, &v.material);
    const bool lighting = f[KXE_STDPROF_LIGHTING] != 0;
    // Same test as the FRAG_LIGHTING macro. The light-model product is fetched from one stage at
    // most: the vertex shader without fragment lights, the pixel shader with them, and neither
    // when lighting is off.
    const bool fragLights = f[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT] > 0 || f[KXE_STDPROF_NUM_FRAG_POINT_LIGHT] > 0;
    if (lighting && !fragLights) v.frontLightModelProduct = Top(vt, "u_FrontLightModelProduct");
    if (s[KXE_STDSET_RESCALE_NORMAL]) v.normalScale = Top(vt, "u_NormalScale");
    if (s[KXE_STDSET_FOG_MODEL] && !s[KXE_STDSET_FRAG_FOG]) {
        v.fog = Top(vt, "u_Fog");
        Fog(vt, v.fog, &v.fogMembers);
    }
    // These limits come from the library settings, not the profile, so light handles are looked up
    // even for a profile with lighting off.
    const bool anyLights =
        s[KXE_STDSET_MAX_PARALLEL_LIGHT] + s[KXE_STDSET_MAX_POINT_LIGHT] + s[KXE_STDSET_MAX_SPOT_LIGHT] > 0;
    if (anyLights) {
        v.lightSource = Top(vt, "u_LightSource");
        Lights(vt, v.lightSource, v.lights);
    }

    x.frontMaterial = Top(pt, "u_FrontMaterial");
    Material(pt, x.frontMaterial, &x.material);
    if (lighting && fragLights) x.frontLightModelProduct = Top(pt, "u_FrontLightModelProduct");
    if (s[KXE_STDSET_FOG_MODEL]) {
        x.fog = Top(pt, "u_Fog");
        Fog(pt, x.fog, &x.fogMembers);
    }
    if (anyLights) {
        x.lightSource = Top(pt, "u_LightSource");
        Lights(pt, x.lightSource, x.lights);
    }

    v.numParallelLight = Top(vt, "u_NumParallelLight");
    v.numPointLight = Top(vt, "u_NumPointLight");
    v.numSpotLight = Top(vt, "u_NumSpotLight");
    if (s[KXE_STDSET_MAX_POINT_LIGHT] >= 1) {
        v.pointLightFallOffEnd = Top(vt, "u_PointLightFallOffEnd");
        v.pointLightFallOffScale = Top(vt, "u_PointLightFallOffScale");
        x.pointLightFallOffEnd = Top(pt, "u_PointLightFallOffEnd");
        x.pointLightFallOffScale = Top(pt, "u_PointLightFallOffScale");
    }
    if (s[KXE_STDSET_MAX_SPOT_LIGHT] >= 1) {
        v.spotLightFallOffEnd = Top(vt, "u_SpotLightFallOffEnd");
        v.spotLightFallOffScale = Top(vt, "u_SpotLightFallOffScale");
        v.spotLightAngleScale = Top(vt, "u_SpotLightAngleScale");
    }

    if (f[KXE_STDPROF_TEX_BASE]) x.texBaseAlpha = Top(pt, "u_TexBaseAlpha");
    // The count is cumulative: 2 fetches the first and second decal alpha and leaves the third
    // null.
    const Sint32 decals = f[KXE_STDPROF_TEX_DECAL];
    if (decals >= 1) x.texDecalAlpha = Top(pt, "u_TexDecalAlpha");
    if (decals >= 2) x.texDecal2Alpha = Top(pt, "u_TexDecal2Alpha");
    if (decals >= 3) x.texDecal3Alpha = Top(pt, "u_TexDecal3Alpha");
    if (f[KXE_STDPROF_TEX_SHININESS]) x.texShininessLevel = Top(pt, "u_TexShininessLevel");
    if (f[KXE_STDPROF_TEX_DUALPARABOLOID]) x.texDualParaboloidLevel = Top(pt, "u_TexDualParaboloidLevel");
    if (f[KXE_STDPROF_TEX_ADD]) x.texAddLevel = Top(pt, "u_TexAddLevel");
    const Sint32 shadows = f[KXE_STDPROF_TEX_SHADOW];
    if (shadows == 1 || shadows == 2) x.texShadowColor = Top(pt, "u_TexShadowColor");
    if (shadows == 2) x.texShadow2Color = Top(pt, "u_TexShadow2Color");

    for (int k = 0; k < 8; ++k) {
        if (!f[KXE_STDPROF_TEX_USER1 + k]) continue;
        char name[24] = "u_TexUser1Param";
        // Index 9 is the digit in u_TexUser1Param, so k = 7 asks for u_TexUser8Param.
        name[9] = static_cast<char>('1' + k);
        v.texUserParam[k] = Top(vt, name);
        x.texUserParam[k] = Top(pt, name);
    }
    x.dualParaboloidMatrix = Top(pt, "u_DualParaboloidMatrix");
    if (s[KXE_STDSET_MAX_USER_UNIFORM]) {
        v.userUniform = Top(vt, "u_UserUniform");
        x.userUniform = Top(pt, "u_UserUniform");
    }
}

}  // namespace kxd3d9

extern "C" {

void kxSetShaderErrorCallback(KXShaderErrorCallback callback) { StdShader().callback = callback; }

// Compiles one stage for one profile. Both outputs are cleared first, so a macro overflow leaves
// nulls behind. On success the caller owns the returned buffer and constant table.
Sint32 kxCompileStdShader(const char *source, Sint32 length, Sint32 stage, const KXStdShaderProfile *profile,
                          void **code, ID3DXConstantTable **constants)
{
    KXStdShaderMacro macros[KXD_STDSHADER_MACRO_CAPACITY];
    char text[KXD_STDSHADER_MACRO_TEXT];
    if (code) *code = nullptr;
    if (constants) *constants = nullptr;
    if (kxBuildStdShaderMacros(profile, macros, text) < 0) {
        if (StdShader().callback)
            StdShader().callback(stage, kMacroOverflow, static_cast<Sint32>(sizeof kMacroOverflow - 1));
        return -1;
    }
    ID3DXBuffer *buffer = nullptr;
    if (CompileStage(source, length, stage, macros, &buffer, constants) < 0) return -1;
    if (code) *code = buffer;
    else buffer->Release();
    return 0;
}

// Peeks and does not consume: the same key comes back until kxStoreStdShaderProgram raises
// compiled. The result counts the waiting keys, this one included, and at 0 the profile is left
// untouched. A null profile just asks for the count.
Sint32 kxGetNextStdShaderProfile(KXStdShaderProfile *profile)
{
    const kxd3d9::StdShaderTable &t = StdShader();
    const Sint32 waiting = t.registered - t.compiled;
    if (waiting > 0 && profile) kxUnpackStdShaderKey(&t.keys[t.compiled], profile);
    return waiting > 0 ? waiting : 0;
}

// Works through the waiting keys until none is left or one fails. The result tells the failed
// step: -1 vertex compile or storing, -2 vertex creation, -3 pixel compile, -4 pixel creation.
// Programs stored before a failure stay in the table, and a key that fails to compile stays first
// in line for the next call.
Sint32 kxCompileStdShaderPrograms(const char *vertexSource, Sint32 vertexLength, const char *pixelSource,
                                  Sint32 pixelLength)
{
    KXStdShaderProfile profile;
    while (kxGetNextStdShaderProfile(&profile) > 0) {
        KXStdShaderCompiled c{};
        void *code = nullptr;
        if (kxCompileStdShader(vertexSource, vertexLength, 0, &profile, &code, &c.vertexConstants) < 0) return -1;
        if (CreateShader(static_cast<ID3DXBuffer *>(code), &c.vertexShader) < 0) {
            ReleaseTable(c.vertexConstants);
            return -2;
        }
        // From here on a failure has to give back the vertex half, because the table owns it only
        // after the store succeeds.
        auto dropVertex = [&] {
            ReleaseTable(c.vertexConstants);
            c.vertexShader->Release();
        };
        if (kxCompileStdShader(pixelSource, pixelLength, 1, &profile, &code, &c.pixelConstants) < 0) {
            dropVertex();
            return -3;
        }
        if (CreateShader(static_cast<ID3DXBuffer *>(code), &c.pixelShader) < 0) {
            dropVertex();
            ReleaseTable(c.pixelConstants);
            return -4;
        }
        c.compiled = 1;
        // The table takes these references over without adding its own, so only a failed store
        // releases them here. The temporary program exists to reuse kxReleaseStdShaderProgram.
        if (!kxStoreStdShaderProgram(&c, &profile)) {
            KXStdShaderProgram loose{};
            loose.vertexShader = c.vertexShader, loose.pixelShader = c.pixelShader;
            loose.vertexConstants = c.vertexConstants, loose.pixelConstants = c.pixelConstants;
            kxReleaseStdShaderProgram(&loose);
            return -1;
        }
    }
    return 0;
}

// Puts a compiled pair under its profile's key and returns the entry. A waiting key moves into the
// sorted part, a key already there has its old program released and replaced in place, and an
// unknown key is registered first. On null the caller still owns the shaders. The returned pointer
// goes stale once a later store moves entries.
KXStdShaderProgram *kxStoreStdShaderProgram(const KXStdShaderCompiled *compiled, const KXStdShaderProfile *profile)
{
    kxd3d9::StdShaderTable &t = StdShader();
    KXStdShaderKey key;
    kxPackStdShaderKey(&key, profile);
    Sint32 at = -1;
    for (Sint32 i = t.compiled; i < t.registered && at < 0; ++i)
        if (kxCompareStdShaderKey(&t.keys[i], &key) == 0) at = i;
    for (Sint32 i = 0; i < t.compiled && at < 0; ++i)
        if (kxCompareStdShaderKey(&t.keys[i], &key) == 0) at = i;
    if (at < 0) at = kxAddStdShaderKey(&key);
    if (at < 0) return nullptr;

    if (at >= t.compiled) {
        // Into the sorted part: the first waiting entry fills the hole.
        KXStdShaderProgram entry = t.programs[at];
        // Keys and programs are parallel arrays, so each move has to be made in both.
        if (at != t.compiled) {
            t.programs[at] = t.programs[t.compiled];
            t.keys[at] = t.keys[t.compiled];
        }
        // One insertion-sort step. With compiled 3, registered 6 and the key at 5, entry 3 has
        // just filled slot 5, so slot 3 is free and larger entries shift up from slot 2 until the
        // key's place opens. Compiled becomes 4, and slots 4 and 5 are waiting.
        Sint32 j = t.compiled;
        while (j > 0 && kxCompareStdShaderKey(&t.keys[j - 1], &key) >= 0) {
            t.programs[j] = t.programs[j - 1];
            t.keys[j] = t.keys[j - 1];
            --j;
        }
        t.programs[j] = entry;
        t.keys[j] = key;
        ++t.compiled;
        at = j;
        // Entries moved: the selection finds its program again.
        t.current = nullptr;
        std::memset(&t.remembered, 0xFF, sizeof t.remembered);
    } else {
        kxReleaseStdShaderProgram(&t.programs[at]);
    }
    KXStdShaderProgram &p = t.programs[at];
    p.key = key;
    if (compiled && compiled->compiled) {
        p.compiled = 1;
        p.vertexShader = compiled->vertexShader;
        p.pixelShader = compiled->pixelShader;
        p.vertexConstants = compiled->vertexConstants;
        p.pixelConstants = compiled->pixelConstants;
        kxd3d9::LookupStdShaderConstants(&p, *profile);
    } else {
        p.compiled = 0;
    }
    return &p;
}

KXStdShaderProgram *kxFindStdShaderProgram(const KXStdShaderKey *key)
{
    kxd3d9::StdShaderTable &t = StdShader();
    if (t.compiled <= 0 || !t.keys) return nullptr;
    Sint32 low = 0, high = t.compiled;
    // Keeps keys[high] above the key, with high = compiled standing for past the end, and
    // keys[low] at or below it unless low is still 0. With 5 entries and the key at 3, middle runs
    // 2, 3, 4 and low ends at 3; the last compare decides whether it is a match.
    while (low + 1 < high) {
        const Sint32 middle = (low + high) / 2;
        if (kxCompareStdShaderKey(&t.keys[middle], key) > 0) high = middle;
        else low = middle;
    }
    return kxCompareStdShaderKey(&t.keys[low], key) == 0 ? &t.programs[low] : nullptr;
}

// A null program returns the device to its fixed-function stages. The current selection in the
// table is not changed here.
void kxSetStdShaderProgram(const KXStdShaderProgram *program)
{
    IDirect3DDevice9 *device = kxGetDevice();
    if (!device) return;
    device->SetVertexShader(program ? program->vertexShader : nullptr);
    device->SetPixelShader(program ? program->pixelShader : nullptr);
}

// Clearing the four pointers makes a repeated call do nothing. The compiled flag and the constant
// handles are left to the caller.
void kxReleaseStdShaderProgram(KXStdShaderProgram *program)
{
    if (program->vertexShader) {
        ReleaseTable(program->vertexConstants);
        program->vertexShader->Release();
    }
    if (program->pixelShader) {
        ReleaseTable(program->pixelConstants);
        program->pixelShader->Release();
    }
    program->vertexShader = nullptr;
    program->pixelShader = nullptr;
    program->vertexConstants = nullptr;
    program->pixelConstants = nullptr;
}

// Releases the programs but keeps their keys registered. With compiled back at 0 they count as
// waiting again, so kxCompileStdShaderPrograms can rebuild them.
void kxDeleteStdShaderPrograms(void)
{
    kxd3d9::StdShaderTable &t = StdShader();
    for (Sint32 i = 0; i < t.compiled; ++i) {
        kxReleaseStdShaderProgram(&t.programs[i]);
        t.programs[i].compiled = 0;
    }
    t.compiled = 0;
    t.current = nullptr;
    std::memset(&t.remembered, 0xFF, sizeof t.remembered);
}

const KXStdShaderProgram *kxGetCurrentStdShader(void) { return StdShader().current; }

}  // extern "C"
