/*
 * Holds the GLSL ES sources of the four programs and joins them into vertex and fragment stages.
 * Every stage starts with the same text, which declares the Frame block and the fog functions, so
 * a change there reaches all programs at once. The vertex stages do the lighting and unpack the
 * shapes; the fragment stages work out coverage from distances to an edge, and those for solids,
 * tiles and flat shapes finish with the fog. Attribute locations are fixed in the text, so the
 * vertex layouts that feed a program have to agree with them.
 */
#include "engine/render/gl/Shaders.h"

namespace vm::gl {
namespace {

// The text opens with the version line because GLSL ES accepts nothing before it. Frame holds only
// a mat4 and vec4s, so std140 adds no padding, but the order must stay that of FrameUniforms. Fog
// is half of fogColor.a at a length of 0.925, midway between 0.6 and 1.25. Its colour is
// multiplied by the pixel's alpha to stay premultiplied; otherwise fog would show where a shape is
// transparent.
constexpr const char* kCommon = R"(#version 300 es
precision highp float;

layout(std140) uniform Frame {
    mat4 viewProjection;
    vec4 eye, toSun, sun, sky, ground, fog, fogColor, spot;
};

vec2 fogOffsetOf(vec3 world) {
    return (world.xz - fog.xy) * fog.zw;
}

vec4 fogged(vec4 color, vec2 fogOffset) {
    float density = smoothstep(0.6, 1.25, length(fogOffset)) * fogColor.a;
    return vec4(mix(color.rgb, fogColor.rgb * color.a, density), color.a);
}
)";

// Flat outputs take one vertex's value for the whole triangle, so all corners of a shape must
// carry the same core, shape and outline; only fill may differ and blend. A box reaches its core
// plus its radius: with a core of (10, 5) and a radius of 2, the offset (12, 0) lies exactly on
// the edge and gets a cover of 0.5.
constexpr const char* kCanvasVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aBox;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aOutline;
out vec4 uvAndOffset, fill;
flat out vec2 core;
flat out vec4 shape, outline;

void main() {
    gl_Position = viewProjection * vec4(aPosition, 1.0);
    uvAndOffset = vec4(aUv, aBox.xy);
    core = aBox.zw;
    shape = aShape;
    fill = aFill;
    outline = aOutline;
}
)";

// shape is (0, -, -, greyscale) for a picture, (1, growth, blur, field's reach) for a glyph, and
// (2, radius, blur, outline width) for a box.
constexpr const char* kCanvasFragment = R"(
uniform sampler2D atlas;
in vec4 uvAndOffset, fill;
flat in vec2 core;
flat in vec4 shape, outline;
out vec4 color;

void main() {
    vec4 texel = textureLod(atlas, uvAndOffset.xy, 0.0);
    vec2 offset = uvAndOffset.zw;
    float pixel = max(length(vec2(dFdx(offset.y), dFdy(offset.y))), 1e-5);

    if (shape.x < 0.5) {
        float grey = dot(texel.rgb, vec3(0.3, 0.59, 0.11));
        color = vec4(mix(texel.rgb, vec3(grey), shape.w), texel.a) * fill;
        return;
    }

    vec2 corner = abs(offset) - core;
    float toBox = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0);
    float toGlyph = (1.0 - 2.0 * texel.a) * shape.w;
    bool isBox = shape.x > 1.5;
    float outside = (isBox ? toBox : toGlyph) - shape.y;
    float cover = clamp(0.5 - outside / max(pixel, shape.z), 0.0, 1.0);
    if (shape.z > 0.0) cover = smoothstep(0.0, 1.0, cover);
    float rim = isBox && shape.w > 0.0 ? clamp(0.5 + (outside + shape.w) / pixel, 0.0, 1.0) : 0.0;
    color = (outline * rim + fill * (1.0 - outline.a * rim)) * cover;
}
)";

// The offset from the anchor grows with the smallest scale only, so rounded edges are not
// stretched: at a scale of (4, 1, 1) an anchor x of 0.5 moves to 2, while an offset of 0.1 stays
// 0.1. Normals follow suit. Where there is no offset the surface does stretch, and dividing by the
// squared scale gives the usual inverse transpose.
constexpr const char* kSolidVertex = R"(
layout(location = 0) in vec3 aAnchor;
layout(location = 1) in vec3 aOffset;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec4 aRowX;
layout(location = 4) in vec4 aRowY;
layout(location = 5) in vec4 aRowZ;
layout(location = 6) in vec4 aTint;
layout(location = 7) in vec4 aFlash;
layout(location = 8) in vec2 aFinish;
out vec4 shade;
out vec2 fogOffset;
#ifdef TILES
out vec4 tileAndSpot;
#endif

const float kLit = 0.0, kEmissive = 2.0, kTransparent = 3.0, kAdditive = 4.0;

vec3 transformed(vec4 local) {
    return vec3(dot(aRowX, local), dot(aRowY, local), dot(aRowZ, local));
}

