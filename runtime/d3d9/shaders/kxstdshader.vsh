// kxstdshader.vsh - the KX standard vertex shader of the Direct3D 9 build,
// in the device layer's GLSL 1.10 dialect (entry point "main").
//
// The library defines KXD_PROF_* from its settings, KXD_OPT_* from the
// meshset's profile (KXD_OPT_TEX_<map> is the map's texture unit, -1 when
// absent; KXD_OPT_TEXCOORD_<map> its coordinate source: a set 0..7, -1 a
// sphere map, -2 projected from the clip position) and KXD_USER_PROFILE*.
//
// Lights: u_LightSource holds the parallel lights, then the point lights,
// then the spot lights (u_Num*Light of each). This stage lights what the
// pixel stage does not: the first KX_FRAGP parallel and KX_FRAGQ point
// lights are lit per pixel (all parallel and point lights with a normal map).

#if KXD_PROF_MAX_PARALLEL_LIGHT > 4
#define KX_MAXP 4
#else
#define KX_MAXP KXD_PROF_MAX_PARALLEL_LIGHT
#endif
#if KXD_PROF_MAX_POINT_LIGHT > 4
#define KX_MAXQ 4
#else
#define KX_MAXQ KXD_PROF_MAX_POINT_LIGHT
#endif
#if KXD_PROF_MAX_SPOT_LIGHT > 4
#define KX_MAXS 4
#else
#define KX_MAXS KXD_PROF_MAX_SPOT_LIGHT
#endif
#if KX_MAXP + KX_MAXQ + KX_MAXS > 8
#define KX_RECORDS 8
#else
#define KX_RECORDS (KX_MAXP + KX_MAXQ + KX_MAXS)
#endif
#if KXD_OPT_TANGENT_SPACE
#define KX_FRAGP KX_MAXP
#define KX_FRAGQ KX_MAXQ
#else
#define KX_FRAGP KXD_OPT_NUM_FRAG_PARALLEL_LIGHT
#define KX_FRAGQ KXD_OPT_NUM_FRAG_POINT_LIGHT
#endif
#define KX_LIT (KXD_OPT_LIGHTING && KX_RECORDS > 0)

attribute vec4 a_Position;
attribute vec4 a_Normal;
attribute vec4 a_Color;
attribute vec4 a_Color1;
attribute vec4 a_TexCoord0;
attribute vec4 a_TexCoord1;
attribute vec4 a_TexCoord2;
attribute vec4 a_TexCoord3;
attribute vec4 a_TexCoord4;
attribute vec4 a_TexCoord5;
attribute vec4 a_TexCoord6;
attribute vec4 a_TexCoord7;
attribute vec4 a_BlendWeight;
attribute vec4 a_BlendIndices;
attribute vec4 a_Tangent;
attribute vec4 a_Binormal;

struct KxMaterial {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 emission;
    float shininess;
};
struct KxLightSource {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;
    vec4 halfVector;
    vec4 spotDirection;
    float spotExponent;
    float spotCutoff;
    float spotCosCutoff;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
};
struct KxFog {
    vec4 color;
    float density;
    float start;
    float end;
    float scale;
};

#if KXD_OPT_VTX_TFM_MODE == 0
uniform mat4 u_ModelViewMatrix;
uniform mat4 u_NormalMatrix;
uniform mat4 u_ModelViewProjectionMatrix;
#else
uniform mat4 u_ModelViewBoneMatrix[16];
uniform mat4 u_ModelViewBoneNormalMatrix[16];
uniform mat4 u_ProjectionMatrix;
#endif
#if KXD_OPT_MAX_TEXMAP > 0
uniform mat4 u_TextureMatrix[KXD_OPT_MAX_TEXMAP];
#endif
uniform KxMaterial u_FrontMaterial;
uniform vec4 u_FrontLightModelProduct;
#if KXD_PROF_FOG_MODEL != 0
uniform KxFog u_Fog;
#endif
#if KX_RECORDS > 0
uniform KxLightSource u_LightSource[KX_RECORDS];
#endif
uniform int u_NumParallelLight;
uniform int u_NumPointLight;
uniform int u_NumSpotLight;
#if KX_MAXQ > 0
uniform float u_PointLightFallOffEnd[4];
uniform float u_PointLightFallOffScale[4];
#endif
#if KX_MAXS > 0
uniform float u_SpotLightFallOffEnd[4];
uniform float u_SpotLightFallOffScale[4];
uniform float u_SpotLightAngleScale[4];
#endif

