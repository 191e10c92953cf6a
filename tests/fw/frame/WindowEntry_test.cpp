/*
 * Calls the root frame's window-event handlers directly, in place of a real window, and checks
 * where the input ends up. Cursor, button, wheel and key events pass through the frame's checks
 * into the HID queue and the mouse and keyboard devices; a dispatch then hands the queued events
 * to a recorder and, where a test registers it, back to the frame, which passes them to listeners
 * or the GUI. Function keys also act on the frame itself, for pause, speed, reloads and
 * screenshots. The queue, the input object and the configuration are shared global state, so the
 * fixture builds them anew for a test and takes them down in a fixed order. Device state becomes
 * readable only after a device update, and queued events only after a dispatch.
 */
#include <gtest/gtest.h>

#include "dravel/fw/input/Keys.h"

#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "TestRootFrame.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "tvn/gui/GuiManager.h"
#include "GuiProbe.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;
using fw::input::KeyboardDevice;
using fw::input::MouseDevice;
using Log = std::vector<std::string>;

// Writes every HID event it is given as one line.
class RecordingHid : public fw::io::hid::IHidSysCallback {
public:
    void onHidTouchBegin(const int* xs, const int* ys, int count, int code) override
    {
        points("touchBegin", xs, ys, count, code);
    }
    void onHidTouchEnd(const int* xs, const int* ys, int count, int code) override
    {
        points("touchEnd", xs, ys, count, code);
    }
    // Cancel and move events carry no code, so their lines end in "code 0".
    void onHidTouchCancel(const int* xs, const int* ys, int count) override { points("touchCancel", xs, ys, count, 0); }
    void onHidTouchMove(const int* xs, const int* ys, int count) override { points("touchMove", xs, ys, count, 0); }
    void onHidCursorMove(int x, int y, int) override { log.push_back("cursor " + xy(x, y)); }
    // std::to_string prints six decimals, which is why the expected lines read like "scroll
    // -1.700000".
    void onHidScroll(float delta) override { log.push_back("scroll " + std::to_string(delta)); }
    void onHidCursorEnter() override { log.push_back("enter"); }
    void onHidCursorLeave() override { log.push_back("leave"); }
    void onHidKeyDown(int key, int modifiers) override { log.push_back("keyDown " + xy(key, modifiers)); }
    void onHidKeyUp(int key, int modifiers) override { log.push_back("keyUp " + xy(key, modifiers)); }
    void onHidChar(unsigned character) override { log.push_back("char " + std::to_string(character)); }
    void onHidMiddleDown(const int* xs, const int* ys, int count, int code) override
    {
        points("middleDown", xs, ys, count, code);
    }
    void onHidMiddleUp(const int* xs, const int* ys, int count, int code) override
    {
        points("middleUp", xs, ys, count, code);
    }

    Log log;

private:
    static std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // All points of one event share a line, so a touch of two points is told apart from two
    // touches. Points 99,99 and 101,101 with code 4 give "touchBegin 99,99 101,101 code 4".
    void points(const char* what, const int* xs, const int* ys, int count, int code)
    {
        std::string line = what;
        for (int i = 0; i < count; ++i) {
            line += " " + xy(xs[i], ys[i]);
        }
        log.push_back(line + " code " + std::to_string(code));
    }
};

// A root frame after start-up, with the HID queue, the input object (with key
// actions, so its devices take input) and a dravel.config of the test.
class WindowEntry : public ::testing::Test {
protected:
    // The queue and the input object exist before the frame is made, and the recorder listens from
    // the start, so no event of a test is missed.
    void SetUp() override
    {
        hid_ = &fw::io::hid::HidSys::createInstance();
        hid_->addListener(&recorder_);
        input_ = fw::input::Input::createInstance();
        input_->initialize();
        makeFrame("debug_mode: true\n");
    }
    // The frame goes first, while the services it was used with still exist. The HID queue is
    // destroyed here, before the recorder member it points to. The view system is destroyed even
    // for tests that never created one.
    void TearDown() override
    {
        frame_.reset();
        fw::view::System::destroy();
        fw::input::Input::destroyInstance();
        fw::io::hid::HidSys::destroyInstance();
    }