void main() {
    vec3 scale = sqrt(aRowX.xyz * aRowX.xyz + aRowY.xyz * aRowY.xyz + aRowZ.xyz * aRowZ.xyz);
    vec3 world = transformed(vec4(aAnchor + aOffset * min(scale.x, min(scale.y, scale.z)) / scale, 1.0));
    vec3 normal = normalize(transformed(vec4(aNormal / (aOffset == vec3(0.0) ? scale * scale : scale), 0.0)));
    float edge = 1.0 - abs(dot(normal, normalize(eye.xyz - world)));
    float material = aFinish.x;

    vec3 color = aTint.rgb;
    float opacity = aTint.a;
    if (material == kLit) {
        color *= mix(ground.rgb, sky.rgb, normal.y * 0.5 + 0.5) +
                 sun.rgb * smoothstep(-0.25, 0.95, dot(normal, toSun.xyz));
#ifndef TILES
        color += sky.rgb * (edge * edge * edge * 0.3 * max(normal.y + 0.4, 0.0));
#endif
    } else if (material == kEmissive) {
        color = color * 1.1 + (1.0 - edge) * (1.0 - edge) * 0.3;
    } else if (material >= kTransparent) {
        opacity *= 0.5 + 0.5 * edge;
    }
    shade = vec4(mix(color, aFlash.rgb, aFlash.a) * opacity, material == kAdditive ? opacity * 0.4 : opacity);
    fogOffset = fogOffsetOf(world);
    gl_Position = viewProjection * vec4(world, 1.0);
#ifdef TILES
    tileAndSpot = vec4(world.xz / aFinish.y, (world.xz - spot.xy) / 2.5);
#endif
}
)";

// Fog is worked out here and not per vertex because its curve is not linear: the offset can be
// interpolated across a large triangle, the density cannot.
constexpr const char* kSolidFragment = R"(
in vec4 shade;
in vec2 fogOffset;
out vec4 color;

void main() {
    color = fogged(shade, fogOffset);
}
)";

// A tile is a rounded square reaching 0.39 + 0.09 = 0.48 from its middle, which leaves a joint of
// 0.04 between neighbours. The pixel size comes from the unbroken coordinate, since the one within
// a tile jumps at each border. The variation depends on the cell alone, so a tile looks the same
// in every frame.
constexpr const char* kTilesFragment = R"(
in vec4 shade, tileAndSpot;
in vec2 fogOffset;
out vec4 color;

void main() {
    vec2 cell = floor(tileAndSpot.xy);
    vec2 within = tileAndSpot.xy - cell - 0.5;
    float pixel = fwidth(tileAndSpot.y);
    float chance = fract(52.98 * fract(dot(cell, vec2(0.3671, 0.5837))) + cell.x * cell.y * 0.137);
    float checker = fract((cell.x + cell.y) * 0.5);

    float outside = length(max(abs(within) - 0.39, 0.0)) - 0.09;
    float joint = clamp(0.5 + outside / pixel, 0.0, 1.0);
    float bevel = clamp(1.0 + outside * 16.0, 0.0, 1.0) * (within.y - within.x * 0.5);
    float brightness = mix(0.94 + 0.07 * chance + 0.08 * checker + 0.16 * bevel, 0.76, joint);
    brightness += spot.z * max(1.0 - dot(tileAndSpot.zw, tileAndSpot.zw), 0.0);
    color = fogged(vec4(shade.rgb * brightness, shade.a), fogOffset);
}
)";

// The fourth number of a shape is half the angle that is kept, measured from the positive y axis:
// a quarter turn, about 6434 in 4096ths, keeps the half where y is positive. From 3.14 on, the -9
// can never win the max in the fragment stage, so nothing is cut away.
constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aTint;
out vec4 uvAndFogOffset, tint;
flat out vec3 shape, opening;

void main() {
    gl_Position = viewProjection * vec4(aPosition, 1.0);
    uvAndFogOffset = vec4(aUv, fogOffsetOf(aPosition));
    tint = aTint;
    // It comes in 4096ths, the steps of WorldQueue::FlatVertex.
    vec4 outline = aShape / 4096.0;
    shape = outline.xyz;
    opening = outline.w < 3.14 ? vec3(cos(outline.w), -sin(outline.w), 0.0) : vec3(0.0, 0.0, -9.0);
}
)";

// shape is (kind, hole, softness); the kinds are picture, square, round and star.
constexpr const char* kFlatFragment = R"(
uniform sampler2D atlas;
in vec4 uvAndFogOffset, tint;
flat in vec3 shape, opening;
out vec4 color;

void main() {
    vec2 uv = uvAndFogOffset.xy;
    vec2 folded = abs(uv);
    float radius = shape.x < 1.5 ? max(folded.x, folded.y) : length(uv);
    if (shape.x > 2.5) radius = folded.x + folded.y + 1.6 * sqrt(folded.x * folded.y);

    float outside = max(radius - 1.0, dot(vec3(folded.x, uv.y, 1.0), opening));
    if (shape.y > 0.0) outside = max(outside, shape.y - radius);
    float cover = smoothstep(0.0, 1.0, -outside / max(max(fwidth(outside), shape.z), 1e-5));
    vec4 texel = shape.x < 0.5 ? textureLod(atlas, uv, 0.0) : vec4(cover);
    color = fogged(texel * tint, uvAndFogOffset.zw);
}
)";

// The defines go to both stages, since an output that they add to the vertex stage must be matched
// by the fragment stage's input. They follow kCommon because the version line has to come first.
Program Build(const char* vertex, const char* fragment, const char* defines = "") {
    const std::string head = std::string(kCommon) + defines;
    return {head + vertex, head + fragment};
}

}  // namespace

Program CanvasProgram() {
    return Build(kCanvasVertex, kCanvasFragment);
}

Program SolidProgram() {
    return Build(kSolidVertex, kSolidFragment);
}

// Shares the vertex stage of SolidProgram; TILES adds the tile coordinates and leaves out the glow
// at grazing angles.
Program TilesProgram() {
    return Build(kSolidVertex, kTilesFragment, "#define TILES\n");
}

Program FlatProgram() {
    return Build(kFlatVertex, kFlatFragment);
}

}  // namespace vm::gl
