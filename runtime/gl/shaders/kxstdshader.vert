// kxstdshader.vert - the KX standard vertex shader (GLSL 1.10).
//
// The runtime library puts a block of defines in front of this text:
// KXGLD_PROF_* from the shader settings, KXGLD_OPT_* from the meshset's
// profile (lighting, per-fragment light counts, the texture unit and the
// coordinate set of every map, -1 for an absent map), KXGLD_USER_PROFILE
// and KXGLD_USER_PROFILE_DRAWOBJ. No #version line: the defines come first.
//
// Lights come from OpenGL's light state in the order the library applies
// them: parallel lights from GL_LIGHT0, then point lights, then spot lights.
// kxgluNum*Light count each kind; a program lights at most MAX_* of each.
// Colours leave here lit by the vertex lights; the fragment shader adds the
// per-fragment lights, the texture maps and the fog.

#if KXGLD_PROF_HALF_FLOAT
// Half precision where the compiler offers it; GLSL 1.10 has no half type.
#define kxhalf float
#else
#define kxhalf float
#endif

#define KX_MIN4(n) ((n) < 4 ? (n) : 4)
#define KX_MAX_PARALLEL KX_MIN4(KXGLD_PROF_MAX_PARALLEL_LIGHT)
#define KX_MAX_POINT KX_MIN4(KXGLD_PROF_MAX_POINT_LIGHT)
#define KX_MAX_SPOT KX_MIN4(KXGLD_PROF_MAX_SPOT_LIGHT)
#define KX_FRAGMENT_STAGE 0
// Everything is lit per fragment with a normal map.
#define KX_ALL_FRAGMENT KXGLD_OPT_TANGENT_SPACE
// The specular term of the vertex lights is evaluated per vertex, or per
// fragment from the interpolated normal.
#if KXGLD_OPT_SPECULAR && KXGLD_PROF_VTX_SPECULAR && !KXGLD_OPT_TANGENT_SPACE
#define KX_VERTEX_SPECULAR 1
#else
#define KX_VERTEX_SPECULAR 0
#endif

uniform int kxgluNumParallelLight;
uniform int kxgluNumPointLight;
uniform int kxgluNumSpotLight;
uniform float kxgluPointLightFallOffEnd[4];
uniform float kxgluPointLightFallOffScale[4];
uniform float kxgluSpotLightFallOffEnd[4];
uniform float kxgluSpotLightFallOffScale[4];
uniform float kxgluSpotLightAngleScale[4];

#if KXGLD_PROF_MAX_USER_UNIFORM > 0
uniform vec4 kxgluUserUniform[KXGLD_PROF_MAX_USER_UNIFORM];
#endif

#if KXGLD_OPT_VERTEX_BLEND > 0
attribute vec4 kxglaWeight;
attribute vec4 kxglaMtxIdx;
uniform mat4 kxgluPositionMatrix[16];
uniform mat3 kxgluNormalMatrix[16];
#endif

#if KXGLD_OPT_TANGENT_SPACE
attribute vec3 kxglaTangent;
attribute vec3 kxglaBinormal;
varying vec3 kxvTangent;
varying vec3 kxvBinormal;
#endif

varying vec3 kxvPosition;  // eye space
varying vec3 kxvNormal;    // eye space, not normalised
varying vec4 kxvColor;     // the vertex colour
varying vec4 kxvDiffuse;   // vertex lights, emission and ambient; alpha
varying vec3 kxvSpecular;  // vertex lights' specular
#if KXGLD_OPT_TWOSIDED_LIGHTING
varying vec4 kxvBackDiffuse;
varying vec3 kxvBackSpecular;
#endif
#if KXGLD_PROF_FOG_MODEL > 0
varying float kxvFog;      // fog factor, or the fog distance with FRAG_FOG
#endif