    // Replaces the frame and its configuration, so a test can call it again with other keys. A
    // failing load returns from this helper only and leaves the frame in its state before
    // start-up; the calling test goes on.
    void makeFrame(const std::string& keys)
    {
        frame_.reset();
        writeConfig(keys);
        // Drops the values loaded by an earlier call, so the load below starts from the file just
        // written.
        fw::util::DravelConfig::unload();
        frame_ = test::makeRootFrame(dir_.file(""), dir_.file(""));
        ASSERT_TRUE(fw::util::DravelConfig::load());
        // Start-up is not run here, so its results are set by hand. Without this flag the handlers
        // ignore their input, as the first test shows.
        frame_->initialized_ = true;
        frame_->debugMode_ = fw::util::DravelConfig::getBool("debug_mode", false);
        // The size against which relative cursor moves are clamped.
        frame_->screenWidth_ = 1280;
        frame_->screenHeight_ = 720;
    }
    // The closing brace follows the keys directly, so a non-empty string of keys has to end with a
    // line break.
    void writeConfig(const std::string& keys) { dir_.write("data/dravel.config", "dravel {\n" + keys + "}\n"); }

    // What the next dispatch delivers.
    Log dispatched()
    {
        // Clearing first limits the result to what was queued since the last dispatch. Tests also
        // call this without using the result, to throw away events of their preparation.
        recorder_.log.clear();
        hid_->dispatch(0.0f);
        return recorder_.log;
    }
    void press(int key, int modifiers = 0) { frame_->onKey(fw::input::kKeyPress, key, modifiers); }
    // Updates the keyboard before reading, because a pending press becomes visible only then. A
    // call is thus also a step of the keyboard: calling it twice is not the same as reading twice.
    uint8_t keyState(int key)
    {
        input_->keyboard().update(0.0f);
        return input_->keyboard().state(MainFrameLocal::keyboardCode(key));
    }

    test::TempDir dir_;
    RecordingHid recorder_;
    // This pointer and the next are borrowed from the global instances and are invalid once
    // TearDown has destroyed those.
    fw::io::hid::HidSys* hid_ = nullptr;
    fw::input::Input* input_ = nullptr;
    test::RootFramePtr frame_;
};

TEST_F(WindowEntry, BeforeStartUpNothingChangesNotEvenTheActivityStamp)
{
    frame_->initialized_ = false;
    // The two values differ so that a stamp would show: it would copy the 7 over the 1.
    frame_->idleTime_ = 7.0f;
    frame_->idleBase_ = 1.0f;
    test::CapturingSink sink;
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);

    frame_->onScroll(1.0f);
    frame_->onMouseButton(0, true);
    frame_->onCursorPos(30, 40);
    frame_->moveCursorBy(5, 5);
    press(fw::input::kKeyA);
    press(fw::input::kKeyF6);
    press(fw::input::kKeyF9);

    EXPECT_EQ(frame_->idleBase_, 1.0f);
    EXPECT_FALSE(frame_->buttonUp_);
    EXPECT_EQ(frame_->lastRawCursorX_, 0);
    EXPECT_EQ(frame_->cursorX_, 0);
    EXPECT_FALSE(frame_->isPaused());
    EXPECT_FALSE(sink.contains("dravel.config reloaded."));
    EXPECT_EQ(hid_->pending(), 0);
    EXPECT_EQ(keyState(fw::input::kKeyA), 0);
    // The device is updated before it is read, so a button press left pending would turn up here.
    input_->mouse().update(0.0f);
    EXPECT_EQ(input_->mouse().outHeld(), 0);
}

TEST_F(WindowEntry, PointerInputStampsActivityButKeysAndStillCursorsDoNot)
{
    // Sets the base to 0 and moves the time on by 1, so the two can be equal afterwards only if
    // the action copied the time into the base.
    const auto stamped = [this](auto&& act) {
        frame_->idleBase_ = 0.0f;
        frame_->idleTime_ += 1.0f;
        act();
        return frame_->idleBase_ == frame_->idleTime_;
    };
    EXPECT_TRUE(stamped([&] { frame_->onCursorPos(10, 10); }));
    EXPECT_FALSE(stamped([&] { frame_->onCursorPos(10, 10); })) << "the same position again";
    EXPECT_FALSE(stamped([&] { press(fw::input::kKeyA); }));
    EXPECT_TRUE(stamped([&] { frame_->onMouseButton(0, true); }));
    // The flag follows the button itself: it clears on the press and is set again by the release
    // below, even though input is blocked by then.
    EXPECT_FALSE(frame_->buttonUp_);
    // Blocked input is still activity.
    frame_->inputBlocked_ = true;
    EXPECT_TRUE(stamped([&] { frame_->onMouseButton(0, false); }));
    EXPECT_TRUE(frame_->buttonUp_);
    EXPECT_TRUE(stamped([&] { frame_->onScroll(-1.0f); }));
    EXPECT_TRUE(stamped([&] { frame_->onCursorPos(11, 10); }));
}

