// kxstdshader.frag - the KX standard fragment shader (GLSL 1.10).
//
// Takes the vertex shader's lit colour, adds the lights lit per fragment
// (all of them with a tangent-space normal map), then applies the maps on
// the units the define block names:
//   base: colour times mix(1, texel, kxgluTexBaseAlpha);
//   decal 1-3: texel over the colour by texel alpha times kxgluTexDecal*Alpha;
//   modulate: colour times texel; opacity: alpha times texel alpha;
//   user 1-8: colour times mix(1, texel, kxgluTexUser*Param);
//   specular: the specular term times texel; shininess: the exponent times
//   texel red times kxgluTexShininessLevel (specular lit per fragment);
//   add: texel times kxgluTexAddLevel added;
//   dual-paraboloid: the reflection in world space (kxgluDualParaboloidMatrix)
//   looked up in a map holding the front half on the left and the back half
//   on the right, times kxgluTexDualParaboloidLevel and the envmask texel's
//   red, added;
//   shadow maps: the colour tends to kxgluTexShadow*Color where shadowed;
// and the fog of FOG_MODEL: 0 none, 1 linear, 2 exp, 3 exp2 (gl_Fog), by
// eye depth or, with DISTANCE_FOG, eye distance; per fragment with FRAG_FOG.
// The user samplers are declared for user profiles' code.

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
#define KX_FRAGMENT_STAGE 1
#define KX_ALL_FRAGMENT KXGLD_OPT_TANGENT_SPACE
#if KXGLD_OPT_SPECULAR && KXGLD_PROF_VTX_SPECULAR && !KXGLD_OPT_TANGENT_SPACE
#define KX_VERTEX_SPECULAR 1
#else
#define KX_VERTEX_SPECULAR 0
#endif
// Lights left for this stage.
#if KXGLD_OPT_LIGHTING && (KXGLD_OPT_FRAG_LIGHTING || KXGLD_OPT_TANGENT_SPACE || (KXGLD_OPT_SPECULAR && !KX_VERTEX_SPECULAR))
#define KX_FRAGMENT_LIGHTS 1
#else
#define KX_FRAGMENT_LIGHTS 0
#endif

uniform int kxgluNumParallelLight;
uniform int kxgluNumPointLight;
uniform int kxgluNumSpotLight;
uniform float kxgluPointLightFallOffEnd[4];
uniform float kxgluPointLightFallOffScale[4];
uniform float kxgluSpotLightFallOffEnd[4];
uniform float kxgluSpotLightFallOffScale[4];
uniform float kxgluSpotLightAngleScale[4];

uniform float kxgluTexBaseAlpha;
uniform float kxgluTexDecalAlpha;
uniform float kxgluTexDecal2Alpha;
uniform float kxgluTexDecal3Alpha;
uniform float kxgluTexShininessLevel;
uniform float kxgluTexDualParaboloidLevel;
uniform float kxgluTexAddLevel;
uniform vec3 kxgluTexShadowColor;
uniform vec3 kxgluTexShadow2Color;
uniform float kxgluTexUser1Param;
uniform float kxgluTexUser2Param;
uniform float kxgluTexUser3Param;
uniform float kxgluTexUser4Param;
uniform float kxgluTexUser5Param;
uniform float kxgluTexUser6Param;
uniform float kxgluTexUser7Param;
uniform float kxgluTexUser8Param;
uniform mat3 kxgluDualParaboloidMatrix;
#if KXGLD_PROF_MAX_USER_UNIFORM > 0
uniform vec4 kxgluUserUniform[KXGLD_PROF_MAX_USER_UNIFORM];
#endif

varying vec3 kxvPosition;
varying vec3 kxvNormal;
varying vec4 kxvColor;
varying vec4 kxvDiffuse;
varying vec3 kxvSpecular;
#if KXGLD_OPT_TWOSIDED_LIGHTING
varying vec4 kxvBackDiffuse;
varying vec3 kxvBackSpecular;
#endif
#if KXGLD_PROF_FOG_MODEL > 0
varying float kxvFog;
#endif
#if KXGLD_OPT_TANGENT_SPACE
varying vec3 kxvTangent;
varying vec3 kxvBinormal;
#endif

