// Screen size changes of the root frame, its end-of-frame drawing around the
// game engine and the marks, and its screenshots, on a real GL context.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../media/MovieTestSupport.h"
#include "GlTestFixture.h"
#include "GuiProbe.h"
#include "TempDir.h"
#include "fw/util/RootFrameSwitches.h"
#include "fw/frame/Screenshot.h"
#include "dravel/fw/gameengine/InProcessGameEngine.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "orlet/OlDwApi.h"
#include "tvn/gui/WidgetTransform.h"

namespace dravel::fw::frame {
namespace {

// Resizes, draws and photographs through the root frame, and checks the result mostly by order:
// recording doubles push strings into one log, which a case compares as a whole. This sub-frame,
// the marks and the engine double write to the log the fixture owns, so callbacks from different
// owners land in one sequence. Cases drive the frame by calling its update, draw, end-of-frame and
// resize entry points directly, and set private state such as the start-up flag by hand. The movie
// case reads pixels back instead, and the screenshot cases need no root frame.
class SizeRecordingFrame : public FrameBase {
public:
    explicit SizeRecordingFrame(std::vector<std::string>& log) : log_(log) {}
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }
    // Gets the size still in force, not the coming one: going from 32x32 to 16x8 logs "changing
    // 32x32" and then "changed 16x8".
    int onResolutionChanging(int w, int h) override
    {
        log_.push_back("frame changing " + std::to_string(w) + "x" + std::to_string(h));
        return 1;
    }
    int onResolutionChanged(int w, int h) override
    {
        log_.push_back("frame changed " + std::to_string(w) + "x" + std::to_string(h));
        return 1;
    }

private:
    std::vector<std::string>& log_;
};

// Logs its resizes and draws.
class LoggingMark : public standby::WaitingMark {
public:
    LoggingMark(std::vector<std::string>& log, std::string name)
        : WaitingMark("", "missing.config", 32, 32), log_(log), name_(std::move(name))
    {
    }
    void draw(MarkDrawPass&) override { log_.push_back(name_ + " draw"); }
    // The base runs first, so the mark still takes the new size before the call is logged.
    void onResolutionUpdated(int w, int h) override
    {
        WaitingMark::onResolutionUpdated(w, h);
        log_.push_back(name_ + " " + std::to_string(w) + "x" + std::to_string(h));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class LoggingTapMark : public TapActionMark {
public:
    explicit LoggingTapMark(std::vector<std::string>& log) : TapActionMark("missing", 32, 32, 300), log_(log) {}
    void draw(MarkDrawPass&) override { log_.push_back("tap draw"); }

private:
    std::vector<std::string>& log_;
};

// Replaces four drawing steps with log entries, so their order shows without a scene to render;
// the rest of the engine is inherited.
class LoggingGameEngine : public gameengine::InProcessGameEngine {
public:
    explicit LoggingGameEngine(std::vector<std::string>& log) : log_(log) {}
    void prepareFrame() override { log_.push_back("engine prepare"); }
    void drawScene() override { log_.push_back("engine scene"); }
    void endFrame() override { log_.push_back("engine end"); }
    void drawSceneOverlay(const vfx::VfxManager&) override { log_.push_back("engine overlay"); }

private:
    std::vector<std::string>& log_;
};

class RootResolution : public test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here, before a frame is built without a usable GL context.
        ASSERT_FALSE(HasFatalFailure());
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame_->setSubFrameFactory(SubFrameKind::Standby, [this] { return new SizeRecordingFrame(log_); });
        // A known starting size, which the resize cases expect back as the old size.
        frame_->screenWidth_ = 32;
        frame_->screenHeight_ = 32;
    }
    void TearDown() override
    {
        // The switch is global to the process; clearing it here keeps a deferred case that ended
        // early from holding back resizes in later cases.
        fw::util::setResolutionDeferred(false);
        // The engine is a local of the test body and is already destroyed here, so the frame must
        // not keep its address while it is torn down.
        frame_->gameEngine_ = nullptr;
        frame_.reset();
        media::MediaManager::release();
        vfx::VfxManager::releaseInstance();
        GlTestFixture::TearDown();
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
    // Declared after the frame and so destroyed before it; the doubles hold references to it,
    // which is why TearDown resets the frame explicitly first.
    std::vector<std::string> log_;
};

TEST_F(RootResolution, ListenersAroundTheFramesInPriorityOrder)
{
    // The first update starts the standby sub-frame, which must be running to hear of the resize.
    frame_->onUpdate(0.016f);
    log_.clear();
    auto listen = [this](const char* name) {
        return [this, name](int w, int h) {
            log_.push_back(std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h));
        };
    };
    // Registered out of order, so the sequence in the log can only come from the priorities: -3
    // and 0 run before the marks and frames, 3 after them.
    frame_->addInputListener(frame_->screenSizeListeners_, listen("late"), 3);
    frame_->addInputListener(frame_->screenSizeListeners_, listen("early"), -3);
    frame_->addInputListener(frame_->screenSizeListeners_, listen("zero"), 0);
    frame_->marks_[1] = std::make_unique<LoggingMark>(log_, "networking");
    frame_->tapActionMark_ = std::make_unique<TapActionMark>("missing", 32, 32, 300);
    media::MediaManager& media = media::MediaManager::create("/data");
    frame_->onResolutionUpdated(16, 8);
    EXPECT_EQ(log_, (std::vector<std::string>{"early 16x8", "zero 16x8", "networking 16x8", "frame changing 32x32",
                                              "frame changed 16x8", "late 16x8"}));
    EXPECT_EQ(frame_->screenWidth_, 16);
    EXPECT_EQ(frame_->screenHeight_, 8);
    EXPECT_EQ(frame_->tapActionMark_->screenWidth(), 16);
    EXPECT_EQ(frame_->tapActionMark_->screenHeight(), 8);
    EXPECT_EQ(media.screenWidth(), 16);
    EXPECT_EQ(media.screenHeight(), 8);
}

TEST_F(RootResolution, EndOfFrameDrawsTheShownMarksAsBatchesThatCompleteOnce)
{
    // No update runs in this case, so the flag is set by hand.
    frame_->initialized_ = true;
    frame_->marks_[0] = std::make_unique<LoggingMark>(log_, "waiting");
    frame_->marks_[1] = std::make_unique<LoggingMark>(log_, "networking");
    frame_->marks_[2] = std::make_unique<LoggingMark>(log_, "accessing");
    // Hides the middle mark only; "networking draw" must be absent while its neighbours still
    // draw.
    frame_->markHidden_[1] = true;
    frame_->tapActionMark_ = std::make_unique<LoggingTapMark>(log_);
    frame_->marksBatchDone_ = [this] { log_.push_back("marks done"); };
    frame_->tapMarksBatchDone_ = [this] { log_.push_back("tap done"); };
    EXPECT_EQ(frame_->onEndFrame(), 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"waiting draw", "accessing draw", "marks done", "tap draw", "tap done"}));
    EXPECT_FALSE(frame_->marksBatchDone_);
    EXPECT_FALSE(frame_->tapMarksBatchDone_);

    // The second pass draws the same marks, but both callbacks were cleared by the first, so no
    // "done" entries appear.
    log_.clear();
    frame_->onEndFrame();
    EXPECT_EQ(log_, (std::vector<std::string>{"waiting draw", "accessing draw", "tap draw"}))
        << "a completion callback runs once";
}