#if KXGLD_OPT_TEX_NORMAL >= 0
varying vec2 kxvTexNormal;
#endif
#if KXGLD_OPT_TEX_BASE >= 0
varying vec2 kxvTexBase;
#endif
#if KXGLD_OPT_TEX_DECAL >= 0
varying vec2 kxvTexDecal;
#endif
#if KXGLD_OPT_TEX_DECAL2 >= 0
varying vec2 kxvTexDecal2;
#endif
#if KXGLD_OPT_TEX_DECAL3 >= 0
varying vec2 kxvTexDecal3;
#endif
#if KXGLD_OPT_TEX_SPECULAR >= 0
varying vec2 kxvTexSpecular;
#endif
#if KXGLD_OPT_TEX_SHININESS >= 0
varying vec2 kxvTexShininess;
#endif
#if KXGLD_OPT_TEX_ENVMASK >= 0
varying vec2 kxvTexEnvMask;
#endif
#if KXGLD_OPT_TEX_MODULATE >= 0
varying vec2 kxvTexModulate;
#endif
#if KXGLD_OPT_TEX_ADD >= 0
varying vec2 kxvTexAdd;
#endif
#if KXGLD_OPT_TEX_OPACITY >= 0
varying vec2 kxvTexOpacity;
#endif
#if KXGLD_OPT_TEX_USER1 >= 0
varying vec2 kxvTexUser1;
#endif
#if KXGLD_OPT_TEX_USER2 >= 0
varying vec2 kxvTexUser2;
#endif
#if KXGLD_OPT_TEX_USER3 >= 0
varying vec2 kxvTexUser3;
#endif
#if KXGLD_OPT_TEX_USER4 >= 0
varying vec2 kxvTexUser4;
#endif
#if KXGLD_OPT_TEX_USER5 >= 0
varying vec2 kxvTexUser5;
#endif
#if KXGLD_OPT_TEX_USER6 >= 0
varying vec2 kxvTexUser6;
#endif
#if KXGLD_OPT_TEX_USER7 >= 0
varying vec2 kxvTexUser7;
#endif
#if KXGLD_OPT_TEX_USER8 >= 0
varying vec2 kxvTexUser8;
#endif
#if KXGLD_OPT_TEX_SHADOW >= 0
varying vec4 kxvShadow;
#endif
#if KXGLD_OPT_TEX_SHADOW2 >= 0
varying vec4 kxvShadow2;
#endif

// ---- lights (the same text in both shaders) ----

// Linear fall-off between start and end (mode 1), OpenGL's attenuation
// factors (mode 2), or both (mode 3).
float kxDistanceAttenuation(int mode, int k, float d, float end, float scale)
{
    float a = 1.0;
    if (mode == 1 || mode == 3) a *= clamp((end - d) * scale, 0.0, 1.0);
    if (mode == 2 || mode == 3)
        a /= max(gl_LightSource[k].constantAttenuation + gl_LightSource[k].linearAttenuation * d +
                     gl_LightSource[k].quadraticAttenuation * d * d, 1.0e-6);
    return a;
}

// One light's terms: GL light k of kind 0 parallel, 1 point, 2 spot, the
// j-th of its kind. The diffuse and ambient light colours go to dif and
// amb when lit is true; the specular term to spe when spec is true.
void kxLight(int k, int kind, int j, vec3 P, vec3 N, vec3 V, float shininess, bool lit, bool spec,
             inout vec3 dif, inout vec3 amb, inout vec3 spe)
{
    vec3 L;
    float a = 1.0;
    if (kind == 0) {
        L = normalize(gl_LightSource[k].position.xyz);
    } else {
        L = gl_LightSource[k].position.xyz - P;
        float d = length(L);
        L /= max(d, 1.0e-6);
        if (kind == 1) {
            a = kxDistanceAttenuation(KXGLD_PROF_POINTLIGHT_DISTATTEN, k, d, kxgluPointLightFallOffEnd[j],
                                      kxgluPointLightFallOffScale[j]);
        } else {
            a = kxDistanceAttenuation(KXGLD_PROF_SPOTLIGHT_DISTATTEN, k, d, kxgluSpotLightFallOffEnd[j],
                                      kxgluSpotLightFallOffScale[j]);
            // The angle scale is 1 / (cos(outer) - cos(inner)): 0 at the
            // outer cone, 1 inside the inner one.
            float c = dot(-L, normalize(gl_LightSource[k].spotDirection));
            a *= clamp((gl_LightSource[k].spotCosCutoff - c) * kxgluSpotLightAngleScale[j], 0.0, 1.0);
        }
    }
    float nl = max(dot(N, L), 0.0);
    if (lit) {
        dif += gl_LightSource[k].diffuse.rgb * (nl * a);
#if KXGLD_PROF_LIGHT_AMBIENT
        amb += gl_LightSource[k].ambient.rgb * a;
#endif
    }
    if (spec && nl > 0.0) {
        vec3 H = normalize(L + V);
        spe += gl_LightSource[k].specular.rgb * (pow(max(dot(N, H), 0.0), shininess) * a);
    }
}

