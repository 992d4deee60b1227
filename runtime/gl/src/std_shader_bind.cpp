// std_shader_bind.cpp - binding standard shader programs for meshsets,
// primitives and the plain draws, with their light, sampler, material and
// palette values.
#include "std_shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace kxgl {

namespace {

// Binds the program that suits a draw and sends it the values that draw needs. A profile is packed
// into a key, the key finds a program record, UseRecord makes it current, and then lights,
// samplers, colours and blend values follow. A record is either a GLSL program, fed through stored
// uniform locations, or an assembly pair, fed through numbered local parameters. The shader part
// of GlState() remembers the current record and the last meshset's key, material and pass, so that
// a run of like meshsets sends less. Palette matrices go to the current record, so they must be
// set after a bind.
void AssemblyTargets(bool on)
{
    if (on) {
        glEnable(GL_VERTEX_PROGRAM_ARB);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        glDisable(GL_VERTEX_PROGRAM_ARB);
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}

void Unbind()
{
    StdShader &sh = GlState().shader;
    // With nothing bound the GL calls are skipped, so repeated fallbacks cost nothing.
    if (sh.unbound) return;
    AssemblyTargets(false);
    glUseProgram(0);
    // A null current also keeps kxBindMeshsetStdShader from taking a matching lastKey as proof
    // that its program is still bound.
    sh.current = nullptr;
    sh.unbound = true;
}

void VertexParam(GLuint index, Float32 x, Float32 y = 0, Float32 z = 0, Float32 w = 0)
{
    // Local parameters belong to the program object bound to the target, so UseRecord must have
    // bound the pair before this is called.
    glProgramLocalParameter4fARB(GL_VERTEX_PROGRAM_ARB, index, x, y, z, w);
}

void FragmentParam(GLuint index, Float32 x, Float32 y = 0, Float32 z = 0, Float32 w = 0)
{
    glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, index, x, y, z, w);
}

// The lights the programs see. The counts say how many GL lights of each
// kind lie before the next kind's; the programs handle at most their
// MAX_*_LIGHT of each.
void SetLightValues(const KXS_STDSHADER_PROGRAM &r)
{
    const KXS_SHADER_LIGHTS &l = GlState().lights.shader;
    if (r.kind == KXD_STDSHADER_ASM) {
        VertexParam(0, static_cast<Float32>(l.numParallel));
        VertexParam(1, static_cast<Float32>(l.numPoint));
        VertexParam(2, static_cast<Float32>(l.numSpot));
        // The bases lie four apart, so the layout holds four point lights: ends in vertex 3 to 6
        // and scales in 7 to 10, with the same values in fragment 0 to 3 and 4 to 7. Light 2, for
        // example, uses vertex 5 and 9 and fragment 2 and 6.
        for (int i = 0; i < l.numPoint; ++i) {
            VertexParam(3 + i, l.pointFallOffEnd[i]);
            VertexParam(7 + i, l.pointFallOffScale[i]);
            FragmentParam(i, l.pointFallOffEnd[i]);
            FragmentParam(4 + i, l.pointFallOffScale[i]);
        }
        // Spot values go to the vertex program alone, in 11 to 22 for four lights. Parameter 23 is
        // already the first user map value of kMaterialValues.
        for (int j = 0; j < l.numSpot; ++j) {
            VertexParam(11 + j, l.spotFallOffEnd[j]);
            VertexParam(15 + j, l.spotFallOffScale[j]);
            VertexParam(19 + j, l.spotAngleScale[j]);
        }
        return;
    }
    glUniform1i(r.uniform[KXE_STDU_NUM_PARALLEL_LIGHT], l.numParallel);
    glUniform1i(r.uniform[KXE_STDU_NUM_POINT_LIGHT], l.numPoint);
    glUniform1i(r.uniform[KXE_STDU_NUM_SPOT_LIGHT], l.numSpot);
    // The arrays are sent just as far as the count reaches. Elements past it keep their old
    // values, and the count uniforms tell the program how many lights there are.
    if (l.numPoint > 0) {
        glUniform1fv(r.uniform[KXE_STDU_POINT_FALLOFF_END], l.numPoint, l.pointFallOffEnd);
        glUniform1fv(r.uniform[KXE_STDU_POINT_FALLOFF_SCALE], l.numPoint, l.pointFallOffScale);
    }
    if (l.numSpot > 0) {
        glUniform1fv(r.uniform[KXE_STDU_SPOT_FALLOFF_END], l.numSpot, l.spotFallOffEnd);
        glUniform1fv(r.uniform[KXE_STDU_SPOT_FALLOFF_SCALE], l.numSpot, l.spotFallOffScale);
        glUniform1fv(r.uniform[KXE_STDU_SPOT_ANGLE_SCALE], l.numSpot, l.spotAngleScale);
    }
}

void UseRecord(const KXS_STDSHADER_PROGRAM &r)
{
    StdShader &sh = GlState().shader;
    if (r.kind == KXD_STDSHADER_ASM) {
        // An active GLSL program takes precedence over the assembly targets, so it has to be
        // released or the pair would have no effect.
        glUseProgram(0);
        glBindProgramARB(GL_VERTEX_PROGRAM_ARB, r.vertexProgram);
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, r.fragmentProgram);
        AssemblyTargets(true);
    } else {
        AssemblyTargets(false);
        glUseProgram(r.program);
    }
    // The address of the record is kept, not a copy, so the record must stay in place for as long
    // as it is current.
    sh.current = &r;
    sh.unbound = false;
}