varying vec3 v_Position;    // eye space
varying vec3 v_Normal;      // eye space
varying vec4 v_Color;       // lit colour (or the unlit one)
varying vec4 v_BackColor;   // lit with the reversed normal
varying vec4 v_Specular;    // specular of this stage's lights
varying vec4 v_MatDiffuse;  // the diffuse colour the pixel lights use
varying vec3 v_MatSpecular;  // the specular colour the lights use
varying vec2 v_LightCounts;  // parallel and point lights, for the pixel stage
varying vec3 v_Tangent;
varying vec3 v_Binormal;
varying float v_Fog;        // fog factor, or the distance with FRAG_FOG

float kxFallOff(int mode, float d, float end, float scale, float c, float l, float q)
{
    float a = 1.0;
    if (mode == 1 || mode == 3) a *= clamp((end - d) * scale, 0.0, 1.0);
    if (mode == 2 || mode == 3) a /= max(c + l * d + q * d * d, 1.0e-6);
    return a;
}

#if KX_RECORDS > 0
// Light record i of kind 0 parallel, 1 point, 2 spot (the j-th of its kind).
void kxLight(int i, int kind, int j, vec3 P, vec3 N, vec3 V, float shininess, inout vec3 dif, inout vec3 spe)
{
    vec3 L = u_LightSource[i].position.xyz;
    float a = 1.0;
    if (kind == 0) {
        L = normalize(L);
    } else {
        L -= P;
        float d = length(L);
        L /= max(d, 1.0e-6);
        float c = u_LightSource[i].constantAttenuation, l = u_LightSource[i].linearAttenuation,
              q = u_LightSource[i].quadraticAttenuation;
#if KX_MAXQ > 0
        if (kind == 1)
            a = kxFallOff(KXD_PROF_POINTLIGHT_DISTATTEN, d, u_PointLightFallOffEnd[j], u_PointLightFallOffScale[j], c,
                          l, q);
#endif
#if KX_MAXS > 0
        if (kind == 2) {
            a = kxFallOff(KXD_PROF_SPOTLIGHT_DISTATTEN, d, u_SpotLightFallOffEnd[j], u_SpotLightFallOffScale[j], c, l,
                          q);
            // 1 inside the inner cone, 0 outside the outer one.
            float cosine = dot(-L, normalize(u_LightSource[i].spotDirection.xyz));
            float cone = clamp((u_LightSource[i].spotCosCutoff - cosine) * u_SpotLightAngleScale[j], 0.0, 1.0);
            a *= pow(cone, u_LightSource[i].spotExponent);
        }
#endif
    }
    float nl = max(dot(N, L), 0.0);
    dif += u_LightSource[i].diffuse.rgb * (nl * a);
#if KXD_PROF_LIGHT_AMBIENT
    dif += u_LightSource[i].ambient.rgb * a;
#endif
#if KXD_OPT_SPECULAR
    if (nl > 0.0) spe += u_LightSource[i].specular.rgb * (pow(max(dot(N, normalize(L + V)), 0.0), shininess) * a);
#endif
}

// The lights this stage handles, for one normal.
void kxVertexLights(vec3 P, vec3 N, inout vec3 dif, inout vec3 spe)
{
    vec3 V = -normalize(P);
    float shininess = u_FrontMaterial.shininess;
    int np = u_NumParallelLight, nq = u_NumPointLight, ns = u_NumSpotLight;
    for (int k = KX_FRAGP; k < KX_MAXP; ++k)
        if (k < np) kxLight(k, 0, k, P, N, V, shininess, dif, spe);
    for (int k = KX_FRAGQ; k < KX_MAXQ; ++k)
        if (k < nq && np + k < KX_RECORDS) kxLight(np + k, 1, k, P, N, V, shininess, dif, spe);
    for (int k = 0; k < KX_MAXS; ++k)
        if (k < ns && np + nq + k < KX_RECORDS) kxLight(np + nq + k, 2, k, P, N, V, shininess, dif, spe);
}
#endif

vec4 kxCoordinateSet(int set)
{
    if (set == 1) return a_TexCoord1;
    if (set == 2) return a_TexCoord2;
    if (set == 3) return a_TexCoord3;
    if (set == 4) return a_TexCoord4;
    if (set == 5) return a_TexCoord5;
    if (set == 6) return a_TexCoord6;
    if (set == 7) return a_TexCoord7;
    return a_TexCoord0;
}

