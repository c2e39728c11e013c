/*
 * Holds the GLSL text of the renderer's passes: lit geometry, shadow map, sky, water, particles,
 * blob shadows, image effects and UI. The scene shaders read per-frame values and fogFactor from
 * kFrameBlock without declaring them, so that text has to come before theirs in the assembled
 * source. No text carries a #version line, and the variants are chosen by macros such as SKINNED
 * or BLOOM, so both must be put in front as well. A vertex text and its fragment text are tied by
 * the names and types of their v_ variables, and a change on one side must be made on the other.
 * The image effects run over a single triangle made from gl_VertexID and need no vertex buffer.
 */
#include "platform/render/gl/Shaders.h"

namespace hunt::render::shaders {

// ---- Frame block and shared snippets -----------------------------------------------------------

const char* const kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 u_view;
    mat4 u_proj;
    mat4 u_viewProj;
    mat4 u_shadowMatrix;
    vec4 u_cameraPos;   // xyz; w: game time in seconds
    vec4 u_sunDir;      // xyz: towards the sun; w: 1 when there is a sun
    vec4 u_sunColor;    // rgb: colour times intensity
    vec4 u_ambient;
    vec4 u_fogColor;
    vec4 u_fogParams;   // start, end, on, shadow strength
    vec4 u_clipPlane;   // world plane; geometry below it is cut (reflections)
    vec4 u_viewport;    // x, y, width, height of the pass in pixels
};
float fogFactor(float d) {
    if (u_fogParams.z < 0.5) return 1.0;
    return clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.001), 0.0, 1.0);
}
float hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
)";

// ---- Lit and unlit geometry --------------------------------------------------------------------

const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in float a_part;
layout(location = 5) in mat4 a_model;
#ifdef SKINNED
uniform mat4 u_parts[32];
#endif
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
#ifdef SKINNED
    mat4 m = a_model * u_parts[int(a_part + 0.5)];
#else
    mat4 m = a_model;
#endif
    vec4 wp = m * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    v_normal = mat3(m) * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    gl_ClipDistance[0] = dot(wp, u_clipPlane);
    gl_Position = u_viewProj * wp;
}
)";

// u_shadowMatrix must already map into the 0 to 1 range, as the bounds test and the texture reads
// use its result directly; points outside the map's sides or beyond its far end count as lit. Four
// comparisons are averaged and then weakened by the shadow strength: with two of four lit and a
// strength of 0.6 the sun keeps 0.7. Back faces flip the normal, so thin sheets are lit from both
// sides. The alpha test comes after the texture is multiplied in, so the texture's holes count.
// UNLIT skips sun, shadow and gloss, but emission and fog still apply, with fog last so that it
// hides glowing surfaces too.
const char* const kLitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_cutoff;
uniform float u_glossiness;
uniform sampler2D u_mainTex;
#ifdef SHADOWS
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;
float sunShadow(vec3 wp, vec3 n) {
    // A little along the normal against acne on slopes. The sun's map is orthographic: its w is
    // one, and no division is needed.
    vec3 p = (u_shadowMatrix * vec4(wp + n * 0.08, 1.0)).xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    sum += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * u_shadowTexel, p.z));
    sum += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * u_shadowTexel, p.z));
    sum += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * u_shadowTexel, p.z));
    sum += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * u_shadowTexel, p.z));
    return mix(1.0, sum * 0.25, u_fogParams.w);
}
#endif
out vec4 fragColor;
void main() {
    vec4 albedo = v_color * u_color;
#ifdef TEXTURE
    albedo *= texture(u_mainTex, v_uv);
#endif
#ifdef ALPHA_TEST
    if (albedo.a < u_cutoff) discard;
#endif
#ifdef UNLIT
    vec3 color = albedo.rgb;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_sunDir.xyz), 0.0) * u_sunDir.w;
    float shadow = 1.0;
#ifdef SHADOWS
    if (ndl > 0.0) shadow = sunShadow(v_worldPos, n);
#endif
    vec3 ambient = u_ambient.rgb * (0.8 + 0.2 * n.y);
    vec3 color = albedo.rgb * (ambient + u_sunColor.rgb * ndl * shadow);