// Everything a meshset's program takes once it is bound.
void BindMeshsetValues(const KXS_STDSHADER_PROGRAM &r, const Sint32 *profile, bool stdDesc)
{
    // Runs when a meshset's key differs from the last one. Meshsets that follow with the same key
    // share what is sent here; their blend values are handled apart, in SetMaterialValues.
    const StdShader &sh = GlState().shader;
    const DrawSettings &d = GlState().draw;
    SetLightValues(r);
    const Sint32 shadows = profile[KXE_STDPROF_SHADOW_MAPS];
    // The setting may ask for more vectors than userUniform holds, so the smaller of the two
    // bounds both the loop and the array upload below.
    const Sint32 maxUser = std::min<Sint32>(sh.settings[KXE_STDSHADER_MAX_USER_UNIFORM], KXD_STDSHADER_USER_UNIFORMS);
    if (r.kind == KXD_STDSHADER_ASM) {
        // The matrix is stored by columns while a parameter holds one row, so row 0 gathers
        // elements 0, 3 and 6. The rows fill fragment 25 to 27, between the last user map value at
        // 24 and the user vectors at 28.
        if (stdDesc)
            for (int row = 0; row < 3; ++row)
                FragmentParam(25 + row, sh.dualParaboloid[row], sh.dualParaboloid[3 + row], sh.dualParaboloid[6 + row]);
        // Fragment 15 and 16 are the two free slots between the add level at 14 and the first user
        // map value at 17, hence the limit of two.
        for (int i = 0; i < shadows && i < 2; ++i)
            FragmentParam(15 + i, d.shadow[i].color[0], d.shadow[i].color[1], d.shadow[i].color[2]);
        // Vertex 143 is the first slot after the palette normals, which end at 95 + 3 * 16 - 1 =
        // 142.
        for (Sint32 k = 0; k < maxUser; ++k) {
            const Float32 *u = sh.userUniform[k];
            glProgramLocalParameter4fvARB(GL_VERTEX_PROGRAM_ARB, 143 + k, u);
            glProgramLocalParameter4fvARB(GL_FRAGMENT_PROGRAM_ARB, 28 + k, u);
        }
        return;
    }
    // The units come from the same function that numbers the maps in the define preamble, so
    // sampler uniforms and compiled code agree. Absent maps have unit -1 and are passed over.
    ProfileUnits units;
    GetProfileUnits(profile, units);
    for (int s = 0; s < KXE_STDS_COUNT; ++s)
        if (units.unit[s] >= 0) glUniform1i(r.sampler[s], units.unit[s]);
    glUniformMatrix3fv(r.dualParaboloidMatrix, 1, GL_FALSE, sh.dualParaboloid);
    if (shadows >= 1) glUniform3fv(r.uniform[KXE_STDU_TEX_SHADOW_COLOR], 1, d.shadow[0].color);
    if (shadows >= 2) glUniform3fv(r.uniform[KXE_STDU_TEX_SHADOW2_COLOR], 1, d.shadow[1].color);
    // The user vectors lie one after another as groups of four floats, so a single call from the
    // first element sends them together.
    if (maxUser > 0) glUniform4fv(r.userUniform, maxUser, &sh.userUniform[0][0]);
}

