/*
 * Builds the GLSL text for the lit, shadow depth, UI and scale-up passes. The lit bodies and the
 * depth vertex body are templates: litVertex, litFragment and depthVertex put two defines in
 * front, and the #if lines in the body then choose its inputs, outputs and motion. Both vertex
 * templates begin with the same placement code, so a body and its shadow move together as long as
 * both are built with the same moving value. A lit vertex stage must be linked with the fragment
 * stage of the same LitMode, because the mode decides which varyings pass between them. The other
 * strings have no variants and are used as they stand.
 */
#include "engine/render/Shaders.h"

#include <string>

namespace engine::shaders {

namespace {
// Where a vertex lands: capsule halves stretched and tapered, then, for copies that move
// (RINGSIDE_MOVING 1), the instance's sway and bounce (shared by the lit and the depth pass so
// shadows match). Still copies skip the motion's four sines per vertex.
#define RINGSIDE_PLACE_VERTEX                                                   \
  "layout(location = 0) in vec3 aPosition;\n"                                   \
  "layout(location = 1) in vec3 aNormal;\n"                                     \
  "layout(location = 2) in vec4 aColour;\n"                                     \
  "layout(location = 3) in float aCap;\n"                                       \
  "layout(location = 4) in vec4 iModel0;\n"                                     \
  "layout(location = 5) in vec4 iModel1;\n"                                     \
  "layout(location = 6) in vec4 iModel2;\n"                                     \
  "layout(location = 7) in vec4 iModel3;\n"                                     \
  "layout(location = 8) in vec4 iColour;\n"                                     \
  "layout(location = 9) in vec4 iShape;\n"                                      \
  "layout(location = 10) in vec4 iMaterial;\n"                                  \
  "layout(location = 11) in vec4 iMotion;\n"                                    \
  "layout(location = 12) in vec4 iColour2;\n"                                   \
  "uniform float uTime;\n"                                                      \
  "mat4 instanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }\n" \
  "vec3 placeLocal(out vec3 normal) {\n"                                        \
  "  float r = mix(iShape.x, iShape.y, aCap);\n"                                \
  "  vec3 p = aPosition * r;\n"                                                 \
  "  p.y += aCap * iShape.z;\n"                                                 \
  "#if RINGSIDE_MOVING\n"                                                       \
  "  float wave = sin(uTime * iMotion.z + iMotion.w);\n"                        \
  "  float a = iMotion.y * wave;\n"                                             \
  "  float c = cos(a), s = sin(a);\n"                                           \
  "  p = vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);\n"                    \
  "  normal = vec3(c * aNormal.x - s * aNormal.y, s * aNormal.x + c * aNormal.y, aNormal.z);\n" \
  "#else\n"                                                                     \
  "  normal = aNormal;\n"                                                       \
  "#endif\n"                                                                    \
  "  return p;\n"                                                               \
  "}\n"                                                                         \
  "vec4 placeWorld(vec3 local) {\n"                                             \
  "  vec4 w = instanceModel() * vec4(local, 1.0);\n"                            \
  "#if RINGSIDE_MOVING\n"                                                       \
  "  w.y += iMotion.x * abs(sin(uTime * iMotion.z + iMotion.w));\n"             \
  "#endif\n"                                                                    \
  "  return w;\n"                                                               \
  "}\n"

// The lit pass comes in one program per way of lighting a surface (LitMode): the software
// rasteriser runs both sides of every branch, so a surface must not pay for lighting it does
// not take. RINGSIDE_LIT_MODE is set in front of these bodies (litVertex, litFragment).
const char* const kLitVertexBody = RINGSIDE_PLACE_VERTEX
    R"(
const int kMaxLights = 8;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uFogDensity;
uniform vec3 uSunColourV;
uniform vec3 uSunDirectionV;
uniform float uLightScale;  // exposure times 1.25: finish() takes light already scaled
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];  // xyz, 1 / range
uniform vec4 uLightColour[kMaxLights];    // rgb times intensity
uniform vec4 uLightDirection[kMaxLights]; // xyz; w, cone: the cone's factor is smoothstep(0, 1, cos * w + cone)
uniform float uLightCone[kMaxLights];     // 1 for a point light, whose w is 0
#if RINGSIDE_LIT_MODE == 1
out vec3 vLit;             // colour times light
#elif RINGSIDE_LIT_MODE == 2
out vec3 vLit;             // colour times the light other than the sun's
out vec3 vSunLit;          // colour times the sun's light where no shadow falls
out float vBias;           // depth bias for the shadow lookup
#else
out vec3 vNormal;
out vec3 vView;
out vec3 vColour;
out vec3 vLight;
// Highlight exponent, highlight strength (0 for rough surfaces, which have none), rim, 2 where
// no shadow falls on it: worked out once per vertex, not for every pixel.
flat out vec4 vMaterial;
#endif
#if RINGSIDE_LIT_MODE == 0 || RINGSIDE_LIT_MODE == 2
out vec3 vShadow;
#endif
out float vFog;
// On the software rasteriser the pixels are the cost: everything that varies slowly over a
// surface (ambient light, point and spot lights as wrapped diffuse, fog) is worked out per
// vertex, and big surfaces carry enough vertices for smooth pools of light.
// The vertex stage runs every light for every vertex in lockstep, so a light out of range is
// not skipped but faded to exactly nothing, and no division is left in the loop.
vec3 localLights(vec3 p, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < kMaxLights; ++i) {
    if (i >= uLightCount) break;
    vec3 d = uLightPosition[i].xyz - p;
    float inverse = inversesqrt(max(dot(d, d), 1e-8));
    float fade = max(1.0 - dot(d, d) * inverse * uLightPosition[i].w, 0.0);
    float cone = clamp(dot(-d, uLightDirection[i].xyz) * inverse * uLightDirection[i].w + uLightCone[i], 0.0, 1.0);
    fade *= fade * cone * cone * (3.0 - 2.0 * cone);
    // Wrapped diffuse, so rounded shapes do not go flat black just past the terminator.
    sum += uLightColour[i].rgb * fade * max(dot(n, d) * inverse * 0.8 + 0.2, 0.0);
  }
  return sum;
}
void main() {
  vec3 n;
  vec3 local = placeLocal(n);
  vec4 world = placeWorld(local);
  // The cofactor matrix turns normals like the inverse transpose, up to a scale that the
  // normalisation removes, for a fraction of the cost.
  mat3 m = mat3(instanceModel());
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 normal = normalize(cofactor * n);
  vec3 view = uCameraPosition - world.xyz;
  vec3 colour = aColour.rgb * mix(iColour2.rgb, iColour.rgb, aColour.a);
  vec3 light = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5) + localLights(world.xyz, normal) + vec3(iMaterial.y);
