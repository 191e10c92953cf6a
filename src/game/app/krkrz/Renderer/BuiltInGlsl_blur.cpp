// The blur stages, written out from their kernels: the centre plus the
// kernel's offsets, each step texelSizeDiv x (blurLevel / D) with integer
// division, averaged over N = 1 + the number of offsets, mixed with the
// centre by fInterpValue.
#include "game/app/krkrz/Renderer/BuiltInGlsl.h"

#include <cstdio>
#include <vector>

namespace mirel::app::krkrz::glsl {
namespace {

// Counted in blur steps, not texels; a float because the widest graded kernel uses half steps.
struct Offset {
    float x;
    float y;
};

// The centre is not among `offsets`; the generated code adds it on its own.
struct Kernel {
    int divisor;
    std::vector<Offset> offsets;
};

// Any value other than 2, 4 or 6 gets the kernel of 8.
const Kernel& fixedKernel(int kernel)
{
    static const Kernel k2{2, {{0, 1}}};
    // From here on each offset has its opposite in the list, so the average does not shift the
    // picture. An added offset needs its opposite too.
    static const Kernel k4{4, {{1, 2}, {2, -1}, {-1, -2}, {-2, 1}}};
    static const Kernel k6{6, {{2, -2}, {3, 1}, {1, 3}, {-2, 2}, {-3, -1}, {-1, -3}}};
    static const Kernel k8{8, {{2, 4}, {3, 1}, {4, -2}, {1, -3}, {-2, -4}, {-3, -1}, {-4, 2}, {-1, 3}}};
    switch (kernel) {
    case 2:
        return k2;
    case 4:
        return k4;
    case 6:
        return k6;
    default:
        return k8;
    }
}

// Band 0 is the low kernel, 1 the middle one, and any other value the high one. They average 7, 21
// and 37 samples, centre included.
const Kernel& gradedKernel(int band)
{
    static const Kernel low{4, {{0, 2}, {2, 2}, {2, -1}, {0, -2}, {-2, -2}, {-2, 1}}};
    static const Kernel middle{
        6, {{0, 1},  {1, 0},  {2, 1},   {1, -2}, {1, 2},   {2, 3},   {3, 1},   {2, -1}, {3, 2},   {1, -3},
            {0, -1}, {-1, 0}, {-2, -1}, {-1, 2}, {-1, -2}, {-2, -3}, {-3, -1}, {-2, 1}, {-3, -2}, {-1, 3}}};
    static const Kernel high{
        8, {{0, 0.5f},  {0.5f, 0},  {0, 1.5f},  {1, 0.5f},   {1, 2},   {1.5f, 0},  {2, 3},   {2.5f, 1},   {3, 2},
            {3, 4},     {4, 1},     {0.5f, -1}, {1, -2.5f},  {1, -4},  {2, -1},    {2, -3},  {3, -2},     {4, -3},
            {0, -0.5f}, {-0.5f, 0}, {0, -1.5f}, {-1, -0.5f}, {-1, -2}, {-1.5f, 0}, {-2, -3}, {-2.5f, -1}, {-3, -2},
            {-3, -4},   {-4, -1},   {-0.5f, 1}, {-1, 2.5f},  {-1, 4},  {-2, 1},    {-2, 3},  {-3, 2},     {-4, 3}}};
    return band == 0 ? low : band == 1 ? middle : high;
}

// The version line has to stay ahead of all other code, and `tap` ahead of the averages that call
// it. The clamp makes samples beyond the edge repeat the border at 0 or uvMax.
constexpr const char* kBlurHeader = R"(#version 120
uniform mat4 ColorMatrix;
uniform sampler2D texture1;
uniform vec2 texelSizeDiv;
uniform vec2 uvMax;
uniform int blurLevel;
uniform float fInterpValue;
uniform int blurTarget;
varying vec4 colorVarying;
varying vec2 texcoordVarying;
vec4 tap(vec2 offset, vec2 delta)
{
    return texture2D(texture1, clamp(texcoordVarying + offset * delta, vec2(0.0), uvMax));
}
)";

// A function "vec4 <name>(vec4 centre)" returning the kernel's average.
std::string averageFunction(const char* name, const Kernel& kernel)
{
    // snprintf cuts off what does not fit, so a longer function name or format needs a check of
    // this size. The longest piece now, the opening for "averageMiddle", stays under 100
    // characters.
    char line[160];
    std::snprintf(line, sizeof line,
                  "vec4 %s(vec4 centre)\n{\n    vec2 delta = texelSizeDiv * float(blurLevel / %d);\n", name,
                  kernel.divisor);
    std::string text = line;
    text += "    vec4 sum = centre;\n";
    for (const Offset& o : kernel.offsets) {
        // One decimal writes the half steps exactly and gives GLSL a float literal; an offset such
        // as 0.25 would be rounded.
        std::snprintf(line, sizeof line, "    sum += tap(vec2(%.1f, %.1f), delta);\n", static_cast<double>(o.x),
                      static_cast<double>(o.y));
        text += line;
    }
    // The 1 added is the centre: six offsets give "return sum / 7.0;".
    std::snprintf(line, sizeof line, "    return sum / %.1f;\n}\n", static_cast<double>(kernel.offsets.size() + 1));
    return text + line;
}

// `average` names a function that the text before this must already define. With `keepAlphaAlways`
// false, the shader blurs alpha too when blurTarget is 1; otherwise the centre's alpha is put
// back.
std::string mainFunction(const char* average, bool keepAlphaAlways, bool colorMatrix)
{
    std::string text = "void main()\n{\n    vec4 centre = texture2D(texture1, texcoordVarying);\n";
    text += std::string("    vec4 mixed = mix(centre, ") + average + "(centre), fInterpValue);\n";
    text += keepAlphaAlways ? "    mixed.a = centre.a;\n"
                            : "    if (blurTarget != 1) {\n        mixed.a = centre.a;\n    }\n";
    text += colorMatrix ? "    gl_FragColor = ColorMatrix * (mixed * colorVarying);\n}\n"
                        : "    gl_FragColor = mixed * colorVarying;\n}\n";
    return text;
}

} // namespace

std::string blurFragment(int kernel, bool colorMatrix)
{
    return kBlurHeader + averageFunction("average", fixedKernel(kernel)) + mainFunction("average", true, colorMatrix);
}

// Carries all three kernels in one shader, because the band is chosen from a uniform while
// drawing.
std::string gradedBlurFragment(bool colorMatrix)
{
    std::string text = kBlurHeader;
    text += averageFunction("averageLow", gradedKernel(0));
    text += averageFunction("averageMiddle", gradedKernel(1));
    text += averageFunction("averageHigh", gradedKernel(2));
    // Comes after the three averages, since GLSL needs a function declared before its call. The
    // limits are inclusive: level 10 uses the low kernel with step 10 / 4 = 2, level 11 the middle
    // one with step 11 / 6 = 1. Below level 4 the step is 0, so every sample falls on the centre
    // and nothing is blurred.
    text +=
        "vec4 average(vec4 centre)\n{\n"
        "    if (blurLevel <= 10) {\n        return averageLow(centre);\n    }\n"
        "    if (blurLevel <= 20) {\n        return averageMiddle(centre);\n    }\n"
        "    return averageHigh(centre);\n}\n";
    return text + mainFunction("average", false, colorMatrix);
}

} // namespace mirel::app::krkrz::glsl
