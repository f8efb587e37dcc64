/*
 * Holds the renderer's GLSL as text and assembles it for a dialect. The mesh and depth stages are
 * joined on first request from a shared block (vertex inputs or noise functions) and a main body;
 * the post-processing and resolve stages are single literals. Compose puts the version, precision
 * statements and defines ahead of a body, and the #if branches inside then pick the variant. The
 * two stages of one program need the same SHADOW_TAPS, VERTEX_LIGHT and DISSOLVE, since these
 * decide which varyings each side declares.
 */
#include "engine/render/Shaders.h"

namespace engine {
namespace {

// The per-vertex and per-instance inputs of every mesh program.
const char* const kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iParams;
)";

// Value noise over an integer lattice hash: the same pattern on every GPU, stable in object space so
// that a dissolving figure does not swim as it moves.
const char* const kNoise = R"(
float LatticeHash(ivec3 c) {
    uvec3 q = uvec3(c) * uvec3(1597334673u, 3812015801u, 2798796415u);
    uint n = (q.x ^ q.y ^ q.z) * 1597334673u;
    return float(n >> 8) * (1.0 / 16777216.0);
}
float ValueNoise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    ivec3 c = ivec3(i);
    float x00 = mix(LatticeHash(c), LatticeHash(c + ivec3(1, 0, 0)), f.x);
    float x10 = mix(LatticeHash(c + ivec3(0, 1, 0)), LatticeHash(c + ivec3(1, 1, 0)), f.x);
    float x01 = mix(LatticeHash(c + ivec3(0, 0, 1)), LatticeHash(c + ivec3(1, 0, 1)), f.x);
    float x11 = mix(LatticeHash(c + ivec3(0, 1, 1)), LatticeHash(c + ivec3(1, 1, 1)), f.x);
    return mix(mix(x00, x10, f.y), mix(x01, x11, f.y), f.z);
}
// In [0, 1): a dissolve value of 1 cuts every fragment, 0 none.
float DissolveNoise(vec3 p) {
    float n = 0.65 * ValueNoise(p) + 0.35 * ValueNoise(p * 2.7 + vec3(17.0));
    return clamp(smoothstep(0.18, 0.82, n), 0.0, 0.999);
}
)";