TEST_F(RootResolution, GameEngineDrawsAroundTheEffectScene)
{
    LoggingGameEngine engine(log_);
    frame_->gameEngine_ = &engine;
    frame_->initialized_ = true;
    vfx::VfxManager& effects = vfx::VfxManager::createInstance();
    // With the scene flag the engine also prepares the frame and draws an overlay after its end;
    // without it only the scene and the end remain. The log spans onDraw and onEndFrame together.
    for (const bool scene : {true, false}) {
        effects.setFlags(scene ? vfx::VfxManager::kFlagScene : 0);
        log_.clear();
        frame_->onDraw();
        frame_->onEndFrame();
        if (scene) {
            EXPECT_EQ(log_,
                      (std::vector<std::string>{"engine prepare", "engine scene", "engine end", "engine overlay"}));
        } else {
            EXPECT_EQ(log_, (std::vector<std::string>{"engine scene", "engine end"}));
        }
    }
}

TEST_F(RootResolution, MovieIsDrawnWhilePlaying)
{
    // Start-up brings up the draw API before anything draws.
    int drawContext = 0;
    ASSERT_EQ(orlet::dw::OlDwApi::initialize(&drawContext), 0);
    std::filesystem::create_directories(frame_->workDir_);
    ASSERT_EQ(tvn::movie::test::runMkogv(frame_->workDir_ + "/op.ogv", {"--no-audio"}), 0);
    media::MediaManager& media = media::MediaManager::create(frame_->workDir_);
    media.configureMovies();
    media.setScreenSize(kWidth, kHeight);
    // Samples one pixel in the middle of the top left quarter and drops its alpha.
    const auto topLeft = [this] {
        const test::RgbaImage image = readPixels();
        const uint8_t* p = image.at(kWidth / 4, kHeight / 4);
        return tvn::movie::test::Rgb{p[0], p[1], p[2]};
    };
    // A baseline: if the screen already had the movie's colour, the wait below would succeed
    // without a movie.
    frame_->onDraw();
    EXPECT_FALSE(tvn::movie::test::near(topLeft(), tvn::movie::test::kTopLeft)) << "no movie was started";

    frame_->engineMovie().playMovie(&media, "op.ogv", {}, nullptr);
    // The picture may take several rounds to arrive, so each try advances the movie library, then
    // the engine's movie, then draws and samples again.
    const bool shown = tvn::movie::test::waitUntil([&] {
        tvn::movie::MovieManager::getInstance()->update(0.0f);
        frame_->engineMovie().update(&media, false);
        frame_->onDraw();
        return static_cast<bool>(tvn::movie::test::near(topLeft(), tvn::movie::test::kTopLeft));
    });
    EXPECT_TRUE(shown) << "the movie's picture never reached the screen";
    // The media goes while the draw API is still up; TearDown's own release then comes too late
    // for that order.
    media::MediaManager::release();
    orlet::dw::OlDwApi::finalize();
}

