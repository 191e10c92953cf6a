// The backend calls a game pass over 20 pictures makes once its state is
// known, counted on the null backend with the release builds' error check,
// against what the least renderer of the same draws must make.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "../KagResourceFolder.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"

namespace dravel::test::kagglcalls {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using krkrz::RendererGL;

constexpr int kPictures = 20;

// The least a renderer asks of GL for `draws`, pass after pass: the program,
// the array buffer, three attributes with their pointers and the blend
// state (three calls) once a pass; a picture binding when it changes, the
// model-view (a position of its own per draw) and the draw itself per draw.
std::size_t leastCalls(const std::vector<krkrz::NullGlBackend::Draw>& draws)
{
    std::size_t calls = 1 + 1 + 6 + 3;
    std::array<std::uint32_t, 2> bound = draws.empty() ? std::array<std::uint32_t, 2>{} : draws.back().textures;
    for (const auto& draw : draws) {
        for (std::size_t unit = 0; unit < bound.size(); ++unit) {
            if (draw.textures[unit] != 0 && draw.textures[unit] != bound[unit]) {
                bound[unit] = draw.textures[unit];
                ++calls;
            }
        }
        calls += 2;
    }
    return calls;
}

class GlCallCount : public kag::KagStageFixture {
protected:
    void TearDown() override
    {
        RendererGL::readCheckSetting();
        KagStageFixture::TearDown();
    }

    kag::KagResourceFolder folder_;
};

TEST_F(GlCallCount, StagePassWithinLeastRendererBound)
{
    RendererGL::setChecksEachCall(false);
    const auto layers = krkrz::KAGService::instance().stateManager()->layerSet();
    const std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 0x7F);
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = std::to_string(i);
        const auto layer = layers->createLayer(nullptr, krkrz::kPictureLayerKind, name.c_str());
        layer->setImageTexture(krkrz::ComponentTexture::CreateTextureRO(0, 64, 64, pixels.data(), 1.0f, "pic", 0), 0,
                               0);
        layer->setCoordinates(static_cast<float>(40 * i), layer->y());
    }
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    Kag::DrawGameLayer(); // the first pass sets everything
    Kag::DrawGameLayer();
    const std::size_t callsBefore = gl.callCount();
    const std::size_t drawsBefore = gl.draws().size();
    Kag::DrawGameLayer();
    const std::size_t calls = gl.callCount() - callsBefore;
    const std::vector<krkrz::NullGlBackend::Draw> draws(gl.draws().begin() + static_cast<std::ptrdiff_t>(drawsBefore),
                                                        gl.draws().end());
    ASSERT_GT(draws.size(), static_cast<std::size_t>(kPictures));
    const std::size_t least = leastCalls(draws);
    EXPECT_LE(static_cast<double>(calls), 1.3 * static_cast<double>(least)) << calls << " calls against " << least;
}

} // namespace
} // namespace dravel::test::kagglcalls
