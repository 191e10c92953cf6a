// The game media manager's picture read back from a 1280 × 960 screen: a
// game-side clip served by the loader's movie face is letterboxed 720 high
// from y = 120, and a still picture covers the whole area.
#include "game/app/media/MediaManager.h"

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../../fw/media/MovieTestSupport.h"
#include "../loader/LoaderTestData.h"
#include "../loader/LoaderWorker.h"
#include "dravel/fw/media/MovieManager.h"
#include "game/app/loader/Loader.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace mirel::app::media {
namespace {

constexpr int kAreaWidth = 1280;
constexpr int kAreaHeight = 960;

using Pixel = std::array<int, 3>;
constexpr Pixel kBlack{0, 0, 0};

class MediaManagerDraw : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(&drawContext_), 0);
        glGenFramebuffers(1, &screen_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kAreaWidth, kAreaHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, screen_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }

    void TearDown() override
    {
        if (!window_) { // SetUp failed before anything was made
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteFramebuffers(1, &screen_);
        orlet::dw::OlDwApi::finalize();
        GlTestFixture::TearDown();
    }

    // Draws one frame and sends what the queue holds to GL.
    static void draw(MediaManager& media)
    {
        media.drawMovie();
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
    }

    // (x, y) from the top left of the screen.
    static Pixel pixel(int x, int y)
    {
        std::uint8_t rgba[4] = {};
        glReadPixels(x, kAreaHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static ::testing::AssertionResult near(const Pixel& actual, const tvn::movie::test::Rgb& expected)
    {
        return tvn::movie::test::near({actual[0], actual[1], actual[2]}, expected);
    }

    int drawContext_ = 0;
    GLuint screen_ = 0;
    GLuint colour_ = 0;
};

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(MediaManagerDraw, GameSideClipIsLetterboxed)
{
    loader::test::GameData data; // memory text 8192 MB: the large variant
    dravel::test::TempDir scratch;
    ASSERT_EQ(
        tvn::movie::test::runMkogv(scratch.file("op.ogv"), {"--no-audio", "--size", "1280x720", "--seconds", "1"}), 0);
    data.writePack("img", {{"op01h", "ogv", readWhole(scratch.file("op.ogv"))}});
    auto loader = std::make_shared<loader::Loader>();
    loader::Loader::setInstance(loader);
    loader::test::startWorker(*loader);
    tvn::movie::MovieManager* movies = tvn::movie::MovieManager::createInstance();

    {
        MediaManager media(loader);
        media.setAreaSize(kAreaWidth, kAreaHeight);
        media.openMovie("op01", {});
        EXPECT_FALSE(media.isMoviePlaying()) << "not started yet";
        media.playMovie();
        EXPECT_TRUE(media.isMoviePlaying());
        const bool shown = tvn::movie::test::waitUntil([&] {
            movies->update(0.0f);
            draw(media);
            return pixel(320, 300) != kBlack;
        });
        ASSERT_TRUE(shown) << "the clip's picture never reached the screen";

        // 720 rows from y = 120, upright: the pattern's red quadrant at the
        // top left, its light one at the bottom right.
        for (const int x : {0, 320, 960, kAreaWidth - 1}) {
            EXPECT_EQ(pixel(x, 119), kBlack) << x;
            EXPECT_NE(pixel(x, 120), kBlack) << x;
            EXPECT_NE(pixel(x, 839), kBlack) << x;
            EXPECT_EQ(pixel(x, 840), kBlack) << x;
        }
        EXPECT_TRUE(near(pixel(320, 200), tvn::movie::test::kTopLeft));
        EXPECT_TRUE(near(pixel(960, 200), tvn::movie::test::kTopRight));
        EXPECT_TRUE(near(pixel(320, 760), tvn::movie::test::kBottomLeft));
        EXPECT_TRUE(near(pixel(960, 760), tvn::movie::test::kBottomRight));

        media.closeMovie();
        EXPECT_FALSE(media.isMoviePlaying());
        media.finalize();
    }
    tvn::movie::MovieManager::releaseInstance();
    loader::test::stopWorker(*loader);
    loader::Loader::setInstance(nullptr);
}

TEST_F(MediaManagerDraw, StillPictureCoversTheArea)
{
    // Texel rows: red, green / blue, white. The first row lands at the
    // bottom of the area.
    const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> still;
    orlet::dw::OlTexture::createNearest(still, orlet::dw::kTextureRgba8888, 2, 2, texels);
    ASSERT_TRUE(still);

    MediaManager media(nullptr);
    media.setAreaSize(kAreaWidth, kAreaHeight);
    EXPECT_FALSE(media.isMoviePlaying());
    media.setStillPicture(still, {0.0f, 2.0f, 0.0f, 2.0f});
    EXPECT_TRUE(media.isMoviePlaying()) << "a still picture occupies the screen without a movie";
    draw(media);
    EXPECT_EQ(pixel(0, 0), (Pixel{0, 0, 255}));
    EXPECT_EQ(pixel(kAreaWidth - 1, 0), (Pixel{255, 255, 255}));
    EXPECT_EQ(pixel(0, kAreaHeight - 1), (Pixel{255, 0, 0}));
    EXPECT_EQ(pixel(kAreaWidth - 1, kAreaHeight - 1), (Pixel{0, 255, 0}));

    // The rectangle picks texels: the green one alone fills the area.
    media.setStillRect({1.0f, 2.0f, 0.0f, 1.0f});
    draw(media);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{640, 480}, std::pair{kAreaWidth - 1, kAreaHeight - 1}}) {
        EXPECT_EQ(pixel(x, y), (Pixel{0, 255, 0})) << x << ", " << y;
    }

    media.setStillPicture({}, {});
    EXPECT_FALSE(media.isMoviePlaying());
    media.finalize();
}

} // namespace
} // namespace mirel::app::media
