// The screenshot writer on the shared display: PNG only for a name with
// ".png" in lower case, otherwise the raw RGBA bytes, top row first.
#include "fw/frame/Screenshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "FileBytes.h"
#include "GlTestFixture.h"
#include "TempDir.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"

namespace dravel::test {
namespace {

class Screenshot : public GlTestFixture {
protected:
    // Red with a green top-left quarter, alpha 0 so the writer must make it
    // opaque.
    void drawFrame()
    {
        glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts y from the bottom, so starting at kHeight / 2 selects the upper half. The
        // scissor box limits glClear to that quarter.
        glScissor(0, kHeight / 2, kWidth / 2, kHeight / 2);
        glClearColor(0.0f, 1.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left enabled, the scissor test would confine later clears to the same quarter.
        glDisable(GL_SCISSOR_TEST);
    }
    // Requests a file, writes it and returns its bytes. It uses EXPECT because the ASSERT macros
    // work only in functions returning void.
    Bytes shoot(const char* name)
    {
        fw::frame::Screenshot shot;
        EXPECT_TRUE(shot.request(dir_.file("screenshot"), name));
        EXPECT_TRUE(shot.writeRequested(kWidth, kHeight));
        EXPECT_FALSE(shot.writeRequested(kWidth, kHeight)) << "one request, one file";
        return readBytes(dir_.file(std::string("screenshot/") + name));
    }

    TempDir dir_;
};

TEST_F(Screenshot, PngOnlyForLowercaseExtension)
{
    const Bytes green{0, 255, 0, 255};
    drawFrame();
    const Bytes raw = shoot("shot.PNG");
    // Four bytes a pixel and nothing else: a header or row padding would change the size.
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    // Rows written in OpenGL's own order would begin with the red bottom row.
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 4), green) << "top-left first, opaque";
    EXPECT_EQ(Bytes(raw.end() - 4, raw.end()), (Bytes{255, 0, 0, 255}));

    const Bytes png = shoot("shot.png");
    // A PNG signature alone takes 8 bytes.
    ASSERT_GT(png.size(), 8u);
    auto* file = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(png.size(), 0));
    std::copy(png.begin(), png.end(), file);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels =
        tvn::gui::GuiImageUtil::decodePngFromMemory(file, static_cast<std::int32_t>(png.size()), width, height);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(Bytes(pixels, pixels + 4), green);
    orlet::OlMemoryProvider::deallocate(pixels);
    // The name counts as PNG if ".png" occurs anywhere in it: here the match is in the middle and
    // the name ends in upper case.
    EXPECT_TRUE(fw::frame::Screenshot::isPngName("a.png.PNG"));
    EXPECT_FALSE(fw::frame::Screenshot::isPngName("a.Png"));
}

} // namespace
} // namespace dravel::test