#ifdef GLOSS
    if (ndl > 0.0) {
        vec3 v = normalize(u_cameraPos.xyz - v_worldPos);
        vec3 h = normalize(v + u_sunDir.xyz);
        color += u_sunColor.rgb * pow(max(dot(n, h), 0.0), 8.0 + 120.0 * u_glossiness) * u_glossiness * shadow;
    }
#endif
#endif
    color += u_emission;
    color = mix(u_fogColor.rgb, color, fogFactor(distance(v_worldPos, u_cameraPos.xyz)));
    fragColor = vec4(color, albedo.a);
}
)";

// The attributes keep the locations they have in kLitVertex, so the same vertex layout can feed
// both passes; a_model takes four locations, 5 to 8. The part matrix is applied in the same order
// as there, and the two must stay alike or a skinned model's shadow would part from its body.
// Adding 0.5 before the cast rounds the float index, so 2.9999 picks part 3, and the result must
// lie within 0 to 31. The light has its own matrix here, because the frame's u_viewProj belongs to
// the camera.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in float a_part;
layout(location = 5) in mat4 a_model;
#ifdef SKINNED
uniform mat4 u_parts[32];
#endif
uniform mat4 u_lightViewProj;
void main() {
#ifdef SKINNED
    mat4 m = a_model * u_parts[int(a_part + 0.5)];
#else
    mat4 m = a_model;
#endif
    gl_Position = u_lightViewProj * (m * vec4(a_position, 1.0));
}
)";

// There is no output to write because the pass is after depth alone, which the rasteriser stores
// from gl_Position by itself. With neither a discard nor a depth write in the shader, the depth
// test may run before it.
const char* const kShadowFragment = R"(
void main() {}
)";

// ---- Sky ---------------------------------------------------------------------------------------

// The view direction through each corner of the far plane, interpolated: the inverse projection
// gives every far-plane point the same positive w, so the direction is linear across the screen and
// no pixel needs the matrix.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProjRot;
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_dir = (u_invViewProjRot * vec4(p, 1.0, 1.0)).xyz;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The upper sky climbs quickly out of the horizon colour: at h = 0.1 the power of 0.6 already
// gives a quarter of the top colour, while below the horizon the ground colour is complete at h =
// -0.25. Clouds lie on a flat plane overhead, found by dividing by height; the added 0.08 keeps
// that finite at the horizon, where they also fade out. The four noise octaves sum to less than
// 0.9375, and a cover of 0.5 starts clouds at 0.5 and makes them solid at 0.85. The order matters:
// clouds cover the sun, and fog covers both near the horizon.
const char* const kSkyFragment = R"(
in vec3 v_dir;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_ground;
uniform vec4 u_cloudColor;
uniform float u_cloudCover;
uniform float u_sunSize;
uniform vec2 u_sunEdge;   // cosines of the sun's outer and inner radius
out vec4 fragColor;
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash12(i), hash12(i + vec2(1, 0)), f.x), mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), f.x), f.y);
}
float fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v;
}
void main() {
    vec3 dir = normalize(v_dir);
    float h = dir.y;
    vec3 col = h >= 0.0 ? mix(u_horizon.rgb, u_top.rgb, pow(clamp(h, 0.0, 1.0), 0.6))
                        : mix(u_horizon.rgb, u_ground.rgb, clamp(-h * 4.0, 0.0, 1.0));
    // Away from the sun the glow is nothing (0.9 to the 180th is 6e-9) and so is the disc.
    float s = dot(dir, u_sunDir.xyz);
    if (u_sunDir.w > 0.5 && s > min(0.9, u_sunEdge.x)) {
        col += u_sunColor.rgb * pow(s, 180.0) * 0.35;
        if (u_sunSize > 0.0) col = mix(col, vec3(1.0, 0.97, 0.88), smoothstep(u_sunEdge.x, u_sunEdge.y, s));
    }
    if (h > 0.0 && u_cloudCover > 0.0) {
        vec2 p = dir.xz / (h + 0.08) * 0.7 + vec2(u_cameraPos.w * 0.012, u_cameraPos.w * 0.004);
        float n = fbm(p);
        float c = smoothstep(1.0 - u_cloudCover, 1.0 - u_cloudCover + 0.35, n) * smoothstep(0.0, 0.2, h);
        col = mix(col, u_cloudColor.rgb * (0.8 + 0.25 * n), c);
    }
    if (u_fogParams.z > 0.5) col = mix(col, u_fogColor.rgb, (1.0 - smoothstep(0.0, 0.25, h)) * 0.9);
    fragColor = vec4(col, 1.0);
}
)";