// The cursor hides once the mouse has been still longer than the delay the
// game set; without a delay it stays.
TEST_F(WindowEntry, StillCursorHidesAfterTheGamesDelay)
{
    frame_->cursorInWindow_ = true;
    const fw::platform::NullHost& host = test::hostOf(*frame_);
    frame_->onCursorPos(10, 10);
    frame_->updateCursorVisibility(10.0f);
    EXPECT_TRUE(host.cursorVisible()) << "no delay set";
    frame_->setCursorHideDelay(5.0f);
    // The 10 s spent before this move no longer count. After it, 4.0 s is still within the delay
    // of 5.0, while 4.0 + 1.5 = 5.5 is past it.
    frame_->onCursorPos(12, 10);
    frame_->updateCursorVisibility(4.0f);
    EXPECT_TRUE(host.cursorVisible());
    frame_->updateCursorVisibility(1.5f);
    EXPECT_FALSE(host.cursorVisible());
    frame_->onCursorPos(14, 10);
    frame_->updateCursorVisibility(0.1f);
    EXPECT_TRUE(host.cursorVisible()) << "moving shows it again";
}

// The game's input hold: each block raises it, each release lowers it, and
// it never goes below 0.
TEST_F(WindowEntry, InputHoldCountsBlocksAndReleases)
{
    frame_->blockInput();
    frame_->blockInput();
    EXPECT_EQ(frame_->inputLockCount_, 2);
    // Two blocks but three releases: the last one finds the count at 0 and must leave it there.
    for (const int left : {1, 0, 0}) {
        frame_->releaseInput();
        EXPECT_EQ(frame_->inputLockCount_, left);
    }
}

TEST_F(WindowEntry, PassingEventsReachTheQueueAndTheDevices)
{
    frame_->onCursorPos(100, 100);
    // Button 1 is reported as a touch of two points, one pixel to either side of the cursor on
    // both axes: 99,99 and 101,101 for a cursor at 100,100.
    frame_->onMouseButton(1, true);
    frame_->onScroll(-1.7f);
    frame_->onKey(fw::input::kKeyPress, fw::input::kKeyZ, fw::input::kModShift);
    frame_->onKey(fw::input::kKeyRelease, fw::input::kKeyZ, fw::input::kModShift);
    frame_->onKey(fw::input::kKeyPress, fw::input::kKeyPrintScreen, 0); // no keyboard code, still queued

    // The order is that of the calls, since the queue keeps it. The wheel adds a second line with
    // the cursor position, although the cursor did not move.
    EXPECT_EQ(dispatched(), (Log{"cursor 100,100", "touchBegin 99,99 101,101 code 4", "scroll -1.700000",
                                 "cursor 100,100", "keyDown 90,1", "keyUp 90,1", "keyDown 283,0"}));
    input_->mouse().update(0.0f);
    EXPECT_EQ(input_->mouse().outHeld() & MouseDevice::kRight, MouseDevice::kRight);
    // The queue keeps the fraction of -1.7, but the device holds whole steps and cuts towards
    // zero, hence -1 and not -2.
    EXPECT_EQ(input_->mouse().wheel(), -1);
    EXPECT_EQ(input_->mouse().x(), 100);
    // Press and release both came before this one update, so both flags must be set together; a
    // quick tap between two frames is not lost.
    EXPECT_EQ(keyState(fw::input::kKeyZ) & (KeyboardDevice::kPressed | KeyboardDevice::kReleased),
              KeyboardDevice::kPressed | KeyboardDevice::kReleased);

    // A cursor reported again where it was last pushed queues nothing.
    frame_->onCursorPos(100, 100);
    EXPECT_TRUE(dispatched().empty());
}

