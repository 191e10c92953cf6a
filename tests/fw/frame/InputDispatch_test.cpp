/*
 * Feeds input events into a root frame and checks who gets them, in which order, and what is left
 * for the GUI. A touch is offered to the debug menu first, then to listeners of priority 0 or
 * lower, to the chain of sub-frames and to listeners above 0; if nobody handles it, it is queued
 * for the GUI. Start-up, pause and input blocks cut this path short at different points. The
 * listeners and sub-frames write to one shared log, so its order is the dispatch order. Reading
 * the GUI queue empties it, so each check sees only the events since the last read.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/menu/MenuApi.h"
#include "TestRootFrame.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "tvn/gui/GuiManager.h"

namespace dravel {
namespace {

using fw::frame::FrameBase;
using fw::frame::GuiInputEvent;
using fw::frame::MainFrameLocal;

// A sub-frame that logs every input hook it gets; `handles` makes it stop
// the event.
class RecordingSubFrame : public FrameBase {
public:
    // The log is held by reference and shared with the fixture, so entries of both sub-frames and
    // of the listeners line up in call order.
    RecordingSubFrame(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }

    // Logs the number of points but only the first position, so count must be at least 1.
    void onTouchBegin(const int* xs, const int* ys, int count, bool& handled) override
    {
        record("touchBegin " + std::to_string(count) + " " + std::to_string(xs[0]) + "," + std::to_string(ys[0]),
               handled);
    }
    void onTouchEnd(const int*, const int*, int, bool& handled) override { record("touchEnd", handled); }
    void onScroll(double delta, bool& handled) override { record("scroll " + std::to_string(delta), handled); }
    void onKeyDown(int key, int, bool& handled) override { record("keyDown " + std::to_string(key), handled); }
    void onPadTrigger(unsigned mask, bool& handled) override { record("padTrigger " + std::to_string(mask), handled); }
    // This hook has no handled flag, so a sub-frame set to handle events still cannot stop a
    // reload.
    void onConfigReloaded() override { log_.push_back(name_ + ":configReloaded"); }
    void onPadHoldChangeRequest(int current, int requested, bool* accept, bool& handled) override
    {
        // A refusal clears accept and logs both hold values. Otherwise the base class does the
        // work and the shorter entry is logged, so the log tells which branch ran.
        if (refusesHold) {
            *accept = false;
            record("holdRequest " + std::to_string(current) + "->" + std::to_string(requested), handled);
            return;
        }
        FrameBase::onPadHoldChangeRequest(current, requested, accept, handled);
        log_.push_back(name_ + ":holdRequest");
    }

    bool handles = false;
    bool refusesHold = false;

private:
    void record(const std::string& what, bool& handled)
    {
        log_.push_back(name_ + ":" + what);
        // Assigned in both cases, so a sub-frame that does not handle the event also writes false.
        handled = handles;
    }

    std::string name_;
    std::vector<std::string>& log_;
};

// A root frame after start-up with two recording sub-frames below it and a
// dravel.config written for the test.
class InputDispatch : public ::testing::Test {
protected:
    void SetUp() override { makeFrame("debug_mode: false\n"); }
    void TearDown() override { releaseFrame(); }

    // Can be called again within a test for another configuration. The old frame goes first, and
    // the loaded configuration is dropped so that load() reads the file just written. Start-up is
    // not run; initialized_ is set by hand, since input is dropped without it. The chain is linked
    // in both directions: root, first, second.
    void makeFrame(const std::string& keys)
    {
        releaseFrame();
        dir_.write("data/dravel.config", "dravel {\n" + keys + "}\n");
        fw::util::DravelConfig::unload();
        frame_ = test::makeRootFrame(dir_.file(""), dir_.file(""));
        ASSERT_TRUE(fw::util::DravelConfig::load());
        frame_->initialized_ = true;
        first_ = std::make_unique<RecordingSubFrame>("first", log_);
        second_ = std::make_unique<RecordingSubFrame>("second", log_);
        frame_->child_ = first_.get();
        first_->parent_ = frame_.get();
        first_->child_ = second_.get();
        second_->parent_ = first_.get();
    }
    void releaseFrame()
    {
        if (frame_) {
            // Has to happen before reset(), so that the root frame's destruction does not reach
            // sub-frames that the unique_ptrs of the fixture own.
            frame_->child_ = nullptr; // the sub-frames belong to the test
        }
        frame_.reset();
    }

    // A listener that logs its call and answers `handles`.
    template <class Map>
    uint64_t listen(Map& map, const std::string& name, int priority, bool handles = false, bool whilePaused = false)
    {
        // The lambda takes whatever arguments the event kind has, so one helper serves all
        // listener maps. It returns the id that removeInputListener() needs.
        return frame_->addInputListener(
            map,
            [this, name, handles](auto&&... args) {
                log_.push_back(name);
                // Some events call their listeners without arguments, and then there is no flag to
                // set.
                if constexpr (sizeof...(args) > 0) {
                    ((assignHandled(args, handles)), ...);
                }
            },
            priority, whilePaused);
    }
    template <class T>
    static void assignHandled(T& arg, bool handles)
    {
        // Of all the arguments only a modifiable bool, the handled flag, is written; positions,
        // counts and key codes pass through untouched.
        if constexpr (std::is_same_v<T, bool>) {
            arg = handles;
        }
    }

    // Takes the events out of the queue, so a second call without new input returns nothing.
    std::vector<GuiInputEvent> guiEvents() { return frame_->guiInputQueue_.takeAll(); }

    // Sends a one-finger touch. The default code 0 stands for a real touch, while the tap mark
    // test passes 1 for a mouse click.
    void touchBegin(int x, int y, int mouseCode = 0)
    {
        const int xs[] = {x};
        const int ys[] = {y};
        frame_->onHidTouchBegin(xs, ys, 1, mouseCode);
    }

    test::TempDir dir_;
    std::vector<std::string> log_;
    test::RootFramePtr frame_;
    std::unique_ptr<RecordingSubFrame> first_;
    std::unique_ptr<RecordingSubFrame> second_;
};

using Log = std::vector<std::string>;

// The sub-frames sit between priority 0 and 1: -5 and both zeros run before them, 1 after them.
// Equal priorities keep the order in which they were added, whatever was added in between.
TEST_F(InputDispatch, ListenersRunByPriorityThenInsertionAroundTheSubFrames)
{
    auto& keys = frame_->inputListeners_.keyDown;
    listen(keys, "late", 1);
    listen(keys, "zero-a", 0);
    listen(keys, "early", -5);
    listen(keys, "zero-b", 0);
    frame_->onHidKeyDown(65, 0);
    EXPECT_EQ(log_, (Log{"early", "zero-a", "zero-b", "first:keyDown 65", "second:keyDown 65", "late"}));
    ASSERT_EQ(guiEvents().size(), 1u) << "nobody handled the key, so the GUI gets it";

    // The first of two equal-priority listeners that handles the key stops
    // everything after it.
    log_.clear();
    // Empties the map in place, so the reference keys stays valid for the new listeners.
    frame_->inputListeners_.keyDown = {};
    listen(keys, "handler", 0, true);
    listen(keys, "second-zero", 0);
    listen(keys, "late", 1);
    frame_->onHidKeyDown(65, 0);
    EXPECT_EQ(log_, (Log{"handler"}));
    EXPECT_TRUE(guiEvents().empty());
}

TEST_F(InputDispatch, ListenerIdsAreNeverZeroAndRemoveOnlyTheirEntries)
{
    // Starting at the maximum minus 1, the first id is the maximum itself. The next step would
    // wrap to 0, which is skipped, so the second id is 1 and the third 2.
    frame_->listenerIds_ = fw::frame::InputListenerIds(std::numeric_limits<uint64_t>::max() - 1);
    auto& keys = frame_->inputListeners_.keyDown;
    const uint64_t last = listen(keys, "a", 0);
    const uint64_t wrapped = listen(keys, "b", 0);
    const uint64_t next = listen(keys, "c", 0);
    EXPECT_EQ(last, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(wrapped, 1u);
    EXPECT_EQ(next, 2u);

    frame_->removeInputListener(keys, wrapped);
    frame_->removeInputListener(keys, 12345); // unknown ids change nothing
    frame_->onHidKeyDown(1, 0);
    // Only b is gone; a and c keep their order.
    EXPECT_EQ(log_, (Log{"a", "c", "first:keyDown 1", "second:keyDown 1"}));
}

// While paused, normal delivery needs both debug mode and the key for this very kind of event. A
// listener registered with whilePaused runs in all four cases, but on its own it brings back
// neither the sub-frames nor the GUI.
TEST_F(InputDispatch, PauseLiftsOnlyInDebugModeWithThePauseKey)
{
    struct Case {
        const char* keys;
        bool debugMode;
        bool delivered;
    };
    const Case cases[] = {
        {"enable_touch_event_in_pause: true\n", false, false},
        {"enable_touch_event_in_pause: false\n", true, false},
        {"enable_key_event_in_pause: true\n", true, false}, // another event kind's key
        {"enable_touch_event_in_pause: true\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.debugMode ? " debug" : " no debug"));
        log_.clear();
        // Replaces the frame, so the pause state, debug mode and listeners have to be set again
        // afterwards for each case.
        makeFrame(c.keys);
        frame_->debugMode_ = c.debugMode;
        frame_->paused_ = true;
        listen(frame_->inputListeners_.touchBegin, "listener", 0);
        listen(frame_->inputListeners_.touchBegin, "whilePaused", 0, false, true);
        touchBegin(10, 20);
        const auto events = guiEvents();
        if (c.delivered) {
            EXPECT_EQ(log_, (Log{"listener", "whilePaused", "first:touchBegin 1 10,20", "second:touchBegin 1 10,20"}));
            ASSERT_EQ(events.size(), 1u);
            // Kind 1 is the touch-began event.
            EXPECT_EQ(events[0].points[0].kind, 1);
        } else {
            EXPECT_EQ(log_, (Log{"whilePaused"}));
            EXPECT_TRUE(events.empty());
        }
    }
}

// A block keeps events from listeners and sub-frames. With a state flag set, the GUI still gets
// them, and a pause on top takes even that away.
TEST_F(InputDispatch, BlockedInputReachesOnlyTheGuiAndOnlyWithAStateFlag)
{
    listen(frame_->inputListeners_.keyDown, "listener", 0);
    listen(frame_->inputListeners_.cursorEnter, "enter", 0);
    struct Case {
        bool waiting;
        int lockCount;
        unsigned stateFlags;
        bool paused;
        bool posted;
    };
    const Case cases[] = {
        {true, 0, 0, false, false},
        {true, 0, 4, false, true},
        {false, 2, 4, false, true},
        {true, 0, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.waiting << " " << c.lockCount << " " << c.stateFlags << " " << c.paused);
        frame_->inputBlocked_ = c.waiting;
        // A lock count above 0 blocks in the same way as inputBlocked_: the third case has only
        // the count and behaves like the second.
        frame_->inputLockCount_ = c.lockCount;
        // Cleared first because setStateFlags() turns on the given bits only, and those of the
        // previous case would remain.
        frame_->stateFlags_ = 0;
        frame_->setStateFlags(c.stateFlags, true);
        frame_->paused_ = c.paused;
        frame_->onHidKeyDown(32, 0);
        frame_->onHidCursorEnter();
        // The streamed log_.front() is evaluated only when the check fails, which means the log
        // has an entry, so an empty log is never read.
        EXPECT_TRUE(log_.empty()) << log_.front();
        const auto events = guiEvents();
        ASSERT_EQ(events.size(), c.posted ? 1u : 0u) << "a cursor crossing never reaches the GUI";
        if (c.posted) {
            EXPECT_EQ(events[0].count, 1);
            // A key press arrives as one point of kind 9 with the key code as its value.
            EXPECT_EQ(events[0].points[0].kind, 9);
            EXPECT_EQ(events[0].points[0].value, 32);
        }
    }
}

// A handled touch end stops later listeners, but the GUI still hears that the fingers are up. The
// kind is then 0 instead of 2, so it can tell this lift from one meant for it.
TEST_F(InputDispatch, HandledTouchEndStillTellsTheGuiOfTheLift)
{
    listen(frame_->inputListeners_.touchEnd, "handler", 0, true);
    listen(frame_->inputListeners_.touchEnd, "late", 1);
    const int xs[] = {5, 6};
    const int ys[] = {7, 8};
    // Set by hand, as no touch began in this test; the lift must clear it even though a listener
    // handled the event.
    frame_->pointerDown_ = true;
    frame_->onHidTouchEnd(xs, ys, 2, 2);
    EXPECT_EQ(log_, (Log{"handler"}));
    EXPECT_FALSE(frame_->pointerDown_);
    const auto events = guiEvents();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].count, 2);
    // Each finger becomes a point with its own position, while the mouse code 2 is repeated in
    // each value.
    EXPECT_EQ(events[0].points[1].x, 6);
    EXPECT_EQ(events[0].points[1].y, 8);
    EXPECT_EQ(events[0].points[1].value, 2);
    EXPECT_EQ(events[0].points[0].kind, 0);

    // Unhandled, the same lift is kind 2.
    frame_->inputListeners_.touchEnd = {};
    frame_->onHidTouchEnd(xs, ys, 2, 2);
    EXPECT_EQ(guiEvents().at(0).points[0].kind, 2);
}

TEST_F(InputDispatch, FallbackEventsEncodeTheirValues)
{
    // The GUI event has only an integer value, so the scroll delta travels as the bit pattern of
    // the float. A reader has to use bit_cast; a numeric conversion would not give -2.5 back.
    frame_->onHidScroll(-2.5f);
    frame_->onHidChar(0x3042);
    frame_->onHidCursorMove(40, 50, 1);
    const int xs[] = {1, 2, 3, 4};
    const int ys[] = {9, 8, 7, 6};
    // Four fingers are cut to the first three in the GUI event.
    frame_->onHidTouchBegin(xs, ys, 4, 0);
    const auto events = guiEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].points[0].kind, 8);
    EXPECT_EQ(std::bit_cast<float>(events[0].points[0].value), -2.5f);
    EXPECT_FLOAT_EQ(frame_->lastScroll_, -2.5f);
    EXPECT_EQ(events[1].points[0].kind, 11);
    EXPECT_EQ(events[1].points[0].value, 0x3042);
    EXPECT_EQ(events[2].points[0].x, 40);
    EXPECT_EQ(events[2].points[0].y, 50);
    EXPECT_EQ(events[2].points[0].kind, 7);
    EXPECT_EQ(events[3].count, 3) << "at most three points";
    EXPECT_EQ(events[3].points[2].x, 3);
    EXPECT_EQ(events[3].points[2].kind, 1);
    EXPECT_EQ(log_[0], "first:scroll -2.500000") << "the sub-frames get the delta as a double";
    // The touch's first point has replaced the 40 that the cursor move recorded before.
    EXPECT_EQ(frame_->lastPointerX_, 1);
    EXPECT_TRUE(frame_->pointerDown_);
}

TEST_F(InputDispatch, EventsBeforeStartUpAreDropped)
{
    listen(frame_->inputListeners_.touchCancel, "cancel", 0);
    // Dropped before the first stage: even the registered cancel listener must stay silent.
    frame_->initialized_ = false;
    touchBegin(1, 1);
    const int xs[] = {1};
    frame_->onHidTouchCancel(xs, xs, 1);
    frame_->onPadTrigger(1);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(guiEvents().empty());
}

// Unlike a key press, a cancel is delivered to listeners during a block. Held back, it would leave
// pointerDown_ set for a touch that no longer exists.
TEST_F(InputDispatch, TouchCancelPassesABlock)
{
    frame_->inputBlocked_ = true;
    frame_->pointerDown_ = true;
    listen(frame_->inputListeners_.touchCancel, "cancel", 0);
    const int xs[] = {3};
    frame_->onHidTouchCancel(xs, xs, 1);
    // Only the listener shows up because RecordingSubFrame does not override a touch-cancel hook.
    EXPECT_EQ(log_, (Log{"cancel"}));
    EXPECT_FALSE(frame_->pointerDown_);
    EXPECT_EQ(guiEvents().at(0).points[0].kind, 5);
}

TEST_F(InputDispatch, ATouchStoppedBySubFramesIsLogged)
{
    test::CapturingSink sink;
    // Lowers the threshold for this test so that debug lines can reach the sink.
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    first_->handles = true;
    touchBegin(3, 4);
    // The first sub-frame handles the touch, so the second is not asked and the GUI gets nothing.
    EXPECT_EQ(log_, (Log{"first:touchBegin 1 3,4"}));
    EXPECT_TRUE(sink.contains("onHidTouchBegin terminate"));
    EXPECT_TRUE(guiEvents().empty());
}

TEST_F(InputDispatch, TapMarksFollowTheirConfiguration)
{
    // Where the marks land and how they age is the tap marks' own test; here
    // the dispatch hands them each touch-began event with its source.
    dir_.write("data/root/system/tapaction.config", "dravel {\nshow_only_touch_device: true\n}\n");
    // Built after the configuration file is written, so that the touch-only setting is there to be
    // read.
    frame_->tapActionMark_ = std::make_unique<fw::frame::TapActionMark>(frame_->workDir_, 32, 32, 300);
    auto& mark = *frame_->tapActionMark_;

    touchBegin(10, 20, 1);
    EXPECT_TRUE(mark.records().empty()) << "a mouse click spawns no mark";
    // The two entries are those of the sub-frames, as no listener is registered.
    EXPECT_EQ(log_.size(), 2u) << "but is dispatched as usual";
    EXPECT_FALSE(mark.isActive());

    touchBegin(10, 20);
    // One finger leaves two records.
    EXPECT_EQ(mark.records().size(), 2u);
    EXPECT_TRUE(mark.isActive());

    const int xs[] = {1, 2, 3};
    const int ys[] = {1, 2, 3};
    // Keeps the highest count seen after any tap, so going over the limit part way would show even
    // if the final count were right.
    std::size_t most = 0;
    for (int tap = 0; tap < 30; ++tap) {
        frame_->onHidTouchBegin(xs, ys, 3, 0);
        most = std::max(most, mark.records().size());
    }
    EXPECT_EQ(most, fw::frame::TapActionMark::kMaxRecords);
    EXPECT_EQ(mark.records().size(), fw::frame::TapActionMark::kMaxRecords);
}

TEST_F(InputDispatch, TouchBeginReachesThePatchSlideshowEvenWhenBlocked)
{
    fw::menu::MenuApi::initialize();
    fw::frame::PatchConfig config;
    config.mode = fw::frame::PatchConfig::kSlideshow;
    config.textureFolder = "slides";
    config.titleFormat = "title%d";
    config.slideCount = 1;
    // The key is titleFormat filled in with slide number 1.
    config.texts["title1"] = "A title";
    fw::frame::PatchDownloader& downloader = *frame_->patchDownloader_;
    downloader.setConfig(config);
    downloader.prepareSlides();
    // A second slideshow menu that the downloader does not own. It must stay untouched, which
    // shows that the touch goes to the menu with the downloader's id and not to all menus of that
    // type.
    const fw::menu::MenuObject* other = fw::menu::MenuApi::createMenuObject(fw::menu::MenuObject::kSlideshow);
    downloader.startPresentation();
    const fw::menu::MenuObject* slides = fw::menu::MenuApi::findMenu(downloader.slideshowMenuId());
    ASSERT_NE(slides, nullptr);
    EXPECT_EQ(frame_->stateFlags_ & fw::frame::PatchDownloader::kSlideshowFlag,
              fw::frame::PatchDownloader::kSlideshowFlag);
    frame_->inputBlocked_ = true;
    // The input is blocked, so the log stays empty, yet the slideshow gets the touch.
    touchBegin(1, 1);
    EXPECT_TRUE(slides->touched);
    EXPECT_FALSE(other->touched);
    EXPECT_TRUE(log_.empty());
    downloader.endPresentation();
    EXPECT_EQ(frame_->stateFlags_, 0u);
    // The menus are global, so they are reset again to keep these two out of later tests.
    fw::menu::MenuApi::initialize();
}

TEST_F(InputDispatch, SystemDialogLockRaisesTheShownFlag)
{
    ASSERT_EQ(fw::menu::MenuApi::host(), &frame_->dialogHost_) << "the root frame hosts the system menus";
    fw::menu::MenuHost& host = frame_->dialogHost_;
    frame_->inputBlocked_ = true;
    host.lockDialogInput();
    EXPECT_EQ(frame_->stateFlags_ & 1u, 1u);
    // The shown flag overrides inputBlocked_ without changing it, so the block is in force again
    // once the dialog closes.
    EXPECT_FALSE(frame_->isInputBlocked()) << "a shown dialog keeps the frame's input going to it";
    host.unlockDialogInput();
    // One unlock more than there were locks: the count stops at 0, so a later lock would count
    // from 0 again.
    host.unlockDialogInput();
    EXPECT_EQ(frame_->dialogHost_.openDialogs, 0) << "never below 0";
    EXPECT_EQ(frame_->stateFlags_ & 1u, 0u);
    EXPECT_TRUE(frame_->isInputBlocked());
}

// A debug window that takes every touch.
class GreedyWindow : public fw::debug::DebugWindowBase {
public:
    GreedyWindow() : DebugWindowBase(0, 0, "") {}
    // Claims touches with exactly one finger, which is what touchBegin() sends.
    bool onTouchBegan(const int*, const int*, int count) override { return count == 1; }
};

TEST_F(InputDispatch, DebugMenuTakesTouchesFirst)
{
    GreedyWindow window;
    frame_->debugMenu_ = std::make_unique<fw::debug::DebugMenuManager>();
    frame_->debugMenu_->windows().pushBack(&window);
    // Even a priority below 0 comes after the debug menu, so this listener hears nothing of the
    // first touch.
    listen(frame_->inputListeners_.touchBegin, "listener", -1);
    touchBegin(77, 88);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(frame_->lastPointerX_, 0) << "consumed before the pointer is recorded";
    EXPECT_FALSE(frame_->pointerDown_);
    EXPECT_TRUE(guiEvents().empty());

    // The window is a local object and the list keeps only its address. It has to be taken out
    // before the test ends, because the frame with its debug menu lives until TearDown().
    frame_->debugMenu_->windows().remove(&window);
    touchBegin(77, 88);
    EXPECT_EQ(log_.front(), "listener");
    EXPECT_EQ(frame_->lastPointerX_, 77);
}

TEST_F(InputDispatch, PadHoldRequestRunsThroughFramesThatDoNotOverrideIt)
{
    // Starts as false, so the true below shows that a request nobody refuses ends as accepted.
    bool accept = false;
    frame_->onPadHoldChangeRequest(0, 2, &accept);
    EXPECT_EQ(log_, (Log{"first:holdRequest", "second:holdRequest"}));
    EXPECT_TRUE(accept);

    log_.clear();
    first_->refusesHold = true;
    // Refusing and handling are separate. The refusal clears accept, and the handled flag is what
    // keeps the second sub-frame from being asked.
    first_->handles = true;
    frame_->inputBlocked_ = true; // the handshake passes blocks
    frame_->onPadHoldChangeRequest(0, 3, &accept);
    EXPECT_EQ(log_, (Log{"first:holdRequest 0->3"}));
    EXPECT_FALSE(accept);
}

TEST_F(InputDispatch, ConfigReloadReachesEveryoneWhateverTheState)
{
    // Both are registered with whilePaused because the frame is paused below.
    listen(frame_->inputListeners_.configReloaded, "late", 1, false, true);
    listen(frame_->inputListeners_.configReloaded, "early", 0, false, true);
    // Has no effect here, as the reload hook offers no flag to set; the second sub-frame is still
    // told.
    first_->handles = true;
    frame_->initialized_ = false;
    frame_->paused_ = true;
    frame_->inputBlocked_ = true;
    frame_->onConfigReloaded();
    EXPECT_EQ(log_, (Log{"early", "first:configReloaded", "second:configReloaded", "late"}));
}

TEST_F(InputDispatch, PadMasksSkipLateListenersAndTheGui)
{
    listen(frame_->inputListeners_.padTrigger, "early", 0);
    listen(frame_->inputListeners_.padTrigger, "late", 1);
    frame_->onPadTrigger(0x10);
    // The late listener is missing although nobody handled the event: pad masks never run
    // listeners above priority 0. The mask 0x10 is logged in decimal as 16.
    EXPECT_EQ(log_, (Log{"early", "first:padTrigger 16", "second:padTrigger 16"}));
    EXPECT_TRUE(guiEvents().empty());

    // A state flag lets the pad through a block to listeners and sub-frames. This differs from
    // keys, which in the same state reach only the GUI.
    struct Case {
        bool paused;
        unsigned stateFlags;
        Log expected;
    };
    const Case cases[] = {
        {false, 0, {}},                                                     // blocked, no flag: dropped
        {false, 4, {"early", "first:padTrigger 1", "second:padTrigger 1"}}, // a flag lets the pad through
        {true, 4, {}}, // paused: early listeners only, none whilePaused
    };
    frame_->inputBlocked_ = true;
    for (const Case& c : cases) {
        log_.clear();
        frame_->paused_ = c.paused;
        frame_->stateFlags_ = c.stateFlags;
        frame_->onPadTrigger(1);
        EXPECT_EQ(log_, c.expected);
    }
    EXPECT_TRUE(guiEvents().empty());
}

// Pointer movement switches the view cursor to mouse mode only if some Service has the hover
// option. Each step changes one condition: no hovering Service, then a key instead of the pointer,
// then both conditions met.
TEST_F(InputDispatch, PointerInputPutsTheViewCursorInMouseModeForHoveringServices)
{
    fw::view::System* views = fw::view::System::create();
    tvn::gui::GuiManager plainManager;
    tvn::gui::GuiManager hoverManager;
    auto plain = views->createService("plain", &plainManager);
    frame_->onHidCursorMove(1, 1, 0);
    EXPECT_FALSE(views->mouseMode()) << "no Service hovers";
    auto hovering = views->createService("menu", &hoverManager);
    // Adds the hover bit and keeps the options the Service already has.
    hovering->setOptions(hovering->options() | fw::view::Service::kOptionHover);
    frame_->onHidKeyDown(1, 0);
    EXPECT_FALSE(views->mouseMode()) << "keys leave it alone";
    frame_->onHidCursorMove(2, 2, 0);
    EXPECT_TRUE(views->mouseMode());
    // Ends the global view system while the two local managers its Services were created with
    // still exist.
    fw::view::System::destroy();
}

TEST_F(InputDispatch, DebugCameraFollowsTouchesWhileItIsCurrent)
{
    frame_->world_ = std::make_unique<fw::world::World>(nullptr);
    fw::world::World& world = *frame_->world_;
    auto& camera = static_cast<fw::world::scene::SceneDebugCamera&>(
        *world.factory().create(2, orlet::OlQID("debugcam"), {}, {}, nullptr, 0));
    camera.rebuild();
    // Being the default camera does not make it the current one, so the first scroll leaves it
    // alone.
    world.setDefaultCamera(&camera);

    frame_->onHidScroll(2.0f);
    EXPECT_FLOAT_EQ(camera.eye()[2], -5.0f) << "not the current camera: untouched";

    // From here on it is the current camera, and the same scroll moves it.
    world.setCamera(camera.keyRef());
    frame_->onHidScroll(2.0f);
    // Eye and target both move 0.15 x delta along the view, from (0, 5, -5)
    // towards the origin.
    const float step = 0.3f * 0.70710678f;
    // With delta 2 the move is 0.15 x 2 = 0.3 along (0, -0.707, 0.707), about 0.212 on each axis:
    // eye z goes from -5 to about -4.788 and target y from 0 to about -0.212.
    EXPECT_FLOAT_EQ(camera.eye()[2], -5.0f + step);
    EXPECT_FLOAT_EQ(camera.target()[1], -step);
    EXPECT_FLOAT_EQ(camera.getPosition()[2], -5.0f + step) << "the camera was rebuilt";

    const int xs[] = {100, 200};
    const int ys[] = {50, 70};
    frame_->onHidTouchBegin(xs, ys, 2, 0);
    // The origin of a two-finger drag is the midpoint of the fingers: (100 + 200) / 2 = 150 and
    // (50 + 70) / 2 = 60.
    EXPECT_FLOAT_EQ(camera.dragOrigin(2).x, 150.0f);
    EXPECT_FLOAT_EQ(camera.dragOrigin(2).y, 60.0f);
    const int movedXs[] = {110, 210};
    // Both fingers move 10 to the right, so the midpoint goes from 150 to 160, and that shift
    // becomes a pan of 0.4.
    frame_->onHidTouchMove(movedXs, ys, 2);
    // A two-finger drag pans eye and target together along the right axis
    // (+x for this view).
    EXPECT_FLOAT_EQ(camera.eye()[0], 0.4f);
    EXPECT_FLOAT_EQ(camera.target()[0], 0.4f);
    frame_->onHidTouchEnd(movedXs, ys, 2, 0);
    // Lifting the fingers clears the origin, so the next drag does not start from the old
    // midpoint.
    EXPECT_FLOAT_EQ(camera.dragOrigin(2).x, 0.0f);
}

} // namespace
} // namespace dravel
