// The fragment stages of the transitions and screen effects: rule, crossfade,
// mosaic, scroll, wave, haze, noise, stretch and defocus.
#include "game/app/krkrz/Renderer/BuiltInGlsl.h"

namespace mirel::app::krkrz::glsl {

// A rule image drives the fade: its red channel against the threshold r,
// softened over `vague`; wipeout reverses the direction.
const char* const kRuleFragment = R"(#version 120
uniform mat4 ColorMatrix;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform float fInterpValue;
uniform float vague;
uniform int wipeout;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying vec2 texcoordVarying2;
void main()
{
    vec2 uv = texcoordVarying;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) {
        discard;
    }
    vec4 c1 = texture2D(texture1, uv);
    vec4 c2 = texture2D(texture2, fract(texcoordVarying2));
    float r = (fInterpValue + vague) * fInterpValue - vague;
    float a;
    if (wipeout > 0) {
        a = c1.a * (c2.r - r) / vague;
    } else {
        a = c1.a * (1.0 - (c2.r - r) / vague);
    }
    a = clamp(a, 0.0, 1.0);
    gl_FragColor = ColorMatrix * vec4(c1.rgb * colorVarying.rgb, a * colorVarying.a);
}
)";

// Premultiplied mix of two pictures; the vertex colour applies twice.
const char* const kCrossfadeFragment = R"(#version 120
uniform mat4 ColorMatrix;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform float fInterpValue;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying vec2 texcoordVarying2;
bool outside(vec2 p)
{
    return p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0;
}
void main()
{
    vec4 c1 = texture2D(texture1, texcoordVarying);
    vec4 c2 = texture2D(texture2, texcoordVarying2);
    if (outside(texcoordVarying)) {
        c1.a = 0.0;
    }
    if (outside(texcoordVarying2)) {
        c2.a = 0.0;
    }
    c1 = vec4(c1.rgb * c1.a, c1.a);
    c2 = vec4(c2.rgb * c2.a, c2.a);
    vec4 col = ((1.0 - fInterpValue) * c1 + fInterpValue * c2) * colorVarying;
    gl_FragColor = ColorMatrix * col * colorVarying;
}
)";

// Samples at the nearest multiple of mosaicLevel texels.
const char* const kMosaicFragment = R"(#version 120
uniform mat4 ColorMatrix;
uniform sampler2D texture1;
uniform vec2 texSize;
uniform int mosaicLevel;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    vec2 p = texcoordVarying;
    if (mosaicLevel > 1) {
        float level = float(mosaicLevel);
        p = vec2(float(int(p.x / level * texSize.x + 0.5)) * level / texSize.x,
                 float(int(p.y / level * texSize.y + 0.5)) * level / texSize.y);
    }
    gl_FragColor = ColorMatrix * texture2D(texture1, p) * colorVarying;
}
)";

// Slides two pictures past each other with the seam at `th`, the fraction f of uvMax. Vertically,
// with f 0.25 and uvMax.y 1, a point at 0.35 reads texture1 at 0.1, and one at 0.1 reads texture2
// at 0.85. So f 0 shows texture1 and f 1 shows texture2. In the horizontal branch the textures
// trade places: f 0 shows texture2 and f 1 shows texture1. Offsets are scaled by uvMax, so the
// seam joins the borders of the used area even when it is smaller than the texture.
const char* const kScrollFragment = R"(#version 120
uniform mat4 ColorMatrix;
uniform sampler2D texture1;
uniform sampler2D texture2;
uniform float fInterpValue;
uniform int vert;
uniform vec2 uvMax;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    vec2 uv = texcoordVarying;
    float f = fInterpValue;
    vec4 smp;
    if (vert != 0) {
        float th = f * uvMax.y;
        if (uv.y >= th) {
            smp = texture2D(texture1, vec2(uv.x, uv.y - th));
        } else {
            smp = texture2D(texture2, vec2(uv.x, uv.y + (1.0 - f) * uvMax.y));
        }
    } else {
        float th = f * uvMax.x;
        if (uv.x >= th) {
            smp = texture2D(texture2, vec2(uv.x - th, uv.y));
        } else {
            smp = texture2D(texture1, vec2(uv.x + (1.0 - f) * uvMax.x, uv.y));
        }
    }
    gl_FragColor = ColorMatrix * smp * colorVarying;
}
)";

const char* const kWaveFragment = R"(#version 120
uniform sampler2D texture;
uniform mat4 ColorMatrix;
uniform vec4 ColorVector;
uniform vec2 uvMax;
uniform float CurOmega;
uniform float CurH;
uniform float CurTheta;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    vec2 uv = texcoordVarying;
    float s = uv.x + sin(uv.y * CurOmega + CurTheta) * CurH;
    if (s <= 0.0 || s > uvMax.x) {
        gl_FragColor = ColorVector;
    } else {
        gl_FragColor = ColorMatrix * texture2D(texture, vec2(s, uv.y)) * colorVarying;
    }
}
)";

