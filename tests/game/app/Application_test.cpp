// The game application object: its start-up and shutdown step machines,
// updates and resizes before and after the game frame is ready, and the
// shutdown time-out. Then the engine's application sub-frame that hosts it,
// over a recording game: how its update ends, the runtime beside the game,
// the input it hands the runtime, and the final cloud save of a quit.
#include "game/app/Application.h"
#include "game/app/frame/MainFrame.h"

#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../fl/FlEventLog.h"
#include "../../fw/db/SaveDbFixture.h"
#include "CapturingSink.h"
#include "FakeKuvManager.h"
#include "SystemMessageRows.h"
#include "TempDir.h"
#include "dravel/flcore/FLKeyboardEvent_impl.h"
#include "dravel/flcore/FLMouseEvent_impl.h"
#include "dravel/flcore/FLResizeEvent_impl.h"
#include "dravel/flcore/fl_manager.h"
#include "dravel/flcore/fl_runtime_host.h"
#include "dravel/fw/frame/FlRuntime.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "dravel/fw/net/SimpleHttpRequest.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/server/GameServerManager.h"
#include "fw/frame/CloudSaveManager.h"
#include "fw/frame/application/SubFrameFLApplication.h"
#include "fw/frame/application/DialogRequestQueue.h"

namespace dravel::game {
namespace {

// A game frame that starts and ends at once, so the application's own steps
// are what the tests count.
class InstantFrame : public mirel::app::frame::MainFrame {
public:
    using MainFrame::MainFrame;
    // Step methods answer 0 while they need another call and 1 when they are through; answering 1
    // at once adds no waiting of the frame's own.
    int onInitialize() override { return 1; }
    int onTerminate() override { return 1; }
};

// createGameFrame is the hook through which the application makes its frame, so overriding it
// swaps the frame and leaves the application's step machines as they are.
struct InstantApplication : Application {
    mirel::app::frame::MainFrame* createGameFrame(int width, int height) override
    {
        return new InstantFrame(width, height);
    }
};

// Returns how many calls the start-up took, counting the one that answered. An application that
// never gets through is given up after 11 calls, and the result is 11.
int initialise(Application& app)
{
    int calls = 0;
    while (app.onInitialize() == 0 && calls < 10) {
        ++calls;
    }
    return calls + 1;
}

// A game frame whose start-up takes `calls` calls.
class SlowStartFrame : public InstantFrame {
public:
    SlowStartFrame(int width, int height, int calls) : InstantFrame(width, height), callsLeft_(calls) {}
    // Counts down before it compares: with 3 the answers are 0, 0, 1, and with 1 the first call is
    // already through.
    int onInitialize() override { return --callsLeft_ > 0 ? 0 : 1; }

private:
    int callsLeft_;
};

struct SlowStartApplication : Application {
    explicit SlowStartApplication(int calls) : calls(calls) {}
    mirel::app::frame::MainFrame* createGameFrame(int width, int height) override
    {
        return new SlowStartFrame(width, height, calls);
    }
    int calls;
};

TEST(Application, StartsInTheCallTheGameFrameIsThrough)
{
    for (const int calls : {1, 3}) {
        SCOPED_TRACE(calls);
        SlowStartApplication app(calls);
        int answers = 0;
        int result = 0;
        while (result == 0 && answers < 10) {
            result = app.onInitialize();
            ++answers;
        }
        EXPECT_EQ(result, 1);
        // No call of its own for making the frame or for handing it over.
        EXPECT_EQ(answers, calls);
        EXPECT_TRUE(app.isGameReady());
    }
}

TEST(Application, NothingReachesTheGameFrameBeforeStartUpCompletes)
{
    SlowStartApplication app(3);
    // No start-up call has run, so there is no frame at all: update and draw must cope with that,
    // and the resize is still accepted with 1.
    EXPECT_EQ(app.onUpdate(0.016f), 0);
    app.onDraw();
    EXPECT_EQ(app.onResolutionChanged(640, 360), 1);
    EXPECT_EQ(app.gameFrame(), nullptr);

    EXPECT_EQ(app.onInitialize(), 0); // the frame is made and starts
    ASSERT_NE(app.gameFrame(), nullptr);
    EXPECT_FALSE(app.isGameReady());
    EXPECT_EQ(app.onUpdate(0.016f), 0);
    EXPECT_EQ(app.gameFrame()->updateCount(), 0u);
    // A resize before the frame is ready is stored and handed over at the end.
    EXPECT_EQ(app.onResolutionChanged(800, 450), 1);
    // Second of the frame's three start-up calls. The third completes it and hands over the last
    // stored size, 800 by 450, not the 640 by 360 from before the frame existed.
    EXPECT_EQ(app.onInitialize(), 0);
    EXPECT_EQ(app.onInitialize(), 1);
    EXPECT_TRUE(app.isGameReady());
    EXPECT_EQ(app.gameFrame()->width(), 800);
    EXPECT_EQ(app.gameFrame()->height(), 450);

    app.onUpdate(0.016f);
    EXPECT_EQ(app.gameFrame()->updateCount(), 1u);
    EXPECT_EQ(app.onResolutionChanging(1, 1), 1);
}

TEST(Application, TerminationEndsTheGameFrameAndReturnsOneOnTheFifthCall)
{
    InstantApplication app;
    initialise(app);
    ASSERT_TRUE(app.isGameReady());
    // Even a frame that ends in one call takes the machine five calls from the first terminate to
    // the answer, so a caller has to keep calling until it gets 1.
    const int expected[] = {0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(app.onTerminate(), expected[i]) << "call " << i + 1;
    }
    EXPECT_EQ(app.gameFrame(), nullptr);
    EXPECT_FALSE(app.isGameReady());
    // The machine is back at its start, so a later run starts again.
    EXPECT_EQ(app.onInitialize(), 1);
    EXPECT_NE(app.gameFrame(), nullptr);
    EXPECT_TRUE(app.isGameReady());
}

// A game frame that never ends its update.
class StubbornFrame : public InstantFrame {
public:
    using InstantFrame::InstantFrame;
    // Termination waits for the frame's update to end; answering 0 for ever leaves only the
    // time-out to move it on.
    int onUpdate(float) override { return 0; }
};

TEST(Application, TerminationGivesUpWaitingAfterTheTimeOut)
{
    struct StubbornApplication : Application {
        mirel::app::frame::MainFrame* createGameFrame(int width, int height) override
        {
            return new StubbornFrame(width, height);
        }
    } app;
    initialise(app);
    app.setTerminateTimeout(std::chrono::milliseconds(30));
    EXPECT_EQ(app.onTerminate(), 0);
    EXPECT_EQ(app.onTerminate(), 0);
    EXPECT_NE(app.gameFrame(), nullptr) << "still waiting for the frame's update to end";
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    // The test has its own limit of 5 seconds, far above the 30 ms, so a time-out that never fires
    // shows as a failed check and not as an endless loop.
    while (result == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        result = app.onTerminate();
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(app.gameFrame(), nullptr);
}

// --- The engine's application sub-frame ------------------------------------

using flcore::fl_manager;
using fw::frame::CloudSaveManager;
using fw::frame::FrameBase;
using fw::frame::application::SubFrameFLApplication;

// Stands in for the game: logs each operation the sub-frame calls. A resize
// also logs whether the runtime existed when the game heard of it.
class RecordingGame final : public IApplication {
public:
    // The sub-frame is handed no game by its caller; it finds one through the global
    // applicationInstance. The constructor puts this game there and the destructor puts the
    // previous one back, so a game must exist before the sub-frame starts, and nested games must
    // end in reverse order.
    RecordingGame() : previous_(applicationInstance) { applicationInstance = this; }
    ~RecordingGame() override { applicationInstance = previous_; }

    void onStart() override { log.push_back("start"); }
    void pollLeave() override { log.push_back("leave"); }
    int onInitialize() override
    {
        log.push_back("initialize");
        return 1;
    }
    // Ends the game over two calls, as the game's own frame takes several.
    int onTerminate() override
    {
        // The flag flips on each call: the first logs "terminating" and answers 0, the second logs
        // "terminated" and answers 1. It is then false again, ready for another run.
        terminating_ = !terminating_;
        log.push_back(terminating_ ? "terminating" : "terminated");
        return terminating_ ? 0 : 1;
    }
    int onUpdate(float) override
    {
        log.push_back("update");
        return updateResult;
    }
    void onDraw() override {}
    void onDrawBack() override {}
    int onResolutionChanging(int, int) override { return 1; }
    int onResolutionChanged(int width, int height) override
    {
        // The runtime's presence is sampled during the call itself, which is how the order of game
        // and runtime can be read from the log afterwards.
        log.push_back("resize " + std::to_string(width) + "x" + std::to_string(height) +
                      (fl_manager::instance() != nullptr ? " after the runtime" : " before the runtime"));
        return resizeResult;
    }

    std::vector<std::string> log;
    int updateResult = 0;
    int resizeResult = 1;

private:
    IApplication* previous_;
    bool terminating_ = false;
};

// The frame whose runner hosts the sub-frame, as the root frame's does; its
// end request is the window's close.
class HostFrame final : public FrameBase {
public:
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }
    // One runner step; `made` sees the sub-frame before its initialisation.
    int run(const std::function<void(SubFrameFLApplication&)>& made = {})
    {
        // The lambda only builds the sub-frame; the runner takes the raw pointer and does the
        // initialising, updating and ending over the calls. One run can go through several of
        // these steps: the first run of a healthy game already updates it.
        return runSubFrame(
            [made] {
                auto* frame = new SubFrameFLApplication();
                if (made) {
                    made(*frame);
                }
                return frame;
            },
            1.0 / 60);
    }
};

// Start-up may take more than one call, so this steps until the answer is non-zero, at most ten
// times. Running out of tries is not reported: a test that depends on the start-up has to check
// something it made.
SubFrameFLApplication& initialised(SubFrameFLApplication& frame)
{
    for (int i = 0; i < 10 && frame.onInitialize() == 0; ++i) {
    }
    return frame;
}

class NoInput final : public CloudSaveManager::Host {
public:
    // held counts blocks minus releases and never drops below 0, so a block that was not given
    // back leaves it above 0 for the tests to find.
    void blockInput() override { ++held; }
    void releaseInput() override { held = std::max(held - 1, 0); }
    int held = 0;
};

// A save database and the cloud-save manager of a root frame, with the
// messages its dialog-less conversations need.
class CloudSaveScope {
public:
    // The server environment is set before the database is created, and the manager becomes the
    // global instance last, once the database stands.
    CloudSaveScope()
    {
        test::resetSystemMenus({"msg_cldcn_dsk", "msg_clucn_dsk"});
        fw::db::Database::setServerEnvironment("test");
        database_ = fw::db::Database::create();
        test::setUp(*database_, dir_.path().string());
        CloudSaveManager::setInstance(&manager);
    }
    // The global pointer goes first, so nothing can reach the manager through it while the
    // database is taken down.
    ~CloudSaveScope()
    {
        CloudSaveManager::setInstance(nullptr);
        test::terminate(*database_);
        fw::db::Database::destroy();
        test::resetSystemMenus();
    }