// The cofactor matrix is the inverse transpose times the determinant, so its sign flips under
// mirroring: a scale of (-1, 1, 1) gives cofactors (1, -1, -1), and handedness -1 turns them into
// (-1, 1, 1), which keeps normals facing outwards. VERTEX_LIGHT takes vColor as linear light and
// applies the display power itself, so it belongs with LINEAR_ALBEDO. The shadow lookup point
// moves 1.5 texels along the normal where the surface faces the light and 3.5 where the light
// grazes it; a vanished normal moves it nowhere. The last step maps clip space's -1 to 1 onto the
// texture's 0 to 1.
const char* const kSurfaceVertexMain = R"(
uniform mat4 uViewProj;
#if SHADOW_TAPS > 0
uniform mat4 uLightViewProj;
uniform vec4 uShadow;         // as the fragment stage's
out vec3 vShadowPos;          // in the shadow map: x, y and the depth the light sees
#endif
#if SHADOW_TAPS > 0 || defined(VERTEX_LIGHT)
uniform vec3 uLightDir;
#endif
#if defined(VERTEX_LIGHT)
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vLit;                // the lit colour as it shows on screen
#if SHADOW_TAPS > 0
out vec3 vShade;              // and out of the sun
#endif
#endif

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;  // in linear light where LINEAR_ALBEDO is defined, else as authored
out vec2 vUv;
out vec3 vLocalPos;
flat out vec4 vParams;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix carries normals through any scale, a zero one included (the normal then
    // vanishes and the fragment stage falls back to the face's own).
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
    vWorldPos = world.xyz;
    vNormal = cofactor * aNormal * handedness;
    vColor = aColor * iColor;
#if defined(LINEAR_ALBEDO)
    // Once a vertex rather than once a pixel: (a b)^2.2 = a^2.2 b^2.2, so a texture still multiplies in.
    vColor.rgb = pow(max(vColor.rgb, vec3(0.0)), vec3(2.2));
#endif
#if defined(VERTEX_LIGHT)
    // A flat face's light is the same all over it: its corners' is its pixels'. The display power
    // multiplies through, so a texture still multiplies in afterwards; a shadow's soft edge mixes the
    // sunlit and the shaded colour on screen rather than in linear light.
    vec3 ln = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : vec3(0.0);
    float lndl = max(dot(ln, -uLightDir), 0.0);
    vec3 lambient = mix(uGroundAmbient, uSkyAmbient, ln.y * 0.5 + 0.5);
    vLit = pow(max(vColor.rgb * (lambient + uLightColor * lndl), vec3(0.0)), vec3(1.0 / 2.2));
#if SHADOW_TAPS > 0
    vShade = pow(max(vColor.rgb * lambient, vec3(0.0)), vec3(1.0 / 2.2));
#endif
#endif
    vUv = aUv;
    vLocalPos = aPosition;
    vParams = iParams;
#if SHADOW_TAPS > 0
    // Pushed off the surface along its normal, more so where the light grazes it: no acne. Once a
    // vertex: the light's projection is affine, so the point interpolates exactly.
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : vec3(0.0);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec4 s = uLightViewProj * vec4(world.xyz + n * uShadow.y * (1.5 + 2.0 * (1.0 - ndl)), 1.0);
    vShadowPos = s.xyz / s.w * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

// Lit expects linear albedo and returns display colour, so the lit and dissolve variants need
// LINEAR_ALBEDO. The unlit and transparent ones write albedo as it is and need authored colours;
// selection converts for itself. Points outside the shadow map count as sunlit. At strength 0.8, a
// receiving instance (vParams.y of 1) in full shadow keeps 0.2 of the sun; with vParams.y at 0 it
// keeps all of it. The selection rim starts where normal and view direction have a dot product
// below 0.7 and is full at 0.1. A dissolve value of 0.5 discards noise below 0.5 and fades the
// glow out by 0.59.
const char* const kSurfaceFragmentMain = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vLocalPos;
flat in vec4 vParams;
#if SHADOW_TAPS > 0
in vec3 vShadowPos;
#endif
#if defined(VERTEX_LIGHT)
in vec3 vLit;
#if SHADOW_TAPS > 0
in vec3 vShade;
#endif
#endif

uniform vec3 uLightDir;       // the way the light travels
uniform vec3 uLightColor;     // colour times intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform int uOrthographic;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;         // x strength, y texel in world units, w depth bias
uniform sampler2D uMainTex;   // only where TEXTURED is defined
uniform vec3 uEdgeColor;

layout(location = 0) out vec4 fragColor;

vec3 SurfaceNormal() {
    if (dot(vNormal, vNormal) > 1e-12) return normalize(vNormal);
    // No normal (or a squashed object): the face's own, towards the viewer.
    return normalize(cross(dFdy(vWorldPos), dFdx(vWorldPos)));
}

// SHADOW_TAPS: 0 no shadows, 1 one hardware 2 x 2 comparison, whose edge is a texel of the map wide
// (soft shadows come from a coarser map).
float ShadowLight() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 c = vShadowPos;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float lit = texture(uShadowMap, vec3(c.xy, c.z - uShadow.w));
    // Strength, and whether this instance receives shadows at all.
    return mix(1.0, lit, uShadow.x * vParams.y);
#endif
}

// Colours are authored as they show on screen; light adds up in linear space, which keeps the
// shaded sides soft.
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// `albedo` in linear light.
vec3 Lit(vec3 albedo, vec3 n) {
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    return ToDisplay(albedo * (ambient + uLightColor * (ndl * ShadowLight())));
}