TEST_F(WindowEntry, WaitingMarkWithoutStateFlagStopsKeysAndClearsTheMouse)
{
    frame_->onKey(fw::input::kKeyPress, fw::input::kKeyA, 0);
    frame_->onMouseButton(0, true);
    frame_->onCursorPos(50, 60);
    // Empties the queue, so that the check for an empty dispatch below concerns blocked input
    // alone. The press of A stays pending in the keyboard, as the devices are not updated here.
    dispatched();

    frame_->inputBlocked_ = true;
    // A key arriving during the block is itself what clears the keyboard, which is how the earlier
    // press of A gets lost along with B.
    frame_->onKey(fw::input::kKeyPress, fw::input::kKeyB, 0);
    EXPECT_EQ(keyState(fw::input::kKeyA), 0) << "the pending press of A was dropped";
    EXPECT_EQ(keyState(fw::input::kKeyB), 0);

    frame_->onCursorPos(70, 80);
    EXPECT_EQ(frame_->cursorX_, 70) << "the position is still recorded";
    EXPECT_EQ(frame_->cursorY_, 80);
    input_->mouse().update(0.0f);
    EXPECT_EQ(input_->mouse().outHeld(), 0);
    // The device is reset to 0 while the frame keeps 70,80, so the two positions differ on purpose
    // during a block.
    EXPECT_EQ(input_->mouse().x(), 0);

    frame_->onScroll(1.0f);
    frame_->onMouseButton(0, false);
    // Covers B, the cursor move, the wheel and the button release together: none of them was
    // queued.
    EXPECT_TRUE(dispatched().empty());

    // Through the root frame's dispatch: the key reaches no listener.
    Log heard;
    frame_->addInputListener(frame_->inputListeners_.keyDown,
                             [&heard](int key, int, bool&) { heard.push_back(std::to_string(key)); });
    // With the frame as a listener of the queue, a dispatch runs on into its own listeners and GUI
    // queue.
    hid_->addListener(frame_.get());
    frame_->inputBlocked_ = false;
    // C is queued while input is open and dispatched after the block begins. The block is
    // therefore checked twice, on entry and again on delivery, and the second check has to stop
    // this key.
    press(fw::input::kKeyC);
    frame_->inputBlocked_ = true;
    hid_->dispatch(0.0f);
    EXPECT_TRUE(heard.empty()) << "blocked when dispatched";
    EXPECT_TRUE(frame_->guiInputQueue_.takeAll().empty());
    // The queue holds a bare pointer to the frame, so it is taken out before TearDown resets the
    // frame.
    hid_->removeListener(frame_.get());
}

TEST_F(WindowEntry, StateFlagForwardsEverythingWhileAWaitingMarkIsShown)
{
    frame_->inputBlocked_ = true;
    // The block stays in force; the state flag is what lets input through in spite of it.
    frame_->setStateFlags(0x1, true);
    frame_->onCursorPos(20, 30);
    frame_->onMouseButton(0, true);
    frame_->onScroll(2.0f);
    press(fw::input::kKeyEnter);
    EXPECT_EQ(dispatched(),
              (Log{"cursor 20,30", "touchBegin 20,30 code 1", "scroll 2.000000", "cursor 20,30", "keyDown 257,0"}));
    EXPECT_EQ(keyState(fw::input::kKeyEnter) & KeyboardDevice::kHeld, KeyboardDevice::kHeld);

    // The root frame's dispatch posts the key to the GUI as kind 9 and keeps
    // it from the listeners.
    Log heard;
    frame_->addInputListener(frame_->inputListeners_.keyDown,
                             [&heard](int key, int, bool&) { heard.push_back(std::to_string(key)); });
    // Registered only after the dispatch above, so the earlier events went to the recorder alone
    // and the GUI queue will hold nothing but the space key.
    hid_->addListener(frame_.get());
    press(fw::input::kKeySpace);
    hid_->dispatch(0.0f);
    hid_->removeListener(frame_.get());
    EXPECT_TRUE(heard.empty());
    const auto events = frame_->guiInputQueue_.takeAll();
    // Stops the test here if the list is empty, since the lines below index into it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].points[0].kind, 9);
    EXPECT_EQ(events[0].points[0].value, fw::input::kKeySpace);
}