#if KXD_OPT_MAX_TEXMAP > 0
// A map's coordinates through its stage's texture matrix; two-component
// coordinates take the translation from the matrix's third column.
vec4 kxMapCoordinates(int source, int unit, vec3 eye, vec3 N, vec4 clip)
{
    vec4 c;
    if (source == -1) {
        vec3 r = reflect(normalize(eye), N);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        c = vec4(r.x / m + 0.5, r.y / m + 0.5, 1.0, 0.0);
    } else if (source == -2) {
        c = vec4(clip.x, clip.y, clip.w, clip.w);
        return vec4((u_TextureMatrix[unit] * vec4(c.xy, 0.0, c.w)).xy, 0.0, clip.w);
    } else {
        c = vec4(kxCoordinateSet(source).xy, 1.0, 0.0);
    }
    return vec4((u_TextureMatrix[unit] * c).xy, 0.0, 1.0);
}
#endif

void main()
{
    vec4 position = vec4(a_Position.xyz, 1.0);
    vec3 normal = a_Normal.xyz;
    vec3 tangent = a_Tangent.xyz;
#if KXD_OPT_VTX_TFM_MODE == 0
    vec4 eye = u_ModelViewMatrix * position;
    vec3 N = (u_NormalMatrix * vec4(normal, 0.0)).xyz;
    vec3 T = (u_NormalMatrix * vec4(tangent, 0.0)).xyz;
    vec3 B = (u_NormalMatrix * vec4(a_Binormal.xyz, 0.0)).xyz;
    gl_Position = u_ModelViewProjectionMatrix * position;
#else
    vec4 w = vec4(a_BlendWeight.xyz, 1.0 - a_BlendWeight.x - a_BlendWeight.y - a_BlendWeight.z);
#if KXD_OPT_VTX_TFM_MODE == 2
    vec4 index = a_BlendIndices;
#else
    vec4 index = vec4(0.0, 1.0, 2.0, 3.0);
#endif
    vec4 eye = vec4(0.0);
    vec3 N = vec3(0.0), T = vec3(0.0), B = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int b = int(index[k] + 0.5);
        eye += w[k] * (u_ModelViewBoneMatrix[b] * position);
        mat4 n = u_ModelViewBoneNormalMatrix[b];
        N += w[k] * (n * vec4(normal, 0.0)).xyz;
        T += w[k] * (n * vec4(tangent, 0.0)).xyz;
        B += w[k] * (n * vec4(a_Binormal.xyz, 0.0)).xyz;
    }
#if KXD_PROF_NO_SCALE_ENVELOPE
    eye = vec4(eye.xyz / max(eye.w, 1.0e-6), 1.0);
#endif
    gl_Position = u_ProjectionMatrix * eye;
#endif
#if KXD_PROF_NORMALIZE_VTX_NORMAL || KXD_PROF_RESCALE_NORMAL
    N = normalize(N);
#endif
#if KXD_OPT_VTX_REVERSE_TANGENT
    T = -T;
#endif
#if KXD_PROF_CALC_VTX_BINORMAL
    B = cross(N, T);
#endif
    v_Position = eye.xyz;
    v_Normal = N;
    v_Tangent = T;
    v_Binormal = B;

    vec4 diffuse = u_FrontMaterial.diffuse;
#if KXD_OPT_VTX_COLOR
    diffuse = a_Color;
#endif
    v_MatDiffuse = diffuse;
    // The second vertex colour is the vertex's specular colour: it tints the
    // material's specular light, the only place where it shows.
#if KXD_OPT_LIGHTING && KXD_OPT_SPECULAR
    vec3 matSpecular = u_FrontMaterial.specular.rgb;
#if KXD_OPT_VTX_COLOR_SPECULAR
    matSpecular *= a_Color1.rgb;
#endif
#else
    vec3 matSpecular = vec3(0.0);
#endif
    v_MatSpecular = matSpecular;
    v_Specular = vec4(0.0);
    v_LightCounts = vec2(float(u_NumParallelLight), float(u_NumPointLight));
#if KXD_OPT_LIGHTING
    vec3 dif = vec3(0.0), spe = vec3(0.0), backDif = vec3(0.0), backSpe = vec3(0.0);
#if KX_RECORDS > 0
    kxVertexLights(eye.xyz, N, dif, spe);
#if KXD_OPT_TWOSIDED_LIGHTING
    kxVertexLights(eye.xyz, -N, backDif, backSpe);
#endif
#endif
#if KXD_OPT_FRAG_LIGHTING
    vec3 base = vec3(0.0);
#else
    vec3 base = u_FrontLightModelProduct.rgb;
#endif
    v_Color = vec4(base + dif * diffuse.rgb, diffuse.a);
    v_BackColor = vec4(base + backDif * diffuse.rgb, diffuse.a);
    v_Specular.rgb += spe * matSpecular;