// ---- Water -------------------------------------------------------------------------------------

const char* const kWaterVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
out vec3 v_worldPos;
void main() {
    vec4 wp = u_model * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    gl_Position = u_viewProj * wp;
}
)";

// The surface stays flat and only the normal ripples. Its slope comes from world x and z, so the
// pattern runs on unbroken from one water mesh to the next. The reflection is read at the pixel's
// own place within the viewport, so that texture must show the mirrored scene through the same
// screen framing; the normal then shifts the read a little. Fresnel runs from 0.05 looking
// straight down to 1 at a grazing angle, with a floor of 0.35 when there is a real reflection. It
// also drives opacity: an alpha of 0.6 with a fresnel of 0.35 gives 0.74.
const char* const kWaterFragment = R"(
in vec3 v_worldPos;
uniform vec4 u_color;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec2 u_wave;
uniform int u_reflective;
uniform sampler2D u_reflection;
out vec4 fragColor;
void main() {
    float t = u_cameraPos.w * u_wave.y;
    vec2 p = v_worldPos.xz;
    vec2 slope = vec2(cos(p.x * 0.9 + t * 1.3) + 0.6 * cos(p.x * 1.7 - p.y * 1.1 + t * 1.9),
                      sin(p.y * 1.1 + t) + 0.6 * sin(p.y * 2.3 + p.x * 0.7 - t * 2.1)) * 0.05 * u_wave.x;
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 v = normalize(u_cameraPos.xyz - v_worldPos);
    float fresnel = 0.05 + 0.95 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 mirrored;
    if (u_reflective != 0) {
        vec2 uv = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw + n.xz * 0.03;
        mirrored = texture(u_reflection, uv).rgb;
        fresnel = max(fresnel, 0.35);
    } else {
        vec3 r = reflect(-v, n);
        mirrored = mix(u_skyHorizon, u_skyTop, clamp(r.y, 0.0, 1.0));
    }
    vec3 body = u_color.rgb * (u_ambient.rgb + u_sunColor.rgb * max(u_sunDir.y, 0.0) * 0.5 * u_sunDir.w);
    vec3 color = mix(body, mirrored, fresnel);
    vec3 h = normalize(v + u_sunDir.xyz);
    color += u_sunColor.rgb * pow(max(dot(n, h), 0.0), 240.0) * 1.5 * u_sunDir.w;
    color = mix(u_fogColor.rgb, color, fogFactor(distance(v_worldPos, u_cameraPos.xyz)));
    fragColor = vec4(color, mix(u_color.a, 1.0, fresnel));
}
)";

