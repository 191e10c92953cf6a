// The built-in GLSL stages drawn on the shared X display: one quad per
// stage into a 32 x 32 framebuffer from synthetic textures, compared with
// the stage's arithmetic (within 2 per channel).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GlslStageFixture.h"

namespace dravel::test::kagglsl {
namespace {

using GlslStage = GlslStageFixture;
using Pixel = GlslStageFixture::Pixel;

// Pseudo-random bytes, so that any misplaced sample shows.
std::vector<std::uint8_t> noisePixels()
{
    std::vector<std::uint8_t> rgba(GlslStage::kSide * GlslStage::kSide * 4);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : rgba) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return rgba;
}

struct Offset {
    float x;
    float y;
};

// The kernels as the stages define them: divisor and offsets.
struct Kernel {
    int divisor;
    std::vector<Offset> offsets;
};

const Kernel kKernel2{2, {{0, 1}}};
const Kernel kKernel4{4, {{1, 2}, {2, -1}, {-1, -2}, {-2, 1}}};
const Kernel kKernel8{8, {{2, 4}, {3, 1}, {4, -2}, {1, -3}, {-2, -4}, {-3, -1}, {-4, 2}, {-1, 3}}};
const Kernel kGradedLow{4, {{0, 2}, {2, 2}, {2, -1}, {0, -2}, {-2, -2}, {-2, 1}}};
const Kernel kGradedMiddle{
    6, {{0, 1},  {1, 0},  {2, 1},   {1, -2}, {1, 2},   {2, 3},   {3, 1},   {2, -1}, {3, 2},   {1, -3},
        {0, -1}, {-1, 0}, {-2, -1}, {-1, 2}, {-1, -2}, {-2, -3}, {-3, -1}, {-2, 1}, {-3, -2}, {-1, 3}}};
const Kernel kGradedHigh{
    8, {{0, 0.5f},  {0.5f, 0},  {0, 1.5f},  {1, 0.5f},   {1, 2},   {1.5f, 0},  {2, 3},   {2.5f, 1},   {3, 2},
        {3, 4},     {4, 1},     {0.5f, -1}, {1, -2.5f},  {1, -4},  {2, -1},    {2, -3},  {3, -2},     {4, -3},
        {0, -0.5f}, {-0.5f, 0}, {0, -1.5f}, {-1, -0.5f}, {-1, -2}, {-1.5f, 0}, {-2, -3}, {-2.5f, -1}, {-3, -2},
        {-3, -4},   {-4, -1},   {-0.5f, 1}, {-1, 2.5f},  {-1, 4},  {-2, 1},    {-2, 3},  {-3, 2},     {-4, 3}}};

// The blur of texel (x, y): offsets in texels of (level / D), clamped to the
// picture (uvMax 1), averaged with the centre, mixed by f; the centre's alpha
// unless the alpha is blurred too.
Pixel blurReference(const std::vector<std::uint8_t>& rgba, const Kernel& kernel, int level, float f, bool blurAlpha,
                    int x, int y)
{
    const auto texel = [&](int tx, int ty, int channel) {
        tx = std::clamp(tx, 0, GlslStage::kSide - 1);
        ty = std::clamp(ty, 0, GlslStage::kSide - 1);
        return static_cast<float>(rgba[static_cast<std::size_t>((ty * GlslStage::kSide + tx) * 4 + channel)]);
    };
    const float step = static_cast<float>(level / kernel.divisor);
    Pixel out{};
    for (int channel = 0; channel < 4; ++channel) {
        const float centre = texel(x, y, channel);
        float sum = centre;
        for (const Offset& o : kernel.offsets) {
            sum += texel(x + static_cast<int>(std::lround(o.x * step)), y + static_cast<int>(std::lround(o.y * step)),
                         channel);
        }
        const float average = sum / static_cast<float>(kernel.offsets.size() + 1);
        const float mixed = channel == 3 && !blurAlpha ? centre : centre + (average - centre) * f;
        out[static_cast<std::size_t>(channel)] = static_cast<int>(std::lround(mixed));
    }
    return out;
}

TEST_F(GlslStage, RuleVagueWipeout)
{
    const auto image = makeSolid({200, 100, 50, 255});
    const auto rule = makeSolid({128, 0, 0, 255});
    const auto universal = program("universal");
    prepare(*universal, image.get(), rule.get());
    const auto uniform = [&](const char* name) {
        return mirel::app::krkrz::ShaderStage::findLocation(universal->fragmentStage()->uniformLocations(), name);
    };
    struct Case {
        int wipeout;
        float vague;
        float f;
        int alpha;
    };
    // r = (f + vague) f - vague against the rule's 128/255; vague 1 runs the
    // whole fade: wipeout > 0 from opaque to clear, wipeout 0 the other way.
    const Case cases[] = {{1, 1.0f, 0.0f, 255}, {1, 1.0f, 1.0f, 0},  {0, 1.0f, 0.0f, 0},    {0, 1.0f, 1.0f, 255},
                          {1, 1.0f, 0.5f, 192}, {0, 1.0f, 0.5f, 63}, {2, 0.5f, 0.25f, 255}, {0, 0.25f, 0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wipeout " << c.wipeout << " vague " << c.vague << " f " << c.f);
        glUniform1i(uniform("wipeout"), c.wipeout);
        glUniform1f(uniform("vague"), c.vague);
        glUniform1f(uniform("fInterpValue"), c.f);
        drawQuad(*universal);
        EXPECT_TRUE(near(fragment(16, 16), {200, 100, 50, c.alpha}));
    }
    // Coordinates outside 0-1 are discarded: the left half keeps the clear colour.
    glUniform1i(uniform("wipeout"), 1);
    glUniform1f(uniform("vague"), 1.0f);
    glUniform1f(uniform("fInterpValue"), 0.0f);
    drawQuad(*universal, {10, 20, 30, 40}, -1.0f, 1.0f);
    EXPECT_TRUE(near(fragment(8, 16), {10, 20, 30, 40}));
    EXPECT_TRUE(near(fragment(24, 16), {200, 100, 50, 255}));
}

TEST_F(GlslStage, BlurInterpZeroGivesCentre)
{
    const std::vector<std::uint8_t> rgba = noisePixels();
    const auto texture = makeTexture(rgba);
    for (const char* source : {"blur2", "blur14"}) {
        SCOPED_TRACE(source);
        const auto blur = program(source);
        prepare(*blur, texture.get());
        setVec2(*blur, "texelSizeDiv", 1.0f / kSide, 1.0f / kSide);
        setVec2(*blur, "uvMax", 1.0f, 1.0f);
        blur->setUniformInt("blurLevel", 24);
        blur->setUniformInt("blurTarget", 1);
        blur->setUniformFloat("fInterpValue", 0.0f);
        drawQuad(*blur);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{13, 21}, std::pair{31, 5}}) {
            EXPECT_TRUE(near(fragment(x, y), blurReference(rgba, kKernel2, 0, 0.0f, false, x, y))) << x << "," << y;
        }
    }
    // Level 3 over divisor 4 steps 0 texels: every sample is the centre.
    const auto graded = program("blurb");
    prepare(*graded, texture.get());
    setVec2(*graded, "texelSizeDiv", 1.0f / kSide, 1.0f / kSide);
    setVec2(*graded, "uvMax", 1.0f, 1.0f);
    graded->setUniformInt("blurLevel", 3);
    graded->setUniformInt("blurTarget", 1);
    graded->setUniformFloat("fInterpValue", 1.0f);
    drawQuad(*graded);
    EXPECT_TRUE(near(fragment(17, 9), blurReference(rgba, kGradedLow, 0, 0.0f, false, 17, 9)));
}

