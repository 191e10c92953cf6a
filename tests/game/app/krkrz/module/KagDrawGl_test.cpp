// The game pass on a real GL context: the stage reaches the game target, and
// a shock leaves the screen buffer uncleared so that the picture the buffer
// held two frames earlier (the buffers alternate) shows where no layer draws.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../KagGlFixture.h"
#include "../KagResourceFolder.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagdrawgl {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using Pixel = std::array<int, 3>;

class StageDrawGl : public KagGlFixture {
protected:
    // The front base layer showing an overscan picture of one colour.
    static std::shared_ptr<krkrz::KAGLayer> blueBase()
    {
        constexpr int kWidth = 2040;
        constexpr int kHeight = 1200;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 255;
            pixels[i + 3] = 255;
        }
        auto base = krkrz::KAGService::instance().stateManager()->foreBase();
        base->setImageTexture(
            krkrz::ComponentTexture::CreateTextureRO(0, kWidth, kHeight, pixels.data(), 1.0f, "bg_blue", 0), 0, 0);
        return base;
    }

    // The game target's pixel at (x, y) from the top left.
    static Pixel gamePixel(int x, int y)
    {
        krkrz::FramebufferObject* game = krkrz::Renderer::gameTargetBuffer();
        std::array<std::uint8_t, 4> rgba{};
        if (game->bind()) {
            glReadPixels(x, game->bufferHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            game->unbind();
        }
        return {rgba[0], rgba[1], rgba[2]};
    }

    kag::KagResourceFolder folder_;
};

TEST_F(StageDrawGl, StageReachesGameTargetAndShockKeepsOlderFrame)
{
    const int w = krkrz::Renderer::framebufferWidth();
    const int h = krkrz::Renderer::framebufferHeight();
    for (const bool shock : {false, true}) {
        SCOPED_TRACE(shock ? "shock" : "no shock");
        auto base = blueBase();
        base->setVisible(true);
        Kag::DrawGameLayer(); // into one buffer
        Kag::DrawGameLayer(); // into the other
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1}}) {
            EXPECT_EQ(gamePixel(x, y), (Pixel{0, 0, 255})) << x << "," << y;
        }
        base->setVisible(false);
        krkrz::KagStageState& stage = Kag::moduleState().stage;
        stage.shockStart = shock ? 1 : 0;
        stage.shockDuration = shock ? 500 : 0;
        Kag::DrawGameLayer(); // back into the first
        EXPECT_EQ(gamePixel(w / 2, h / 2), (shock ? Pixel{0, 0, 255} : Pixel{0, 0, 0}));
        stage.shockStart = 0;
        stage.shockDuration = 0;
    }
}

} // namespace
} // namespace dravel::test::kagdrawgl