// Strength by height in up to three bands, then up to three horizontal and
// three vertical waves (columns: frequency, phase, amplitude).
const char* const kHazeFragment = R"(#version 120
uniform sampler2D texture;
uniform mat4 ColorMatrix;
uniform float Per;
uniform float Cycle;
uniform float Theta;
uniform float ScaleH;
uniform float ScaleW;
uniform int WaveCount;
uniform int LWaveCount;
uniform float Upper;
uniform float Center;
uniform float Lower;
uniform float UpperPow;
uniform float CenterPow;
uniform float LowerPow;
uniform mat3 WaveData;
uniform mat3 LWaveData;
uniform vec2 uvMax;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
float strength(float v)
{
    if (Upper < 0.0 && Lower < 0.0) {
        return 1.0;
    }
    if (Center < 0.0 || Center == Upper || Center == Lower) {
        if (v < Upper) {
            return UpperPow;
        }
        if (v < Lower) {
            return UpperPow + (LowerPow - UpperPow) * (v - Upper) / (Lower - Upper);
        }
        return LowerPow;
    }
    if (v < Upper) {
        return UpperPow;
    }
    if (v < Center) {
        return UpperPow + (CenterPow - UpperPow) * (v - Upper) / (Center - Upper);
    }
    if (v < Lower) {
        return CenterPow + (LowerPow - CenterPow) * (v - Center) / (Lower - Center);
    }
    return LowerPow;
}
void main()
{
    vec2 uv = texcoordVarying;
    float p = strength(uv.y) * Per;
    float rad = Theta + uv.y * Cycle;
    float dx = 0.0;
    float dy = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (i < WaveCount) {
            dx += cos(rad * WaveData[i][0] + WaveData[i][1]) * WaveData[i][2] * ScaleW;
        }
        if (i < LWaveCount) {
            dy += sin(rad * LWaveData[i][0] + LWaveData[i][1]) * LWaveData[i][2] * ScaleH;
        }
    }
    vec2 q = clamp(vec2(uv.x + dx * p, uv.y + dy * p), vec2(0.0), uvMax);
    gl_FragColor = ColorMatrix * texture2D(texture, q) * colorVarying;
}
)";

// Shared by both noise stages, and a macro so that it joins the neighbouring string literals at
// compile time. It has no version line, because each stage must put that first. Cutting to whole
// cells gives all points of a cell one colour: 0.503 of the width on a grid of 100 becomes cell
// 50, so 0.50. The channels differ only by their seeds, so equal seeds give grey before the
// matrix, and unchanged seeds repeat the same pattern. uvMax and originalSize are divisors and
// must not be 0. Each line but the last needs its closing backslash.
#define KAG_NOISE_COMMON                                                                    \
    "uniform mat4 ColorMatrix;\n"                                                           \
    "uniform float SeedR;\n"                                                                \
    "uniform float SeedG;\n"                                                                \
    "uniform float SeedB;\n"                                                                \
    "uniform vec2 originalSize;\n"                                                          \
    "uniform vec2 uvMax;\n"                                                                 \
    "varying vec4 colorVarying;\n"                                                          \
    "varying vec2 texcoordVarying;\n"                                                       \
    "float rand(vec2 p, float s)\n"                                                         \
    "{\n"                                                                                   \
    "    return fract(sin(dot(p + s, vec2(12.9898, 78.233))) * 43758.5453 + s);\n"          \
    "}\n"                                                                                   \
    "vec4 noise()\n"                                                                        \
    "{\n"                                                                                   \
    "    vec2 uv = texcoordVarying;\n"                                                      \
    "    vec2 cell = vec2(float(int(uv.x / uvMax.x * originalSize.x)) / originalSize.x,\n"  \
    "                     float(int(uv.y / uvMax.y * originalSize.y)) / originalSize.y);\n" \
    "    vec4 n = vec4(rand(cell, SeedR), rand(cell, SeedG), rand(cell, SeedB), 1.0);\n"    \
    "    return ColorMatrix * n * colorVarying;\n"                                          \
    "}\n"

// One colour per cell of the originalSize grid.
const char* const kNoiseFragment = "#version 120\n" KAG_NOISE_COMMON
                                   "void main()\n"
                                   "{\n"
                                   "    gl_FragColor = noise();\n"
                                   "}\n";

// Colour dodge of the picture by the noise.
const char* const kNoiseDodgeFragment =
    "#version 120\n"
    "uniform sampler2D texture;\n" KAG_NOISE_COMMON
    "void main()\n"
    "{\n"
    "    vec4 d = texture2D(texture, texcoordVarying);\n"
    "    vec4 s = noise();\n"
    "    gl_FragColor = vec4((d / (vec4(1.0) - s * s.a)).rgb, 1.0);\n"
    "}\n";

#undef KAG_NOISE_COMMON

// The picture stretched over Rect: x from Rect.x to Rect.z, y from Rect.y to
// Rect.w, in screen fractions from the bottom left.
const char* const kStretchFragment = R"(#version 120
uniform sampler2D texture;
uniform mat4 ColorMatrix;
uniform vec4 ColorVector;
uniform vec4 Rect;
uniform vec2 UVScale;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying vec4 posVarying;
void main()
{
    vec2 p = (posVarying.xy + 1.0) * 0.5;
    if (p.x < Rect.x || p.x > Rect.z || p.y < Rect.y || p.y > Rect.w) {
        gl_FragColor = ColorVector;
    } else {
        vec2 q = vec2((p.x - Rect.x) * UVScale.x / (Rect.z - Rect.x), (p.y - Rect.y) * UVScale.y / (Rect.w - Rect.y));
        gl_FragColor = ColorMatrix * texture2D(texture, q) * colorVarying;
    }
}
)";

// Two horizontally shifted samples, averaged away from the edges.
const char* const kDefocusFragment = R"(#version 120
uniform sampler2D texture1;
uniform mat4 ColorMatrix;
uniform vec2 uvMax;
uniform float uvOffset;
uniform float bias;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    vec2 uv = texcoordVarying;
    vec4 c1 = texture2D(texture1, vec2(uv.x + uvOffset, uv.y));
    vec4 c2 = texture2D(texture1, vec2(uv.x - uvOffset, uv.y));
    vec4 s;
    if (uv.x < uvOffset + bias) {
        s = c1;
    } else if (uv.x > uvMax.x - uvOffset - bias) {
        s = c2;
    } else {
        s = (c1 + c2) * 0.5;
    }
    gl_FragColor = ColorMatrix * s;
}
)";

} // namespace mirel::app::krkrz::glsl
