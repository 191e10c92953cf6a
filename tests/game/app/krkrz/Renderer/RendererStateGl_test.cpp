// The renderer's state record on a real GL context with the GUI library's
// draw layer drawing between two game passes, as the frames have it: the
// second pass draws as if the GUI had not drawn at all.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../KagGlFixture.h"
#include "../KagResourceFolder.h"
#include "ImageCompare.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace dravel::test::kagrenderstate {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
namespace dw = orlet::dw;

// One pixel of the game target in this many, each way, goes into the picture.
constexpr int kSampleStep = 16;

std::shared_ptr<krkrz::ComponentTexture> picture(const char* name, int side, std::array<std::uint8_t, 4> rgba)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        std::copy(rgba.begin(), rgba.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return krkrz::ComponentTexture::CreateTextureRO(0, side, side, pixels.data(), 1.0f, name, 0);
}

class RendererState : public KagGlFixture {
protected:
    void SetUp() override
    {
        KagGlFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(dw::OlDwApi::initialize(&drawContext_), 0);
        drawLayer_ = true;
    }
    void TearDown() override
    {
        guiTexture_.release();
        if (drawLayer_) {
            dw::OlDwApi::finalize();
        }
        KagGlFixture::TearDown();
    }

    // What the GUI's draw layer does in a frame: its own program, texture,
    // vertex source, blending and viewport, into the window.
    void drawGui()
    {
        const std::uint8_t texels[] = {255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255};
        dw::OlTexture::create(guiTexture_, dw::kTextureRgba8888, 2, 2, texels, dw::kFilterNearest, dw::kWrapClamp);
        dw::OlDwApi::setViewport(0, 0, kWidth, kHeight);
        dw::OlDwQueue& queue = dw::OlDwQueue::getInstance();
        queue.setTransform(dw::Matrix44::makeOrtho(0, kWidth, kHeight, 0, -1, 1));
        std::array<dw::OlDwVertex, 4> quad{};
        const float xs[] = {0.0f, kWidth, 0.0f, kWidth};
        const float ys[] = {0.0f, 0.0f, kHeight, kHeight};
        for (std::size_t i = 0; i < quad.size(); ++i) {
            quad[i].x = xs[i];
            quad[i].y = ys[i];
            quad[i].u = static_cast<float>(i % 2);
            quad[i].v = static_cast<float>(i / 2);
            quad[i].r = quad[i].g = quad[i].b = 255;
            quad[i].a = 200;
        }
        queue.setBlendMode(2);
        queue.addTriangleStrip(quad.data(), 4, guiTexture_.get());
        queue.flushExplicit();
    }

    // The game target, one pixel in kSampleStep each way, top row first.
    static RgbaImage gamePicture()
    {
        krkrz::FramebufferObject* game = krkrz::Renderer::gameTargetBuffer();
        RgbaImage image;
        if (game == nullptr || !game->bind()) {
            return image;
        }
        const int width = game->bufferWidth();
        const int height = game->bufferHeight();
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        game->unbind();
        image.width = width / kSampleStep;
        image.height = height / kSampleStep;
        for (int y = 0; y < image.height; ++y) {
            const int row = height - 1 - y * kSampleStep;
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = &rows[(static_cast<std::size_t>(row) * width + x * kSampleStep) * 4];
                image.pixels.insert(image.pixels.end(), p, p + 4);
            }
        }
        return image;
    }

    kag::KagResourceFolder folder_;
    int drawContext_ = 0;
    bool drawLayer_ = false;
    dw::OlRefPtr<dw::OlTexture> guiTexture_;
};

TEST_F(RendererState, GuiBetweenKagPasses)
{
    // A blue base; over it, in the second pass only, a half-transparent red square.
    const auto manager = krkrz::KAGService::instance().stateManager();
    const auto base = manager->foreBase();
    base->setImageTexture(picture("blue", 2048, {0, 0, 255, 255}), 0, 0);
    base->setVisible(true);
    const auto square = manager->layerSet()->createLayer(nullptr, krkrz::kPictureLayerKind, "square");
    square->setImageTexture(picture("red", 256, {255, 0, 0, 128}), 0, 0);
    square->setVisible(false);

    Kag::DrawGameLayer();
    const RgbaImage beforeGui = gamePicture();
    // Control passes to the GUI and back, as in the story frame's draw.
    krkrz::GlBackend::current().markStateUnknown();
    drawGui();
    krkrz::GlBackend::current().markStateUnknown();
    square->setVisible(true);
    Kag::DrawGameLayer();
    const RgbaImage afterGui = gamePicture();
    ASSERT_GT(afterGui.width, 0);
    EXPECT_NE(afterGui.pixels, beforeGui.pixels);
    EXPECT_TRUE(matchesGolden(afterGui, "kag_gui_between_passes.ppm", 1));

    // The same pass again without the GUI in between draws the same picture.
    Kag::DrawGameLayer();
    EXPECT_EQ(gamePicture().pixels, afterGui.pixels);
}

} // namespace
} // namespace dravel::test::kagrenderstate
