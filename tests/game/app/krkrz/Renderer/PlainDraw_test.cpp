// The plain pictures' short way (a picture drawn after another with nothing
// changed on record between them sends only the picture, the uniforms and
// the draw) is taken only with the release builds' error check: the same
// passes with each call checked take the full way every time, and must ask
// the backend for the same calls and draws.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"

namespace dravel::test::kagplaindraw {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using krkrz::RendererGL;

// What reached the backend: call names without the error reads (the
// per-call checks add those), and per draw its mode, count, attributes and
// program and pictures numbered in order of first use (names differ from
// run to run).
struct Sent {
    std::vector<std::string> calls;
    std::vector<std::vector<std::uint32_t>> draws;
};

class PlainDraw : public kag::KagStageFixture {
protected:
    void TearDown() override
    {
        RendererGL::readCheckSetting();
        KagStageFixture::TearDown();
    }

    static krkrz::NullGlBackend& gl() { return krkrz::NullGlBackend::instance(); }

    // The passes, on a fresh stage, with each call checked or not.
    Sent run(bool checkEachCall)
    {
        TearDown();
        SetUp();
        RendererGL::setChecksEachCall(checkEachCall);
        const auto layers = krkrz::KAGService::instance().stateManager()->layerSet();
        const std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 0x7F);
        std::vector<std::shared_ptr<krkrz::KAGLayer>> pictures;
        for (const char* name : {"0", "1", "2"}) {
            pictures.push_back(layers->createLayer(nullptr, krkrz::kPictureLayerKind, name));
            pictures.back()->setImageTexture(
                krkrz::ComponentTexture::CreateTextureRO(0, 64, 64, pixels.data(), 1.0f, "pic", 0), 0, 0);
            pictures.back()->setCoordinates(static_cast<float>(40 * pictures.size()), 0.0f);
        }
        constexpr float kSepia[16] = {0.4f, 0.3f, 0.2f, 0, 0.7f, 0.6f, 0.5f, 0, 0.2f, 0.1f, 0.1f, 0, 0, 0, 0, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Kag::DrawGameLayer();
        const std::size_t from = gl().calls().size();
        const std::size_t drawsFrom = gl().draws().size();
        Kag::DrawGameLayer();
        // A picture gains a colour matrix, then a blur, then loses both.
        pictures[1]->setColorMatrix(kSepia);
        Kag::DrawGameLayer();
        pictures[1]->setBlur(Kag::now(), 0.5f, 8, 0);
        Kag::DrawGameLayer();
        pictures[1]->setBlur(Kag::now(), 0.0f, 0, 0);
        pictures[1]->setColorMatrix(identity);
        Kag::DrawGameLayer();
        // Another one's opacity recolours its vertices.
        pictures[2]->setOpacity(128);
        Kag::DrawGameLayer();
        // Other code between passes: a coordinate generation switch, another
        // binding on the picture unit and the plain program's sampler.
        gl().activeTexture(GL_TEXTURE0);
        gl().enable(GL_TEXTURE_GEN_S);
        Kag::DrawGameLayer();
        gl().bindTexture(GL_TEXTURE_2D, gl().genTexture());
        Kag::DrawGameLayer();
        const krkrz::ShaderProgram* plain = krkrz::RendererGLSL::getProgram("simplencm");
        gl().useProgram(plain->m_Program);
        gl().uniform1i(gl().getUniformLocation(plain->m_Program, "texture"), 1);
        Kag::DrawGameLayer();
        // The GUI library draws between two passes.
        gl().markStateUnknown();
        Kag::DrawGameLayer();
        Kag::DrawGameLayer();
        // Two plain quads one after the other, then the GUI: what the second
        // left waiting reaches GL before the GUI draws.
        krkrz::FramebufferObject target(800, 600);
        EXPECT_TRUE(target.bind());
        std::vector<std::unique_ptr<krkrz::ComponentMesh>> quads;
        for (int i = 0; i < 2; ++i) {
            quads.push_back(std::make_unique<krkrz::ComponentMesh>(0));
            quads.back()->setTexture(
                krkrz::ComponentTexture::CreateTextureRO(0, 64, 64, pixels.data(), 1.0f, "quad", 0), 0);
            quads.back()->buildCenteredQuad(0xFFFFFFFFu, 0, false);
        }
        for (const auto& quad : quads) {
            quad->draw(krkrz::MeshDrawParams{});
        }
        gl().markStateUnknown();
        target.unbind();

        Sent sent;
        for (std::size_t i = from; i < gl().calls().size(); ++i) {
            if (std::string(gl().calls()[i]) != "glGetError") {
                sent.calls.emplace_back(gl().calls()[i]);
            }
        }
        std::map<std::uint32_t, std::uint32_t> numbers{{0u, 0u}};
        const auto numbered = [&numbers](std::uint32_t name) {
            return numbers.emplace(name, static_cast<std::uint32_t>(numbers.size())).first->second;
        };
        for (std::size_t i = drawsFrom; i < gl().draws().size(); ++i) {
            const krkrz::NullGlBackend::Draw& draw = gl().draws()[i];
            sent.draws.push_back({draw.mode, static_cast<std::uint32_t>(draw.count),
                                  static_cast<std::uint32_t>(draw.enabledAttributes.size()), numbered(draw.program),
                                  numbered(draw.textures[0]), numbered(draw.textures[1])});
        }
        return sent;
    }
};

TEST_F(PlainDraw, SendsWhatTheFullWaySends)
{
    const Sent checked = run(true);
    const Sent fast = run(false);
    ASSERT_GT(checked.draws.size(), 20u);
    EXPECT_EQ(fast.calls, checked.calls);
    EXPECT_EQ(fast.draws, checked.draws);
    // The other code's sampler value does not stay: the next pass sets it back.
    const krkrz::ShaderProgram* plain = krkrz::RendererGLSL::getProgram("simplencm");
    EXPECT_EQ(gl().uniform(plain->m_Program, "texture"), std::vector<float>{0.0f});
}

} // namespace
} // namespace dravel::test::kagplaindraw