// The lights of one stage: those lit per fragment when KX_FRAGMENT_STAGE
// is 1, else the others. Specular terms follow KX_VERTEX_SPECULAR.
void kxLights(vec3 P, vec3 N, vec3 V, float shininess, inout vec3 dif, inout vec3 amb, inout vec3 spe)
{
    bool fragment = KX_FRAGMENT_STAGE != 0;
    bool specular = KXGLD_OPT_SPECULAR != 0;
    bool vertexSpecular = KX_VERTEX_SPECULAR != 0;
    for (int i = 0; i < KX_MAX_PARALLEL; ++i) {
        if (i >= kxgluNumParallelLight) break;
        bool perFragment = KX_ALL_FRAGMENT != 0 || i < KXGLD_OPT_NUM_FRAG_PARALLEL_LIGHT;
        bool spec = specular && (perFragment ? fragment : (fragment != vertexSpecular));
        if (perFragment == fragment || spec)
            kxLight(i, 0, i, P, N, V, shininess, perFragment == fragment, spec, dif, amb, spe);
    }
    for (int i = 0; i < KX_MAX_POINT; ++i) {
        if (i >= kxgluNumPointLight) break;
        bool perFragment = KX_ALL_FRAGMENT != 0 || i < KXGLD_OPT_NUM_FRAG_POINT_LIGHT;
        bool spec = specular && (perFragment ? fragment : (fragment != vertexSpecular));
        if (perFragment == fragment || spec)
            kxLight(kxgluNumParallelLight + i, 1, i, P, N, V, shininess, perFragment == fragment, spec, dif, amb,
                    spe);
    }
    for (int i = 0; i < KX_MAX_SPOT; ++i) {
        if (i >= kxgluNumSpotLight) break;
        bool perFragment = KX_ALL_FRAGMENT != 0;
        bool spec = specular && (perFragment ? fragment : (fragment != vertexSpecular));
        if (perFragment == fragment || spec)
            kxLight(kxgluNumParallelLight + kxgluNumPointLight + i, 2, i, P, N, V, shininess, perFragment == fragment,
                    spec, dif, amb, spe);
    }
}

// Light colours weighted by a material; emission and the scene ambient are
// the vertex stage's, once.
vec4 kxMaterialColor(gl_MaterialParameters m, vec3 dif, vec3 amb, vec4 color)
{
    vec3 c = dif * m.diffuse.rgb + amb * m.ambient.rgb;
    if (KX_FRAGMENT_STAGE == 0) c += m.emission.rgb + gl_LightModel.ambient.rgb * m.ambient.rgb;
    return vec4(c, m.diffuse.a) * color;
}

// ---- texture coordinates ----

vec2 kxSphereMap(vec3 P, vec3 N)
{
    vec3 r = reflect(normalize(P), N);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    return r.xy / max(m, 1.0e-6) + 0.5;
}

// Coordinate set 0..3, or -1 the sphere map; other sets read set 0.
vec4 kxCoordSet(int set, vec2 sphere)
{
    if (set == 1) return gl_MultiTexCoord1;
    if (set == 2) return gl_MultiTexCoord2;
    if (set == 3) return gl_MultiTexCoord3;
    if (set == -1) return vec4(sphere, 0.0, 1.0);
    return gl_MultiTexCoord0;
}

// Units past the texture matrices OpenGL keeps take no matrix.
#define KX_TEXMATRIX(unit) (((unit) < 8) ? gl_TextureMatrix[((unit) < 8) ? (unit) : 0] : mat4(1.0))
#define KX_TC(set, unit) (KX_TEXMATRIX(unit) * kxCoordSet(set, sphere)).xy

