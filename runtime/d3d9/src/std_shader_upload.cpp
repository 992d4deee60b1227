// std_shader_upload.cpp - picking the compiled program for a primitive batch
// or a meshset and filling its constants through the stored handles.
#include <cstring>

#include "std_shader.h"

using kxd3d9::StdShader;

namespace kxd3d9 {

// Picks a compiled shader program by packed key and writes its constants through handles stored in
// that program. The setters only store matrices, bones and user uniforms in one shared
// UploadSources; the values reach the device when a later upload reads them. Meshset selection
// compares its key with the remembered one: light, fog and shadow constants go out on a key
// change, matrices on each call that does not end in the fallback, material constants on a key or
// material change. Primitive selection makes no such comparison and uploads its constants each
// time.
UploadSources &Uploads()
{
    // Built on the first call. Texture, bone and bone-normal matrices start as identity, so one
    // that was never set leaves its input unchanged.
    static UploadSources u = [] {
        UploadSources x;
        const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        for (KXS_MATRIX &m : x.textureMatrices) m = identity;
        for (KXS_MATRIX &m : x.bones) m = identity;
        for (KXS_MATRIX &m : x.boneNormals) m = identity;
        x.dualParaboloid = identity;
        return x;
    }();
    return u;
}

}  // namespace kxd3d9

namespace {

IDirect3DDevice9 *Dev() { return kxGetDevice(); }

// A plain reinterpretation, so KXS_MATRIX must keep the layout of D3DXMATRIX, sixteen consecutive
// floats; arrays passed to Matrices depend on the same stride.
const D3DXMATRIX *Dx(const KXS_MATRIX *m) { return reinterpret_cast<const D3DXMATRIX *>(m); }

// Reads four floats from v. A null table or handle means the program has no such constant and the
// call does nothing; the helpers below follow the same rule, so callers need not test each handle.
void Vector(ID3DXConstantTable *t, const void *h, const Float32 *v)
{
    if (!t || !h) return;
    const D3DXVECTOR4 x = {v[0], v[1], v[2], v[3]};
    t->SetVector(Dev(), h, &x);
}

void Float(ID3DXConstantTable *t, const void *h, Float32 f)
{
    if (t && h) t->SetFloat(Dev(), h, f);
}

// Here n counts single floats, not vectors: a three-component colour passes 3.
void Floats(ID3DXConstantTable *t, const void *h, const Float32 *f, UINT n)
{
    if (t && h) t->SetFloatArray(Dev(), h, f, n);
}

void Matrix(ID3DXConstantTable *t, const void *h, const KXS_MATRIX *m)
{
    if (t && h) t->SetMatrix(Dev(), h, Dx(m));
}

void Matrices(ID3DXConstantTable *t, const void *h, const KXS_MATRIX *m, UINT n)
{
    if (t && h) t->SetMatrixArray(Dev(), h, Dx(m), n);
}

// A light source is 30 consecutive floats: six four-component vectors at offsets 0 to 20, then six
// scalars at 24 to 29. Changing that order means changing these offsets too.
void LightRecord(ID3DXConstantTable *t, const KXStdShaderLightHandles &l, const Float32 *e)
{
    Vector(t, l.ambient, e);
    Vector(t, l.diffuse, e + 4);
    Vector(t, l.specular, e + 8);
    Vector(t, l.position, e + 12);
    Vector(t, l.halfVector, e + 16);
    Vector(t, l.spotDirection, e + 20);
    Float(t, l.spotExponent, e[24]);
    Float(t, l.spotCutoff, e[25]);
    Float(t, l.spotCosCutoff, e[26]);
    Float(t, l.constantAttenuation, e[27]);
    Float(t, l.linearAttenuation, e[28]);
    Float(t, l.quadraticAttenuation, e[29]);
}

void LightRecords(ID3DXConstantTable *t, const void *array, const KXStdShaderLightHandles *records,
                  const KXLightConstants &c, const Sint32 counts[3])
{
    if (!t || !array) return;
    // Sources are packed by the full light counts, records by the clamped ones. With 3 parallel, 2
    // point and 1 spot light and counts {1, 2, 1}, the kinds start at sources 0, 3 and 5: record 0
    // takes source 0, records 1 and 2 take sources 3 and 4, and record 3 takes source 5.
    const Sint32 firstSource[3] = {0, c.parallel, c.parallel + c.point};
    Sint32 record = 0;
    for (int k = 0; k < 3; ++k) {
        Sint32 at = record;
        for (Sint32 j = 0; j < counts[k] && at < 8; ++j, ++at) {
            // A record without an element handle ends this kind only; the next kind still gets its
            // turn.
            if (!records[at].element) break;
            LightRecord(t, records[at], c.sources[firstSource[k] + j]);
        }
        // Advances by the whole count even when the inner loop stopped early, so the next kind
        // keeps its fixed place.
        record += counts[k];
    }
}

// The handle h of the whole structure gates its members. The specular intensity of the colour is
// not sent.
void MaterialMembers(ID3DXConstantTable *t, const void *h, const KXStdShaderMaterialHandles &m,
                     const KXMaterialColor &c)
{
    if (!t || !h) return;
    Vector(t, m.ambient, c.ambient);
    Vector(t, m.diffuse, c.diffuse);
    Vector(t, m.specular, c.specular);
    Vector(t, m.emission, c.emission);
    Float(t, m.shininess, c.shininess);
}

void MaterialAndProduct(const KXStdShaderProgram *p, const KXMaterialColor &c)
{
    MaterialMembers(p->vertexConstants, p->vs.frontMaterial, p->vs.material, c);
    MaterialMembers(p->pixelConstants, p->ps.frontMaterial, p->ps.material, c);
    Float32 a[4];
    kxGetAmbientLight(a);
    Float32 product[4];
    // The constant part of lighting, computed once here for all four components: ambient light
    // 0.5, material ambient 0.8 and emission 0.1 give 0.5 * 0.8 + 0.1 = 0.5.
    for (int i = 0; i < 4; ++i) product[i] = a[i] * c.ambient[i] + c.emission[i];
    Vector(p->vertexConstants, p->vs.frontLightModelProduct, product);
    Vector(p->pixelConstants, p->ps.frontLightModelProduct, product);
}

bool SameKey(const KXStdShaderKey &a, const KXStdShaderKey &b) { return std::memcmp(a.bytes, b.bytes, 16) == 0; }

}  // namespace