// The blend value of each map kind: the uniform slot of a GLSL program and
// the fragment (and vertex) parameter of an assembly pair; -1 for none.
struct MaterialValue {
    Uint32 kind;
    Sint32 uniform;
    Sint32 fragment;
    Sint32 vertex;
};

// The order matters: SetMaterialValues pairs these rows with a material's texture descriptors one
// by one. Rows with no value stay in the table because their descriptor still has to be counted.
// Rows 1 and 2, base and decal, are also used by index for materials without a descriptor of this
// type.
constexpr MaterialValue kMaterialValues[] = {
    {KXD_TEXTURETYPE_NORMAL_MAP, -1, -1, -1},
    {KXD_TEXTURETYPE_BASE_MAP, KXE_STDU_TEX_BASE_ALPHA, 8, -1},
    {KXD_TEXTURETYPE_DECAL_MAP, KXE_STDU_TEX_DECAL_ALPHA, 9, -1},
    {KXD_TEXTURETYPE_DECAL2_MAP, KXE_STDU_TEX_DECAL2_ALPHA, 10, -1},
    {KXD_TEXTURETYPE_DECAL3_MAP, KXE_STDU_TEX_DECAL3_ALPHA, 11, -1},
    {KXD_TEXTURETYPE_SPECULAR_MAP, -1, -1, -1},
    {KXD_TEXTURETYPE_SHININESS_MAP, KXE_STDU_TEX_SHININESS_LEVEL, 12, -1},
    {KXD_TEXTURETYPE_DUALPARABOLOID_MAP, KXE_STDU_TEX_DUALPARABOLOID_LEVEL, 13, -1},
    {KXD_TEXTURETYPE_ENVMASK_MAP, -1, -1, -1},
    {KXD_TEXTURETYPE_MODULATE_MAP, -1, -1, -1},
    {KXD_TEXTURETYPE_ADD_MAP, KXE_STDU_TEX_ADD_LEVEL, 14, -1},
    {KXD_TEXTURETYPE_OPACITY_MAP, -1, -1, -1},
    {KXD_TEXTURETYPE_USER1_MAP, KXE_STDU_TEX_USER1_PARAM + 0, 17, 23},
    {KXD_TEXTURETYPE_USER2_MAP, KXE_STDU_TEX_USER1_PARAM + 1, 18, 24},
    {KXD_TEXTURETYPE_USER3_MAP, KXE_STDU_TEX_USER1_PARAM + 2, 19, 25},
    {KXD_TEXTURETYPE_USER4_MAP, KXE_STDU_TEX_USER1_PARAM + 3, 20, 26},
    {KXD_TEXTURETYPE_USER5_MAP, KXE_STDU_TEX_USER1_PARAM + 4, 21, 27},
    {KXD_TEXTURETYPE_USER6_MAP, KXE_STDU_TEX_USER1_PARAM + 5, 22, 28},
    {KXD_TEXTURETYPE_USER7_MAP, KXE_STDU_TEX_USER1_PARAM + 6, 23, 29},
    {KXD_TEXTURETYPE_USER8_MAP, KXE_STDU_TEX_USER1_PARAM + 7, 24, 30},
};

void SetMaterialValue(const KXS_STDSHADER_PROGRAM &r, const MaterialValue &v, Float32 value)
{
    if (r.kind == KXD_STDSHADER_ASM) {
        // A kind may have a value in both programs. The first user map goes to fragment 17 and
        // vertex 23, while a base map goes to fragment 8 alone.
        if (v.fragment >= 0) FragmentParam(v.fragment, value);
        if (v.vertex >= 0) VertexParam(v.vertex, value);
    } else if (v.uniform >= 0) {
        glUniform1f(r.uniform[v.uniform], value);
    }
}