// ---- Particles and blob shadows ----------------------------------------------------------------

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_posSize;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_stretch;
out vec2 v_uv;
out vec4 v_color;
out float v_streak;
void main() {
    vec3 center = a_posSize.xyz;
    float size = a_posSize.w;
    float len = length(a_stretch.xyz);
    vec3 wp;
    float alpha = a_color.a;
    if (len > 0.0001) {
        // A streak along its velocity, turned to face the camera about that axis.
        vec3 axis = a_stretch.xyz / len;
        float dist = distance(u_cameraPos.xyz, center);
        vec3 toCamera = (u_cameraPos.xyz - center) / max(dist, 0.0001);
        vec3 side = normalize(cross(axis, toCamera) + vec3(0.0001));
        // A drop passing by the eye would streak across the whole screen: its length is held to a
        // few degrees of view, and it fades out before it comes that close.
        len = min(len, dist * 0.15);
        alpha *= smoothstep(0.5, 3.0, dist);
        wp = center + side * a_corner.x * size + axis * a_corner.y * max(len, size);
        v_streak = 1.0;
    } else {
        vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
        vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
        wp = center + (right * a_corner.x + up * a_corner.y) * size;
        v_streak = 0.0;
    }
    v_uv = a_corner + 0.5;
    float fog = fogFactor(distance(center, u_cameraPos.xyz));
    v_color = vec4(mix(u_fogColor.rgb, a_color.rgb, fog), alpha);
    gl_Position = u_viewProj * vec4(wp, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_streak;
out vec4 fragColor;
void main() {
    float a;
    if (v_streak > 0.5) {
        a = (1.0 - abs(v_uv.x - 0.5) * 2.0) * smoothstep(0.0, 0.4, v_uv.y) * smoothstep(1.0, 0.6, v_uv.y);
    } else {
        float d = length(v_uv - 0.5) * 2.0;
        a = 1.0 - smoothstep(0.4, 1.0, d);
    }
    if (a <= 0.003) discard;
    fragColor = vec4(v_color.rgb, v_color.a * a);
}
)";

// Lays a flat quad in the XZ plane at exactly the height it is given; no lift off the ground is
// added here. Corners run from -0.5 to 0.5, so a_sizeTurn.xy is the full width and length, while z
// and w are the sine and cosine of the turn and must form a unit pair or the blob changes size.
// For a quarter turn (1, 0), the local corner direction (0, 1) becomes (1, 0), that is world +X.
// Fog lowers the opacity instead of tinting the colour, because a shadow lost in fog has to
// vanish, not paint fog colour on the ground.
const char* const kBlobVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_posOpacity;
layout(location = 2) in vec4 a_sizeTurn;
out vec2 v_uv;
out float v_opacity;
void main() {
    vec2 c = a_corner * a_sizeTurn.xy;
    // Turn about Y: local +Z (forward) goes to (sin, 0, cos).
    vec2 r = vec2(c.x * a_sizeTurn.w + c.y * a_sizeTurn.z, -c.x * a_sizeTurn.z + c.y * a_sizeTurn.w);
    vec3 wp = a_posOpacity.xyz + vec3(r.x, 0.0, r.y);
    v_uv = a_corner + 0.5;
    v_opacity = a_posOpacity.w * fogFactor(distance(wp, u_cameraPos.xyz));
    gl_Position = u_viewProj * vec4(wp, 1.0);
}
)";

// Distance is measured in the quad's own coordinates, so a blob with unequal sides becomes an
// ellipse that still ends at the quad's edges. It is darkest out to 0.25, has half its opacity at
// 0.625 and nothing at 1, which leaves the corners empty. The output is black with the darkness in
// alpha, so it needs alpha blending to dim what lies beneath. Opacity is included before the
// discard, so a blob fully hidden by fog writes no pixels.
const char* const kBlobFragment = R"(
in vec2 v_uv;
in float v_opacity;
out vec4 fragColor;
void main() {
    float d = length(v_uv * 2.0 - 1.0);
    float a = v_opacity * (1.0 - smoothstep(0.25, 1.0, d));
    if (a <= 0.003) discard;
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// ---- Image effects -----------------------------------------------------------------------------

const char* const kFullscreenVertex = R"(
uniform vec4 u_srcRect;   // where the pass reads in its source: offset and size in texture fractions
out vec2 v_uv;
out vec2 v_src;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_uv = p;
    v_src = u_srcRect.xy + p * u_srcRect.zw;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads through v_src, so u_srcRect can pick out a part of a larger texture: with (0, 0, 0.5, 0.5)
// the visible picture spans the lower left quarter. Alpha is set to one so that whatever the scene
// left in that channel does not travel on with the copy.
const char* const kCopyFragment = R"(
in vec2 v_src;
uniform sampler2D u_source;
out vec4 fragColor;
void main() { fragColor = vec4(texture(u_source, v_src).rgb, 1.0); }
)";

// The scene's picture onto the screen: a bare texture read, which llvmpipe draws on its fast path
// for simple shaders (forcing the alpha to one takes it off that path).
const char* const kPresentFragment = R"(
in vec2 v_src;
uniform sampler2D u_source;
out vec4 fragColor;
void main() { fragColor = texture(u_source, v_src); }
)";