    // The transfer the conversation asked for, once it has; null when none
    // did within a second of steps.
    fw::db::DatabaseRequest* pendingTransfer(const std::function<void()>& step)
    {
        // The conversation asks for its transfer some steps in, so the caller's step is repeated
        // with a 1 ms pause, up to 1000 times. A record that is no longer free is the sign that it
        // has asked.
        for (int i = 0; i < 1000 && database_->cloudRequest().isFree(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return database_->cloudRequest().isFree() ? nullptr : &database_->cloudRequest();
    }
    bool transferPending() const { return !database_->cloudRequest().isFree(); }
    // Ends the transfer as the database's step would.
    void complete(std::int32_t result)
    {
        fw::db::DatabaseRequest& record = database_->cloudRequest();
        // The callback is moved out before the reset and runs after it, so it survives the
        // clearing and finds the record free for a next transfer. info lives on this stack: the
        // pointer is good for the call only.
        const fw::db::DatabaseRequest::Completion done = std::move(record.onComplete);
        record.reset();
        fw::db::CloudDataInfo info;
        done(result, &info);
    }
    // A download that asks for a restart, run to its end: the manager then
    // holds the restart request the application takes.
    void leaveRestartPending()
    {
        // Dialogs are off, so no menu has to be answered. The order is fixed: request, step until
        // the transfer is asked for, complete it by hand, then step until the manager is idle.
        CloudSaveManager::Request download;
        download.download = true;
        download.showDialogs = false;
        download.restartAfter = true;
        ASSERT_TRUE(manager.request(std::move(download)));
        ASSERT_NE(pendingTransfer([this] { manager.update(0.1f); }), nullptr);
        complete(1);
        for (int i = 0; i < 1000 && manager.isBusy(); ++i) {
            manager.update(1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(manager.isBusy());
    }

    // Declared before the manager, which is built with it, so that it is also destroyed after the
    // manager.
    NoInput input;
    CloudSaveManager manager{input};

private:
    test::TempDir dir_;
    fw::db::Database* database_ = nullptr;
};

TEST(Application, RestartRequestEndsFirstUpdate)
{
    CloudSaveScope cloud;
    // The restart is left pending before the host makes its sub-frame, so the very first update
    // finds it.
    cloud.leaveRestartPending();
    test::CapturingSink log;
    RecordingGame game;
    HostFrame host;
    int result = 0;
    // The result comes out only once the sub-frame has been ended, which is why the log below
    // already holds the leave and both terminate calls.
    for (int i = 0; i < 10 && result == 0; ++i) {
        result = host.run();
    }
    EXPECT_EQ(result, 1) << "the boot goes back to the patch check";
    EXPECT_EQ(game.log, (std::vector<std::string>{"initialize", "start", "leave", "terminating", "terminated"}))
        << "the game is never updated";
    EXPECT_TRUE(log.contains("*** SubFrameFLApplication::onUpdate result 1"));
    EXPECT_FALSE(cloud.manager.takeRestartPending()) << "the request was taken";
    EXPECT_EQ(cloud.input.held, 0);
}

// The player's runtime installed for one test, as the player installs it.
class InstalledRuntime {
public:
    InstalledRuntime() { flcore::installFlRuntime(); }
    ~InstalledRuntime() { fw::frame::FlRuntime::install(nullptr); }
    // A copy's destructor would take the runtime away while the first object still stands for it.
    InstalledRuntime(const InstalledRuntime&) = delete;
    InstalledRuntime& operator=(const InstalledRuntime&) = delete;
};

// Records the types the runtime's stage hears; a key-down is marked handled.
class StageLog {
public:
    // The listener captures this log by pointer, so the log must stay where it is while the stage
    // can still dispatch. The tests end the frame, and the runtime with it, before the log goes
    // out of scope.
    explicit StageLog(fl::flash::display::FLStage_impl& stage)
    {
        using namespace fl::flash::events;
        const auto record = flcore::fl_make_shared<FLEventListener>([this](flcore::fl_shared_ptr<FLEvent_impl> event) {
            std::string line = event->type().text();
            if (const auto* mouse = dynamic_cast<const FLMouseEvent_impl*>(event.get())) {
                line += " " + std::to_string(int(mouse->stageX)) + "," + std::to_string(int(mouse->stageY));
            } else if (const auto* resize = dynamic_cast<const fl::mx::events::FLResizeEvent_impl*>(event.get())) {
                line += " from " + std::to_string(int(resize->oldWidth)) + "x" + std::to_string(int(resize->oldHeight));
            } else if (const auto* key = dynamic_cast<const FLKeyboardEvent_impl*>(event.get())) {
                line += " " + std::to_string(key->keyCode);
                // Stopping the event is how a listener tells the sub-frame that the key was used:
                // the handled flag comes back true. Key-up is left alone and comes back false.
                if (key->type().text() == "keyDown") event->stopPropagation();
            }
            heard.push_back(line);
        });
        // One listener serves all these types. Touch moves are among them so that their absence
        // from the log means they were not dispatched, not merely that nobody listened.
        for (const fl::FLString* type :
             {&FLEvent_impl::kEnterFrame, &FLEvent_impl::kRender, &fl::mx::events::FLResizeEvent_impl::kResize,
              &FLMouseEvent_impl::kMouseDown, &FLMouseEvent_impl::kMouseUp, &FLMouseEvent_impl::kMouseMove,
              &FLMouseEvent_impl::kMouseWheel, &FLEvent_impl::kMouseLeave, &FLTouchEvent_impl::kTouchMove,
              &FLKeyboardEvent_impl::kKeyDown, &FLKeyboardEvent_impl::kKeyUp}) {
            stage.addEventListener(*type, record, false, 0, false);
        }
    }
    std::vector<std::string> heard;
};

TEST(Application, ResizeReachesGameBeforeRuntime)
{
    InstalledRuntime installed;
    RecordingGame game;
    SubFrameFLApplication frame;
    initialised(frame);
    // A game that is not ready for the size yet keeps the runtime waiting.
    game.resizeResult = 0;
    EXPECT_EQ(frame.onResolutionChanged(640, 360), 0);
    EXPECT_EQ(fl_manager::instance(), nullptr);
    game.resizeResult = 1;
    // The game accepts, so this call creates the runtime, at 800 by 600. The stage log is attached
    // afterwards, so the first resize it hears is the next one.
    EXPECT_EQ(frame.onResolutionChanged(800, 600), 1);
    ASSERT_NE(fl_manager::instance(), nullptr);
    StageLog stage(*fl_manager::instance()->stage());
    EXPECT_EQ(frame.onResolutionChanged(1024, 768), 1);
    EXPECT_EQ(game.log,
              (std::vector<std::string>{"initialize", "resize 640x360 before the runtime",
                                        "resize 800x600 before the runtime", "resize 1024x768 after the runtime"}));
    EXPECT_EQ(fl_manager::instance()->stage()->width(), 1024);

    // The runtime steps after the game and broadcasts its render after the
    // drawing.
    EXPECT_EQ(frame.onUpdate(0.5f), 0);
    EXPECT_EQ(game.log.back(), "update");
    frame.onDraw();
    EXPECT_EQ(stage.heard, (std::vector<std::string>{"resize from 800x600", "enterFrame", "render"}));
    while (frame.onTerminate() == 0) {
    }
    EXPECT_EQ(fl_manager::instance(), nullptr);
    EXPECT_EQ(fl_manager::instanceStatus(), fl_manager::InstanceStatus::NOT_INSTANCED);
}

TEST(Application, UpdateEndsOnRebootCodeOrGameResult)
{
    struct Case {
        std::int32_t rebootCode;
        int gameResult;
        int expected;
        bool gameUpdated;
    };
    // Code 0 means no reboot, and the game's own result, positive or negative, is passed on. A
    // code of 5 beats the game's 3 and ends the update before the game is stepped.
    for (const Case& c : {Case{0, 0, 0, true}, Case{0, 3, 3, true}, Case{0, -4, -4, true}, Case{5, 3, 5, false}}) {
        SCOPED_TRACE(testing::Message() << "reboot " << c.rebootCode << ", game " << c.gameResult);
        test::CapturingSink log;
        RecordingGame game;
        game.updateResult = c.gameResult;
        SubFrameFLApplication frame;
        initialised(frame);
        ASSERT_NE(fw::server::gameServerManager(), nullptr) << "the offline manager exists while the frame runs";
        fw::server::gameServerManager()->requestReboot(c.rebootCode);
        EXPECT_EQ(frame.onUpdate(0.1f), c.expected);
        EXPECT_EQ(game.log.back() == "update", c.gameUpdated);
        EXPECT_EQ(log.contains("*** SubFrameFLApplication::onUpdate result"), c.expected != 0);
        while (frame.onTerminate() == 0) {
        }
        EXPECT_EQ(fw::server::gameServerManager(), nullptr);
    }
}

// Online, the game-server manager holds its HTTP manager from the start-up
// on, and the sub-frame steps it every frame: results reach their callbacks
// through the update, and a reboot waits until the requests have ended.
TEST(AppFrame, StepsTheSimpleHttpManager)
{
    RecordingGame game;
    SubFrameFLApplication frame;
    // Set before the start-up, because from then on the manager is found through the global
    // accessor and must already hold its HTTP manager.
    frame.setServerManager(
        std::make_unique<fw::server::GameServerManager>([] { return fw::frame::GameServerAddress{}; }));
    initialised(frame);
    auto* online = dynamic_cast<fw::server::GameServerManager*>(fw::server::gameServerManager());
    ASSERT_NE(online, nullptr);
    fw::net::SimpleHttpManager* http = online->httpManager();
    ASSERT_NE(http, nullptr) << "a manager from the start-up on";

    // Answered at once, or held until released.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Answers in place of the network, with status 200. It can block on the held request without
    // stopping the frame's updates because it runs on a thread other than the test's. The shared
    // future stays ready once released, so later waits would pass at once.
    auto answer = std::make_shared<fw::net::SimpleHttpManager::Interceptor>(
        [released](const std::shared_ptr<fw::net::SimpleHttpRequest>& request) {
            if (request->url == "http://held.test/") {
                released.wait();
            }
            auto result = std::make_shared<fw::net::SimpleHttpResult>();
            result->httpStatus = 200;
            return result;
        });
    http->addInterceptor(answer);
    const auto post = [http](const char* url, int& delivered) {
        auto request = std::make_shared<fw::net::SimpleHttpRequest>();
        request->url = url;
        request->completionCallback = [&delivered](const auto&) { ++delivered; };
        http->post(request);
    };
    // Steps the frame until done accepts the latest result. It is asked before the first update,
    // with 0, and once more after the loop, so a success in the last round still counts; after 10
    // seconds the loop gives up.
    const auto updateUntil = [&](const std::function<bool(int)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int result = 0;
        while (!done(result) && std::chrono::steady_clock::now() < deadline) {
            result = frame.onUpdate(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done(result);
    };

    int quick = 0;
    post("http://quick.test/", quick);
    EXPECT_TRUE(updateUntil([&](int) { return quick == 1; }));
    EXPECT_TRUE(http->isIdle());

    int held = 0;
    post("http://held.test/", held);
    // Asked for while a request is in flight: the updates below must answer 0 with nothing
    // delivered, and only after the release may 4 come out.
    online->requestReboot(4);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(frame.onUpdate(0.1f), 0) << "the reboot waits for the held request";
    }
    EXPECT_EQ(held, 0);
    release.set_value();
    // The loop stops on the very update that returns 4, so the count checked next shows what had
    // been delivered by then.
    EXPECT_TRUE(updateUntil([](int result) { return result == 4; })) << "the reboot's code once idle";
    EXPECT_EQ(held, 1) << "the held request was delivered before the reboot";
    http->removeInterceptor(answer);
    while (frame.onTerminate() == 0) {
    }
}

TEST(Application, NoticesHoldTheGameAndTheirRestartWins)
{
    test::TempDir dir;
    test::RootFramePtr root = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    fw::frame::setMainFrameInstance(root.get());
    fw::frame::VersionChecker& checker = *root->versionChecker();
    RecordingGame game;
    // A non-zero game result lets each answer below name its source: 0 is the notice, 1 the
    // restart and 7 the game.
    game.updateResult = 7;
    SubFrameFLApplication frame;
    ASSERT_EQ(initialised(frame).onInitialize(), 1);
    game.log.clear();

    checker.noticeShown = true;
    EXPECT_EQ(frame.onUpdate(0.1f), 0) << "the game waits while a notice shows";
    EXPECT_TRUE(game.log.empty());
    checker.noticeShown = false;
    checker.restartRequested = true;
    // Unlike a reboot code, the restart lets the game update first and then replaces its 7 with 1.
    EXPECT_EQ(frame.onUpdate(0.1f), 1) << "the restart wins over the game's 7";
    EXPECT_EQ(game.log, std::vector<std::string>{"update"});
    EXPECT_FALSE(checker.restartRequested) << "the notice state was reset";
    EXPECT_EQ(frame.onUpdate(0.1f), 7);

    // The end takes down the waits and marks the game left behind.
    root->pushWaiting(true);
    root->markHidden_ = {true, true, true};
    while (frame.onTerminate() == 0) {
    }
    EXPECT_EQ(root->systemMarks_.pending(fw::frame::MarkKind::kWaiting), 0);
    EXPECT_EQ(root->markHidden_, (std::array<bool, 3>{}));
    fw::frame::setMainFrameInstance(nullptr);
}

// A live service whose login changes once.
class ChangingLogin final : public test::FakeKuvManager {
public:
    // Hands the change out once: exchange returns true and leaves false, so the next time the
    // answer is no.
    bool takeLoginChanged() override { return std::exchange(changed, false); }
    void requestForceLogin() override { ++forcedLogins; }

    bool changed = true;
    int forcedLogins = 0;
};

TEST(Application, LoginChangeEndsOnceAndForcesLogin)
{
    ChangingLogin kuv;
    fw::online::setKuvManager(&kuv);
    RecordingGame game;
    game.updateResult = 7;
    SubFrameFLApplication frame;
    initialised(frame);
    // This update consumes the change and requests the login, so the next one has nothing to
    // report but the game's 7.
    EXPECT_EQ(frame.onUpdate(0.1f), 1) << "the login change wins over the game's 7";
    EXPECT_EQ(kuv.forcedLogins, 1);
    EXPECT_EQ(frame.onUpdate(0.1f), 7) << "once";
    EXPECT_EQ(kuv.forcedLogins, 1);
    while (frame.onTerminate() == 0) {
    }
    fw::online::setKuvManager(nullptr);
}

TEST(Application, InputReachesRuntimeStage)
{
    struct Case {
        const char* what;
        std::function<void(SubFrameFLApplication&, bool&)> deliver;
        std::vector<std::string> heard;
        bool handled;
    };
    // Two points are passed where one event is expected: the stage hears just the first, (10, 20),
    // as a mouse position.
    const int xs[] = {10, 90};
    const int ys[] = {20, 80};
    // The cases run in order on one runtime. The wheel's text shows the event's position, not its
    // amount, and it is -1,-1 although the pointer was last at 5,6: the scroll call carries no
    // position.
    const std::vector<Case> cases = {
        {"touch begin", [&](auto& f, bool& h) { f.onTouchBegin(xs, ys, 2, h); }, {"mouseDown 10,20"}, false},
        {"touch end", [&](auto& f, bool& h) { f.onTouchEnd(xs, ys, 2, h); }, {"mouseUp 10,20"}, false},
        {"touch move: touch input is off", [&](auto& f, bool& h) { f.onTouchMove(xs, ys, 2, h); }, {}, false},
        {"touch cancel", [&](auto& f, bool& h) { f.onTouchCancel(xs, ys, 1, h); }, {}, false},
        {"mouse move", [](auto& f, bool& h) { f.onCursorMove(5, 6, 0x3, h); }, {"mouseMove 5,6"}, false},
        {"wheel", [](auto& f, bool& h) { f.onScroll(-2.7, h); }, {"mouseWheel -1,-1"}, false},
        {"pointer leaves", [](auto& f, bool& h) { f.onCursorLeave(h); }, {"mouseLeave"}, false},
        {"key down, stopped by its listener", [](auto& f, bool& h) { f.onKeyDown(65, 0x2, h); }, {"keyDown 65"}, true},
        {"key up", [](auto& f, bool& h) { f.onKeyUp(65, 0, h); }, {"keyUp 65"}, false},
    };
    InstalledRuntime installed;
    RecordingGame game;
    SubFrameFLApplication frame;
    initialised(frame);
    bool handled = false;
    frame.onTouchBegin(xs, ys, 1, handled);
    EXPECT_FALSE(handled) << "no runtime, nothing dispatched";
    ASSERT_EQ(frame.onResolutionChanged(320, 240), 1);
    StageLog stage(*fl_manager::instance()->stage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.heard.clear();
        // Cleared for each case, or the true left by the key-down would show up in the key-up.
        handled = false;
        c.deliver(frame, handled);
        EXPECT_EQ(stage.heard, c.heard);
        EXPECT_EQ(handled, c.handled);
    }
    while (frame.onTerminate() == 0) {
    }
}

// The sub-frame's update shows the queued dialogs and reports their answers;
// its end takes the queue down.
TEST(Application, UpdateRunsDialogQueue)
{
    using fw::frame::application::DialogRequest;
    using fw::frame::application::DialogRequestQueue;
    test::resetSystemMenus();
    RecordingGame game;
    SubFrameFLApplication frame;
    initialised(frame);
    ASSERT_NE(DialogRequestQueue::instance(), nullptr) << "made by the initialisation";
    std::vector<std::int32_t> answers;
    auto request = std::make_unique<DialogRequest>();
    request->type = DialogRequest::kOkCancel;
    request->flags = DialogRequest::kByText;
    request->text = "Continue?";
    request->onResult = [&answers](std::int32_t code) { answers.push_back(code); };
    DialogRequestQueue::instance()->append(std::move(request));
    EXPECT_EQ(frame.onUpdate(0.1f), 0);
    // The first update has opened the dialog, and its id is needed to answer in the player's
    // place; 0 would mean that none is open.
    const auto menu = static_cast<std::int32_t>(DialogRequestQueue::instance()->openMenu());
    ASSERT_NE(menu, 0);
    EXPECT_EQ(frame.onUpdate(0.1f), 0);
    EXPECT_TRUE(answers.empty()) << "undecided";
    // Choosing entry 0 reports nothing by itself: the next update picks it up and passes on 1, so
    // the callback's codes are not the entry numbers.
    fw::menu::MenuApi::decide(menu, 0);
    EXPECT_EQ(frame.onUpdate(0.1f), 0);
    EXPECT_EQ(answers, std::vector<std::int32_t>{1});
    while (frame.onTerminate() == 0) {
    }
    EXPECT_EQ(DialogRequestQueue::instance(), nullptr);
    fw::menu::MenuApi::initialize();
}

// Runs the host's runner with the root's per-frame cloud-save step until it
// reports; `beside` runs after every step.
int runToEnd(HostFrame& host, CloudSaveManager& manager, const std::function<void()>& beside = {})
{
    int result = 0;
    // Up to 2000 rounds with a 1 ms pause take at least two seconds of real time before the loop
    // gives up with 0, which leaves room for a wait of 200 ms.
    for (int i = 0; i < 2000 && result == 0; ++i) {
        // The sub-frame only waits for a save; it is this step that moves the save on. Counting a
        // whole second per round makes the manager's own waits pass quickly.
        manager.update(1.0f);
        result = host.run();
        if (beside) {
            beside();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

TEST(Application, CloseRunsFinalCloudSave)
{
    CloudSaveScope cloud;
    RecordingGame game;
    HostFrame host;
    ASSERT_EQ(host.run(), 0);
    ASSERT_EQ(game.log.back(), "update");
    host.exitRequested_ = true;
    // Each step moves the manager and then the host, and the host must keep answering 0: the quit
    // is held open until the save has ended.
    fw::db::DatabaseRequest* upload = cloud.pendingTransfer([&] {
        cloud.manager.update(1.0f);
        ASSERT_EQ(host.run(), 0);
    });
    ASSERT_NE(upload, nullptr) << "the quit asked for a final save";
    EXPECT_EQ(upload->kind, fw::db::DatabaseRequest::kKindUpload);
    EXPECT_EQ(game.log, (std::vector<std::string>{"initialize", "start", "update"}))
        << "no further update, and the game stays up until the save has ended";
    // Ends the upload as a success. Only then may the sub-frame leave and terminate the game, and
    // the runner report kCancelled.
    cloud.complete(1);
    EXPECT_EQ(runToEnd(host, cloud.manager), FrameBase::kCancelled);
    EXPECT_EQ(game.log,
              (std::vector<std::string>{"initialize", "start", "update", "leave", "terminating", "terminated"}));
    EXPECT_FALSE(cloud.manager.isBusy());
    EXPECT_EQ(cloud.input.held, 0);
}

TEST(Application, InterruptedFinalSaveEndsAfterTimeOut)
{
    CloudSaveScope cloud;
    test::CapturingSink log;
    RecordingGame game;
    HostFrame host;
    // The host makes the sub-frame itself, so this hook is the test's one chance to shorten the
    // wait, before the sub-frame is initialised.
    ASSERT_EQ(host.run([](SubFrameFLApplication& frame) { frame.setFinalSaveTimeout(std::chrono::milliseconds(200)); }),
              0);
    host.exitRequested_ = true;
    // Without a network every upload fails: the manager is reset and asked
    // again until the wait gives up.
    int uploads = 0;
    const int result = runToEnd(host, cloud.manager, [&] {
        // Each upload is failed in the round that finds it pending, so a count of at least 2
        // proves that the save was asked for again.
        if (cloud.transferPending()) {
            ++uploads;
            cloud.complete(-13003);
        }
    });
    EXPECT_EQ(result, FrameBase::kCancelled) << "the quit went on";
    EXPECT_GE(uploads, 2) << "an interrupted save is asked again";
    EXPECT_TRUE(log.contains("the final cloud save did not end within 200 ms"));
    EXPECT_EQ(game.log.back(), "terminated");
    EXPECT_TRUE(fw::menu::MenuApi::openMenus().empty()) << "no error dialog waits for a player who has left";
}

} // namespace
} // namespace dravel::game