#if KXGLD_OPT_TEX_NORMAL >= 0
uniform sampler2D kxgltexNormal;
varying vec2 kxvTexNormal;
#endif
#if KXGLD_OPT_TEX_BASE >= 0
uniform sampler2D kxgltexBase;
varying vec2 kxvTexBase;
#endif
#if KXGLD_OPT_TEX_DECAL >= 0
uniform sampler2D kxgltexDecal;
varying vec2 kxvTexDecal;
#endif
#if KXGLD_OPT_TEX_DECAL2 >= 0
uniform sampler2D kxgltexDecal2;
varying vec2 kxvTexDecal2;
#endif
#if KXGLD_OPT_TEX_DECAL3 >= 0
uniform sampler2D kxgltexDecal3;
varying vec2 kxvTexDecal3;
#endif
#if KXGLD_OPT_TEX_SPECULAR >= 0
uniform sampler2D kxgltexSpecular;
varying vec2 kxvTexSpecular;
#endif
#if KXGLD_OPT_TEX_SHININESS >= 0
uniform sampler2D kxgltexShininess;
varying vec2 kxvTexShininess;
#endif
#if KXGLD_OPT_TEX_ENVMASK >= 0
uniform sampler2D kxgltexEnvMask;
varying vec2 kxvTexEnvMask;
#endif
#if KXGLD_OPT_TEX_MODULATE >= 0
uniform sampler2D kxgltexModulate;
varying vec2 kxvTexModulate;
#endif
#if KXGLD_OPT_TEX_ADD >= 0
uniform sampler2D kxgltexAdd;
varying vec2 kxvTexAdd;
#endif
#if KXGLD_OPT_TEX_OPACITY >= 0
uniform sampler2D kxgltexOpacity;
varying vec2 kxvTexOpacity;
#endif
#if KXGLD_OPT_TEX_USER1 >= 0
uniform sampler2D kxgltexUser1;
varying vec2 kxvTexUser1;
#endif
#if KXGLD_OPT_TEX_USER2 >= 0
uniform sampler2D kxgltexUser2;
varying vec2 kxvTexUser2;
#endif
#if KXGLD_OPT_TEX_USER3 >= 0
uniform sampler2D kxgltexUser3;
varying vec2 kxvTexUser3;
#endif
#if KXGLD_OPT_TEX_USER4 >= 0
uniform sampler2D kxgltexUser4;
varying vec2 kxvTexUser4;
#endif
#if KXGLD_OPT_TEX_USER5 >= 0
uniform sampler2D kxgltexUser5;
varying vec2 kxvTexUser5;
#endif
#if KXGLD_OPT_TEX_USER6 >= 0
uniform sampler2D kxgltexUser6;
varying vec2 kxvTexUser6;
#endif
#if KXGLD_OPT_TEX_USER7 >= 0
uniform sampler2D kxgltexUser7;
varying vec2 kxvTexUser7;
#endif
#if KXGLD_OPT_TEX_USER8 >= 0
uniform sampler2D kxgltexUser8;
varying vec2 kxvTexUser8;
#endif
#if KXGLD_OPT_TEX_DUALPARABOLOID >= 0
uniform sampler2D kxgltexDualParaboloid;
#endif
#if KXGLD_OPT_TEX_SHADOW >= 0
uniform sampler2DShadow kxgltexShadow;
varying vec4 kxvShadow;
#endif
#if KXGLD_OPT_TEX_SHADOW2 >= 0
uniform sampler2DShadow kxgltexShadow2;
varying vec4 kxvShadow2;
#endif
#if KXGLD_OPT_TEX_SAMPLER2D1 >= 0
uniform sampler2D kxgltexUserSampler2D1;
#endif
#if KXGLD_OPT_TEX_SAMPLER2D2 >= 0
uniform sampler2D kxgltexUserSampler2D2;
#endif
#if KXGLD_OPT_TEX_SAMPLER3D1 >= 0
uniform sampler3D kxgltexUserSampler3D1;
#endif
#if KXGLD_OPT_TEX_SAMPLER3D2 >= 0
uniform sampler3D kxgltexUserSampler3D2;
#endif
#if KXGLD_OPT_TEX_SAMPLERCUBE1 >= 0
uniform samplerCube kxgltexUserSamplerCube1;
#endif
#if KXGLD_OPT_TEX_SAMPLERCUBE2 >= 0
uniform samplerCube kxgltexUserSamplerCube2;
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