#if RINGSIDE_LIT_MODE == 1
  vLit = colour * (light + uSunColourV * max(dot(normal, -uSunDirectionV), 0.0)) * uLightScale;
#elif RINGSIDE_LIT_MODE == 2
  // A matte surface has no highlight or rim, and its sun is plain diffuse: across a flat face
  // that is the same per vertex as per pixel. Only the shadow is looked up per pixel.
  float ndl = dot(normal, -uSunDirectionV);
  vLit = colour * light * uLightScale;
  vSunLit = colour * uSunColourV * (max(ndl, 0.0) * uLightScale);
  vBias = 0.0015 + 0.002 * (1.0 - clamp(ndl, 0.0, 1.0));
#else
  vNormal = normal;
  vView = view;
  vColour = colour;
  vLight = light * uLightScale;
  float roughness = iMaterial.x;
  vMaterial = vec4(mix(96.0, 4.0, roughness), roughness < 0.8 ? (1.0 - roughness) * 0.6 : 0.0, iMaterial.z, iMaterial.w);
#endif
#if RINGSIDE_LIT_MODE == 0 || RINGSIDE_LIT_MODE == 2
  // Looked up a little off the surface along its normal, so a curved body does not shadow
  // itself in stripes where the map's texels are coarser than its curve.
  vShadow = (uShadowMatrix * vec4(world.xyz + normal * 0.03, 1.0)).xyz;
#endif
  vFog = 1.0 - exp(-uFogDensity * length(view));
  gl_Position = uViewProj * world;
}
)";

