// The runtime root: one life's trace lines in order, the create and dispose
// steps with their refusals, the frame step's order, resizes, the input
// paths as the settings start, a disposal that waits for a stalled load,
// and steady frames that allocate nothing.
#include "dravel/flcore/fl_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../fl/FlEventLog.h"
#include "../fl/flash/net/FlLoaderHarness.h"
#include "CapturingSink.h"
#include "HttpTestServer.h"
#include "PeakAllocationProbe.h"
#include "dravel/flcore/FLResizeEvent_impl.h"
#include "dravel/flcore/FLTimerEvent_impl.h"
#include "dravel/flcore/fl_constants.h"
#include "dravel/flcore/fl_sound_manager.h"
#include "dravel/flcore/fl_timer_manager.h"
#include "dravel/flcore/fl_url_loader_manager.h"

namespace dravel::test {
namespace {

using fl::flash::events::FLKeyboardEvent_impl;
using fl::flash::events::FLMouseEvent_impl;
using flcore::fl_manager;
using flcore::fl_manager_impl;
using Status = fl_manager::InstanceStatus;

// The trace lines the log received, without their line ends.
std::vector<std::string> tracedLines(const CapturingSink& log)
{
    std::vector<std::string> lines;
    // Each text is a copy, so cutting its line end and moving it away leaves the sink's own texts
    // as they were.
    for (std::string text : log.texts()) {
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(std::move(text));
    }
    return lines;
}

// Disposal steps until the runtime reports it is gone; false at the
// deadline.
bool disposeWithin(std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Each call is one step: 0 means parts are still busy, anything else that the runtime is gone.
    // With no runtime the first call already reports 1, so a fixture test that had disposed of its
    // own would still pass teardown.
    while (fl_manager::onDisposeInstance() == 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        // The pause gives worker threads time to finish what the disposal is waiting for.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A runtime for one test, at 1280 x 720, gone afterwards.
class FlRoot : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(fl_manager::createInstance(1280, 720), 1);
        root_ = fl_manager::instance();
    }
    void TearDown() override { EXPECT_TRUE(disposeWithin(std::chrono::seconds(10))); }

    fl_manager_impl& root() { return *root_; }
    fl::flash::display::FLStage_impl& stage() { return *root_->stage(); }

private:
    // Not owned: the runtime belongs to fl_manager, and this pointer is stale once TearDown has
    // disposed of it.
    fl_manager_impl* root_ = nullptr;
};

// A sound that plays until told otherwise.
class HeldSound final : public fl::flash::media::FLSoundHolder {
public:
    HeldSound() : FLSoundHolder("bgm.fcd", 4, nullptr) {}
    bool isPlaying() const override { return playing; }
    bool playing = true;

protected:
    // A request to stop changes nothing, so the sound counts as playing until a test clears the
    // flag. That lets a test hold a disposal open for as long as it needs.
    void stopObject(float) override {}
};

TEST(FlRootLife, TraceLinesInOrderOncePerLife)
{
    // Threshold and sink are set up before the first call, so the list below covers the whole
    // life, from the first creation to the last finalize line.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink log;
    // This call leaves no trace line: the expected list starts with the creation.
    EXPECT_EQ(fl_manager::onDisposeInstance(), 1) << "nothing to dispose";
    ASSERT_EQ(fl_manager::createInstance(1280, 720), 1);
    EXPECT_EQ(fl_manager::instanceStatus(), Status::INSTANCED);
    EXPECT_EQ(fl_manager::createInstance(640, 480), 1) << "made once";
    EXPECT_EQ(fl::appliedCursorName().text(), "auto");
    EXPECT_FALSE(fl_manager::touchInput());
    EXPECT_TRUE(fl_manager::touchMappedToMouse());
    // Frames trace nothing either; the expected list goes straight from the last "Initialized"
    // line to the disposal.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fl_manager::instance()->runFrame(), 0);
    ASSERT_TRUE(disposeWithin(std::chrono::seconds(10)));
    EXPECT_EQ(fl_manager::instance(), nullptr);
    EXPECT_EQ(fl_manager::instanceStatus(), Status::NOT_INSTANCED);
    // The dispose and onDisposeInstance steps visit timers, loads and sounds in the order they
    // were created. The "Finalized" lines run in exact reverse of creation, from the sound manager
    // back to the manager itself, so a part is finalized before those that were set up ahead of
    // it.
    EXPECT_EQ(tracedLines(log), (std::vector<std::string>{
                                    "Initialized fl_manager",
                                    "fl_font_manager::initialize()",
                                    "Initialized fl_regex_controller: RE2",
                                    "Initialized fl_timer_manager",
                                    "Initialized fl_url_loader_manager",
                                    "Initialized fl_sound_manager",
                                    "fl_manager::dispose()",
                                    "fl_timer_manager_impl::dispose()",
                                    "fl_url_loader_manager_impl::dispose()",
                                    "fl_sound_manager_impl::dispose()",
                                    "fl_manager::onDisposeInstance()",
                                    "fl_timer_manager_impl::onDisposeInstance()",
                                    "fl_url_loader_manager_impl::onDisposeInstance()",
                                    "fl_sound_manager_impl::onDisposeInstance()",
                                    "Finalized fl_sound_manager",
                                    "Finalized fl_url_loader_manager",
                                    "Finalized fl_timer_manager",
                                    "Finalized fl_regex_controller",
                                    "fl_font_manager::finalize()",
                                    "Finalized fl_manager",
                                }));
}

TEST(FlRootLife, BusyDisposalRefusesCreation)
{
    ASSERT_EQ(fl_manager::createInstance(320, 240), 1);
    auto sound = std::make_shared<HeldSound>();
    // The sound manager now has a channel whose sound never ends by itself, which is what keeps
    // the disposal unfinished.
    fl_manager::instance()->soundManager()->addChannel(
        flcore::fl_make_shared<fl::flash::media::FLSoundChannel_impl>(sound));
    // Capturing begins after the creation, so the lines counted below come from the disposal calls
    // and the refused creation.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink log;
    EXPECT_EQ(fl_manager::onDisposeInstance(), 0) << "the sound still fades";
    EXPECT_EQ(fl_manager::onDisposeInstance(), 0);
    EXPECT_EQ(fl_manager::instanceStatus(), Status::DISPOSING);
    // While disposing, a creation is refused with -1 and a failed check. That differs from a
    // second creation on a live runtime, which returns 1.
    EXPECT_EQ(fl_manager::createInstance(320, 240), -1);
    EXPECT_TRUE(log.contains("false <dravel assertion failed>"));
    const std::vector<std::string> lines = tracedLines(log);
    // Two disposal calls were made but dispose() was traced once: the first call starts the
    // disposal and later ones just ask whether it is done.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fl_manager::dispose()"), 1) << "disposed once";
    // This line is traced only when the parts have finished, so it must be absent while the sound
    // still plays.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fl_manager::onDisposeInstance()"), 0);
    sound->playing = false;
    // The same call that finds the sound ended also completes the disposal; no further step is
    // needed.
    EXPECT_EQ(fl_manager::onDisposeInstance(), 1);
    EXPECT_EQ(fl_manager::instanceStatus(), Status::NOT_INSTANCED);
}

TEST_F(FlRoot, FrameStepOrderAndRender)
{
    FlEventLog log;
    listen(stage(), fl::flash::events::FLEvent_impl::kEnterFrame, log.listener("enterFrame"));
    // The render listener is registered second yet must be heard last, so the expected order
    // cannot come from the order of registration.
    listen(stage(), fl::flash::events::FLEvent_impl::kRender, log.listener("render"));
    auto timer = flcore::fl_make_shared<fl::flash::utils::FLTimer_impl>();
    // The flag is set directly instead of starting the timer, and the timer is expected to fire in
    // the very first frame.
    timer->running = true;
    listen(*timer, fl::flash::events::FLTimerEvent_impl::kTimer, log.listener("timer"));
    root().timerManager()->addTimer(timer);
    auto sound = std::make_shared<HeldSound>();
    // The sound has ended before its channel is added, so the frame's sound step finds it finished
    // and reports completion at once.
    sound->playing = false;
    auto channel = flcore::fl_make_shared<fl::flash::media::FLSoundChannel_impl>(sound);
    listen(*channel, fl::flash::events::FLEvent_impl::kSoundComplete, log.listener("soundComplete"));
    root().soundManager()->addChannel(channel);
    auto target = flcore::fl_make_shared<fl::flash::events::FLEventDispatcher_impl>();
    listen(*target, fl::flash::events::FLEvent_impl::kComplete, log.listener("task"));
    // Posted before the frame, the task is dispatched within it, after the stage, timer and sound
    // steps.
    root().postMainThreadTask(target, makeEvent(fl::flash::events::FLEvent_impl::kComplete));
    EXPECT_EQ(root().runFrame(), 0);
    // Rendering is not part of runFrame; the caller asks for it separately once the frame step is
    // done.
    root().broadcastRender();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"enterFrame", "timer", "soundComplete", "task", "render"}));
}

