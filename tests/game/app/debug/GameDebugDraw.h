/*
 * Gives each test an off-screen colour buffer to draw in and reads its pixels back. SetUp goes
 * from the base fixture to the framebuffer, the draw layer, the font texture and last the debug
 * string's static state, each step needing the ones before it. TearDown goes the other way, so the
 * debug string lets go of the font before it is released, and the GL objects are deleted before
 * the base fixture ends. Between the two a test draws and then calls readArea or litOutside, which
 * leave the framebuffer bound.
 */
#pragma once
// A 1280 x 720 drawing area for the game debug string's real draws: a
// framebuffer of that size on the shared GL fixture's context, the draw
// layer on it, and the debug string given the font texture the game frame
// makes. Crops of the picture are compared with goldens.
#include <GL/glew.h>

#include <cstring>
#include <vector>

#include "GlTestFixture.h"
#include "dravel/fw/debug/DebugFont.h"
#include "game/app/debug/DebugString.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlTexture.h"

namespace mirel::test {

class GameDebugDraw : public dravel::test::GlTestFixture {
protected:
    static constexpr int kAreaWidth = 1280;
    static constexpr int kAreaHeight = 720;

    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before any GL call.
        if (HasFatalFailure()) {
            return;
        }
        glGenFramebuffers(1, &area_);
        glGenRenderbuffers(1, &areaColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, areaColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kAreaWidth, kAreaHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, area_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, areaColour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(&userContext_), 0);
        // Set only after initialize succeeded. GoogleTest runs TearDown after a failed SetUp too,
        // and finalize must not run for a layer that didn't start.
        initialized_ = true;
        orlet::dw::OlDwApi::setViewport(0, 0, kAreaWidth, kAreaHeight);
        // Opaque black is the background litOutside measures against.
        orlet::dw::OlDwApi::clear(0xFF000000u);
        const std::vector<std::uint32_t> pixels =
            dravel::fw::debug::buildDebugFontPixels(dravel::fw::debug::kDebugFontBitmap);
        orlet::dw::OlTexture::createNearest(font_, orlet::dw::kTextureRgba8888, dravel::fw::debug::kDebugFontSide,
                                            dravel::fw::debug::kDebugFontSide, pixels.data());
        ASSERT_TRUE(font_);
        app::debug::DebugString::setFontTexture(font_.get());
        app::debug::DebugString::setDrawingSize(kAreaWidth, kAreaHeight);
        app::debug::DebugString::buildFontTable();
    }
    void TearDown() override
    {
        // The debug string was given a plain pointer, so it is cleared while font_ still holds the
        // texture. The rebuild after it also empties the quads a test left queued.
        app::debug::DebugString::setFontTexture(nullptr);
        app::debug::DebugString::buildFontTable();
        font_.release();
        if (initialized_) {
            orlet::dw::OlDwApi::finalize();
        }
        if (area_ != 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteRenderbuffers(1, &areaColour_);
            glDeleteFramebuffers(1, &area_);
        }
        GlTestFixture::TearDown();
    }

    // The drawing area's pixels from (x, y), top row first.
    dravel::test::RgbaImage readArea(int x, int y, int width, int height) const
    {
        dravel::test::RgbaImage image{width, height,
                                      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
        glBindFramebuffer(GL_FRAMEBUFFER, area_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> bottomUp(image.pixels.size());
        // GL counts rows from the bottom: a crop with y 0 and height 110 starts at GL row 720 - 0
        // - 110 = 610. The rectangle must lie inside the area, as pixels outside the framebuffer
        // are undefined.
        glReadPixels(x, kAreaHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int r = 0; r < height; ++r) {
            // Turns the rows over: with height 110, row 0 of the image comes from row 109 of the
            // read.
            std::memcpy(&image.pixels[r * row], &bottomUp[(height - 1 - r) * row], row);
        }
        return image;
    }

    // Pixels of the whole area not black outside [x, x + width) x [y, y + height).
    int litOutside(int x, int y, int width, int height) const
    {
        const dravel::test::RgbaImage all = readArea(0, 0, kAreaWidth, kAreaHeight);
        int lit = 0;
        for (int py = 0; py < kAreaHeight; ++py) {
            for (int px = 0; px < kAreaWidth; ++px) {
                const bool inside = px >= x && px < x + width && py >= y && py < y + height;
                const std::uint8_t* p = all.at(px, py);
                // Alpha is left out because the clear sets it to 255 everywhere, which would count
                // every pixel as lit.
                lit += !inside && (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
            }
        }
        return lit;
    }

private:
    GLuint area_ = 0;
    GLuint areaColour_ = 0;
    int userContext_ = 0;
    bool initialized_ = false;
    // Owns the texture for the whole test; the debug string only gets the pointer from get().
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> font_;
};

} // namespace mirel::test
