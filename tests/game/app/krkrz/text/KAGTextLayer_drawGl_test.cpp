// The text pass on a real GL context: glyphs rendered through the font
// creator reach the text target at the window's top left, white bodies with
// dark edges, the destination alpha taking the glyph alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../KagGlFixture.h"
#include "../KagResourceFolder.h"
#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"

namespace dravel::test::textdrawgl {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;

// This is a file of the host system. Where it is not installed, loadFont fails and SetUp stops the
// test.
constexpr char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The built-in configuration's main font for jp; DejaVu stands in for it.
constexpr char kMainFont[] = "mainfam_serif.otf";

class TextDrawGl : public KagGlFixture {
protected:
    void SetUp() override
    {
        KagGlFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked here before going on without a usable context.
        if (HasFatalFailure()) {
            return;
        }
        krkrz::KAGService::instance().startFontCreator();
        // The file is registered under the id of the configured main font, so text that asks for
        // that font gets DejaVu's glyphs. The font creator must have been started before.
        ASSERT_TRUE(
            krkrz::KAGService::instance().fontCreator()->loadFont(krkrz::FreeTypeFont::fontId(kMainFont), kDejaVuFile));
    }
    void TearDown() override
    {
        // The layer, the glyph atlas and the font creator go in this order, all before the base
        // class ends its part of the fixture.
        Kag::setTextLayer(nullptr);
        krkrz::GlyphAtlas::clear();
        krkrz::KAGService::instance().stopFontCreator();
        KagGlFixture::TearDown();
    }

    // The text target's pixels, top row first.
    static std::vector<std::array<std::uint8_t, 4>> textPixels(int& width, int& height)
    {
        krkrz::FramebufferObject* target = krkrz::Renderer::textTargetBuffer();
        width = target->bufferWidth();
        height = target->bufferHeight();
        std::vector<std::array<std::uint8_t, 4>> rows(static_cast<std::size_t>(width) * height);
        std::vector<std::array<std::uint8_t, 4>> flipped(rows.size());
        // If the bind fails, the pixels stay zero, and the counts of white and edge pixels then
        // fail the test.
        if (target->bind()) {
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
            target->unbind();
        }
        // glReadPixels delivers the bottom row first, so row y is copied to row height - 1 - y.
        for (int y = 0; y < height; ++y) {
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                        flipped.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
        }
        return flipped;
    }

    kag::KagResourceFolder folder_;
};

TEST_F(TextDrawGl, GlyphsReachTextTargetTopLeft)
{
    auto layer = std::make_shared<krkrz::KAGTextLayer>();
    layer->revealStyle().textSpeed = 0; // every glyph complete in the first frame
    layer->addText({}, "HHHH", 255);
    ASSERT_EQ(layer->displayedEntries().size(), 4u);
    Kag::setTextLayer(layer);
    ASSERT_EQ(Kag::DrawTextLayer(), 1);
    int width = 0;
    int height = 0;
    const auto pixels = textPixels(width, height);
    int white = 0;
    int edge = 0;
    // The minima start at the far end, so with no white pixel at all minX stays at width and the
    // position check fails as well.
    int minX = width;
    int minY = height;
    int maxY = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto& p = pixels[static_cast<std::size_t>(y) * width + x];
            // Bodies count only when nearly pure white, which leaves out blended rims. Edge pixels
            // need a red value below 80 and some alpha, so that fully transparent dark pixels are
            // not taken for edges.
            if (p[0] > 240 && p[1] > 240 && p[2] > 240) {
                ++white;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                EXPECT_GT(p[3], 200) << "the mask gives the body's alpha";
            } else if (p[3] > 0 && p[0] < 80) {
                ++edge;
            }
        }
    }
    EXPECT_GT(white, 100) << "glyph bodies";
    EXPECT_GT(edge, 100) << "dark edge stamps around them";
    EXPECT_LT(minX, width / 2);
    EXPECT_LT(maxY, height / 2) << "the first line stands in the upper half";
    // A body pixel in row 0 would mean that the line touches the target's top border, where its
    // upper edge stamps would have no room.
    EXPECT_GT(minY, 0);
}

} // namespace
} // namespace dravel::test::textdrawgl
