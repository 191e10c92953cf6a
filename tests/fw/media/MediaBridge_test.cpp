// The media bridge with the real libraries: a movie packed into a pack file
// is opened through the engine file API, started, and drawn fitted into a
// 1920 × 1080 screen; stopping clears the subtitles and is harmless twice.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../util/pack/PackTestSupport.h"
#include "MovieTestSupport.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"
#include "orlet/OlDwApi.h"

namespace dravel::fw::media {
namespace {

// Runs a generated movie through the whole chain: pack file, engine file API, movie library and
// drawing into an offscreen framebuffer the size of the screen, whose pixels are then read back.
// The fixture sets this up step by step, and the tests reach the movie through the media manager,
// while the movie and menu managers are updated directly, as a frame loop would do. Those managers
// and the pack registration are shared by the process, so teardown has to undo them before the
// next test. The subtitle menu is followed by its id, because it outlives the movie that opened
// it.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// A file that can't be opened gives an empty string, not an error, so callers must know beforehand
// that it exists.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MediaBridge : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function; without this check
        // the GL calls below would run with no context.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(orlet::dw::OlDwApi::initialize(&drawContext_), 0);
        // The root frame mixes the pack scramble table, once per process.
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        ASSERT_EQ(tvn::movie::test::runMkogv(dir_.file("op.ogv"), {"--no-audio"}), 0);
        // The movie exists only inside the pack.
        const std::string data = dir_.file("game");
        // The entry's name is relative to the data folder: once that folder is a shared path,
        // <data>/movie/op.ogv is looked up as movie/op.ogv. The source file lies outside the data
        // folder, so it can't be found there by accident.
        pack_ = test::makePack(dir_, "src", {{"movie/op.ogv", readWhole(dir_.file("op.ogv"))}}, "m.pack");
        util::addFileUtilPackSharedPath(data);
        util::FileUtil::addPackFile(pack_, nullptr, false);
        moviePath_ = data + "/movie/op.ogv";
        // Unlike the movie, the subtitles are a plain file on disk, with the movie's path and the
        // ending .sub. The two entries are the two cues counted later; the second has an empty
        // text.
        dir_.write("game/movie/op.sub",
                   "{\"subtitle_jp\": [{\"text\": \"a\", \"time\": 0}, {\"text\": \"\", \"time\": 1}]}");

        media_ = &MediaManager::create(data);
        media_->setSubtitleDisplay({&menu::MenuApi::openSubtitle, &menu::MenuApi::clearSubtitle});
        media_->configureMovies();
        // Has to match the renderbuffer below, or the expected pixel columns no longer hold.
        media_->setScreenSize(kScreenWidth, kScreenHeight);

        glGenFramebuffers(1, &screenFramebuffer_);
        glGenRenderbuffers(1, &screenColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, screenColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kScreenWidth, kScreenHeight);
        // Stays bound after SetUp, so the tests draw into it and read from it without binding
        // anything themselves.
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }

    void TearDown() override
    {
        // The media manager goes first, while the pack, the root frame, the drawing library and
        // the GL context it worked with still exist. The base TearDown comes last because the GL
        // deletions need its context.
        MediaManager::release();
        util::FileUtil::removePackFileEntry(pack_);
        frame_.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &screenColour_);
        glDeleteFramebuffers(1, &screenFramebuffer_);
        orlet::dw::OlDwApi::finalize();
        GlTestFixture::TearDown();
    }

    // Opens, starts and updates the movie until its first picture is ready.
    void playUntilReady(const MovieOptions& options)
    {
        ASSERT_TRUE(media_->playMovie(moviePath_, options, nullptr));
        media_->startMovie();
        ASSERT_TRUE(media_->isMovieActive());
    }

    std::array<int, 3> pixel(int x, int y) const
    {
        std::uint8_t rgba[4] = {};
        // GL counts rows from the bottom, the tests from the top: y = 0 reads row 1079 and y = 100
        // reads row 979.
        glReadPixels(x, kScreenHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    // Leaves room for small rounding, yet stays far below the pattern's quadrants, whose weakest
    // channel is 40.
    static bool isBlack(const std::array<int, 3>& c) { return c[0] < 8 && c[1] < 8 && c[2] < 8; }

    test::TempDir dir_;
    test::RootFramePtr frame_;
    std::string pack_;
    std::string moviePath_;
    MediaManager* media_ = nullptr;
    int drawContext_ = 0;
    GLuint screenFramebuffer_ = 0;
    GLuint screenColour_ = 0;
};

TEST_F(MediaBridge, ContainPillarbox)
{
    MovieOptions options;
    options.fitMode = 2;
    playUntilReady(options);
    const bool drawn = tvn::movie::test::waitUntil([&] {
        // A step of zero lets a decoded picture through without moving the clock, however often
        // the loop runs.
        tvn::movie::MovieManager::getInstance()->update(0.0f);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        media_->draw();
        // The screen was just cleared to black, so a lit pixel can only come from the movie. The
        // point (860, 270) lies in the red quadrant, above the band where the dark bar moves.
        return !isBlack(pixel(kScreenWidth / 2 - 100, kScreenHeight / 4));
    });
    ASSERT_TRUE(drawn) << "the movie's picture never reached the screen";

    // A 4:3 picture contained in 16:9: black bars left of 240 and from 1680.
    for (int y : {100, kScreenHeight / 2 - 200, kScreenHeight - 100}) {
        // The height is the limit: 1080 × 4/3 = 1440 columns, and the 480 left over give 240 on
        // each side. Checking both neighbours of each edge fixes it to the pixel. The rows 100,
        // 340 and 980 avoid the dark bar, which crosses about 473 to 607.
        EXPECT_TRUE(isBlack(pixel(239, y))) << y;
        EXPECT_FALSE(isBlack(pixel(240, y))) << y;
        EXPECT_FALSE(isBlack(pixel(1679, y))) << y;
        EXPECT_TRUE(isBlack(pixel(1680, y))) << y;
    }
    // Upright: the pattern's red quadrant is at the top left.
    EXPECT_TRUE(tvn::movie::test::near(
        [&] {
            // The top left quadrant covers columns 240 to 959 and rows 0 to 539, so this point is
            // well inside it, away from blurred edges.
            const auto c = pixel(400, 150);
            return tvn::movie::test::Rgb{c[0], c[1], c[2]};
        }(),
        tvn::movie::test::kTopLeft));
}

TEST_F(MediaBridge, NativeSizeEnlarges640)
{
    // Narrower than half the screen: a quarter larger, centred.
    const MovieRect small = movieDestination(640.0f, 480.0f, 1920, 1080, true, 0);
    // 640 is below 960, so both sides grow by 1.25 to 800 × 600; centring gives (1920 - 800) / 2 =
    // 560 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(small.x1 - small.x0, 800.0f);
    EXPECT_EQ(small.x0, 560.0f);
    EXPECT_EQ(small.y1 - small.y0, 600.0f);
    EXPECT_EQ(small.y0, 240.0f);
    // 1000 is above 960, so the size is left as it is.
    const MovieRect wide = movieDestination(1000.0f, 500.0f, 1920, 1080, true, 0);
    EXPECT_EQ(wide.x1 - wide.x0, 1000.0f);
    EXPECT_EQ(wide.y1 - wide.y0, 500.0f);
}

TEST_F(MediaBridge, StopClearsSubtitlesAndIsHarmlessTwice)
{
    MovieOptions options;
    options.withSubtitles = 1;
    playUntilReady(options);
    // Kept in a local, because the manager reports 0 once the movie is stopped while the menu
    // itself still exists.
    const int subtitles = media_->subtitleMenuId();
    ASSERT_GT(subtitles, 0);
    ASSERT_NE(menu::MenuApi::findMenu(subtitles), nullptr);
    EXPECT_EQ(menu::MenuApi::findMenu(subtitles)->cues.size(), 2u);

    // Paused, the movie's time stands.
    media_->pauseMovie();
    const float paused = media_->movieCurrentTime();
    // Ten steps add up to a full second, which would show clearly if the pause let any of it
    // through.
    for (int i = 0; i < 10; ++i) {
        tvn::movie::MovieManager::getInstance()->update(0.1f);
    }
    EXPECT_EQ(media_->movieCurrentTime(), paused);

    media_->stopMovie();
    EXPECT_FALSE(media_->hasMovie());
    EXPECT_FALSE(media_->isMovieActive());
    ASSERT_NE(menu::MenuApi::findMenu(subtitles), nullptr);
    EXPECT_TRUE(menu::MenuApi::findMenu(subtitles)->cues.empty()) << "blanked";
    EXPECT_TRUE(menu::MenuApi::findMenu(subtitles)->closeRequest) << "and asked to close";
    EXPECT_EQ(media_->subtitleMenuId(), 0);
    // Stopping only requests the close; the menu disappears through the menu system's own updates,
    // and is gone after these two.
    menu::MenuApi::update(0.1f);
    menu::MenuApi::update(0.1f);
    EXPECT_EQ(menu::MenuApi::findMenu(subtitles), nullptr);
    media_->stopMovie();
    media_->draw(); // nothing to draw, nothing happens
    EXPECT_FALSE(media_->hasMovie());

    // A path the library cannot open leaves no movie.
    EXPECT_FALSE(media_->playMovie(moviePath_ + ".missing", options, nullptr));
    EXPECT_FALSE(media_->hasMovie());
}

} // namespace
} // namespace dravel::fw::media