void SetMaterialValues(const KXS_STDSHADER_PROGRAM &r, const KXS_MATERIALPTR *mat)
{
    // The material and its ptr are read unchecked; kxBuildMeshsetProfile has already refused null
    // ones for the meshset path.
    if (mat->type & KXD_MATTYPE_GL_STDSHADERDESC) {
        const auto *d = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(mat->ptr);
        Sint32 next = 0;
        // Each kind set in texType uses up one descriptor, so pTexDesc must follow the table's
        // order. With normal, base and shininess set, descriptor 0 goes to normal and sends
        // nothing, 1 gives the base alpha and 2 the shininess level. The walk stops when the
        // descriptors run out.
        for (const MaterialValue &v : kMaterialValues) {
            if (!(d->texType & v.kind)) continue;
            if (next >= d->nTex || !d->pTexDesc) break;
            SetMaterialValue(r, v, d->pTexDesc[next++].blend);
        }
    } else {
        // Fixed-function materials take this branch and get full weight for the base and first
        // decal maps.
        SetMaterialValue(r, kMaterialValues[1], 1.0f);
        SetMaterialValue(r, kMaterialValues[2], 1.0f);
    }
}

void SetBaseTexture(const KXS_STDSHADER_PROGRAM &r)
{
    if (r.kind == KXD_STDSHADER_ASM) {
        // Fragment 8 is the base map's slot in kMaterialValues, so this is the assembly form of
        // the base alpha set below.
        FragmentParam(8, 1.0f);
    } else {
        glUniform1i(r.sampler[KXE_STDS_BASE], 0);
        glUniform1f(r.uniform[KXE_STDU_TEX_BASE_ALPHA], 1.0f);
    }
}

void ForgetLastKey()
{
    // The next meshset then compares its key with these filler bytes instead of the last key, and
    // so binds its program and values afresh.
    std::memset(&GlState().shader.lastKey, 0xFF, sizeof(KXS_STDSHADER_KEY));
}

void BindDefault(const KXS_STDSHADER_KEY &key, bool textured)
{
    // This comes before the lookup because both outcomes change what is bound; a remembered key
    // would let the next meshset skip its own bind.
    ForgetLastKey();
    const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&key);
    if (!r) {
        Unbind();
        return;
    }
    UseRecord(*r);
    if (textured) SetBaseTexture(*r);
}

}  // namespace

}  // namespace kxgl

extern "C" {

void kxBindPlainStdShader(void)
{
    kxgl::BindDefault(kxgl::GlState().shader.plainKey, false);
}

void kxBindPlainTexturedStdShader(void)
{
    kxgl::BindDefault(kxgl::GlState().shader.plainTexturedKey, true);
}

void kxBindPrimitiveStdShader(Sint32 lit, Sint32 textured, Sint32 sphereMap)
{
    using namespace kxgl;
    // Without a compiled program there is nothing to look up, so drawing falls back to GL with no
    // program bound.
    if (GlState().shader.compiled <= 0) {
        Unbind();
        return;
    }
    Sint32 profile[KXE_STDPROF_COUNT];
    PrimitiveProfile(profile, lit, textured, sphereMap);
    KXS_STDSHADER_KEY key;
    kxPackStdShaderKey(&key, profile);
    const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&key);
    // A primitive whose exact profile has no program is drawn with the plain one, which forgets
    // the last key itself.
    if (!r) {
        kxBindPlainStdShader();
        return;
    }
    ForgetLastKey();
    UseRecord(*r);
    // Uniforms and local parameters land in the bound program, so these calls have to follow
    // UseRecord.
    if (lit) SetLightValues(*r);
    if (textured) SetBaseTexture(*r);
}