TEST_F(FlRoot, ResizeIgnoresZeroAndReportsOldSize)
{
    std::vector<std::string> heard;
    listen(stage(), fl::mx::events::FLResizeEvent_impl::kResize,
           flcore::fl_make_shared<FlListener>([&](flcore::fl_shared_ptr<FlEvent> event) {
               const auto& resize = dynamic_cast<const fl::mx::events::FLResizeEvent_impl&>(*event);
               // The listener reads the stage during the dispatch, so each entry pairs the event's
               // old size with the size the stage has at that moment.
               heard.push_back(std::to_string(int(resize.oldWidth)) + "x" + std::to_string(int(resize.oldHeight)) +
                               " -> " + std::to_string(int(stage().width())) + "x" +
                               std::to_string(int(stage().height())));
           }));
    // A zero in either direction drops the whole resize: the 1920 of the second call is not taken
    // over, and no event is sent.
    root().onResize(0, 1080);
    root().onResize(1920, 0);
    EXPECT_EQ(stage().width(), 1280);
    EXPECT_TRUE(heard.empty());
    root().onResize(1920, 1080);
    // Setting the width directly sends no resize event, as the two entries below show. The value
    // turns up as the old width 800 in the next one.
    stage().setWidth(800.9);
    root().onResize(1024, 768);
    EXPECT_EQ(heard, (std::vector<std::string>{"1280x720 -> 1920x1080", "800x1080 -> 1024x768"}))
        << "the old size truncated, the new one set before the dispatch";
}

