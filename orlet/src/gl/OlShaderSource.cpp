/*
 * Writes the GLSL text for a shader variant from its specification. The vertex shader passes
 * colour, texture coordinate and texture slot on to the fragment shader, which picks the sampler
 * for that slot. Attribute, uniform and varying names have to agree between the two shaders and
 * with the names looked up when the program is built.
 */
#include "OlShaderSource.h"

#include <cstdio>

namespace orlet::dw {

namespace {

std::string samplerName(int index)
{
    char name[24]; // room for any int index
    std::snprintf(name, sizeof(name), "gTexture%02d", index);
    return name;
}

} // namespace

std::string vertexShaderSource(const OlShaderVariantSpec& spec)
{
    // This variant has no varyings, so its vertex and fragment sources must be used together.
    if (spec.positionOnly) {
        return "#version 120\n"
               "attribute vec4 POSITION;\n"
               "uniform mat4 gMVP;\n"
               "void main() { gl_Position = gMVP * POSITION; }\n";
    }
    return "#version 120\n"
           "attribute vec4 POSITION;\n"
           "attribute vec4 COLOR0;\n"
           "attribute vec2 TEXCOORD0;\n"
           "attribute float TEXCOORD1;\n"
           "uniform mat4 gMVP;\n"
           "varying vec4 oCOLOR;\n"
           "varying vec2 oTEXCOORD0;\n"
           "varying float oTEXCOORD1;\n"
           "void main() {\n"
           "  oCOLOR = COLOR0;\n"
           "  oTEXCOORD0 = TEXCOORD0;\n"
           "  oTEXCOORD1 = TEXCOORD1;\n"
           "  gl_Position = gMVP * POSITION;\n"
           "}\n";
}

std::string fragmentShaderSource(const OlShaderVariantSpec& spec)
{
    if (spec.positionOnly) {
        // Draws solid red, as no colour reaches this shader.
        return "#version 120\n"
               "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    }
    std::string source = "#version 120\n";
    for (int i = 0; i < spec.samplerCount; ++i) {
        source += "uniform sampler2D " + samplerName(i) + ";\n";
    }
    if (spec.colorMatrix) {
        source += "uniform mat4 gColorMatrix;\n";
    }
    source +=
        "varying vec4 oCOLOR;\n"
        "varying vec2 oTEXCOORD0;\n"
        "varying float oTEXCOORD1;\n"
        "void main() {\n"
        "  vec4 color = oCOLOR;\n";
    if (spec.samplerCount > 0) {
        // The slot is the same at every vertex of a strip; rounding keeps
        // interpolation error from missing the exact slot number. Slot -1
        // matches no sampler.
        source += "  float slot = floor(oTEXCOORD1 + 0.5);\n";
        // Builds a chain of comparisons, one per sampler. For i = 1 it adds an else-if that
        // compares slot with 1.0 and multiplies by gTexture01, so a pixel samples at most one
        // texture.
        for (int i = 0; i < spec.samplerCount; ++i) {
            source += (i == 0 ? "  if" : "  else if");
            source +=
                " (slot == " + std::to_string(i) + ".0) color *= texture2D(" + samplerName(i) + ", oTEXCOORD0);\n";
        }
    }
    // The matrix is applied after the texture and before the discard, so the alpha tested below is
    // the final one.
    if (spec.colorMatrix) {
        source += "  color = gColorMatrix * color;\n";
    }
    if (spec.alphaDiscard) {
        source += "  if (color.a < 0.001) discard;\n";
    }
    source +=
        "  gl_FragColor = color;\n"
        "}\n";
    return source;
}

} // namespace orlet::dw