// The occlusion of a pixel from the depth around it, 1 where nothing is near: its own pass when no
// other effect runs, else a part of the combined pass (AO defined), saving a full-screen pass.
const char* const kOcclusion = R"(
uniform sampler2D u_depth;
uniform vec2 u_clip;       // near, far
uniform vec2 u_texel;
uniform float u_radius;    // metres
uniform float u_intensity;
uniform float u_projScale; // pixels per metre at 1 m
uniform vec3 u_fog;        // start, end, on: the scene's linear fog
uniform vec2 u_viewRay;    // the view's half extent at 1 m
uniform vec4 u_viewport;   // pixels: x, y, width, height
// One over the distance is linear in the depth buffer's value: 1 / near at 0, 1 / far at 1. Samples
// are read that way, which spares a software rasteriser most of the divisions per pixel.
float inverseDepth(vec2 uv, vec2 line) { return line.x - texture(u_depth, uv).r * line.y; }
float occlusionSpin(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float occlusionAt(vec2 uv) {
    vec2 line = vec2(1.0 / u_clip.x, 1.0 / u_clip.x - 1.0 / u_clip.y);
    float d = 1.0 / inverseDepth(uv, line);
    if (d > u_clip.y * 0.98) return 1.0;
    // Shading drawn over the fog would outline what the fog hides: it fades as the surface does.
    float seen = 1.0;
    if (u_fog.z > 0.5) {
        vec2 ndc = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0;
        float dist = d * length(vec3(ndc * u_viewRay, 1.0));
        seen = clamp((u_fog.y - dist) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
        if (seen <= 0.0) return 1.0;
    }
    // Where the radius shrinks to a pixel or two the depth buffer's steps grow as deep as the cover
    // sought, so far away the shading fades out instead of turning to grain.
    float reachPx = u_radius * u_projScale / d;
    float fade = smoothstep(1.0, 4.0, reachPx);
    if (fade <= 0.0) return 1.0;
    float radiusPx = clamp(reachPx, 2.0, 40.0);
    float depthStep = 4.0 * d * d / (u_clip.x * 16777216.0);
    // Six directions a golden angle apart, turned by one spin per pixel: a single sine and cosine
    // per pixel instead of one per sample, which a software rasteriser pays dearly for.
    const vec2 kDirections[6] = vec2[6](vec2(1.00000, 0.00000), vec2(-0.73733, 0.67554), vec2(0.08730, -0.99618),
                                        vec2(0.60859, 0.79349), vec2(-0.98476, -0.17393), vec2(0.84359, -0.53699));
    float spin = occlusionSpin(gl_FragCoord.xy) * 6.2831;
    float cs = cos(spin), sn = sin(spin);
    mat2 turn = mat2(cs, sn, -sn, cs);
    float occlusion = 0.0;
    // Samples go in opposite pairs, and a pair shades the pixel when the line between them passes
    // in front of it. On a flat surface the pair's middle (in 1 / depth) lies on it, however steeply
    // its depth climbs across the screen: open ground seen at a low angle, whose samples below the
    // pixel are always nearer, is no longer counted as cover, which speckled the whole field.
    for (int i = 0; i < 6; ++i) {
        float t = (float(i) + 0.5) / 6.0;
        vec2 offset = turn * kDirections[i] * radiusPx * t * u_texel;
        float ahead = inverseDepth(uv + offset, line), behind = inverseDepth(uv - offset, line);
        float rise = d - 2.0 / (ahead + behind) - depthStep;
        // Ground seen edge-on spans metres in a few pixels: only cover within the radius counts, and
        // only a steep one, not the shallow folds between the ground's facets.
        float span = length(vec2(radiusPx * t * d / u_projScale, (behind - ahead) / (ahead * behind) * 0.5));
        float within = 1.0 - smoothstep(u_radius * 2.0, u_radius * 4.0, span);
        float steep = 0.05 + 0.3 * span;
        occlusion += smoothstep(steep, steep * 2.0, rise) * (1.0 - smoothstep(u_radius, u_radius * 3.0, rise)) *
                     within;
    }
    return 1.0 - u_intensity * fade * seen * occlusion / 6.0;
}
)";

// kOcclusion has to come before this text, since occlusionAt and the depth uniforms are declared
// there. It must not be joined with kFrameBlock, as both declare u_viewport at global scope.
// Colour and depth are read at the same v_src, so the two textures must share one layout. As an
// example of the depth conversion, near 0.5 and far 100 give the line (2, 1.99), and a stored
// depth of 0.9 becomes 1 / 0.209, about 4.8 m. The factor runs from 1 in the open down to 1 -
// u_intensity with all six pairs covered.
const char* const kAmbientOcclusionFragment = R"(
in vec2 v_src;
uniform sampler2D u_source;
out vec4 fragColor;
void main() { fragColor = vec4(texture(u_source, v_src).rgb * occlusionAt(v_src), 1.0); }
)";