// What the stage heard of the pointer: type, stage position, button, delta.
std::string describePointer(const FlEvent& event)
{
    const auto* mouse = dynamic_cast<const FLMouseEvent_impl*>(&event);
    // Events without mouse data, such as mouseLeave, are described by their type alone.
    if (mouse == nullptr) return event.type().text();
    return event.type().text() + " " + std::to_string(int(mouse->stageX)) + "," + std::to_string(int(mouse->stageY)) +
           (mouse->buttonDown ? " down" : "") + " delta=" + std::to_string(mouse->delta);
}

TEST_F(FlRoot, WheelDeltaTruncated)
{
    std::vector<std::string> heard;
    listen(stage(), FLMouseEvent_impl::kMouseWheel,
           flcore::fl_make_shared<FlListener>(
               [&](flcore::fl_shared_ptr<FlEvent> event) { heard.push_back(describePointer(*event)); }));
    // The fraction is cut towards zero, not rounded down: 2.7 gives 2 and -0.5 gives 0, where
    // rounding down would give -1. This runtime has been told no pointer position yet, and the
    // events carry -1,-1. The handled pointer may be null.
    for (const float delta : {2.7f, -0.5f, -1.0f}) root().onMouseWheel(delta, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"mouseWheel -1,-1 delta=2", "mouseWheel -1,-1 delta=0",
                                               "mouseWheel -1,-1 delta=-1"}));
}

