// The vertex stages and the plain, colour-matrix and glyph fragment stages.
// Declarations stand one a line at the start of the line: the stage scanner
// reads attribute and uniform names from them, and attributes get their
// locations in the order declared here.
#include "game/app/krkrz/Renderer/BuiltInGlsl.h"

namespace mirel::app::krkrz::glsl {

const char* const kStandardVertex = R"(#version 120
attribute vec4 aPosition;
attribute vec2 aTexcoord;
attribute vec4 aColor;
uniform mat4 uModelView;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    gl_Position = uModelView * aPosition;
    colorVarying = aColor;
    texcoordVarying = aTexcoord;
}
)";

const char* const kTwoCoordinateVertex = R"(#version 120
attribute vec4 aPosition;
attribute vec2 aTexcoord;
attribute vec4 aColor;
attribute vec2 aTexcoord2;
uniform mat4 uModelView;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying vec2 texcoordVarying2;
void main()
{
    gl_Position = uModelView * aPosition;
    colorVarying = aColor;
    texcoordVarying = aTexcoord;
    texcoordVarying2 = aTexcoord2;
}
)";

// aPosition.w carries the glyph's edge weight, not a homogeneous coordinate.
const char* const kGlyphVertex = R"(#version 120
attribute vec4 aPosition;
attribute vec2 aTexcoord;
attribute vec4 aColor;
uniform mat4 uModelView;
uniform vec4 uColorScaling;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying float texelInverseVarying;
void main()
{
    gl_Position = uModelView * vec4(aPosition.xyz, 1.0);
    colorVarying = uColorScaling * aColor;
    texcoordVarying = aTexcoord;
    texelInverseVarying = aPosition.w;
}
)";

const char* const kPositionVertex = R"(#version 120
attribute vec4 aPosition;
attribute vec2 aTexcoord;
attribute vec4 aColor;
uniform mat4 uModelView;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying vec4 posVarying;
void main()
{
    gl_Position = uModelView * aPosition;
    colorVarying = aColor;
    texcoordVarying = aTexcoord;
    posVarying = gl_Position;
}
)";

const char* const kColorMatrixFragment = R"(#version 120
uniform sampler2D texture;
uniform mat4 ColorMatrix;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    gl_FragColor = ColorMatrix * (texture2D(texture, texcoordVarying) * colorVarying);
}
)";

// The matrix acts on the colour only; alpha passes untouched.
const char* const kColorMatrixRgbFragment = R"(#version 120
uniform sampler2D texture;
uniform mat4 ColorMatrix;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    vec4 t = texture2D(texture, texcoordVarying) * colorVarying;
    gl_FragColor = vec4((ColorMatrix * vec4(t.rgb, 1.0)).rgb, t.a);
}
)";

const char* const kPlainFragment = R"(#version 120
uniform sampler2D texture;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
void main()
{
    gl_FragColor = texture2D(texture, texcoordVarying) * colorVarying;
}
)";

const char* const kGlyphFragment = R"(#version 120
uniform sampler2D texture;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying float texelInverseVarying;
void main()
{
    gl_FragColor = texture2D(texture, texcoordVarying) * colorVarying;
}
)";

// Weight 1 keeps the glyph's colours, 0 inverts them.
const char* const kGlyphEdgeFragment = R"(#version 120
uniform sampler2D texture;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying float texelInverseVarying;
void main()
{
    vec4 t = texture2D(texture, texcoordVarying);
    t.rgb = mix(vec3(1.0) - t.rgb, t.rgb, texelInverseVarying);
    gl_FragColor = t * colorVarying;
}
)";

const char* const kGlyphMaskFragment = R"(#version 120
uniform sampler2D texture;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
varying float texelInverseVarying;
void main()
{
    if (texture2D(texture, texcoordVarying).a < 0.001) {
        discard;
    }
    gl_FragColor = vec4(0.0, 0.0, 0.0, colorVarying.a);
}
)";

} // namespace mirel::app::krkrz::glsl