// Front half on the left, back half on the right.
vec2 kxDualParaboloid(vec3 r)
{
    vec2 st = r.z >= 0.0 ? r.xy / (1.0 + r.z) : vec2(-r.x, r.y) / (1.0 - r.z);
    st = clamp(st * 0.5 + 0.5, 0.0, 1.0);
    return vec2(st.x * 0.5 + (r.z >= 0.0 ? 0.0 : 0.5), st.y);
}

void main()
{
    vec3 P = kxvPosition;
    vec3 N = normalize(kxvNormal);
#if KXGLD_OPT_TANGENT_SPACE
    vec4 nt = texture2D(kxgltexNormal, kxvTexNormal);
#if KXGLD_OPT_NORMALMAP_AXLY
    // X in alpha, Y in green; Z completes the unit vector.
    vec2 nxy = vec2(nt.a, nt.g) * 2.0 - 1.0;
    vec3 n = vec3(nxy, sqrt(max(1.0 - dot(nxy, nxy), 0.0)));
#else
    vec3 n = nt.rgb * 2.0 - 1.0;
#endif
    N = normalize(normalize(kxvTangent) * n.x + normalize(kxvBinormal) * n.y + N * n.z);
#endif
    vec4 color = kxvDiffuse;
    vec3 specular = kxvSpecular;
#if KXGLD_OPT_TWOSIDED_LIGHTING
    if (!gl_FrontFacing) {
        N = -N;
        color = kxvBackDiffuse;
        specular = kxvBackSpecular;
    }
#endif
    vec3 V = -normalize(P);

#if KX_FRAGMENT_LIGHTS
    float shininess = gl_FrontMaterial.shininess;
#if KXGLD_OPT_TEX_SHININESS >= 0
    shininess = max(shininess * texture2D(kxgltexShininess, kxvTexShininess).r * kxgluTexShininessLevel, 1.0);
#endif
    vec3 dif = vec3(0.0);
    vec3 amb = vec3(0.0);
    vec3 spe = vec3(0.0);
    kxLights(P, N, V, shininess, dif, amb, spe);
#if KXGLD_OPT_TWOSIDED_LIGHTING
    if (!gl_FrontFacing) {
        color.rgb += kxMaterialColor(gl_BackMaterial, dif, amb, kxvColor).rgb;
        specular += spe * gl_BackMaterial.specular.rgb;
    } else
#endif
    {
        color.rgb += kxMaterialColor(gl_FrontMaterial, dif, amb, kxvColor).rgb;
        specular += spe * gl_FrontMaterial.specular.rgb;
    }
#endif

#if KXGLD_OPT_TEX_BASE >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexBase, kxvTexBase), kxgluTexBaseAlpha);
#endif
#if KXGLD_OPT_TEX_DECAL >= 0
    vec4 decal = texture2D(kxgltexDecal, kxvTexDecal);
    color.rgb = mix(color.rgb, decal.rgb, decal.a * kxgluTexDecalAlpha);
#endif
#if KXGLD_OPT_TEX_DECAL2 >= 0
    vec4 decal2 = texture2D(kxgltexDecal2, kxvTexDecal2);
    color.rgb = mix(color.rgb, decal2.rgb, decal2.a * kxgluTexDecal2Alpha);
#endif
#if KXGLD_OPT_TEX_DECAL3 >= 0
    vec4 decal3 = texture2D(kxgltexDecal3, kxvTexDecal3);
    color.rgb = mix(color.rgb, decal3.rgb, decal3.a * kxgluTexDecal3Alpha);
#endif
#if KXGLD_OPT_TEX_MODULATE >= 0
    color *= texture2D(kxgltexModulate, kxvTexModulate);
#endif
#if KXGLD_OPT_TEX_OPACITY >= 0
    color.a *= texture2D(kxgltexOpacity, kxvTexOpacity).a;
#endif
#if KXGLD_OPT_TEX_USER1 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser1, kxvTexUser1), kxgluTexUser1Param);
#endif
#if KXGLD_OPT_TEX_USER2 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser2, kxvTexUser2), kxgluTexUser2Param);
#endif
#if KXGLD_OPT_TEX_USER3 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser3, kxvTexUser3), kxgluTexUser3Param);
#endif
#if KXGLD_OPT_TEX_USER4 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser4, kxvTexUser4), kxgluTexUser4Param);
#endif
#if KXGLD_OPT_TEX_USER5 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser5, kxvTexUser5), kxgluTexUser5Param);
#endif
#if KXGLD_OPT_TEX_USER6 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser6, kxvTexUser6), kxgluTexUser6Param);
#endif
#if KXGLD_OPT_TEX_USER7 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser7, kxvTexUser7), kxgluTexUser7Param);
#endif
#if KXGLD_OPT_TEX_USER8 >= 0
    color *= mix(vec4(1.0), texture2D(kxgltexUser8, kxvTexUser8), kxgluTexUser8Param);
#endif
#if KXGLD_OPT_TEX_SPECULAR >= 0
    specular *= texture2D(kxgltexSpecular, kxvTexSpecular).rgb;
#endif
    color.rgb += specular;
#if KXGLD_OPT_TEX_ADD >= 0
    color.rgb += texture2D(kxgltexAdd, kxvTexAdd).rgb * kxgluTexAddLevel;
#endif
#if KXGLD_OPT_TEX_DUALPARABOLOID >= 0
    vec3 r = kxgluDualParaboloidMatrix * reflect(-V, N);
    vec3 env = texture2D(kxgltexDualParaboloid, kxDualParaboloid(normalize(r))).rgb * kxgluTexDualParaboloidLevel;
#if KXGLD_OPT_TEX_ENVMASK >= 0
    env *= texture2D(kxgltexEnvMask, kxvTexEnvMask).r;
#endif
    color.rgb += env;
#endif
#if KXGLD_OPT_TEX_SHADOW >= 0
    color.rgb *= mix(kxgluTexShadowColor, vec3(1.0), shadow2DProj(kxgltexShadow, kxvShadow).r);
#endif
#if KXGLD_OPT_TEX_SHADOW2 >= 0
    color.rgb *= mix(kxgluTexShadow2Color, vec3(1.0), shadow2DProj(kxgltexShadow2, kxvShadow2).r);
#endif

#if KXGLD_PROF_FOG_MODEL > 0
#if KXGLD_PROF_FRAG_FOG
    float z = kxvFog;
#if KXGLD_PROF_FOG_MODEL == 1
    float fog = clamp((gl_Fog.end - z) * gl_Fog.scale, 0.0, 1.0);
#elif KXGLD_PROF_FOG_MODEL == 2
    float fog = clamp(exp(-gl_Fog.density * z), 0.0, 1.0);
#else
    float fog = clamp(exp(-(gl_Fog.density * z) * (gl_Fog.density * z)), 0.0, 1.0);
#endif
#else
    float fog = kxvFog;
#endif
    color.rgb = mix(gl_Fog.color.rgb, color.rgb, fog);
#endif
    gl_FragColor = color;
}
