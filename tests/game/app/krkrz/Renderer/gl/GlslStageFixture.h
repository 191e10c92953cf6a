#pragma once
// Draws one full-frame quad through a built-in program into the GL test
// fixture's 32 x 32 framebuffer, from 32 x 32 textures made in the test
// (storage equals image size, so texel (i, j) is fragment (i, j) counted
// from the bottom left), sampled nearest with clamping.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <cstdlib>
#include <string>
#include <utility>

#include "GlTestFixture.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/ShaderProgram.h"
#include "game/app/krkrz/Renderer/ShaderProgramKinds.h"

namespace dravel::test {

class GlslStageFixture : public GlTestFixture {
public:
    static constexpr int kSide = 32;
    using Pixel = std::array<int, 4>;

protected:
    void SetUp() override;
    void TearDown() override;

    // RGBA pixels, row 0 at the bottom (v = 0).
    static std::shared_ptr<mirel::app::krkrz::ComponentTexture> makeTexture(const std::vector<std::uint8_t>& rgba);
    static std::shared_ptr<mirel::app::krkrz::ComponentTexture> makeSolid(Pixel colour);

    // Makes the program of a registry source name ("blur2", "universal" ...).
    static std::unique_ptr<mirel::app::krkrz::ShaderProgram> program(const char* source);
    // Uses the program with identity model-view and colour matrices and
    // binds texture1/texture (unit 0) and texture2 (unit 1).
    void prepare(const mirel::app::krkrz::ShaderProgram& program, const mirel::app::krkrz::ComponentTexture* first,
                 const mirel::app::krkrz::ComponentTexture* second = nullptr);
    static void setVec2(const mirel::app::krkrz::ShaderProgram& program, const char* name, float x, float y);
    // Clears to `clearColour`, draws the quad (u and mu from u0 to u1, v and
    // mv from 0 to 1, white unless `colour`) and reads the frame.
    void drawQuad(const mirel::app::krkrz::ShaderProgram& program, Pixel clearColour = {0, 0, 0, 0}, float u0 = 0.0f,
                  float u1 = 1.0f, std::uint32_t colour = 0xFFFFFFFFu);
    // The fragment at column x, row y from the bottom, of the last draw.
    Pixel fragment(int x, int y) const;
    // Every channel within 2 of `expected`.
    static ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected);

private:
    RgbaImage frame_;
};

inline void GlslStageFixture::SetUp()
{
    GlTestFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    mirel::app::krkrz::GlBackend::install(&mirel::app::krkrz::GlewGlBackend::instance());
    mirel::app::krkrz::RendererGL::setBlendMode(0);
    glDisable(GL_DEPTH_TEST);
}

inline void GlslStageFixture::TearDown()
{
    if (!window_) { // SetUp failed before anything was made
        return;
    }
    glUseProgram(0);
    mirel::app::krkrz::GlBackend::install(nullptr);
    GlTestFixture::TearDown();
}

inline std::shared_ptr<mirel::app::krkrz::ComponentTexture> GlslStageFixture::makeTexture(
    const std::vector<std::uint8_t>& rgba)
{
    return mirel::app::krkrz::ComponentTexture::CreateTextureRO(0, kSide, kSide, rgba.data(), 1.0f, "test", 0);
}

inline std::shared_ptr<mirel::app::krkrz::ComponentTexture> GlslStageFixture::makeSolid(Pixel colour)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < kSide * kSide; ++i) {
        for (const int channel : colour) {
            rgba.push_back(static_cast<std::uint8_t>(channel));
        }
    }
    return makeTexture(rgba);
}

inline std::unique_ptr<mirel::app::krkrz::ShaderProgram> GlslStageFixture::program(const char* source)
{
    const std::string name = source;
    const std::string vertex = name + ".vsh";
    const std::string fragment = name + ".fsh";
    if (name == "universal" || name == "crossfade") {
        return std::make_unique<mirel::app::krkrz::CrossfadeShader>(vertex.c_str(), fragment.c_str());
    }
    return std::make_unique<mirel::app::krkrz::SimpleShader>(vertex.c_str(), fragment.c_str());
}

inline void GlslStageFixture::prepare(const mirel::app::krkrz::ShaderProgram& program,
                                      const mirel::app::krkrz::ComponentTexture* first,
                                      const mirel::app::krkrz::ComponentTexture* second)
{
    ASSERT_NE(program.m_Program, 0u) << "the program links";
    glUseProgram(program.m_Program);
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    program.setModelView(kIdentity);
    program.setColorMatrix(kIdentity);
    const auto& uniforms = program.fragmentStage()->uniformLocations();
    for (const auto& [name, unit] : {std::pair{"texture", 0}, std::pair{"texture1", 0}, std::pair{"texture2", 1}}) {
        const std::int32_t location = mirel::app::krkrz::ShaderStage::findLocation(uniforms, name);
        if (location >= 0) {
            glUniform1i(location, unit);
        }
    }
    if (second != nullptr) {
        mirel::app::krkrz::RendererGL::bindTexture(second->textureName(), 1, 0, 1);
    }
    if (first != nullptr) {
        mirel::app::krkrz::RendererGL::bindTexture(first->textureName(), 0, 0, 1);
    }
}

inline void GlslStageFixture::setVec2(const mirel::app::krkrz::ShaderProgram& program, const char* name, float x,
                                      float y)
{
    const std::int32_t location =
        mirel::app::krkrz::ShaderStage::findLocation(program.fragmentStage()->uniformLocations(), name);
    glUniform2f(location, x, y);
}

inline void GlslStageFixture::drawQuad(const mirel::app::krkrz::ShaderProgram& program, Pixel clearColour, float u0,
                                       float u1, std::uint32_t colour)
{
    glClearColor(clearColour[0] / 255.0f, clearColour[1] / 255.0f, clearColour[2] / 255.0f, clearColour[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<mirel::app::krkrz::MeshVertex> quad(4);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].u = quad[i].mu = corners[i][0] < 0 ? u0 : u1;
        quad[i].v = quad[i].mv = corners[i][1] < 0 ? 0.0f : 1.0f;
        quad[i].color = colour;
    }
    program.draw(1, 0, quad);
    glFinish();
    frame_ = readPixels();
}

inline GlslStageFixture::Pixel GlslStageFixture::fragment(int x, int y) const
{
    const std::uint8_t* p = frame_.at(x, kSide - 1 - y);
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult GlslStageFixture::near(const Pixel& actual, const Pixel& expected)
{
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > 2) {
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                                                 << actual[3] << ") instead of (" << expected[0] << ", " << expected[1]
                                                 << ", " << expected[2] << ", " << expected[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace dravel::test