TEST_F(GlslStage, BlurKernelsFollowTheirTables)
{
    const std::vector<std::uint8_t> rgba = noisePixels();
    const auto texture = makeTexture(rgba);
    struct Case {
        const char* source;
        const Kernel* kernel;
        int level;
        int blurTarget;
        bool blurAlpha;
    };
    // Graded levels 10, 11, 20 and 21 take 7, 21, 21 and 37 samples; only the
    // graded blur with blurTarget 1 blurs alpha.
    const Case cases[] = {{"blur2", &kKernel2, 4, 1, false},       {"blur4", &kKernel4, 8, 1, false},
                          {"blur12ncm", &kKernel8, 16, 1, false},  {"blurb", &kGradedLow, 10, 1, true},
                          {"blurb", &kGradedMiddle, 11, 0, false}, {"blurbncm", &kGradedMiddle, 20, 1, true},
                          {"blurb", &kGradedHigh, 21, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " level " << c.level);
        const auto blur = program(c.source);
        prepare(*blur, texture.get());
        setVec2(*blur, "texelSizeDiv", 1.0f / kSide, 1.0f / kSide);
        setVec2(*blur, "uvMax", 1.0f, 1.0f);
        blur->setUniformInt("blurLevel", c.level);
        blur->setUniformInt("blurTarget", c.blurTarget);
        blur->setUniformFloat("fInterpValue", 0.75f);
        drawQuad(*blur);
        for (const auto& [x, y] : {std::pair{16, 16}, std::pair{9, 20}, std::pair{22, 11}}) {
            EXPECT_TRUE(near(fragment(x, y), blurReference(rgba, *c.kernel, c.level, 0.75f, c.blurAlpha, x, y)))
                << x << "," << y;
        }
    }
}