vec3 ViewDir() {
    return uOrthographic != 0 ? -uCameraForward : normalize(uCameraPos - vWorldPos);
}

void main() {
#if defined(VERTEX_LIGHT)
#if SHADOW_TAPS > 0
    vec3 lit = mix(vShade, vLit, ShadowLight());
#else
    vec3 lit = vLit;
#endif
#if defined(TEXTURED)
    lit *= texture(uMainTex, vUv).rgb;
#endif
    fragColor = vec4(lit, 1.0);
#else
    vec4 albedo = vColor;
#if defined(TEXTURED)
    vec4 texel = texture(uMainTex, vUv);
#if defined(LINEAR_ALBEDO)
    texel.rgb = ToLinear(texel.rgb);
#endif
    albedo *= texel;
#endif
    vec3 n = SurfaceNormal();
#if defined(SHADE_UNLIT)
    fragColor = vec4(albedo.rgb, 1.0);
#elif defined(SHADE_TRANSPARENT)
    fragColor = albedo;
#elif defined(SHADE_SELECTION)
    // A little darker than the colour itself, so that a bright rim stands out even on white.
    float rim = smoothstep(0.3, 0.9, 1.0 - max(dot(n, ViewDir()), 0.0));
    vec3 glow = min(albedo.rgb + vec3(0.5), vec3(1.0)) * 1.2;
    fragColor = vec4(mix(Lit(ToLinear(albedo.rgb * 0.78), n), glow, rim), 1.0);
#elif defined(SHADE_DISSOLVE)
    float cut = vParams.x;
    float noise = DissolveNoise(vLocalPos * vParams.z);
    if (noise < cut) discard;
    // A glowing band just above the cut, only while it dissolves.
    float edge = (1.0 - smoothstep(cut, cut + 0.09, noise)) * step(0.001, cut);
    fragColor = vec4(mix(Lit(albedo.rgb, n), uEdgeColor, edge), 1.0);
#else
    fragColor = vec4(Lit(albedo.rgb, n), 1.0);
#endif
#endif  // VERTEX_LIGHT
}
)";

// DISSOLVE: casters cut away as their surface is; without it nothing is discarded, which lets the
// depth test run before the fragment stage.
const char* const kDepthVertexMain = R"(
uniform mat4 uViewProj;
#if defined(DISSOLVE)
out vec3 vLocalPos;
flat out vec4 vParams;
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
#if defined(DISSOLVE)
    vLocalPos = aPosition;
    vParams = iParams;
#endif
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Uses the same noise, scale and comparison as the surface's discard, so the holes in a shadow
// match those in its caster. Nothing is written but depth, which needs no output, so main is empty
// without DISSOLVE.
const char* const kDepthFragmentMain = R"(
#if defined(DISSOLVE)
in vec3 vLocalPos;
flat in vec4 vParams;
#endif

void main() {
#if defined(DISSOLVE)
    if (DissolveNoise(vLocalPos * vParams.z) < vParams.x) discard;
#endif
}
)";

