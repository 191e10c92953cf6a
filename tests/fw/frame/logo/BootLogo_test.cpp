// The boot logo over a real GL context: the loader thread decodes, GL-thread
// tasks make the textures while the main thread only polls their ids, and
// the display draws the picture on the background colour until its cover
// has faded.
#include "fw/frame/logo/BootLogo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "DrawTestFixture.h"
#include "TempDir.h"
#include "TestImageFiles.h"

namespace dravel::fw::frame::logo {
namespace {

class BootLogoGl : public orlet::dw::DrawTestFixture {
protected:
    static std::string pngBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        test::PngDescription png;
        png.width = 2;
        png.height = 1;
        png.rows = {red, green, blue, 255, red, green, blue, 255};
        const test::Bytes bytes = test::encodePng(png);
        return std::string(bytes.begin(), bytes.end());
    }
    std::array<std::uint8_t, 4> pixel(int x, int y) const
    {
        const test::RgbaImage image = readPixels();
        const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
    }
};

TEST_F(BootLogoGl, TexturesComeFromGlTasksTheMainThreadOnlyPolls)
{
    test::TempDir dir;
    dir.write("root/system/bootlogo.conf",
              "dravel {\nbgcolor: ff0000\ndisp_min_sec: 0\ndisp_max_sec: 100\n"
              "fade_in_sec: 0\nfade_out_sec: 0\nwait_out_sec: 0\n"
              "texture_00_h: a.png\n}\n");
    dir.write("a.png", pngBytes(0, 255, 0));
    std::int64_t now = 0;
    BootLogo logo;
    logo.setClock([&now] { return now; });
    logo.requestLoad({dir.path().string(), true, "jp"});
    logo.endFrameStep(kWidth, kHeight); // starts the thread
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (logo.isLoadRequested() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(logo.isLoadRequested());
    EXPECT_EQ(logo.pendingCount(), 1u) << "decoded on the thread, the texture task waiting";
    EXPECT_EQ(logo.pictureCount('h'), 0u) << "no texture before the GL thread ran its task";
    logo.endFrameStep(kWidth, kHeight);
    ASSERT_TRUE(logo.isReady());
    EXPECT_EQ(logo.pictureCount('h'), 1u);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    logo.start();
    logo.endFrameStep(kWidth, kHeight); // the display begins
    now = 1'000'000;
    logo.endFrameStep(kWidth, kHeight); // past its zero fade in
    logo.endFrameStep(kWidth, kHeight); // drawn in its display phase
    ASSERT_TRUE(logo.isDisplaying());
    EXPECT_EQ(pixel(16, 16), (std::array<std::uint8_t, 4>{0, 255, 0, 255})) << "the picture fits the width";
    EXPECT_EQ(pixel(16, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << "the background colour above it";

    logo.requestSkip();
    for (int i = 0; i < 6 && logo.state() != 5; ++i) {
        now += 1'000'000;
        logo.endFrameStep(kWidth, kHeight);
    }
    ASSERT_EQ(logo.state(), 5);
    logo.drawCover(); // a zero fade has ended at once
    logo.endFrameStep(kWidth, kHeight);
    logo.endFrameStep(kWidth, kHeight);
    EXPECT_TRUE(logo.isDone());
    EXPECT_EQ(logo.coverDirection(), 0);
    logo.endFrameStep(kWidth, kHeight); // the release task ran
    EXPECT_EQ(logo.pictureCount('h'), 0u);
}

} // namespace
} // namespace dravel::fw::frame::logo