TEST_F(WindowEntry, KeyboardCodesOfWindowKeys)
{
    struct Case {
        int key;
        int code;
    };
    // The rows test the ends of the runs: digits from 22 to 31, letters from 32 to 57, keypad
    // digits from 58 to 67, F1 to F12 from 73 to 84. A shift by one anywhere in a run shows at one
    // of its ends.
    const Case cases[] = {
        {fw::input::kKeyBackspace, 1},
        {fw::input::kKeyKpEnter, 3},
        {fw::input::kKeyRightShift, 4},
        {fw::input::kKeySpace, 10},
        {fw::input::kKeyPageUp, 11},
        {fw::input::kKeyDown, 18},
        {fw::input::kKeyInsert, 20},
        {fw::input::kKeyDelete, 21},
        {fw::input::kKey0, 22},
        {fw::input::kKey9, 31},
        {fw::input::kKeyA, 32},
        {fw::input::kKeyZ, 57},
        {fw::input::kKeyKp0, 58},
        {fw::input::kKeyKp9, 67},
        {fw::input::kKeyKpSubtract, 70},
        {fw::input::kKeyPeriod, 71},
        {fw::input::kKeyKpDecimal, 71},
        {fw::input::kKeySlash, 72},
        {fw::input::kKeyF1, 73},
        {fw::input::kKeyF12, 84},
        {fw::input::kKeyScrollLock, 86},
        {fw::input::kKeySemicolon, 87},
        {fw::input::kKeyGraveAccent, 94},
        {fw::input::kKeyApostrophe, 95},
        // Keys without a code.
        {fw::input::kKeyF13, 0},
        {fw::input::kKeyPrintScreen, 0},
        {fw::input::kKeyNumLock, 0},
        {fw::input::kKeyKpEqual, 0},
        {fw::input::kKeyMenu, 0},
        {fw::input::kKeyUnknown, 0},
        {350, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainFrameLocal::keyboardCode(c.key), c.code) << "key " << c.key;
    }
    int mapped = 0;
    // Goes past the highest named key, so numbers that belong to no key are tried as well.
    for (int key = 0; key < 400; ++key) {
        const int code = MainFrameLocal::keyboardCode(key);
        mapped += code != 0;
        EXPECT_LE(code, 95);
    }
    // Pins the size of the whole table. 99 keys with codes of at most 95 means some must share
    // one, as the period and the keypad decimal share 71. Mapping another key changes this number.
    EXPECT_EQ(mapped, 99);

    // A key without a code still reaches the queue but not the keyboard.
    press(fw::input::kKeyF13);
    EXPECT_EQ(dispatched(), (Log{"keyDown 302,0"}));
}

TEST_F(WindowEntry, PauseAndSingleStepKeys)
{
    press(fw::input::kKeyF9);
    EXPECT_TRUE(frame_->isPaused());
    press(fw::input::kKeyF9);
    EXPECT_FALSE(frame_->isPaused());

    // F10 is tried from a paused frame: it lifts the pause and asks for a new one, so exactly one
    // update can run in between.
    frame_->paused_ = true;
    press(fw::input::kKeyF10);
    EXPECT_FALSE(frame_->isPaused());
    EXPECT_TRUE(frame_->pauseRequested_) << "one update, then paused again";

    // A modifier makes them plain keys.
    frame_->pauseRequested_ = false;
    // These presses start unpaused with the request cleared, so any effect of either key would
    // show in one of the two flags.
    press(fw::input::kKeyF9, fw::input::kModControl);
    press(fw::input::kKeyF10, fw::input::kModShift);
    EXPECT_FALSE(frame_->isPaused());
    EXPECT_FALSE(frame_->pauseRequested_);
}

TEST_F(WindowEntry, DisplayModeAndFrameRateCycle)
{
    ASSERT_EQ(frame_->dispDebugMode_, 1);
    press(fw::input::kKeyF7);
    EXPECT_EQ(frame_->dispDebugMode_, 0);
    press(fw::input::kKeyF7);
    EXPECT_EQ(frame_->dispDebugMode_, 1);

    // Pairs of mode and target rate after each press: mode 1 is 30, mode 2 is 60 and mode 0 is 0.
    // The fourth row repeats the first to show that the cycle closes.
    const int expected[][2] = {{1, 30}, {2, 60}, {0, 0}, {1, 30}};
    for (const auto& step : expected) {
        press(fw::input::kKeyF8);
        EXPECT_EQ(frame_->frameRateMode_, step[0]);
        EXPECT_EQ(frame_->targetFps_, step[1]);
    }
}

TEST_F(WindowEntry, SpeedRateNeedsExactlyShiftAndControl)
{
    constexpr int kShiftControl = fw::input::kModShift | fw::input::kModControl;
    // The first rate is the normal 1.0. Going down from it wraps to 0.1 at the end of the list,
    // and the next step up wraps back to 1.0.
    press(fw::input::kKeyPageDown, kShiftControl);
    EXPECT_EQ(frame_->speedRate_, 0.1f) << "PAGE_DOWN from the first rate wraps to the last";
    press(fw::input::kKeyPageUp, kShiftControl);
    EXPECT_EQ(frame_->speedRate_, 1.0f);
    press(fw::input::kKeyPageUp, kShiftControl);
    // Two steps up from 1.0 reach 4.0, a value that neither a missed step nor a wrap to the start
    // would give.
    press(fw::input::kKeyPageUp, kShiftControl);
    EXPECT_EQ(frame_->speedRate_, 4.0f);

    // One modifier too many, one too few and none at all: the modifiers are compared as a whole,
    // so the rate stays at 4.0 in all three cases.
    press(fw::input::kKeyPageUp, kShiftControl | fw::input::kModAlt);
    press(fw::input::kKeyPageUp, fw::input::kModControl);
    press(fw::input::kKeyPageUp);
    EXPECT_EQ(frame_->speedRate_, 4.0f);
}