TEST_F(FlRoot, InputPathsAsInitialised)
{
    std::vector<std::string> heard;
    const auto record = flcore::fl_make_shared<FlListener>([&](flcore::fl_shared_ptr<FlEvent> event) {
        // Key events are described by location and modifiers, all others by the pointer helper, so
        // one listener can serve every type registered below.
        if (const auto* key = dynamic_cast<const FLKeyboardEvent_impl*>(event.get())) {
            heard.push_back(event->type().text() + " location=" + std::to_string(key->keyLocation) +
                            (key->ctrlKey ? " ctrl" : "") + (key->altKey ? " alt" : "") +
                            (key->shiftKey ? " shift" : ""));
        } else {
            heard.push_back(describePointer(*event));
        }
    });
    // Touch types are listened to as well, so the empty lists of the touch cases mean that neither
    // a touch event nor a mouse event in its place reached the stage.
    for (const fl::FLString* type :
         {&FLMouseEvent_impl::kMouseDown, &FLMouseEvent_impl::kMouseUp, &FLMouseEvent_impl::kMouseMove,
          &fl::flash::events::FLEvent_impl::kMouseLeave, &fl::flash::events::FLTouchEvent_impl::kTouchBegin,
          &fl::flash::events::FLTouchEvent_impl::kTouchEnd, &fl::flash::events::FLTouchEvent_impl::kTouchMove,
          &FLKeyboardEvent_impl::kKeyDown, &FLKeyboardEvent_impl::kKeyUp}) {
        listen(stage(), *type, record);
    }
    struct Case {
        const char* what;
        std::function<void(fl_manager_impl&, bool*)> deliver;
        std::vector<std::string> heard;
    };
    // The cases show how the arguments are read. For a move, bit 0 of the buttons decides
    // buttonDown: 3 (binary 11) is down, 2 (binary 10) is not. For keys, modifier 0x1 is shift and
    // 0x6 is ctrl and alt together. Location is 1 for a left key, 2 for a right one, 3 for the
    // keypad and 0 for the rest.
    const Case cases[] = {
        {"press", [](auto& r, bool* h) { r.onMouseDown(10, 20, h); }, {"mouseDown 10,20 down delta=0"}},
        {"release", [](auto& r, bool* h) { r.onMouseUp(10, 20, h); }, {"mouseUp 10,20 delta=0"}},
        {"move, both buttons", [](auto& r, bool* h) { r.onMouseMove(5, 6, 3, h); }, {"mouseMove 5,6 down delta=0"}},
        {"move, right button", [](auto& r, bool* h) { r.onMouseMove(5, 6, 2, h); }, {"mouseMove 5,6 delta=0"}},
        {"leave", [](auto& r, bool* h) { r.onMouseLeave(h); }, {"mouseLeave"}},
        {"touch move", [](auto& r, bool* h) { r.onTouchMove(1, 2, h); }, {}},
        {"touch cancel", [](auto& r, bool* h) { r.onTouchCancel(1, 2, h); }, {}},
        {"keypad Enter, ctrl and alt",
         [](auto& r, bool* h) { r.onKeyDown(335, 0x6, h); },
         {"keyDown location=3 ctrl alt"}},
        {"left Control", [](auto& r, bool* h) { r.onKeyUp(341, 0, h); }, {"keyUp location=1"}},
        {"right Alt", [](auto& r, bool* h) { r.onKeyDown(346, 0x1, h); }, {"keyDown location=2 shift"}},
        {"key 338", [](auto& r, bool* h) { r.onKeyDown(338, 0, h); }, {"keyDown location=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder stays registered for all cases, so its list is emptied before each
        // delivery.
        heard.clear();
        bool handled = false;
        c.deliver(root(), &handled);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(handled) << "no listener stopped it";
    }

    // A listener that stops the propagation marks the input handled; a later
    // event nobody stops leaves the mark alone.
    listen(stage(), FLKeyboardEvent_impl::kKeyDown,
           flcore::fl_make_shared<FlListener>([](flcore::fl_shared_ptr<FlEvent> event) { event->stopPropagation(); }));
    bool handled = false;
    root().onKeyDown(65, 0, &handled);
    EXPECT_TRUE(handled);
    // The flag goes in as true and has to come out so: input calls set it but do not reset it. A
    // caller that wants an answer for one input must clear it first.
    root().onMouseMove(1, 1, 0, &handled);
    EXPECT_TRUE(handled);
}

TEST_F(FlRoot, NoAllocationPerFrame)
{
    bool handled = false;
    // One round of the frame step, the render broadcast and the mouse and key inputs, with no
    // listener added by the test.
    const auto steadyFrame = [&] {
        root().runFrame();
        root().broadcastRender();
        root().onMouseMove(3, 4, 1, &handled);
        root().onMouseDown(3, 4, &handled);
        root().onMouseUp(3, 4, &handled);
        root().onMouseWheel(1.5f, &handled);
        root().onMouseLeave(&handled);
        root().onKeyDown(65, 0, &handled);
        root().onKeyUp(65, 0, &handled);
    };
    // A first round outside the measurement takes whatever is allocated on first use.
    steadyFrame();
    // The probe counts every thread's blocks: the runtime's worker threads
    // settle first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        PeakAllocationProbe probe;
        ASSERT_TRUE(probe.isAtPeak());
        for (int i = 0; i < 100; ++i) steadyFrame();
        // The probe measures growth of the peak, so a block taken and released again within a
        // frame would show up as well.
        EXPECT_EQ(probe.peakGrowth(), 0) << "a steady frame takes no block";
    }
    // A fresh probe starts from the present level; the first one ended with its scope.
    PeakAllocationProbe probe;
    ASSERT_TRUE(probe.isAtPeak());
    for (int i = 0; i < 100; ++i) {
        // The stage starts 1280 wide and i = 0 sets 1920, so each of the 100 calls really changes
        // the width.
        root().onResize(i % 2 == 0 ? 1920 : 1280, 720);
        steadyFrame();
    }
    // A hundred resizes raise the peak by one block, not by a hundred, which holds only if each
    // event is freed before the next is made.
    EXPECT_EQ(probe.peakGrowth(), 1) << "one resize event at a time, released after its dispatch";
}

TEST(FlRootLife, DisposeWaitsForLoads)
{
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response;
        // The stall is far longer than the 10-second deadlines below, so a normal answer cannot be
        // what ends the disposal.
        response.stall = std::chrono::seconds(60);
        return response;
    });
    // Declared after the server and before the loader, the network scope is destroyed between
    // them: the loader goes first and the server last.
    net::NetworkScope network;
    network.start();
    ASSERT_EQ(fl_manager::createInstance(320, 240), 1);
    FlRecordedLoader loader;
    loader.load(server.url("/stalled"));
    fl_manager_impl& root = *fl_manager::instance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The load does not count as active straight after load(), so frames are run until it does or
    // the deadline passes.
    while (root.urlLoaderManager()->activeCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        root.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop may also have ended at its deadline; without an active load the disposal would have
    // nothing to wait for and the test would prove nothing.
    ASSERT_EQ(root.urlLoaderManager()->activeCount(), 1u);
    // This first step begins the disposal and must report that it is unfinished, since the
    // transfer is still held by the server.
    ASSERT_EQ(fl_manager::onDisposeInstance(), 0) << "the load is in flight";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(disposeWithin(std::chrono::seconds(10))) << "the aborted transfer ends the wait";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(fl_manager::instance(), nullptr);
}

} // namespace
} // namespace dravel::test
