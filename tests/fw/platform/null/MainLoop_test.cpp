// The main loop's order on the null host, without any display: a frame that
// records what the loop asks of it, and a host that records its own calls.
#include "fw/platform/MainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravel/fw/frame/MainFrame.h"
#include "fw/platform/null/NullHost.h"

namespace dravel::fw::platform {
namespace {

using Log = std::vector<std::string>;

// Stands in for the real frame: each call the loop test cares about appends a word to a log that
// the host writes to as well, so the calls of both sides appear in one sequence. The return values
// are scripted by counters. The remaining overrides return empty or neutral values, just enough to
// make the class concrete.
class RecordingFrame final : public frame::MainFrame {
public:
    explicit RecordingFrame(Log& log) : log_(log) {}

    // Returns 0 on the first call and 1 from the second on, so start-up takes two loop iterations
    // and the test can see what the loop does while initialization is still going on.
    int onInitialize() override { return note("initialize", ++initCalls_ >= 2 ? 1 : 0); }
    int onUpdate(float dt) override
    {
        steps.push_back(dt);
        // With the default of 3, updates one and two return 0 and the third returns 1, which ends
        // run().
        return note("update", ++updates_ >= updatesBeforeEnd ? 1 : 0);
    }
    void onDraw() override { log_.push_back("draw"); }
    // Follows the same two-step script as onInitialize: the first call returns 0, so shutDown()
    // has to render once and ask again before it gets 1.
    int onTerminate() override { return note("terminate", ++terminateCalls_ >= 2 ? 1 : 0); }
    int onEndFrame() override { return note("endframe", 1); }
    void onResolutionUpdated(int width, int height) override
    {
        log_.push_back("resolution " + std::to_string(width) + "x" + std::to_string(height));
    }
    void requestExit() override { log_.push_back("exit"); }
    void requestFailedExit() override { log_.push_back("failed exit"); }
    void runMainLoopTasks() override { log_.push_back("tasks"); }
    float limitFrameRate() override
    {
        // Returns at once without sleeping, so the tests take no real frame time.
        log_.push_back("limiter");
        return 0.0f;
    }
    void recordDrawTime(float) override {}
    const std::array<float, 4>& clearColour() const override { return clearColour_; }
    bool isPadInputBlocked() override { return false; }
    FramePacing framePacing() const override { return {}; }
    void setFramePacing(const FramePacing&) override {}
    void setCursorHideDelay(float) override {}
    void blockInput() override {}
    void releaseInput() override {}
    bool debugKeysEnabled() const override { return false; }
    int debugDisplayMode() const override { return 0; }
    void stepDebugDisplayMode() override {}
    void setGamePadLayout(bool) override {}
    void setCommandLine(int, char**) override {}
    const char* versionText() const override { return ""; }
    int gameScreenWidth() const override { return 0; }
    int gameScreenHeight() const override { return 0; }
    frame::InputListenerMaps& inputListeners() override { return maps_; }
    UpdateListeners& updateListeners() override { return updateListeners_; }
    frame::CursorPositionProviders& cursorPositionProviders() override { return cursorProviders_; }
    uint64_t nextListenerId() override { return ++ids_; }
    bool pushWaiting(bool) override { return false; }
    bool popWaiting(int) override { return false; }
    bool clearWaiting() override { return false; }
    bool clearNetworking() override { return false; }
    void playMovie(std::string_view, const media::MovieOptions&, tvn::movie::IMovieClipListener*) override {}
    void setMovieVolume(float) override {}
    void setupServerQuery(responder::ResponderCommon&) override {}
    int queryServer(std::string_view, frame::ServerQueryResult&) override { return 0; }
    void cancelServerQuery() override {}
    void setSubFrameFactory(frame::SubFrameKind, SubFrameCreator) override {}
    void queueRemoteKeyAction(int, int, int) override {}
    void queueSyntheticClick(int, int, int) override {}
    void setPackDirectory(std::string) override {}
    void setLanguage(int) override {}
    std::optional<frame::ResidentData::Range> findResidentFile(std::string_view) const override { return std::nullopt; }
    std::optional<frame::MemoryResource> findMemoryResource(const char*) const override { return std::nullopt; }
    std::string makeUserPath(std::string_view, std::int64_t, const char*, bool) const override { return {}; }
    frame::VersionChecker* versionChecker() override { return nullptr; }
    frame::GameServerAddress getGameServerInfo() override { return {}; }
    const std::string& dataDirectory() const override { return dataDirectory_; }
    const platform::HostEnvironment& hostEnvironment() const override { return environment_; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    view::Service* viewService() override { return nullptr; }
    void openWebView(const std::string&, frame::WebViewListener) override {}
    void openWebViewRequest(const frame::WebViewRequest&, const std::string&, frame::WebViewListener) override {}

    // Public so that a test can shorten the run; it has to be set before loop.run(), as onUpdate
    // compares against it on each call.
    int updatesBeforeEnd = 3;
    std::vector<float> steps;
    frame::CursorPositionProviders cursorProviders_;

private:
    // Logs the call and hands the result back, so an override can do both in one expression. The
    // counter in the caller's argument has already been raised by the time the word is logged.
    int note(const char* what, int result)
    {
        log_.push_back(what);
        return result;
    }

    // Only a reference: the log must outlive the frame.
    Log& log_;
    int initCalls_ = 0;
    int updates_ = 0;
    int terminateCalls_ = 0;
    uint64_t ids_ = 0;
    std::string dataDirectory_;
    std::array<float, 4> clearColour_ = {0.0f, 0.0f, 0.0f, 1.0f};
    platform::HostEnvironment environment_;
    frame::InputListenerMaps maps_;
    UpdateListeners updateListeners_;
};

// Wires one log, a null host, the recording frame and the loop together. Members are constructed
// in the order declared, so the log has to stay first and the loop last: the host's observer and
// the frame refer to the log, and the loop takes both the frame and the host.
struct MainLoopOrder : ::testing::Test {
    NullHost::Options options()
    {
        NullHost::Options o;
        o.framebufferWidth = 320;
        o.framebufferHeight = 180;
        // 20,000,000 ns is 0.02 s, the step that the time-step test expects in each update.
        o.stepNs = 20'000'000;
        // The view is copied into a string of the log's own, because the text behind it need not
        // last beyond the call. The lambda holds the fixture's address, so the host must not be
        // used after the fixture is gone.
        o.observe = [this](std::string_view call) { log.emplace_back(call); };
        return o;
    }
    Log log;
    NullHost host{HostEnvironment{}, options()};
    RecordingFrame frame{log};
    MainLoop loop{frame, host};
};

TEST_F(MainLoopOrder, StartUpThenUpdateDrawSwapEventsTasksGeometryLimiterEachIteration)
{
    EXPECT_EQ(loop.run(), 1);
    // The frame logs "endframe", "tasks" and "limiter"; "swap", "events" and "geometry" come from
    // the host's observer.
    const Log iteration = {"endframe", "swap", "events", "tasks", "geometry", "limiter"};
    Log expected = {"initialize"};
    // The first initialize returned 0, so this iteration draws without a resolution or an update
    // before it.
    expected.insert(expected.end(), {"draw"});
    expected.insert(expected.end(), iteration.begin(), iteration.end());
    // The second initialize returns 1. The resolution is reported once, at this point, and the
    // iteration still draws without an update.
    expected.insert(expected.end(), {"initialize", "resolution 320x180", "draw"});
    expected.insert(expected.end(), iteration.begin(), iteration.end());
    for (int i = 0; i < 2; ++i) {
        expected.insert(expected.end(), {"update", "draw"});
        expected.insert(expected.end(), iteration.begin(), iteration.end());
    }
    // The third update returns 1 and the loop leaves at once: no draw, swap or limiter follows it.
    expected.push_back("update");
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(loop.frameStarted());
}

TEST_F(MainLoopOrder, UpdatesStepByTheHostsFixedTimeStep)
{
    loop.run();
    // The update that ends the run is counted too, since onUpdate stores its step before it
    // returns.
    ASSERT_EQ(frame.steps.size(), 3u);
    for (const float step : frame.steps) {
        EXPECT_FLOAT_EQ(step, 0.02f) << "one event poll between updates";
    }
}

TEST_F(MainLoopOrder, ACloseRequestReachesTheFrameBeforeTheNextUpdate)
{
    frame.updatesBeforeEnd = 1;
    // Requested before run(), so "exit" has to come ahead of even the first initialize. Only the
    // first two entries are compared; the rest of the order is covered by the start-up test.
    host.requestClose();
    loop.run();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "exit");
    EXPECT_EQ(log[1], "initialize");
}

TEST_F(MainLoopOrder, ShutdownRendersBetweenItsSteps)
{
    // The first terminate returns 0, so one draw, endframe and swap follow before the second
    // returns 1. Events, tasks, geometry and the limiter have no place in this sequence.
    EXPECT_EQ(loop.shutDown(), 1);
    EXPECT_EQ(log, (Log{"terminate", "draw", "endframe", "swap", "terminate"}));
}

TEST_F(MainLoopOrder, TheHostRecordsWhatTheFrameAsksOfIt)
{
    host.setTitle("Mirel 1.0");
    host.setCursorVisible(false);
    host.setCursorShape(CursorShape::Hand);
    host.setSwapInterval(0);
    EXPECT_EQ(host.title(), "Mirel 1.0");
    EXPECT_FALSE(host.cursorVisible());
    EXPECT_EQ(host.cursorShape(), CursorShape::Hand);
    EXPECT_EQ(host.swapInterval(), 0);
}

} // namespace
} // namespace dravel::fw::platform