TEST_F(RootResolution, DeferredChangeAppliesTheLastSizeOnceTheSwitchIsOff)
{
    frame_->onUpdate(0.016f);
    log_.clear();
    fw::util::setResolutionDeferred(true);
    // Two changes while deferred: only the last is kept, so 20x10 never reaches the log, and the
    // old size reported later is still 32x32.
    frame_->onResolutionUpdated(20, 10);
    frame_->onResolutionUpdated(24, 12);
    frame_->onUpdate(0.016f);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(frame_->screenWidth_, 32) << "nothing applied while deferred";

    fw::util::setResolutionDeferred(false);
    frame_->onUpdate(0.016f);
    EXPECT_EQ(log_, (std::vector<std::string>{"frame changing 32x32", "frame changed 24x12"}));
    EXPECT_EQ(frame_->screenWidth_, 24);
    EXPECT_FALSE(frame_->pendingResolution_);
}

// The GUI takes a new size with the viewport's vertical origin as its screen
// offset (its touches move the other way), and only when the size changed.
TEST_F(RootResolution, GuiFollowsTheScreenSizeWhenItChanges)
{
    test::GuiProbe probe;
    // Set by hand so that the frame passes sizes on to the probe's GUI, and cleared at the end
    // because the probe is gone before the frame is.
    frame_->guiReady_ = true;
    frame_->applyResolution(0, 12, 640, 480);
    const tvn::gui::WidgetScreenValues screen = probe.manager.getWidgetScreenValues();
    EXPECT_EQ(screen.screenSize, (std::array<std::int32_t, 2>{640, 480}));
    EXPECT_EQ(probe.touches().getOffsetX(), 0);
    EXPECT_EQ(probe.touches().getOffsetY(), -12);

    // Only the origin differs, 20 instead of 12, so the touch offset stays at -12 rather than
    // becoming -20.
    frame_->applyResolution(0, 20, 640, 480);
    EXPECT_EQ(probe.touches().getOffsetY(), -12) << "same size: the GUI is not told";
    frame_->guiReady_ = false;
}

using RootScreenshot = test::GlTestFixture;

// A file that cannot be opened yields an empty vector, so a size check also catches a missing
// file.
std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RootScreenshot, LinkInThePlaceOfTheFileIsRefused)
{
    test::TempDir dir;
    const std::string outside = dir.write("outside.txt", "keep");
    std::filesystem::create_directories(dir.file("screenshot"));
    std::filesystem::create_symlink(outside, dir.file("screenshot/frame.tga"));
    Screenshot shot;
    // The request passes because the name itself is bare; the link is noticed only when the file
    // is to be written, and the four bytes of "keep" behind it must survive.
    ASSERT_TRUE(shot.request(dir.file("screenshot"), "frame.tga"));
    EXPECT_FALSE(shot.writeRequested(kWidth, kHeight));
    EXPECT_EQ(readBytes(outside).size(), 4u);
}

TEST(ScreenshotName, OnlyABareFileNameIsTaken)
{
    struct Case {
        std::string name;
        bool taken;
    };
    // The limit is 255 characters: 255 are taken, 256 are not. The name with an embedded zero is
    // given its length of 3, since otherwise the literal would end at the zero and test plain "a".
    const Case cases[] = {
        {"shot.tga", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../shot.tga", false},
        {"a/b.tga", false},
        {"/tmp/x.tga", false},
        {"a\\b.tga", false},
        {std::string("a\0b", 3), false},
        {std::string(256, 'a'), false},
        {std::string(255, 'a'), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screenshot::isBareFileName(c.name), c.taken) << c.name;
        // A new object for each name, so an accepted request cannot make a later refused one look
        // pending. Nothing is written to the folder, as only the request is made.
        Screenshot shot;
        EXPECT_EQ(shot.request("/tmp", c.name), c.taken) << c.name;
        EXPECT_EQ(shot.isRequested(), c.taken) << c.name;
    }
}

} // namespace
} // namespace dravel::fw::frame