// Four diagonal reads are averaged before the threshold, so a lone bright pixel is weighed
// together with its surroundings. The knee makes the glow begin gradually: with a threshold of
// 0.8, a brightness of 0.7 gives nothing, 0.8 gives 0.025 and 0.9 gives 0.1, exactly where the
// straight line b - u_threshold takes over. The colour is then scaled as a whole by glow / b,
// which keeps its hue; the small lower bound on b avoids dividing by zero on black.
const char* const kBloomExtractFragment = R"(
in vec2 v_src;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_threshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(u_source, v_src + vec2(-1.0, -1.0) * u_texel).rgb;
    c += texture(u_source, v_src + vec2(1.0, -1.0) * u_texel).rgb;
    c += texture(u_source, v_src + vec2(-1.0, 1.0) * u_texel).rgb;
    c += texture(u_source, v_src + vec2(1.0, 1.0) * u_texel).rgb;
    c *= 0.25;
    // Brightness by luminance with a soft knee: a bright blue sky is not a light source, the sun's
    // glint on water and white clouds are.
    float b = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float knee = 0.1;
    float soft = clamp(b - u_threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float glow = max(soft, b - u_threshold);
    fragColor = vec4(c * glow / max(b, 0.0001), 1.0);
}
)";

// Blurs along one direction only, the one in u_step, so a round blur takes two passes, across and
// then down: 18 reads per pixel where a full 9 by 9 kernel would need 81. The centre weight plus
// twice the other four comes to one, so repeated passes neither brighten nor darken the picture;
// any changed weight has to keep that sum. It reads by v_uv and thus the whole source, whatever
// u_srcRect says, and the source must be a different texture from the one being drawn to.
const char* const kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(u_source, v_uv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(u_source, v_uv + u_step * float(i)).rgb * w[i];
        c += texture(u_source, v_uv - u_step * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

const char* const kCompositeFragment = R"(
in vec2 v_uv;
in vec2 v_src;
uniform sampler2D u_source;
uniform sampler2D u_bloom;
uniform sampler2D u_ramp;
uniform float u_time;
uniform float u_aspect;
uniform float u_bloomIntensity;
uniform float u_exposure;
uniform vec3 u_lift;
uniform vec3 u_gamma;
uniform vec3 u_gain;
uniform float u_saturation;
uniform float u_contrast;
uniform int u_filmic;
uniform float u_rampIntensity;
uniform float u_rain;
uniform float u_rainDarkening;
uniform int u_rainStreaks;
uniform float u_drops;
uniform float u_dropSize;
uniform float u_dropSpeed;
uniform vec4 u_nvColor;
uniform float u_nvNoise;
uniform float u_nvBrightness;
uniform float u_nvVignette;
out vec4 fragColor;
float hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
// The picture is already in display values (0 to 1), so the curve must not squeeze it the way a
// curve for unbounded light would (that greys the whites and lifts the blacks: a washed-out look).
// A gentle S: the shadows deepen, mid-grey stays where it is, the highlights ease into white.
vec3 filmicCurve(vec3 x) {
    x = clamp(x, 0.0, 1.0);
    return mix(x, x * x * (3.0 - 2.0 * x), 0.35);
}
vec2 dropsOffset(vec2 uv) {
    vec2 offset = vec2(0.0);
    float cell = max(u_dropSize, 0.005) * 4.0;
    for (int layer = 0; layer < 2; ++layer) {
        vec2 p = vec2(uv.x * u_aspect, uv.y) / cell + vec2(float(layer) * 0.37, float(layer) * 0.61);
        p.y += u_time * u_dropSpeed * (0.15 + 0.1 * float(layer));
        vec2 id = floor(p);
        vec2 f = fract(p) - 0.5;
        if (hash(id + float(layer) * 13.1) < u_drops) {
            vec2 c = vec2(hash(id + 3.1) - 0.5, hash(id + 7.7) - 0.5) * 0.5;
            vec2 d = f - c;
            float r = 0.16 + 0.12 * hash(id + 1.9);
            float dist = length(d / vec2(1.0, 1.3));
            if (dist < r) offset -= d * (1.0 - dist / r) * cell * 0.8 / vec2(u_aspect, 1.0);
        }
    }
    return offset;
}
void main() {
    vec2 uv = v_src;
#ifdef DROPS
    vec2 drop = dropsOffset(v_uv);
    uv += drop;
#endif
#ifdef NIGHTVISION
    uv += (vec2(hash(v_uv * 913.0 + fract(u_time * 3.1)), hash(v_uv * 577.0 + fract(u_time * 5.7))) - 0.5) * u_nvNoise;
#endif
#ifdef SOURCE_PIXELS
    vec3 col = texelFetch(u_source, ivec2(gl_FragCoord.xy), 0).rgb;
#else
    vec3 col = texture(u_source, uv).rgb;
#endif
#ifdef AO
    col *= occlusionAt(v_src);
#endif
#ifdef BLOOM
    col += texture(u_bloom, v_uv).rgb * u_bloomIntensity;
#endif
#ifdef TONEMAP
    col *= u_exposure;
    col = u_filmic != 0 ? filmicCurve(col) : clamp(col, 0.0, 1.0);
    col = u_gain * (col + u_lift * (1.0 - col));
#ifdef GAMMA
    col = pow(max(col, vec3(0.0)), 1.0 / max(u_gamma, vec3(0.01)));
#endif
    float luma = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(vec3(luma), col, u_saturation);
    col = (col - 0.5) * u_contrast + 0.5;
#endif
#ifdef RAMP
    col = clamp(col, 0.0, 1.0);
    vec3 ramped = vec3(texture(u_ramp, vec2(col.r, 0.5)).r, texture(u_ramp, vec2(col.g, 0.5)).g,
                       texture(u_ramp, vec2(col.b, 0.5)).b);
    col = mix(col, ramped, u_rampIntensity);
#endif
#ifdef RAIN
    col *= 1.0 - u_rainDarkening * u_rain;
    if (u_rainStreaks != 0) {
        vec2 g = vec2(v_uv.x * 90.0 + v_uv.y * 10.0, v_uv.y * 3.0);
        float lane = floor(g.x);
        float fx = fract(g.x);
        float fy = fract(g.y + u_time * (2.5 + hash(vec2(lane, 4.0)) * 1.5) + hash(vec2(lane, 1.0)));
        float s = smoothstep(0.4, 0.5, fx) * smoothstep(0.6, 0.5, fx) * smoothstep(0.0, 0.15, fy) *
                  smoothstep(0.45, 0.15, fy) * step(0.55, hash(vec2(lane, 2.0)));
        col = mix(col, vec3(0.82, 0.86, 0.9), s * 0.3 * u_rain);
    }
#endif
#ifdef DROPS
    col += vec3(length(drop) * 3.0);
#endif
#ifdef NIGHTVISION
    // Amplified light rolls off softly instead of clipping, so a bright day keeps its shapes.
    float lum = 1.0 - exp(-dot(col, vec3(0.3, 0.59, 0.11)) * u_nvBrightness * 1.2);
    float grain = (hash(gl_FragCoord.xy + fract(u_time * 17.0) * 311.0) - 0.5) * 0.12;
    col = u_nvColor.rgb * (lum + grain) + vec3(lum * lum * 0.2);
    col *= 1.0 - u_nvVignette * smoothstep(0.3, 0.75, length((v_uv - 0.5) * vec2(u_aspect, 1.0)) / u_aspect * 1.4);
#endif
    fragColor = vec4(clamp(col, 0.0, 1.0), 1.0);
}
)";

// Pixels with little contrast leave early: with a brightest luma of 0.8 and u_edgeThreshold at
// 0.125, a difference under 0.1 is left untouched. If one row of diagonals is 1 and the other 0,
// dir comes out as (-2, 0), along the edge, and is stretched to the limit of 8 texels. Result b
// reads up to half that length each way; when its luma leaves the range of the neighbourhood it
// has picked up something beyond the edge, and the shorter a is used. The reads along dir fall
// between texels and rely on linear filtering. Clamping in pixel() matters because texelFetch
// outside the texture is undefined.
const char* const kFxaaFragment = R"(
in vec2 v_src;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_subpixel;
uniform float u_edgeThreshold;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 pixel(ivec2 p, ivec2 last) { return texelFetch(u_source, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    // The source is as large as the target: the pixel and its diagonal neighbours are read whole,
    // which costs a software rasteriser far less than filtered reads of the same texels.
    ivec2 c = ivec2(gl_FragCoord.xy), last = textureSize(u_source, 0) - 1;
    vec3 m = texelFetch(u_source, c, 0).rgb;
    vec3 nw = pixel(c + ivec2(-1, -1), last);
    vec3 ne = pixel(c + ivec2(1, -1), last);
    vec3 sw = pixel(c + ivec2(-1, 1), last);
    vec3 se = pixel(c + ivec2(1, 1), last);
    float lm = luma(m), lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.03, hi * u_edgeThreshold)) { fragColor = vec4(m, 1.0); return; }
    // Blur along the edge: across the gradient of the four diagonal neighbours.
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 a = 0.5 * (texture(u_source, v_src + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(u_source, v_src + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(u_source, v_src - dir * 0.5).rgb + texture(u_source, v_src + dir * 0.5).rgb);
    float lb = luma(b);
    vec3 smoothed = (lb < lo || lb > hi) ? a : b;
    fragColor = vec4(mix(m, smoothed, clamp(0.5 + 0.5 * u_subpixel, 0.0, 1.0)), 1.0);
}
)";

// ---- UI ----------------------------------------------------------------------------------------

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_params;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_params;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    v_params = a_params;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode travels with the vertices, so images and text can share a draw call as long as both
// textures stay bound. Fills are measured in v_local, which spans the element itself, since v_uv
// may cover only part of a texture. The last parameter packs two values: 6 means origin 2 (top),
// clockwise. With that and an amount of 0.25, a point to the right has angle 0.25 and stays, one
// to the left has 0.75 and is dropped, leaving the quarter between top and right. An amount of 1
// keeps the full circle, as the angle stays below one. Glyph coverage scales only alpha, so text
// expects ordinary alpha blending.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_params;     // mode (0 image, 1 text), fill method (0 none, 1 h, 2 v, 3 radial), amount, origin + 4 * clockwise
uniform sampler2D u_image;
uniform sampler2D u_font;
out vec4 fragColor;
void main() {
#ifdef FILLS
    int method = int(v_params.y + 0.5);
    float amount = v_params.z;
    int origin = int(v_params.w + 0.5) % 4;
    bool clockwise = v_params.w >= 3.5;
    if (method == 1) {
        float x = origin == 0 ? v_local.x : 1.0 - v_local.x;
        if (x > amount) discard;
    } else if (method == 2) {
        float y = origin == 0 ? v_local.y : 1.0 - v_local.y;
        if (y > amount) discard;
    } else if (method == 3) {
        // Angle from the origin's direction (0 bottom, 1 right, 2 top, 3 left), as a turn in [0, 1).
        vec2 d = v_local - 0.5;
        float a = atan(d.x, -d.y) / 6.2831853;
        a -= float(origin) * 0.25;
        if (clockwise) a = -a;
        a = fract(a + 1.0);
        if (a > amount) discard;
    }
#endif
    if (v_params.x > 0.5) {
        float coverage = texture(u_font, v_uv).r;
        fragColor = vec4(v_color.rgb, v_color.a * coverage);
    } else {
        fragColor = texture(u_image, v_uv) * v_color;
    }
}
)";

}  // namespace hunt::render::shaders