void kxBindMeshsetStdShader(const KXS_DRAW_CONTEXT *ctx)
{
    using namespace kxgl;
    StdShader &sh = GlState().shader;
    if (sh.compiled <= 0) {
        Unbind();
        return;
    }
    Sint32 profile[KXE_STDPROF_COUNT];
    KXS_STDSHADER_KEY key;
    // A missing or unsupported material gives no profile, and the meshset is then drawn with the
    // plain program.
    if (kxBuildMeshsetProfile(profile, ctx->matPtr, ctx->vtxListPtr, ctx->drawFlags, ctx->drawFlags2) < 0) {
        ForgetLastKey();
        kxBindPlainStdShader();
        return;
    }
    kxPackStdShaderKey(&key, profile);
    // The other binding paths here forget the key or clear current, so a match with a current
    // record means that this key's program is still bound.
    const bool sameKey = sh.current && std::memcmp(&key, &sh.lastKey, sizeof key) == 0;
    if (!sameKey) {
        const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&key);
        if (!r) {
            ForgetLastKey();
            kxBindPlainStdShader();
            return;
        }
        UseRecord(*r);
        BindMeshsetValues(*r, profile, (ctx->matPtr->type & KXD_MATTYPE_GL_STDSHADERDESC) != 0);
    }
    // Meshsets with one key can still differ in blend values, so a new material or a new pass
    // sends these again without binding the program anew.
    if (!sameKey || ctx->material != sh.lastMaterial || ctx->pass != sh.lastPass)
        SetMaterialValues(*sh.current, ctx->matPtr);
    sh.lastMaterial = ctx->material;
    sh.lastPass = ctx->pass;
    sh.lastKey = key;
}

void kxCalcNormalMatrix33(const KXS_MATRIX *m, Float32 out[9])
{
    // a[r][c] of the 3x3 part; the inverse transpose is the cofactor matrix
    // over the determinant.
    const Float32 *e = m->m;
    // Matrices are stored by columns, so row 0, column 1 is element 4.
    auto a = [e](int r, int c) { return e[c * 4 + r]; };
    Float32 cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns cyclically gives each cofactor its sign without
            // a separate factor. For r = 0 and c = 1 the result is a12 * a20 - a10 * a22, which is
            // the negated minor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    const Float32 det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // A singular matrix yields zeros instead of a division by zero. A scale of (2, 1, 1) has
    // cofactors 1, 2, 2 and determinant 2, so the diagonal becomes 0.5, 1, 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c * 3 + r] = det != 0.0f ? cof[r][c] / det : 0.0f;
}

void kxSetPaletteUniforms(const KXS_MATRIX *palette, const Uint16 *indices, Sint32 count)
{
    const KXS_STDSHADER_PROGRAM *r = kxgl::GlState().shader.current;
    // Returns quietly when no program is current, so a call after a fallback to no program is
    // harmless.
    if (!r || !palette || !indices || count <= 0) return;
    // Sixteen is the size of the local arrays and of the parameter ranges below; matrices beyond
    // it are dropped.
    if (count > 16) count = 16;
    Float32 position[16][16], normal[16][9];
    for (Sint32 i = 0; i < count; ++i) {
        // The indices are not checked against the palette's size, so the caller must keep them in
        // range.
        const KXS_MATRIX &m = palette[indices[i]];
        std::memcpy(position[i], m.m, sizeof position[i]);
        kxCalcNormalMatrix33(&m, normal[i]);
    }
    if (r->kind == KXD_STDSHADER_ASM) {
        for (Sint32 i = 0; i < count; ++i) {
            // Each position matrix takes four vertex parameters, one per row, from 31 to 94 for
            // sixteen matrices. Matrix 1 starts at 35.
            for (int row = 0; row < 4; ++row)
                kxgl::VertexParam(31 + 4 * i + row, position[i][row], position[i][4 + row], position[i][8 + row],
                                  position[i][12 + row]);
            // Normals follow at 95 with three rows per matrix, so matrix 1 starts at 98 and the
            // last row is 142.
            for (int row = 0; row < 3; ++row)
                kxgl::VertexParam(95 + 3 * i + row, normal[i][row], normal[i][3 + row], normal[i][6 + row]);
        }
        return;
    }
    glUniformMatrix4fv(r->positionMatrix, count, GL_FALSE, &position[0][0]);
    glUniformMatrix3fv(r->normalMatrix, count, GL_FALSE, &normal[0][0]);
}

}  // extern "C"
