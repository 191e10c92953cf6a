// The boot logo's loader thread without GL: what a development build and a
// release build without readable pictures load, the settings handed over
// once the thread is joined, and the display without pictures: over at its
// start with nothing covered, ended by the cover's fade when the logo movie
// left the cover on.
#include "fw/frame/logo/BootLogo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempDir.h"

namespace dravel::fw::frame::logo {
namespace {

// End-of-frame steps until the load has ended; each wait has a bound.
bool loaded(BootLogo& logo)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!logo.isReady() && std::chrono::steady_clock::now() < deadline) {
        logo.endFrameStep(640, 360);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return logo.isReady();
}

TEST(BootLogoLoader, OnlyReleaseReadsTheSettingsAndUnreadablePicturesAreSkipped)
{
    test::TempDir dir;
    dir.write("root/system/bootlogo.conf",
              "dravel {\nbgcolor: 00ff00\nfade_out_sec: 2\n"
              "texture_00_h: missing.png\ntexture_01_h: broken.png\n"
              "texture_02_h: words.txt\n}\n");
    dir.write("broken.png", "not a picture");
    dir.write("words.txt", "text");
    struct Case {
        bool release;
        std::uint8_t green;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 0xff}}) {
        BootLogo logo;
        logo.requestLoad({dir.path().string(), c.release, "jp"});
        EXPECT_EQ(logo.state(), 0);
        ASSERT_TRUE(loaded(logo)) << c.release;
        EXPECT_EQ(logo.settings().green, c.green) << "settings read only in the release environment";
        EXPECT_EQ(logo.pictureCount('h'), 0u);
        EXPECT_EQ(logo.pendingCount(), 0u);
        EXPECT_FALSE(logo.isDone());

        logo.endFrameStep(640, 360);
        EXPECT_EQ(logo.state(), 2) << "waits for the start";
    }
}

TEST(BootLogoLoader, CoverTheMovieLeftOnFadesOutWithoutPictures)
{
    test::TempDir dir;
    dir.write("root/system/bootlogo.conf", "dravel {\nbgcolor: 00ff00\nfade_out_sec: 2\n}\n");
    for (const bool movieCover : {false, true}) {
        SCOPED_TRACE(movieCover);
        BootLogo logo;
        logo.requestLoad({dir.path().string(), true, "jp"});
        ASSERT_TRUE(loaded(logo));
        logo.endFrameStep(640, 360);
        if (movieCover) {
            // The logo movie's background, switched on behind its pictures.
            logo.coverAtOnce();
        }
        logo.start();
        logo.endFrameStep(640, 360);
        if (!movieCover) {
            // Nothing to show and nothing to fade: no frame is spent on it.
            EXPECT_TRUE(logo.isDone()) << "ends in the step that starts it";
            EXPECT_EQ(logo.coverDirection(), 0) << "nothing was covered";
            EXPECT_EQ(logo.state(), 0);
            continue;
        }
        EXPECT_FALSE(logo.isDone());
        EXPECT_EQ(logo.coverDirection(), 1) << "the cover stays fully on for the display";
        logo.endFrameStep(640, 360); // no picture: the display ends at once
        logo.endFrameStep(640, 360);
        EXPECT_EQ(logo.state(), 5) << "the cover fades out";
        EXPECT_EQ(logo.coverDirection(), -1);
        EXPECT_FALSE(logo.isDone()) << "done once the fade has run its time";
    }
}

TEST(BootLogoLoader, RequestWhileLoadingIsOneLoad)
{
    test::TempDir dir;
    BootLogo logo;
    logo.requestLoad({dir.path().string(), true, "jp"});
    logo.requestLoad({dir.path().string(), true, "jp"});
    ASSERT_TRUE(loaded(logo));
    logo.endFrameStep(640, 360);
    EXPECT_EQ(logo.state(), 2) << "no second load was queued";
}

} // namespace
} // namespace dravel::fw::frame::logo