void kxTexCoords(vec3 P, vec3 N)
{
    vec2 sphere = kxSphereMap(P, normalize(N));
#if KXGLD_OPT_TEX_NORMAL >= 0
    kxvTexNormal = KX_TC(KXGLD_OPT_TEXCOORD_NORMAL, KXGLD_OPT_TEX_NORMAL);
#endif
#if KXGLD_OPT_TEX_BASE >= 0
    kxvTexBase = KX_TC(KXGLD_OPT_TEXCOORD_BASE, KXGLD_OPT_TEX_BASE);
#endif
#if KXGLD_OPT_TEX_DECAL >= 0
    kxvTexDecal = KX_TC(KXGLD_OPT_TEXCOORD_DECAL, KXGLD_OPT_TEX_DECAL);
#endif
#if KXGLD_OPT_TEX_DECAL2 >= 0
    kxvTexDecal2 = KX_TC(KXGLD_OPT_TEXCOORD_DECAL2, KXGLD_OPT_TEX_DECAL2);
#endif
#if KXGLD_OPT_TEX_DECAL3 >= 0
    kxvTexDecal3 = KX_TC(KXGLD_OPT_TEXCOORD_DECAL3, KXGLD_OPT_TEX_DECAL3);
#endif
#if KXGLD_OPT_TEX_SPECULAR >= 0
    kxvTexSpecular = KX_TC(KXGLD_OPT_TEXCOORD_SPECULAR, KXGLD_OPT_TEX_SPECULAR);
#endif
#if KXGLD_OPT_TEX_SHININESS >= 0
    kxvTexShininess = KX_TC(KXGLD_OPT_TEXCOORD_SHININESS, KXGLD_OPT_TEX_SHININESS);
#endif
#if KXGLD_OPT_TEX_ENVMASK >= 0
    kxvTexEnvMask = KX_TC(KXGLD_OPT_TEXCOORD_ENVMASK, KXGLD_OPT_TEX_ENVMASK);
#endif
#if KXGLD_OPT_TEX_MODULATE >= 0
    kxvTexModulate = KX_TC(KXGLD_OPT_TEXCOORD_MODULATE, KXGLD_OPT_TEX_MODULATE);
#endif
#if KXGLD_OPT_TEX_ADD >= 0
    kxvTexAdd = KX_TC(KXGLD_OPT_TEXCOORD_ADD, KXGLD_OPT_TEX_ADD);
#endif
#if KXGLD_OPT_TEX_OPACITY >= 0
    kxvTexOpacity = KX_TC(KXGLD_OPT_TEXCOORD_OPACITY, KXGLD_OPT_TEX_OPACITY);
#endif
#if KXGLD_OPT_TEX_USER1 >= 0
    kxvTexUser1 = KX_TC(KXGLD_OPT_TEXCOORD_USER1, KXGLD_OPT_TEX_USER1);
#endif
#if KXGLD_OPT_TEX_USER2 >= 0
    kxvTexUser2 = KX_TC(KXGLD_OPT_TEXCOORD_USER2, KXGLD_OPT_TEX_USER2);
#endif
#if KXGLD_OPT_TEX_USER3 >= 0
    kxvTexUser3 = KX_TC(KXGLD_OPT_TEXCOORD_USER3, KXGLD_OPT_TEX_USER3);
#endif
#if KXGLD_OPT_TEX_USER4 >= 0
    kxvTexUser4 = KX_TC(KXGLD_OPT_TEXCOORD_USER4, KXGLD_OPT_TEX_USER4);
#endif
#if KXGLD_OPT_TEX_USER5 >= 0
    kxvTexUser5 = KX_TC(KXGLD_OPT_TEXCOORD_USER5, KXGLD_OPT_TEX_USER5);
#endif
#if KXGLD_OPT_TEX_USER6 >= 0
    kxvTexUser6 = KX_TC(KXGLD_OPT_TEXCOORD_USER6, KXGLD_OPT_TEX_USER6);
#endif
#if KXGLD_OPT_TEX_USER7 >= 0
    kxvTexUser7 = KX_TC(KXGLD_OPT_TEXCOORD_USER7, KXGLD_OPT_TEX_USER7);
#endif
#if KXGLD_OPT_TEX_USER8 >= 0
    kxvTexUser8 = KX_TC(KXGLD_OPT_TEXCOORD_USER8, KXGLD_OPT_TEX_USER8);
#endif
    // Shadow maps project the eye position through their texture matrix.
#if KXGLD_OPT_TEX_SHADOW >= 0
    kxvShadow = KX_TEXMATRIX(KXGLD_OPT_TEX_SHADOW) * vec4(P, 1.0);
#endif
#if KXGLD_OPT_TEX_SHADOW2 >= 0
    kxvShadow2 = KX_TEXMATRIX(KXGLD_OPT_TEX_SHADOW2) * vec4(P, 1.0);
#endif
}

// ---- vertex blending ----

#if KXGLD_OPT_VERTEX_BLEND > 0
#define KX_BLEND_COUNT KX_MIN4(KXGLD_OPT_VERTEX_BLEND)

mat3 kxNormalMatrixOf(int i)
{
#if KXGLD_PROF_NO_SCALE_ENVELOPE
    // Rigid palettes: the rotation serves for normals.
    mat4 m = kxgluPositionMatrix[i];
    return mat3(m[0].xyz, m[1].xyz, m[2].xyz);
#else
    return kxgluNormalMatrix[i];
#endif
}