// Needs no vertex attributes: vertex ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), hence
// corners (-1, -1), (3, -1) and (-1, 3). Clipping cuts that triangle to the viewport, with no
// diagonal seam.
const char* const kPostVertex = R"(
void main() {
    // One triangle over the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The order of the grading steps matters: exposure and brightness scale first, contrast then
// stretches about 0.5 (a factor of 1.2 takes 0.75 to 0.8), and saturation blends with the luma of
// that result. The scene is sampled by target pixel, but the vignette measures from the camera's
// viewport, so its centre follows the viewport. On a square viewport with centre (0.5, 0.5),
// intensity 1 and smoothness 0.2, a corner has d = (0.5, 0.5), a squared length of 0.5 and a power
// of 1, so keep is 0.5.
const char* const kPostFragment = R"(
uniform sampler2D uScene;
uniform vec2 uInvTargetSize;   // 1 / the source's size in pixels
uniform vec4 uViewport;        // x, y, width, height in pixels
uniform int uGrading;
uniform vec4 uGrade;           // exposure factor, brightness, contrast, saturation (as factors)
uniform vec3 uColorFilter;
uniform int uVignette;
uniform vec4 uVignetteColor;
uniform vec4 uVignetteShape;   // centre x, y, intensity, smoothness

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 c = texture(uScene, gl_FragCoord.xy * uInvTargetSize).rgb;
    if (uGrading != 0) {
        c *= uGrade.x;
        c *= uGrade.y;
        c = (c - vec3(0.5)) * uGrade.z + vec3(0.5);
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, uGrade.w);
        c *= uColorFilter;
        c = clamp(c, 0.0, 1.0);
    }
    if (uVignette != 0) {
        vec2 uv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
        vec2 d = abs(uv - uVignetteShape.xy) * uVignetteShape.z;
        d.x *= uViewport.z / uViewport.w;
        float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignetteShape.w * 5.0);
        c = mix(uVignetteColor.rgb, c, mix(1.0, keep, uVignetteColor.a));
    }
    fragColor = vec4(c, 1.0);
}
)";

// SAMPLES has to come in as a define and match the texture's sample count. texelFetch takes whole
// pixels and does no filtering; with 4 samples, two white and two black, the pixel comes out at
// 0.5.
const char* const kResolveFragment = R"(
uniform sampler2DMS uCanvas;

layout(location = 0) out vec4 fragColor;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) sum += texelFetch(uCanvas, p, i);
    fragColor = sum / float(SAMPLES);
}
)";

std::string Join(std::initializer_list<const char*> parts) {
    std::string s;
    for (const char* p : parts) s += p;
    return s;
}

}  // namespace

// The #version line must come before any other code in a shader, so Compose starts with this
// string.
std::string Shaders::Header(GlslDialect dialect, Stage stage) {
    if (dialect == GlslDialect::Desktop330) return "#version 330 core\n";
    std::string h = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // Samplers in fragment shaders have no (or a low) default precision in GLES.
    if (stage == Stage::Fragment) h += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return h;
}

// A define may carry a value: "SHADOW_TAPS 1" becomes "#define SHADOW_TAPS 1". The surface bodies
// test SHADOW_TAPS with a plain #if, and GLSL does not read an undefined name as 0, so it must be
// given even when there are no shadows.
std::string Shaders::Compose(GlslDialect dialect, Stage stage, const std::string& body,
                             const std::vector<std::string>& defines) {
    std::string s = Header(dialect, stage);
    for (const std::string& d : defines) s += "#define " + d + "\n";
    // Line numbers in compile errors then count from the body, however many defines stand above
    // it.
    s += "#line 1\n";
    s += body;
    return s;
}

const char* Shaders::SurfaceVertex() {
    // Joined on the first call only; the string is static, so the returned pointer stays good
    // after the function returns.
    static const std::string s = Join({kMeshInputs, kSurfaceVertexMain});
    return s.c_str();
}

const char* Shaders::SurfaceFragment() {
    // The noise goes first because GLSL needs a function declared before it is called.
    static const std::string s = Join({kNoise, kSurfaceFragmentMain});
    return s.c_str();
}

const char* Shaders::DepthVertex() {
    // The same inputs as the surface's, so one vertex layout serves both programs.
    static const std::string s = Join({kMeshInputs, kDepthVertexMain});
    return s.c_str();
}

const char* Shaders::DepthFragment() {
    static const std::string s = Join({kNoise, kDepthFragmentMain});
    return s.c_str();
}

// These use neither the mesh inputs nor the noise, so the literals go out without joining.
const char* Shaders::PostVertex() { return kPostVertex; }
const char* Shaders::PostFragment() { return kPostFragment; }
const char* Shaders::ResolveFragment() { return kResolveFragment; }

}  // namespace engine