TEST_F(GlslStage, MosaicScrollWaveAndGlyphs)
{
    // Red numbers the column, green the row.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 0, 255});
        }
    }
    const auto grid = makeTexture(rgba);
    const auto other = makeSolid({0, 0, 250, 255});

    // Mosaic 4: fragment (9, 14) samples at texel corner (8, 16), int(u / 4 x
    // 32 + 0.5) cells of 4, as does (7, 17); level 1 samples unchanged.
    const auto mosaic = program("mosaic");
    prepare(*mosaic, grid.get());
    setVec2(*mosaic, "texSize", kSide, kSide);
    mosaic->setUniformInt("mosaicLevel", 4);
    drawQuad(*mosaic);
    EXPECT_TRUE(near(fragment(9, 14), {64, 128, 0, 255}));
    EXPECT_TRUE(near(fragment(7, 17), fragment(9, 14)));
    EXPECT_FALSE(near(fragment(10, 14), fragment(9, 14))) << "the next cell";
    mosaic->setUniformInt("mosaicLevel", 1);
    drawQuad(*mosaic);
    EXPECT_TRUE(near(fragment(9, 14), {72, 112, 0, 255}));

    // Scroll with f 0: vertical shows texture1 unshifted, horizontal
    // texture2; with f 0.5 horizontal, the left half shows texture1 shifted.
    const auto scroll = program("scroll");
    prepare(*scroll, grid.get(), other.get());
    setVec2(*scroll, "uvMax", 1.0f, 1.0f);
    scroll->setUniformFloat("fInterpValue", 0.0f);
    scroll->setUniformInt("vert", 1);
    drawQuad(*scroll);
    EXPECT_TRUE(near(fragment(5, 7), {40, 56, 0, 255}));
    scroll->setUniformInt("vert", 0);
    drawQuad(*scroll);
    EXPECT_TRUE(near(fragment(5, 7), {0, 0, 250, 255}));
    scroll->setUniformFloat("fInterpValue", 0.5f);
    drawQuad(*scroll);
    EXPECT_TRUE(near(fragment(5, 7), {(5 + 16) * 8, 56, 0, 255}));
    EXPECT_TRUE(near(fragment(20, 7), {0, 0, 250, 255}));

    // Wave with CurH 0 shows the picture; past uvMax.x the colour vector.
    const auto wave = program("wave");
    prepare(*wave, grid.get());
    setVec2(*wave, "uvMax", 0.5f, 1.0f);
    const float vector[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    wave->setUniformVec4("ColorVector", vector);
    wave->setUniformFloat("CurH", 0.0f);
    drawQuad(*wave);
    EXPECT_TRUE(near(fragment(3, 4), {24, 32, 0, 255}));
    EXPECT_TRUE(near(fragment(20, 4), {0, 255, 0, 255}));

    // Glyph edge: aPosition.w 1 keeps the colours (w is 1 as the quad is built).
    const auto edge = program("fontedge");
    prepare(*edge, grid.get());
    const float scaling[4] = {1, 1, 1, 1};
    glUniform4fv(mirel::app::krkrz::ShaderStage::findLocation(edge->vertexStage()->uniformLocations(), "uColorScaling"),
                 1, scaling);
    drawQuad(*edge);
    EXPECT_TRUE(near(fragment(3, 4), {24, 32, 0, 255}));
    // Glyph mask: black with the vertex alpha where the glyph has alpha,
    // nothing where it has none.
    std::vector<std::uint8_t> half(rgba.size(), 0);
    for (std::size_t i = 0; i < half.size() / 2; ++i) {
        half[i] = 255;
    }
    const auto glyph = makeTexture(half);
    const auto mask = program("fontmask");
    prepare(*mask, glyph.get());
    glUniform4fv(mirel::app::krkrz::ShaderStage::findLocation(mask->vertexStage()->uniformLocations(), "uColorScaling"),
                 1, scaling);
    drawQuad(*mask, {9, 9, 9, 9}, 0.0f, 1.0f, 0x80FFFFFFu);
    EXPECT_TRUE(near(fragment(4, 4), {0, 0, 0, 128}));
    EXPECT_TRUE(near(fragment(4, 28), {9, 9, 9, 9}));
}

} // namespace
} // namespace dravel::test::kagglsl