TEST_F(WindowEntry, ShiftF5ReloadsEveryViewServiceConfiguration)
{
    const std::string definition =
        "<mxfile><diagram name=\"@views\"><mxGraphModel><root><mxCell id=\"0\"/><mxCell id=\"1\" parent=\"0\"/>"
        "<mxCell id=\"r\" value=\"tvnview\" vertex=\"1\" parent=\"1\"><mxGeometry width=\"10\" height=\"10\" "
        "as=\"geometry\"/>"
        "</mxCell></root></mxGraphModel></diagram></mxfile>";
    fw::view::System* views = fw::view::System::create();
    // The services are given pointers to these locals, so the managers must outlive the view
    // system.
    tvn::gui::GuiManager titleManager;
    tvn::gui::GuiManager menuManager;
    auto title = views->createService("title", &titleManager);
    auto menu = views->createService("menu", &menuManager);
    const std::string titlePath = dir_.write("title.xml", definition);
    const std::string menuPath = dir_.write("menu.xml", definition);
    // The text is loaded from memory, but the path passed along is where the reload reads from, so
    // the file written above has to hold the same definition.
    ASSERT_TRUE(title->load(definition.data(), definition.size(), titlePath));
    ASSERT_TRUE(menu->load(definition.data(), definition.size(), menuPath));
    // Kept only to compare addresses after the reload. They must not be dereferenced then, because
    // the reload replaces these views.
    const fw::view::View* titleView = title->currentView();
    const fw::view::View* menuView = menu->currentView();
    test::CapturingSink sink;
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);

    press(fw::input::kKeyF5);                                                       // no modifier: nothing
    frame_->onKey(fw::input::kKeyRelease, fw::input::kKeyF5, fw::input::kModShift); // a release: nothing
    press(fw::input::kKeyF5, fw::input::kModShift);

    Log lines;
    // Takes a copy of the text, since trailing line breaks are stripped from it. Other messages
    // logged during the reload are skipped by the marker they lack.
    for (std::string text : sink.texts()) {
        if (text.find("[tvnview(") != std::string::npos) {
            while (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            lines.push_back(text);
        }
    }
    EXPECT_EQ(lines, (Log{"[tvnview(title)] Config file " + titlePath + " reloaded.",
                          "[tvnview(menu)] Config file " + menuPath + " reloaded."}));
    // Each was read again: new views, the root current.
    ASSERT_NE(title->currentView(), nullptr);
    ASSERT_NE(menu->currentView(), nullptr);
    // A null would also differ from the old pointer, which is why null is ruled out first.
    EXPECT_NE(title->currentView(), titleView);
    EXPECT_NE(menu->currentView(), menuView);
    // Done here and not left to TearDown, which runs only after the two local managers are gone.
    fw::view::System::destroy();
}

TEST_F(WindowEntry, F6ReloadsTheConfigurationOnlyInDebugMode)
{
    int notified = 0;
    // The last two arguments are the priority and whether the listener is also told while the
    // frame is paused.
    frame_->addInputListener(
        frame_->inputListeners_.configReloaded, [&notified] { ++notified; }, 0, true);
    test::CapturingSink sink;
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);

    // The file changes on disk first. The new marker is visible only if F6 really reads it again.
    writeConfig("debug_mode: true\nmarker: second\n");
    press(fw::input::kKeyF6);
    EXPECT_TRUE(sink.contains("dravel.config reloaded."));
    EXPECT_EQ(fw::util::DravelConfig::getString("marker", ""), "second");
    EXPECT_EQ(notified, 1);
    dispatched();
    // The queue and the keyboard are both emptied, so the checks further down see only the second
    // press of F6.
    input_->keyboard().clearInput();

    // Debug mode off: the key is an ordinary key.
    sink.clear();
    // Debug mode is switched off in the frame directly, as the file is not read again at this
    // point.
    frame_->debugMode_ = false;
    writeConfig("marker: third\n");
    press(fw::input::kKeyF6);
    EXPECT_FALSE(sink.contains("dravel.config reloaded."));
    // The file already says "third"; the old value proves that it was left unread.
    EXPECT_EQ(fw::util::DravelConfig::getString("marker", ""), "second");
    EXPECT_EQ(notified, 1);
    // The press now goes the way of any other key, into the queue and on to the keyboard.
    EXPECT_EQ(dispatched(), (Log{"keyDown 295,0"}));
    EXPECT_EQ(keyState(fw::input::kKeyF6) & KeyboardDevice::kPressed, KeyboardDevice::kPressed);
}