#else
    v_Color = diffuse;
    v_BackColor = diffuse;
#endif

#if KXD_PROF_FOG_MODEL != 0
#if KXD_PROF_DISTANCE_FOG
    float distance = length(eye.xyz);
#else
    float distance = -eye.z;
#endif
#if KXD_PROF_FRAG_FOG
    v_Fog = distance;
#else
    v_Fog = clamp((u_Fog.end - distance) * u_Fog.scale, 0.0, 1.0);
#endif
#else
    v_Fog = 1.0;
#endif


    vec4 clip = gl_Position;
#if KXD_OPT_TEX_NORMAL >= 0
    gl_TexCoord[KXD_OPT_TEX_NORMAL] = kxMapCoordinates(KXD_OPT_TEXCOORD_NORMAL, KXD_OPT_TEX_NORMAL, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_BASE >= 0
    gl_TexCoord[KXD_OPT_TEX_BASE] = kxMapCoordinates(KXD_OPT_TEXCOORD_BASE, KXD_OPT_TEX_BASE, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_DECAL >= 0
    gl_TexCoord[KXD_OPT_TEX_DECAL] = kxMapCoordinates(KXD_OPT_TEXCOORD_DECAL, KXD_OPT_TEX_DECAL, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_DECAL2 >= 0
    gl_TexCoord[KXD_OPT_TEX_DECAL2] = kxMapCoordinates(KXD_OPT_TEXCOORD_DECAL2, KXD_OPT_TEX_DECAL2, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_DECAL3 >= 0
    gl_TexCoord[KXD_OPT_TEX_DECAL3] = kxMapCoordinates(KXD_OPT_TEXCOORD_DECAL3, KXD_OPT_TEX_DECAL3, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_SPECULAR >= 0
    gl_TexCoord[KXD_OPT_TEX_SPECULAR] =
        kxMapCoordinates(KXD_OPT_TEXCOORD_SPECULAR, KXD_OPT_TEX_SPECULAR, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_SHININESS >= 0
    gl_TexCoord[KXD_OPT_TEX_SHININESS] =
        kxMapCoordinates(KXD_OPT_TEXCOORD_SHININESS, KXD_OPT_TEX_SHININESS, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_ENVMASK >= 0
    gl_TexCoord[KXD_OPT_TEX_ENVMASK] = kxMapCoordinates(KXD_OPT_TEXCOORD_ENVMASK, KXD_OPT_TEX_ENVMASK, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_MODULATE >= 0
    gl_TexCoord[KXD_OPT_TEX_MODULATE] =
        kxMapCoordinates(KXD_OPT_TEXCOORD_MODULATE, KXD_OPT_TEX_MODULATE, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_ADD >= 0
    gl_TexCoord[KXD_OPT_TEX_ADD] = kxMapCoordinates(KXD_OPT_TEXCOORD_ADD, KXD_OPT_TEX_ADD, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_OPACITY >= 0
    gl_TexCoord[KXD_OPT_TEX_OPACITY] = kxMapCoordinates(KXD_OPT_TEXCOORD_OPACITY, KXD_OPT_TEX_OPACITY, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER1 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER1] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER1, KXD_OPT_TEX_USER1, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER2 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER2] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER2, KXD_OPT_TEX_USER2, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER3 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER3] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER3, KXD_OPT_TEX_USER3, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER4 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER4] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER4, KXD_OPT_TEX_USER4, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER5 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER5] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER5, KXD_OPT_TEX_USER5, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER6 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER6] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER6, KXD_OPT_TEX_USER6, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER7 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER7] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER7, KXD_OPT_TEX_USER7, eye.xyz, N, clip);
#endif
#if KXD_OPT_TEX_USER8 >= 0
    gl_TexCoord[KXD_OPT_TEX_USER8] = kxMapCoordinates(KXD_OPT_TEXCOORD_USER8, KXD_OPT_TEX_USER8, eye.xyz, N, clip);
#endif
    // Shadow maps are projected from the eye position.
#if KXD_OPT_TEX_SHADOW >= 0
    gl_TexCoord[KXD_OPT_TEX_SHADOW] = u_TextureMatrix[KXD_OPT_TEX_SHADOW] * vec4(eye.xyz, 1.0);
#endif
#if KXD_OPT_TEX_SHADOW2 >= 0
    gl_TexCoord[KXD_OPT_TEX_SHADOW2] = u_TextureMatrix[KXD_OPT_TEX_SHADOW2] * vec4(eye.xyz, 1.0);
#endif
}