// Mode 1 only finishes the light it is handed, mode 2 adds the sun's share times the shadow
// lookup, and mode 0 works out sun, highlight and rim per pixel. A point beyond the shadow map's
// sides or far end counts as lit. The bias grows as the sun grazes the surface: 0.0015 head on,
// 0.0025 at a cosine of 0.5. In finish(), light of 1 becomes sqrt(1 / 1.44), about 0.83, and the
// curve levels off near 1.51, so very bright light can still clip. Fog is mixed in after the curve
// because uFogColour is already a display colour.
const char* const kLitFragmentBody = R"(
#if RINGSIDE_LIT_MODE == 1
in vec3 vLit;
#elif RINGSIDE_LIT_MODE == 2
in vec3 vLit;
in vec3 vSunLit;
in float vBias;
#else
in vec3 vNormal;
in vec3 vView;
in vec3 vColour;
in vec3 vLight;
flat in vec4 vMaterial;
#endif
#if RINGSIDE_LIT_MODE == 0 || RINGSIDE_LIT_MODE == 2
in vec3 vShadow;
#endif
in float vFog;
layout(location = 0) out vec4 outColour;

uniform vec3 uSunToward;      // toward the sun: against the way its light travels
uniform vec3 uSunColour;      // times uLightScale, like every light the fragment stage adds
uniform vec3 uRimColour;      // times uLightScale
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColour;      // as displayed
uniform vec2 uVignetteScale;  // per pixel of gl_FragCoord, so that q is 0 at the centre...
uniform vec2 uVignetteCentre; // ...and dot(q, q) is the vignette's darkening there

// Every instruction here runs for every pixel of every lit surface: the exposure and the
// curve's 1.25 come in with the light (uLightScale) and the vignette's strength with its scale.
vec3 finish(vec3 light) {
  // Soft shoulder that keeps hot spots from clipping, then close to the display's 1/2.2 curve.
  vec3 c = sqrt(light / (1.0 + light * 0.44));
  c = mix(c, uFogColour, vFog);
  vec2 q = gl_FragCoord.xy * uVignetteScale - uVignetteCentre;
  return c * (1.0 - dot(q, q));
}

void main() {
#if RINGSIDE_LIT_MODE == 1
  outColour = vec4(finish(vLit), 1.0);
#elif RINGSIDE_LIT_MODE == 2
  float shade = 1.0;
  vec3 p = vShadow;
  if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
    shade = texture(uShadowMap, vec3(p.xy, p.z - vBias));
  outColour = vec4(finish(vLit + vSunLit * shade), 1.0);
#else
  // Back faces are culled in this pass: every pixel here faces the camera.
  vec3 n = normalize(vNormal);
  vec3 v = normalize(vView);
  vec3 l = uSunToward;
  float ndl = dot(n, l);
  float sun = max(ndl, 0.0);
#if RINGSIDE_LIT_MODE == 0
  vec3 p = vShadow;
  if (ndl > 0.0 && vMaterial.w < 1.5 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
    float bias = 0.0015 + 0.002 * (1.0 - ndl);
    // One filtered comparison: the linear filter already blends the four nearest texels.
    sun *= texture(uShadowMap, vec3(p.xy, p.z - bias));
  }
#endif
  float highlight = 0.0;
  if (vMaterial.y > 0.0 && sun > 0.0) {
    vec3 h = normalize(l + v);
    highlight = pow(max(dot(n, h), 0.0), vMaterial.x) * vMaterial.y * sun;
  }
  float edge = 1.0 - max(dot(n, v), 0.0);
  vec3 light = vColour * (vLight + uSunColour * sun + uRimColour * (edge * edge * edge * vMaterial.z)) + uSunColour * highlight;
  outColour = vec4(finish(light), 1.0);
#endif
}
)";


// The shared placement, worked through: with iShape (0.5, 0.3, 1.2), a vertex at (0, 1, 0) with
// aCap 1 gets radius 0.3 and lands at y 0.3 + 1.2 = 1.5, while one with aCap 0 gets radius 0.5 and
// stays at y 0.5. Sway then turns the point about the local z axis, before the model matrix;
// bounce is added to world y after it, and its abs() gives two hops for each full sway. The normal
// is thrown away here, but placeLocal needs somewhere to write it.
const char* const kDepthVertexBody = RINGSIDE_PLACE_VERTEX
    R"(