TEST_F(WindowEntry, ScreenshotKeyTakesOnlyABareFileName)
{
    struct Case {
        const char* setting;
        bool requested;
        bool refusalLogged;
    };
    // A name with a directory part is refused whether relative or absolute, and so is "..",
    // although it contains no separator.
    const Case cases[] = {
        {"screenshot_filename: shot.tga\n", true, false},
        {"screenshot_filename: ../shot.tga\n", false, true},
        {"screenshot_filename: /tmp/shot.tga\n", false, true},
        {"screenshot_filename: sub/shot.tga\n", false, true},
        {"screenshot_filename: ..\n", false, true},
        // Empty or missing: the pending name stays as it was.
        {"screenshot_filename:\n", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        for (const int key : {fw::input::kKeyPrintScreen, fw::input::kKeyF13}) {
            // A new frame for each key, so a request made through Print Screen cannot stand in for
            // one by F13.
            makeFrame(std::string("debug_mode: true\n") + c.setting);
            test::CapturingSink sink;
            press(key);
            EXPECT_EQ(frame_->screenshot_.isRequested(), c.requested);
            EXPECT_EQ(sink.contains("refused"), c.refusalLogged);
        }
    }
}

TEST_F(WindowEntry, MoveCursorByClampsToTheScreenAndTellsTheCursorSetListeners)
{
    Log heard;
    frame_->addInputListener(frame_->inputListeners_.cursorSet, [&heard](int x, int y, bool&) {
        heard.push_back(std::to_string(x) + "," + std::to_string(y));
    });
    // Registered behind the first listener, at priority 1, to show that a cursor move made by the
    // program stops at priority 0.
    frame_->addInputListener(
        frame_->inputListeners_.cursorSet, [&heard](int, int, bool&) { heard.push_back("late"); }, 1);

    frame_->onCursorPos(100, 200);
    // 100 - 5000 is far below 0, so x stops at 0 and y keeps its 200.
    frame_->moveCursorBy(-5000, 0);
    EXPECT_EQ(frame_->cursorX_, 0);
    EXPECT_EQ(frame_->cursorY_, 200);
    frame_->moveCursorBy(5000, 5000);
    // The upper limit is the screen size itself and not the last pixel: 0 + 5000 becomes 1280, and
    // 200 + 5000 becomes 720.
    EXPECT_EQ(frame_->cursorX_, 1280);
    EXPECT_EQ(frame_->cursorY_, 720);
    EXPECT_EQ(heard, (Log{"0,200", "1280,720"})) << "priority 1 is never told";

    // The GUI's focus cursor is the origin when the GUI shows one.
    {
        // The probe's GUI exists only within this block. The moves after it start again from the
        // frame's own cursor.
        test::GuiProbe probe(0);
        // A jump puts the focus cursor there at once.
        probe.gui.moveMouseCursor({300.0f, 400.0f, 0.0f, 1, 1, 1, 1});
        frame_->moveCursorBy(-10, 5);
    }
    // 300 - 10 and 400 + 5: the step is added to the focus cursor and not to the 1280,720 the
    // frame had recorded.
    EXPECT_EQ(frame_->cursorX_, 290);
    EXPECT_EQ(frame_->cursorY_, 405);

    // Paused: only listeners registered whilePaused hear it, and the cursor
    // still moves.
    heard.clear();
    // The listeners above were registered without the flag for paused frames, so they stay silent
    // while x goes from 290 to 300.
    frame_->paused_ = true;
    frame_->moveCursorBy(10, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(frame_->cursorX_, 300);

    frame_->inputBlocked_ = true;
    frame_->moveCursorBy(10, 0);
    EXPECT_EQ(frame_->cursorX_, 300) << "blocked without a state flag";
}

TEST_F(WindowEntry, SyntheticClickTakesThreeFrames)
{
    frame_->queueSyntheticClick(40, 50, 0);
    ASSERT_EQ(frame_->mainLoopTasks_.size(), 1u);
    // The test runs the task by hand in place of the main loop. It returns true once it is
    // finished; the reference holds only while the task list is left unchanged.
    auto& task = frame_->mainLoopTasks_.back();
    EXPECT_FALSE(task());
    // The first run moves the cursor to the target and presses there. The release waits for the
    // third run, so the button is down for a whole frame.
    EXPECT_EQ(dispatched(), (Log{"cursor 40,50", "touchBegin 40,50 code 1"}));
    EXPECT_FALSE(task());
    EXPECT_TRUE(dispatched().empty()) << "held for one frame";
    EXPECT_TRUE(task());
    EXPECT_EQ(dispatched(), (Log{"touchEnd 40,50 code 2"}));
}

TEST_F(WindowEntry, BlockInputCountsCancelsTheTouchAndClearsTheDevices)
{
    frame_->onCursorPos(5, 6);
    frame_->onMouseButton(0, true);
    // Removes the cursor move and the touch from the log, while the button itself remains held,
    // which gives the block a touch to cancel.
    dispatched();
    press(fw::input::kKeyA);
    frame_->blockInput();
    EXPECT_EQ(frame_->inputLockCount_, 1);
    // A's event was queued before the block and is still delivered, followed by the cancel at the
    // last cursor position. The keyboard, by contrast, loses the press, as the next check shows.
    EXPECT_EQ(dispatched(), (Log{"keyDown 65,0", "touchCancel 5,6 code 0"}));
    EXPECT_EQ(keyState(fw::input::kKeyA), 0);
    press(fw::input::kKeyB);
    EXPECT_TRUE(dispatched().empty()) << "input stays blocked while the count is up";
}

TEST_F(WindowEntry, F11DropsWaitingAndNetworkingRequests)
{
    // This request blocks input, so F11 has to work during a block. If the key were stopped like
    // others, a mark that never goes away could not be cleared with it.
    frame_->pushWaiting(true);
    frame_->systemMarks_.push(fw::frame::MarkKind::kNetworking, false);
    ASSERT_TRUE(frame_->inputBlocked_);
    press(fw::input::kKeyF11);
    EXPECT_EQ(frame_->systemMarks_.pending(fw::frame::MarkKind::kWaiting), 0);
    EXPECT_EQ(frame_->systemMarks_.pending(fw::frame::MarkKind::kNetworking), 0);
    EXPECT_FALSE(frame_->inputBlocked_);
}

TEST_F(WindowEntry, BlockingWaitingRequestReleasesHeldKeysAndBlocksUntilPopped)
{
    frame_->onKey(fw::input::kKeyPress, fw::input::kKeyA, 0);
    // Updates the keyboard, so A is really held and no longer just pending when the request
    // arrives.
    ASSERT_TRUE(keyState(fw::input::kKeyA) & 0x1);
    dispatched();

    EXPECT_TRUE(frame_->pushWaiting(true)) << "the first request shows the mark";
    EXPECT_TRUE(frame_->inputBlocked_);
    EXPECT_FALSE(keyState(fw::input::kKeyA) & 0x1) << "a block that starts releases held keys";
    // A second request that does not ask for a block neither shows the mark again nor lifts the
    // block of the first.
    EXPECT_FALSE(frame_->pushWaiting(false));
    dispatched(); // the touch cancel of the block start
    press(fw::input::kKeyB);
    EXPECT_TRUE(dispatched().empty());

    // Requests are counted: two pushes need two pops, and only the pop that closes the last one
    // reports true and opens input again.
    EXPECT_FALSE(frame_->popWaiting(1)) << "one request is still open";
    EXPECT_TRUE(frame_->inputBlocked_);
    EXPECT_TRUE(frame_->popWaiting(0));
    EXPECT_FALSE(frame_->inputBlocked_);
    press(fw::input::kKeyB);
    // One event and not two: the B pressed during the block was dropped, not held back for later.
    EXPECT_EQ(dispatched().size(), 1u);
}

TEST_F(WindowEntry, RemoteKeysArePlayedThroughTheKeyEntryPoint)
{
    // Press and release are queued as a pair. F9 acts on the press alone, so the pause is toggled
    // once and still stands after the release.
    frame_->queueRemoteKeyAction(fw::input::kKeyPress, fw::input::kKeyF9, 0);
    frame_->queueRemoteKeyAction(fw::input::kKeyRelease, fw::input::kKeyF9, 0);
    EXPECT_TRUE(dispatched().empty()) << "nothing before the update replays them";
    // The replay runs inside the frame's own update step and uses the same path as a real key, so
    // the shortcut takes effect and both events also reach the HID queue.
    frame_->drainWindowEvents();
    EXPECT_TRUE(frame_->isPaused());
    EXPECT_EQ(dispatched(), (Log{"keyDown 298,0", "keyUp 298,0"}));
}

} // namespace
} // namespace dravel
