// A glyph sprite filled on a worker thread from synthetic bitmaps with an
// outline, its textures made by a task on the GUI thread, and drawn through
// the GUI draw functions: the picture is compared with a golden.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "DrawTestFixture.h"
#include "ImageCompare.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/Matrix4.h"

namespace glyph_sprite_draw_test {

using tvn::gui::GuiFontBitmap;
using tvn::gui::GuiFontSprite;

// A synthetic glyph: `rows` strings of '#' (full), '+' (half) and '.'.
struct SyntheticBitmap {
    std::vector<std::uint8_t> coverage;
    GuiFontBitmap bitmap;

    explicit SyntheticBitmap(const std::vector<const char*>& rows)
    {
        const int width = int(std::char_traits<char>::length(rows.front()));
        for (const char* row : rows) {
            for (int x = 0; x < width; ++x) {
                coverage.push_back(row[x] == '#' ? 255 : row[x] == '+' ? 128 : 0);
            }
        }
        bitmap.buffer = coverage.data();
        bitmap.pitch = width;
        bitmap.width = width;
        bitmap.rows = int(rows.size());
    }
};

// The outline of a glyph: every pixel within one of an inked one.
SyntheticBitmap outlineOf(const std::vector<const char*>& rows)
{
    const int width = int(std::char_traits<char>::length(rows.front()));
    const int height = int(rows.size());
    std::vector<std::string> grown(height + 2, std::string(width + 2, '.'));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rows[y][x] == '.') {
                continue;
            }
            for (int dy = 0; dy <= 2; ++dy) {
                for (int dx = 0; dx <= 2; ++dx) {
                    grown[y + dy][x + dx] = '#';
                }
            }
        }
    }
    std::vector<const char*> pointers;
    for (const std::string& row : grown) {
        pointers.push_back(row.c_str());
    }
    return SyntheticBitmap(pointers);
}

const std::vector<const char*> kGlyphL = {"##..", "##..", "##..", "##..", "##..", "####", "####"};
const std::vector<const char*> kGlyphO = {".++.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."};

class GlyphSpriteDraw : public orlet::dw::DrawTestFixture {
protected:
    void TearDown() override
    {
        if (system_ != nullptr) {
            system_->runPendingTasks();
            tvn::gui::GuiSystem::destroyInstance();
        }
        DrawTestFixture::TearDown();
    }

    tvn::gui::GuiSystem* system_ = nullptr;
};

TEST_F(GlyphSpriteDraw, OutlinedTextGolden)
{
    system_ = tvn::gui::GuiSystem::getInstance(0);
    orlet::dw::OlRefPtr<GuiFontSprite> sprite(new GuiFontSprite);
    const std::thread::id guiThread = std::this_thread::get_id();
    std::thread::id textureThread;

    // As a font worker does it: fill and finish, then hand the texture
    // making to the GUI thread with a reference to the sprite.
    std::thread worker([&] {
        std::array<GuiFontSprite::Margins, GuiFontSprite::kLayerCount> margins{};
        margins[GuiFontSprite::kNormal] = {-32, 4, 8};
        margins[GuiFontSprite::kOutline] = {-32, 4, 2 * 1 + 8};
        sprite->prepare(14, 11, false, false, margins);
        const SyntheticBitmap glyphL(kGlyphL);
        const SyntheticBitmap glyphO(kGlyphO);
        const SyntheticBitmap outlineL = outlineOf(kGlyphL);
        const SyntheticBitmap outlineO = outlineOf(kGlyphO);
        sprite->blitOutline(1 - 1, 2 - 1, outlineL.bitmap, 1.0f, 0, nullptr);
        sprite->blitNormal(0, 1, 2, glyphL.bitmap, 0u, 1.0f, 0, nullptr);
        sprite->blitOutline(8 - 1, 2 - 1, outlineO.bitmap, 1.0f, 0, nullptr);
        sprite->blitNormal(7, 1, 2, glyphO.bitmap, 0u, 1.0f, 0, nullptr);
        sprite->finish(false);
        orlet::dw::OlRefPtr<GuiFontSprite> held = sprite;
        system_->postTask(0, [held, &textureThread] {
            held->createTextures();
            textureThread = std::this_thread::get_id();
        });
    });
    worker.join();
    for (int i = 0; i < GuiFontSprite::kLayerCount; ++i) {
        EXPECT_EQ(sprite->layer(GuiFontSprite::Layer(i)).texture(), nullptr) << "no texture off the GUI thread";
    }
    EXPECT_FALSE(sprite->isReady());
    system_->runPendingTasks();
    ASSERT_TRUE(sprite->isReady());
    EXPECT_EQ(textureThread, guiThread);
    ASSERT_NE(sprite->layer(GuiFontSprite::kOutline).texture(), nullptr);
    EXPECT_EQ(sprite->layer(GuiFontSprite::kOutlineMiddle).texture(), nullptr);
    EXPECT_EQ(sprite->getWidth(), 14.0f);
    EXPECT_EQ(sprite->getHeight(), 12.0f);
    // Outline 50 × 24 and glyphs 50 × 20, two bytes a pixel.
    EXPECT_EQ(sprite->getTextureBytes(), (50 * 24 + 50 * 20) * 2);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    setPixelTransform();
    // The GUI frame draws with the queue's alpha blending (mode 5) on.
    orlet::dw::OlDwQueue::getInstance().setBlendMode(5);
    const tvn::gui::Matrix4 identity = tvn::gui::Matrix4::identity();
    const float blue[4] = {0.0f, 0.25f, 1.0f, 1.0f};
    const float yellow[4] = {1.0f, 0.9f, 0.0f, 1.0f};
    sprite->setScale(2.0f, 2.0f);
    sprite->drawOutline(1.0f, 2.0f, blue, identity, false);
    sprite->drawNormal(1.0f, 2.0f, yellow, identity, false);
    // Below it at full size, revealing: only the first glyph of each layer
    // shows, the glyph with a yellow-to-red gradient from top to bottom.
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    sprite->setScale(1.0f, 1.0f);
    sprite->startReveal();
    sprite->setRevealInterval(1.0f);
    sprite->updateReveal(1.5f);
    ASSERT_EQ(sprite->getRevealCount(), 1);
    sprite->drawOutline(17.0f, 22.0f, blue, identity, false);
    sprite->drawNormalGradient(17.0f, 22.0f, yellow, red, identity, false, false);
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
    const dravel::test::RgbaImage picture = readPixels();
    const std::uint8_t* hiddenO = picture.at(17 + 9, 22 + 4);
    EXPECT_EQ(hiddenO[0] + hiddenO[1] + hiddenO[2], 0) << "the second glyph is not revealed yet";

    // A few pixels spelled out: the golden holds the rest. Twice as large
    // from (1, 2): inside the L's stem (text x 1 and 2) the glyph covers the
    // outline; inside the O (text x 9 and 10) only the outline shows.
    const std::uint8_t* stem = picture.at(4, 10);
    EXPECT_EQ(stem[0], 255);
    EXPECT_EQ(stem[2], 0);
    const std::uint8_t* inner = picture.at(21, 12);
    EXPECT_EQ(inner[0], 0);
    EXPECT_EQ(inner[2], 255);
    EXPECT_TRUE(dravel::test::matchesGolden(picture, "gui_glyph_sprite_outline.ppm", 1));
}

} // namespace glyph_sprite_draw_test