extern "C" {

void kxSetTextureMatrix(Sint32 stage, const KXS_MATRIX *matrix)
{
    if (stage >= 0 && stage < 16 && matrix) kxd3d9::Uploads().textureMatrices[stage] = *matrix;
}

// The pointer leads into the shared store, so it shows later kxSetTextureMatrix calls for that
// stage. A stage outside 0 to 15 gives null.
const KXS_MATRIX *kxGetTextureMatrix(Sint32 stage)
{
    return stage >= 0 && stage < 16 ? &kxd3d9::Uploads().textureMatrices[stage] : nullptr;
}

void kxSetBoneMatrices(const KXS_MATRIX *bones, const KXS_MATRIX *normals, Sint32 count)
{
    kxd3d9::UploadSources &u = kxd3d9::Uploads();
    // Clamped to 0 to 16 before it sizes the copies below: 20 becomes 16. The count changes even
    // if both arrays are null; a null array keeps its earlier contents.
    u.boneCount = count < 0 ? 0 : count > 16 ? 16 : count;
    if (bones) std::memcpy(u.bones, bones, sizeof(KXS_MATRIX) * static_cast<size_t>(u.boneCount));
    if (normals) std::memcpy(u.boneNormals, normals, sizeof(KXS_MATRIX) * static_cast<size_t>(u.boneCount));
}

void kxSetUserUniform(Sint32 index, Float32 x, Float32 y, Float32 z, Float32 w)
{
    if (index >= 0 && index < 256) kxd3d9::Uploads().userUniforms[index] = {x, y, z, w};
}

void kxSetDualParaboloidMatrix(const KXS_MATRIX *matrix)
{
    if (matrix) kxd3d9::Uploads().dualParaboloid = *matrix;
}

// Fills the remembered key with 0xFF bytes so that the next meshset key compares unequal and
// triggers a full lookup and upload. Primitive selection replaces the current program without
// touching the remembered key.
void kxForgetStdShaderKey(void) { std::memset(&StdShader().remembered, 0xFF, sizeof(KXStdShaderKey)); }

// The program of the all-zero key serves as fallback. The remembered key stays as it is.
void kxSetFallbackStdShader(void)
{
    KXStdShaderKey zero{};
    const KXStdShaderProgram *p = kxFindStdShaderProgram(&zero);
    StdShader().current = p;
    kxSetStdShaderProgram(p);
}

// Needs a non-null program. The transforms are read as they stand at this moment, so they must be
// up to date before the call. These constants go to the vertex table only.
void kxUploadMatrixConstants(const KXStdShaderProgram *p)
{
    const kxd3d9::Transform &x = kxd3d9::Xform();
    const kxd3d9::UploadSources &u = kxd3d9::Uploads();
    ID3DXConstantTable *t = p->vertexConstants;
    Matrix(t, p->vs.modelViewMatrix, &x.modelView);
    Matrix(t, p->vs.normalMatrix, &x.normal);
    Matrix(t, p->vs.modelViewProjectionMatrix, &x.modelViewProjection);
    Matrices(t, p->vs.modelViewBoneMatrix, u.bones, static_cast<UINT>(u.boneCount));
    Matrices(t, p->vs.modelViewBoneNormalMatrix, u.boneNormals, static_cast<UINT>(u.boneCount));
    Matrix(t, p->vs.projectionMatrix, &kxd3d9::D3d().projectionCopy);
}

void kxUploadLightConstants(const KXStdShaderProgram *p)
{
    const KXLightConstants &c = *kxGetLightConstants();
    const Sint32 *s = StdShader().settings;
    auto least = [](Sint32 a, Sint32 b) { return a < b ? a : b; };
    // Each kind is limited to what the table settings allow: five point lights with a maximum of
    // four give four.
    const Sint32 counts[3] = {least(c.parallel, s[KXE_STDSET_MAX_PARALLEL_LIGHT]),
                              least(c.point, s[KXE_STDSET_MAX_POINT_LIGHT]),
                              least(c.spot, s[KXE_STDSET_MAX_SPOT_LIGHT])};
    if (counts[0] + counts[1] + counts[2] > 0) {
        LightRecords(p->vertexConstants, p->vs.lightSource, p->vs.lights, c, counts);
        LightRecords(p->pixelConstants, p->ps.lightSource, p->ps.lights, c, counts);
    }
    ID3DXConstantTable *vt = p->vertexConstants, *pt = p->pixelConstants;
    // Counts are sent even when zero, so that the vertex program does not go on with the number
    // from an earlier draw.
    if (vt) {
        if (p->vs.numParallelLight) vt->SetInt(Dev(), p->vs.numParallelLight, counts[0]);
        if (p->vs.numPointLight) vt->SetInt(Dev(), p->vs.numPointLight, counts[1]);
        if (p->vs.numSpotLight) vt->SetInt(Dev(), p->vs.numSpotLight, counts[2]);
    }
    // Point fall-off goes to both tables, the spot arrays further down to the vertex table only.
    // Each array is as long as the clamped count.
    if (counts[1] > 0) {
        const UINT n = static_cast<UINT>(counts[1]);
        Floats(vt, p->vs.pointLightFallOffEnd, c.pointFallOffEnd, n);
        Floats(vt, p->vs.pointLightFallOffScale, c.pointFallOffScale, n);
        Floats(pt, p->ps.pointLightFallOffEnd, c.pointFallOffEnd, n);
        Floats(pt, p->ps.pointLightFallOffScale, c.pointFallOffScale, n);
    }
    if (counts[2] > 0) {
        const UINT n = static_cast<UINT>(counts[2]);
        Floats(vt, p->vs.spotLightFallOffEnd, c.spotFallOffEnd, n);
        Floats(vt, p->vs.spotLightFallOffScale, c.spotFallOffScale, n);
        Floats(vt, p->vs.spotLightAngleScale, c.spotAngleScale, n);
    }
}

void kxUploadFogConstants(const KXStdShaderProgram *p)
{
    const struct {
        ID3DXConstantTable *table;
        const void *fog;
        const KXStdShaderFogHandles *m;
    } tables[2] = {{p->vertexConstants, p->vs.fog, &p->vs.fogMembers}, {p->pixelConstants, p->ps.fog, &p->ps.fogMembers}};
    // Both tables get the same fog values; one whose program has no fog structure is skipped.
    for (const auto &t : tables) {
        if (!t.table || !t.fog) continue;
        Vector(t.table, t.m->color, kxGetFogColor());
        Float(t.table, t.m->density, kxGetFogDensity());
        Float(t.table, t.m->start, kxGetFogStart());
        Float(t.table, t.m->end, kxGetFogEnd());
        Float(t.table, t.m->scale, kxGetFogScale());
    }
}

void kxUploadShadowConstants(const KXStdShaderProgram *p, Uint32 drawFlags)
{
    const kxd3d9::UploadSources &u = kxd3d9::Uploads();
    // Two flag bits choose the case: 0x20000000 alone sends one colour, 0x40000000 alone sends
    // two, and neither or both send nothing.
    const Uint32 shadow = drawFlags & 0x60000000u;
    if (shadow == 0x20000000u) {
        Floats(p->pixelConstants, p->ps.texShadowColor, u.shadowColor[0], 3);
    } else if (shadow == 0x40000000u) {
        Floats(p->pixelConstants, p->ps.texShadowColor, u.shadowColor[0], 3);
        Floats(p->pixelConstants, p->ps.texShadow2Color, u.shadowColor[1], 3);
    }
}

void kxUploadPrimitiveMaterialConstants(const KXStdShaderProgram *p)
{
    const kxd3d9::PrimitiveMaterial &m = kxd3d9::PrimMaterial();
    // Starts at zero, so emission has no colour and the light product's colour is ambient light
    // times material ambient. The single specular value is spread over red, green and blue.
    KXMaterialColor c{};
    c.ambient[0] = m.ambient[0], c.ambient[1] = m.ambient[1], c.ambient[2] = m.ambient[2], c.ambient[3] = 1.0f;
    std::memcpy(c.diffuse, m.diffuse, sizeof c.diffuse);
    c.specular[0] = c.specular[1] = c.specular[2] = m.specular;
    c.specular[3] = 1.0f;
    c.emission[3] = 1.0f;
    c.shininess = 255.0f;
    c.specularIntensity = 1.0f;
    MaterialAndProduct(p, c);
    Float(p->pixelConstants, p->ps.texBaseAlpha, 1.0f);
}

void kxUploadMeshsetConstants(const KXStdShaderProgram *p, const KXS_MATERIALPTR *material)
{
    // Any other kind of material leaves all constants below untouched, including user uniforms and
    // texture matrices.
    if (!material || !(material->type & KXD_MATTYPE_STDSHADERDESC) || !material->ptr) return;
    const auto *m = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(material->ptr);
    KXMaterialColor c;
    kxGetMaterialColor(kxGetMaterialColorSide(), &c);
    MaterialAndProduct(p, c);

    // One descriptor per kind the texture-type word names, in kind order.
    static const Uint32 kinds[] = {0x1,   0x2,  0x4,  0x80, 0x100, 0x8, 0x200, 0x400, 0x800,
                                   0x10,  0x20, 0x40, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000,
                                   0x20000, 0x40000, 0x80000};
    ID3DXConstantTable *pt = p->pixelConstants, *vt = p->vertexConstants;
    // Index of the next unused descriptor. It follows the order of kinds, not the numeric order of
    // the bits: for texType 0x88, descriptor 0 belongs to 0x80 and sets texDecal2Alpha, and
    // descriptor 1 belongs to 0x8.
    Sint32 next = 0;
    for (Uint32 kind : kinds) {
        if (!(m->texType & kind)) continue;
        if (!m->pTexDesc || next >= m->nTex) break;
        // The index moves on for each kind present, even one without a blend constant such as 0x1
        // or 0x8; otherwise later kinds would read the wrong descriptor.
        const Float32 blend = m->pTexDesc[next++].blend;
        switch (kind) {
        case 0x2: Float(pt, p->ps.texBaseAlpha, blend); break;
        case 0x4: Float(pt, p->ps.texDecalAlpha, blend); break;
        case 0x80: Float(pt, p->ps.texDecal2Alpha, blend); break;
        case 0x100: Float(pt, p->ps.texDecal3Alpha, blend); break;
        case 0x200: Float(pt, p->ps.texShininessLevel, blend); break;
        case 0x400: Float(pt, p->ps.texDualParaboloidLevel, blend); break;
        case 0x20: Float(pt, p->ps.texAddLevel, blend); break;
        default:
            if (kind >= 0x1000) {
                // Turns the kind bit into an index from 0 to 7: 0x4000 is 0x1000 shifted left by
                // 2, so k is 2.
                int k = 0;
                while ((0x1000u << k) != kind) ++k;
                Float(vt, p->vs.texUserParam[k], blend);
                Float(pt, p->ps.texUserParam[k], blend);
            }
            break;
        }
    }
    const kxd3d9::UploadSources &u = kxd3d9::Uploads();
    Matrix(pt, p->ps.dualParaboloidMatrix, &u.dualParaboloid);
    const Sint32 users = StdShader().settings[KXE_STDSET_MAX_USER_UNIFORM];
    if (users) {
        // The store holds 256 user uniforms, so a larger setting must not lengthen the read.
        const UINT n = static_cast<UINT>(users < 256 ? users : 256);
        if (vt && p->vs.userUniform) vt->SetVectorArray(Dev(), p->vs.userUniform, u.userUniforms, n);
        if (pt && p->ps.userUniform) pt->SetVectorArray(Dev(), p->ps.userUniform, u.userUniforms, n);
    }
    const Sint32 stages = kxGetMaterialStageCount();
    if (stages > 0) {
        Matrices(vt, p->vs.textureMatrix, u.textureMatrices, static_cast<UINT>(stages));
        Matrices(pt, p->ps.textureMatrix, u.textureMatrices, static_cast<UINT>(stages));
    }
}

void kxSelectMeshsetShader(const KXDrawContext *context, Sint32 pass)
{
    kxd3d9::StdShaderTable &t = StdShader();
    Uint32 format = 0;
    const KXS_VTXLISTPTR *v = context->vertexListEntry;
    // The format stays 0 unless the entry has type bit 0x1 and a list, since only then is the list
    // read as this descriptor.
    if (v && (v->type & 0x1) && v->list) format = static_cast<const KXS_VTXLIST_DX_DESC *>(v->list)->format;
    KXStdShaderProfile profile;
    kxMakeStdShaderProfile(&profile, context->materialEntry, context->drawFlags, context->drawFlags2,
                           context->subObjectType, format);
    // Has to come before packing, so that the change becomes part of the key and can select a
    // different program.
    if (pass == 1) profile.field[KXE_STDPROF_VTX_TFM_MODE] = 0;
    KXStdShaderKey key;
    kxPackStdShaderKey(&key, &profile);

    const bool changed = !SameKey(key, t.remembered);
    if (changed) {
        const KXStdShaderProgram *p = kxFindStdShaderProgram(&key);
        // Stored before the result is tested, so a key without a program is not looked up again on
        // the next draw with the same key.
        t.remembered = key;
        t.current = p;
        if (!p) return kxSetFallbackStdShader();
        kxSetStdShaderProgram(p);
        // Sent on a key change only. New light, fog or shadow values under an unchanged key need
        // kxForgetStdShaderKey or a direct upload call.
        kxUploadLightConstants(p);
        kxUploadFogConstants(p);
        kxUploadShadowConstants(p, context->drawFlags);
    } else if (!t.current) {
        return kxSetFallbackStdShader();
    }
    const KXStdShaderProgram *p = t.current;
    kxUploadMatrixConstants(p);
    // A new program needs the material constants even if the material is the same; otherwise they
    // are sent only when the material differs or is marked as changed.
    if (changed || context->material != context->previousMaterial || context->materialChanged)
        kxUploadMeshsetConstants(p, context->materialEntry);
}

}  // extern "C"