// The weights hold one value fewer than the matrices; the last is the rest.
void kxBlend(out vec4 position, out vec3 normal, out vec3 tangent, out vec3 binormal)
{
    float w[4];
    w[0] = kxglaWeight.x;
    w[1] = kxglaWeight.y;
    w[2] = kxglaWeight.z;
    w[3] = 0.0;
    float rest = 1.0;
    for (int k = 0; k < KX_BLEND_COUNT - 1; ++k) rest -= w[k];
    w[KX_BLEND_COUNT - 1] = rest;
    int idx[4];
    idx[0] = int(kxglaMtxIdx.x);
    idx[1] = int(kxglaMtxIdx.y);
    idx[2] = int(kxglaMtxIdx.z);
    idx[3] = int(kxglaMtxIdx.w);
    position = vec4(0.0);
    normal = vec3(0.0);
    tangent = vec3(0.0);
    binormal = vec3(0.0);
    for (int k = 0; k < KX_BLEND_COUNT; ++k) {
        position += w[k] * (kxgluPositionMatrix[idx[k]] * gl_Vertex);
        mat3 n = kxNormalMatrixOf(idx[k]);
        normal += w[k] * (n * gl_Normal);
#if KXGLD_OPT_TANGENT_SPACE
        tangent += w[k] * (n * kxglaTangent);
        binormal += w[k] * (n * kxglaBinormal);
#endif
    }
}
#endif

void main()
{
    vec4 position = gl_Vertex;
    vec3 normal = gl_Normal;
    vec3 tangent = vec3(1.0, 0.0, 0.0);
    vec3 binormal = vec3(0.0, 1.0, 0.0);
#if KXGLD_OPT_TANGENT_SPACE
    tangent = kxglaTangent;
    binormal = kxglaBinormal;
#endif
#if KXGLD_OPT_VERTEX_BLEND > 0
    kxBlend(position, normal, tangent, binormal);
#endif
    vec4 eye = gl_ModelViewMatrix * position;
    vec3 P = eye.xyz / eye.w;
    vec3 N = gl_NormalMatrix * normal;
#if KXGLD_PROF_RESCALE_NORMAL
    N *= gl_NormalScale;
#endif
#if KXGLD_PROF_NORMALIZE_VTX_NORMAL
    N = normalize(N);
#endif
    gl_Position = gl_ProjectionMatrix * eye;
    gl_ClipVertex = eye;
    kxvPosition = P;
    kxvNormal = N;
#if KXGLD_OPT_TANGENT_SPACE
    kxvTangent = gl_NormalMatrix * tangent;
#if KXGLD_PROF_CALC_VTX_BINORMAL
    kxvBinormal = cross(N, kxvTangent);
#else
    kxvBinormal = gl_NormalMatrix * binormal;
#endif
#endif

    kxvColor = gl_Color;
#if KXGLD_OPT_LIGHTING
    vec3 Nn = normalize(N);
    vec3 V = -normalize(P);
    vec3 dif = vec3(0.0), amb = vec3(0.0), spe = vec3(0.0);
    kxLights(P, Nn, V, gl_FrontMaterial.shininess, dif, amb, spe);
    kxvDiffuse = kxMaterialColor(gl_FrontMaterial, dif, amb, gl_Color);
    kxvSpecular = spe * gl_FrontMaterial.specular.rgb;
#if KXGLD_OPT_TWOSIDED_LIGHTING
    dif = vec3(0.0);
    amb = vec3(0.0);
    spe = vec3(0.0);
    kxLights(P, -Nn, V, gl_BackMaterial.shininess, dif, amb, spe);
    kxvBackDiffuse = kxMaterialColor(gl_BackMaterial, dif, amb, gl_Color);
    kxvBackSpecular = spe * gl_BackMaterial.specular.rgb;
#endif
#else
    kxvDiffuse = gl_Color;
    kxvSpecular = vec3(0.0);
#if KXGLD_OPT_TWOSIDED_LIGHTING
    kxvBackDiffuse = gl_Color;
    kxvBackSpecular = vec3(0.0);
#endif
#endif

    kxTexCoords(P, N);

#if KXGLD_PROF_FOG_MODEL > 0
    float fogDistance = KXGLD_PROF_DISTANCE_FOG != 0 ? length(P) : abs(P.z);
#if KXGLD_PROF_FRAG_FOG
    kxvFog = fogDistance;
#elif KXGLD_PROF_FOG_MODEL == 1
    kxvFog = clamp((gl_Fog.end - fogDistance) * gl_Fog.scale, 0.0, 1.0);
#elif KXGLD_PROF_FOG_MODEL == 2
    kxvFog = clamp(exp(-gl_Fog.density * fogDistance), 0.0, 1.0);
#else
    kxvFog = clamp(exp(-(gl_Fog.density * fogDistance) * (gl_Fog.density * fogDistance)), 0.0, 1.0);
#endif
#endif
}