uniform mat4 uViewProj;
void main() {
  vec3 n;
  gl_Position = uViewProj * placeWorld(placeLocal(n));
}
)";

}  // namespace

// The lit pass reads the shadow map through a sampler2DShadow, which compares depth, and depth
// comes from gl_Position without any code here; the white is only a filler. The lit shader's box
// test runs from 0 to 1 while clip space runs from -1 to 1, so uShadowMatrix has to be this pass's
// uViewProj followed by a halving and a shift of 0.5.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 outColour;
void main() { outColour = vec4(1.0); }
)";

// Maps pixels to clip space and turns y over: on a 1280 x 720 screen, (0, 0) goes to (-1, 1), the
// top left, and (320, 180) to (-0.5, 0.5). Both parts of uScreen are divisors and must not be 0.
// Attributes 0 to 2 have to stay in step with the pointers UiPainter sets up for UiVertex.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // canvas pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The colour comes out with straight alpha, not multiplied in, so the blend function has to scale
// it by the source alpha. In mode 1 the red channel only thins the alpha: coverage 0.5 under a
// colour of alpha 0.8 gives 0.4, with the colour's rgb untouched. Mode 0 ignores the texel it has
// read.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform int uMode;  // 0 flat colour, 1 font coverage in red, 2 colour image
layout(location = 0) out vec4 outColour;
void main() {
  // One lookup whatever the mode: the software rasteriser runs every side of a branch, and a
  // lookup on each would cost two for every pixel the UI covers.
  vec4 t = texture(uTexture, vUv);
  if (uMode == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  else if (uMode != 2) t = vec4(1.0);
  outColour = vColour * t;
}
)";

// Ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), with vUv (0, 0), (2, 0) and (0,
// 2). Clipping cuts this to the square from -1 to 1, over which vUv runs exactly from 0 to 1.
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
  // One triangle over the whole target (vertex ids 0, 1, 2), clipped to it: no seam of two
  // triangles to shade twice.
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The lit pass has already applied its tone curve, fog and vignette, so the scene's colour is
// passed on unchanged; another curve here would brighten it twice.
const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(uScene, vUv); }
)";

namespace {
// Shader bodies take their variant from defines in front of them (the version line goes
// before those).
std::string defines(LitMode mode, bool moving) {
  // The enum's number goes straight into the text, so Matte with motion gives RINGSIDE_LIT_MODE 2
  // and RINGSIDE_MOVING 1. The #if lines compare against those same literals: renumbering LitMode
  // means changing the bodies too. The last newline matters, since the placement code starts with
  // no newline of its own and would otherwise become part of the second define.
  return "#define RINGSIDE_LIT_MODE " + std::to_string(int(mode)) + "\n#define RINGSIDE_MOVING " + (moving ? "1" : "0") +
         "\n";
}
}  // namespace

// Local lights fade with the square of the distance left: at 5 units from a light of range 10,
// fade is (1 - 0.5) squared, 0.25. A point light has direction w 0 and cone 1, which makes its
// cone factor exactly 1. Wrapping gives 0.2 of the light to a surface edge-on to it and reaches
// zero at a cosine of -0.25. Lights past the eighth are ignored, whatever uLightCount says. The
// vertex colour's alpha picks the tint: 1 takes iColour, 0 takes iColour2.
std::string litVertex(LitMode mode, bool moving) { return defines(mode, moving) + kLitVertexBody; }
// The fragment body does not test RINGSIDE_MOVING, so false is only a filler and one fragment text
// serves both moving and still vertex stages. In Full mode it uses the highlight prepared per
// vertex: roughness 0.5 arrives as exponent 50 and strength 0.3, and from 0.8 up the strength is
// 0, which skips the pow().
std::string litFragment(LitMode mode) { return defines(mode, false) + kLitFragmentBody; }
// The depth body does not test RINGSIDE_LIT_MODE, so Full is a filler and one depth program per
// moving value serves all the lit modes.
std::string depthVertex(bool moving) { return defines(LitMode::Full, moving) + kDepthVertexBody; }

#undef RINGSIDE_PLACE_VERTEX

}  // namespace engine::shaders