namespace kxd3d9 {

void UploadMaterialColor(const KXStdShaderProgram *program, const KXMaterialColor &color)
{
    MaterialAndProduct(program, color);
}

// The standard program of a primitive batch; false when the table is not
// started (the stand-in program draws then).
bool SelectStandardPrimitiveShader(Sint32 lighting, Sint32 hasNormal, Sint32 hasColor, Sint32 textured,
                                   Sint32 textureMode)
{
    if (!TableStarted()) return false;
    KXStdShaderKey key;
    kxMakePrimitiveStdShaderKey(&key, lighting, hasNormal, hasColor, textured, textureMode);
    const KXStdShaderProgram *p = kxFindStdShaderProgram(&key);
    StdShader().current = p;
    if (!p) {
        // Still returns true, because the table is started and the fallback was requested instead.
        kxSetFallbackStdShader();
        return true;
    }
    kxSetStdShaderProgram(p);
    kxUploadLightConstants(p);
    kxApplyFog(kxGetFogSwitch());
    kxUploadFogConstants(p);
    kxUploadMatrixConstants(p);
    kxUploadPrimitiveMaterialConstants(p);
    // Overwrites the first texture matrix with identity, so a matrix stored for meshsets does not
    // affect the batch's texture coordinates.
    if (textured && p->vertexConstants && p->vs.textureMatrix) {
        const KXS_MATRIX identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        p->vertexConstants->SetMatrixArray(Dev(), p->vs.textureMatrix, Dx(&identity), 1);
    }
    return true;
}

}  // namespace kxd3d9
