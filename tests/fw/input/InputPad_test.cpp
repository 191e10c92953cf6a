// The input object's pad side: valid holds and hold changes with their
// listeners, hold layouts in front of the pad device, the pad's cursor, wheel
// and mouse buttons in mouse-pad mode, and the pad state display.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/input/InputHost.h"
#include "dravel/fw/io/hid/IInputSysCallback.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "FrameStep.h"

namespace dravel::fw::input {
namespace {

using io::hid::PadHoldLayout;
using io::hid::PadKeyLayout;

using dravel::test::kFrame;
// PadRig binds the pad to this joystick slot. kSlot + 1 serves as a slot with no pad behind it.
constexpr int kSlot = 0;

// Raw indices of an identity-mapped pad (type 0).
constexpr int kRawFaceRight = 2; // logical 2, mask 0x20: mouse button 0
// Clicking this button while the stick rests is what centres the cursor in mouse-pad mode.
constexpr int kRawLeftStickClick = 10;
// With the default layout at hold 0 this button sets flag 0x1 of the pad's on mask.
constexpr int kRawUp = 14;

// Records the calls it gets; answers hold-change requests with `verdict`
// when set.
struct Listener : io::hid::IInputSysCallback {
    // Several listeners can share one log, so the order of calls across listeners is visible as
    // well as the order within one. The log is held by reference and must outlive the listener.
    Listener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

    void onInputNotify(int) override {}
    // The answer is passed from listener to listener through accept. It is logged before verdict
    // is applied, so a line shows what the earlier listeners left, not what this one decides.
    void onPadHoldChangeRequest(int current, int requested, bool* accept) override
    {
        log.push_back(name + " ask " + std::to_string(current) + ">" + std::to_string(requested) +
                      (*accept ? " yes" : " no"));
        // A negative verdict leaves the answer as it came in, 0 refuses and any other value
        // accepts.
        if (verdict >= 0) {
            *accept = verdict != 0;
        }
    }
    void onValidHoldsChanged(int mask) override { log.push_back(name + " valid " + std::to_string(mask)); }
    void onPadHoldChanged(int hold) override { log.push_back(name + " changed " + std::to_string(hold)); }

    std::vector<std::string>& log;
    std::string name;
    int verdict = -1;
};

// The frame side of the pad: every call as a line.
struct FakeHost : InputHost {
    // The plain button notifications are swallowed so that the call list holds just cursor, wheel
    // and mouse button traffic, which the tests compare exactly.
    void onPadOn(uint32_t) override {}
    void onPadTrigger(uint32_t) override {}
    void onPadRelease(uint32_t) override {}
    void onPadRepeat(uint32_t) override {}
    bool padCursorReady() override { return ready; }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    // The point is passed in and out. It is logged as offered and then shifted, so an offer at 960
    // with a shift of 100 must come back as a cursor position of 1060.
    void offerCursorPoint(int& x, int& y) override
    {
        calls.push_back("offer " + std::to_string(x) + "," + std::to_string(y));
        x += providerShift;
    }
    void onCursorPos(int x, int y) override { calls.push_back("pos " + std::to_string(x) + "," + std::to_string(y)); }
    void moveCursorBy(int dx, int dy) override
    {
        calls.push_back("move " + std::to_string(dx) + "," + std::to_string(dy));
    }
    // The delta is cut to a whole number for the log, so -1.0 reads as "wheel -1".
    void onScroll(float delta) override { calls.push_back("wheel " + std::to_string(static_cast<int>(delta))); }
    void onMouseButton(int button, bool pressed) override
    {
        calls.push_back("button " + std::to_string(button) + (pressed ? " down" : " up"));
    }
    void setPadCursorActive() override { calls.push_back("pad cursor"); }

    std::vector<std::string> calls;
    bool ready = true;
    // The cursor tests depend on this size: the centre is 960,540, and the width scales the cursor
    // speed.
    int width = 1920;
    int height = 1080;
    int providerShift = 0;
};

// An initialised input with the fake frame and an identity-mapped pad bound
// to its slot.
struct PadRig {
    // Initialisation comes first because the input takes no device updates before it. The joystick
    // index must match the slot given to updatePad, or the update is not served.
    PadRig()
    {
        input.initialize();
        input.setHost(&host);
        input.pad().setPadType(0);
        input.pad().setJoystickIndex(kSlot);
        input.pad().setActive(true);
    }

    // One pad update with four axes and 28 buttons, the given ones pressed.
    void step(std::array<float, 4> axes, std::vector<int> pressed = {}, bool blocked = false)
    {
        // The array starts out zeroed, so a button not listed in a step counts as released. To
        // hold a button over two steps, list it in both. Raw indices are not range checked here
        // and must stay below kButtonCount.
        std::array<uint8_t, GamePad::kButtonCount> buttons{};
        for (int raw : pressed) {
            buttons[raw] = 1;
        }
        // The hold is read anew at each step, so a hold change made between two steps takes effect
        // in the next one.
        input.updatePad(kSlot, kFrame, GamePad::kButtonCount, buttons.data(), 4, axes.data(), blocked,
                        input.currentPadHold());
    }

    Input input;
    FakeHost host;
};

// Inheriting the rig lets the test bodies use input, host and step directly, with a fresh set for
// each test.
struct InputPadTest : ::testing::Test, PadRig {};

// Bit n of the mask stands for hold n. Bit 0 is the two-handed hold and must be on, bits 1 and 3
// are the vertical pair, and bits 2 and 4 the horizontal pair. A pair is valid as a whole or not
// at all, and horizontal wins over vertical. For example 0x06 asks for holds 1 and 2: hold 0 is
// added, hold 1 gives way, and hold 2 brings in hold 4, which makes 0x15.
TEST(PadHold, SetValidPadHold)
{
    const std::string bothHands = "Input::setValidPadHold: 両手持ちは無効にできません。両手持ちを有効にします。";
    const std::string mixed = "Input::setValidPadHold: 縦持ちと横持ちは同時に有効にできません。横持ちを有効にします。";
    const std::string oneHorizontal =
        "Input::setValidPadHold: 横持ちは左右片方だけを有効にできません。左右とも有効にします。";
    const std::string oneVertical =
        "Input::setValidPadHold: 縦持ちは左右片方だけを有効にできません。左右とも有効にします。";
    // One requested mask, the mask that must be stored after correction, and the messages the
    // corrections log.
    struct Case {
        uint32_t asked;
        uint32_t stored;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {0x0A, 0x0B, {bothHands}},
        {0x06, 0x15, {bothHands, mixed, oneHorizontal}},
        {0x04, 0x15, {bothHands, oneHorizontal}},
        {0x09, 0x0B, {oneVertical}},
        {0x15, 0x15, {}},
    };
    for (const Case& c : cases) {
        // A new input for each case keeps the mask stored by the previous case from affecting this
        // one.
        Input input;
        std::vector<std::string> log;
        Listener listener(log, "l");
        input.addListener(&listener);
        // The threshold is lowered before the call so that the correction messages reach the sink.
        dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        dravel::test::CapturingSink sink;
        input.setValidPadHold(c.asked);
        EXPECT_EQ(input.validPadHold(), c.stored) << c.asked;
        // Comparing the count as well catches extra messages, which matters for 0x15: it is
        // already valid and must log nothing.
        EXPECT_EQ(sink.texts().size(), c.messages.size()) << c.asked;
        for (const std::string& message : c.messages) {
            EXPECT_TRUE(sink.contains(message)) << c.asked << ": " << message;
        }
        // Listeners are told once, after all corrections, and get the stored mask rather than the
        // requested one. Asking for 0x0A reports 11, which is 0x0B.
        EXPECT_EQ(log, std::vector<std::string>{"l valid " + std::to_string(c.stored)}) << c.asked;
    }
}

// A change runs in two rounds: all listeners are asked first, and they are told of the new hold
// only if the final answer is yes.
TEST(PadHold, ChangeAsksEveryListenerInOrder)
{
    Input input;
    std::vector<std::string> log;
    Listener first(log, "first");
    Listener second(log, "second");
    input.addListener(&first);
    input.addListener(&second);
    input.setValidPadHold(Input::kEngineValidPadHolds);
    // Setting the valid holds has already logged a line for each listener, which would spoil the
    // exact comparisons below.
    log.clear();

    // Asking for the current hold succeeds at once, with no question and no notification.
    EXPECT_TRUE(input.changeCurrentPadHold(0));
    EXPECT_TRUE(log.empty()) << "hold 0 is already current";

    EXPECT_TRUE(input.changeCurrentPadHold(2));
    EXPECT_EQ(log, (std::vector<std::string>{"first ask 0>2 yes", "second ask 0>2 yes", "first changed 2",
                                             "second changed 2"}));
    EXPECT_EQ(input.currentPadHold(), 2);

    // A later listener may overturn an earlier refusal.
    log.clear();
    // The first listener refuses and the second accepts. The last answer written counts, so the
    // change goes through.
    first.verdict = 0;
    second.verdict = 1;
    EXPECT_TRUE(input.changeCurrentPadHold(0));
    EXPECT_EQ(input.currentPadHold(), 0);

    // An invalid hold asks nobody.
    log.clear();
    // Holds 1 and 3 are not among the valid ones here, while 5 and -1 lie outside the holds
    // altogether. Both kinds take the same path: a message, a false result and an unchanged hold.
    for (int hold : {1, 3, 5, -1}) {
        dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        dravel::test::CapturingSink sink;
        EXPECT_FALSE(input.changeCurrentPadHold(hold)) << hold;
        EXPECT_TRUE(
            sink.contains("Input::changeCurrentPadHold: 有効な持ち方として設定されていません。無視します。hold=" +
                          std::to_string(hold)));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input.currentPadHold(), 0);
}

// Two listeners again, but now the refusal is not overturned.
TEST(PadHold, RefusedChangeKeepsHold)
{
    Input input;
    std::vector<std::string> log;
    Listener first(log, "first");
    Listener second(log, "second");
    input.setValidPadHold(Input::kEngineValidPadHolds);
    // The move to hold 2 happens before the listeners are added, so the log holds the refused
    // change alone.
    ASSERT_TRUE(input.changeCurrentPadHold(2));
    input.addListener(&first);
    input.addListener(&second);
    first.verdict = 0;

    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    EXPECT_FALSE(input.changeCurrentPadHold(0));
    EXPECT_TRUE(sink.contains("Input::changeCurrentPadHold: コールバックによって拒否されました。無視します。hold=0"));
    // The first listener still sees yes, because its own refusal comes after the log line. The
    // second sees no and leaves it. No "changed" line follows a refusal.
    EXPECT_EQ(log, (std::vector<std::string>{"first ask 2>0 yes", "second ask 2>0 no"}));
    EXPECT_EQ(input.currentPadHold(), 2);
}

// The same listener may be registered more than once. The list goes from a, b, a to b, a and then
// to a, so one entry for a must remain.
TEST(PadHold, RemoveListenerDropsTheFirstMatchOnly)
{
    Input input;
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    input.addListener(&a);
    input.addListener(&b);
    input.addListener(&a);
    input.removeListener(&a);
    input.removeListener(&b);
    input.removeListener(&b); // absent: nothing
    // Hold 1 is valid only with the vertical pair, hence 0x0B. The line this logs is cleared
    // before the change is tested.
    input.setValidPadHold(0x0B);
    log.clear();
    EXPECT_TRUE(input.changeCurrentPadHold(1));
    // One question and one notification show that a is registered exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"a ask 0>1 yes", "a changed 1"}));
}

// Each layout entry holds the source flags that drive it, and an entry of 0 has no source. Presets
// run from 0 to 4.
TEST(PadHold, PresetLayouts)
{
    const PadKeyLayout both = Input::makePadKeyLayout(0);
    EXPECT_EQ(both.masks[0], 0x8u);
    EXPECT_EQ(both.masks[29], 0x20000000u);
    const PadKeyLayout right = Input::makePadKeyLayout(4);
    EXPECT_EQ(right.masks[3], 0x2000000u);
    EXPECT_EQ(right.masks[18], 0x40000u);
    EXPECT_EQ(right.masks[4], 0u);
    // The values just outside the range give a layout with no sources at all instead of falling
    // back to a preset.
    for (int preset : {-1, 5}) {
        const PadKeyLayout none = Input::makePadKeyLayout(preset);
        EXPECT_EQ(none.masks, PadKeyLayout{}.masks) << preset;
    }
}

TEST_F(InputPadTest, HoldLayoutsRebuildThePad)
{
    // Hold 0 of "stick": d-pad up comes from the left stick pushed up.
    PadHoldLayout stick;
    // Only hold 0 is filled in. The other holds stay null on purpose, because the test needs them
    // later to show the fallback to the default layout.
    stick.holds[0] = std::make_shared<PadKeyLayout>(Input::makePadKeyLayout(0));
    // Assigning replaces the preset's source instead of adding to it, which is why the real d-pad
    // stops working for up.
    stick.holds[0]->masks[3] = 0x2000;
    ASSERT_TRUE(input.addPadHoldLayout("stick", stick));
    // Registering a layout does not select it; the name does.
    input.setPadHoldLayoutName("stick");

    // Up on the stick is a negative second axis value.
    step({0, -0.5f, 0, 0});
    EXPECT_NE(input.pad().onMask() & 0x1, 0u) << "the stick presses up";
    step({0, 0, 0, 0}, {kRawUp});
    EXPECT_EQ(input.pad().onMask() & 0x1, 0u) << "the d-pad no longer does";

    // A second layout under the same name is refused and the first stays.
    EXPECT_FALSE(input.addPadHoldLayout("stick", PadHoldLayout{}));
    // Up still comes from the stick, so the refused empty layout has not replaced the registered
    // one.
    step({0, -0.5f, 0, 0});
    EXPECT_NE(input.pad().onMask() & 0x1, 0u);

    // Holds left empty take the default's: hold 2 turns the pad, so the
    // d-pad's up (flag 0x1) drives face button 0 (mask 0x80).
    input.setValidPadHold(Input::kEngineValidPadHolds);
    ASSERT_TRUE(input.changeCurrentPadHold(2));
    step({0, 0, 0, 0}, {kRawUp});
    // The comparison is exact over the low 16 bits, so the test also fails if up were still
    // reported next to the face button.
    EXPECT_EQ(input.pad().onMask() & 0xFFFF, 0x80u);

    // Another name selects the default layout again.
    input.setPadHoldLayoutName("none registered");
    // Back at hold 0, the same stick push that pressed up under "stick" must press nothing there
    // under the default layout.
    ASSERT_TRUE(input.changeCurrentPadHold(0));
    step({0, -0.5f, 0, 0});
    EXPECT_EQ(input.pad().onMask() & 0x1, 0u);
}

TEST(PadCursor, FullDeflection1920)
{
    // Full deflection moves by the speed scaled to the screen: 24 × 1920 /
    // 860, less the length's +1; a stick inside the pad's dead zone nothing.
    struct Case {
        // Left stick position; the right stick stays at rest so that no wheel calls mix in.
        float x;
        float y;
        std::vector<std::string> calls;
    };
    // 24 × 1920 / 860 is about 53.6 and is cut to 53. On the diagonal the same length is split
    // over both axes, about 37.9 each, cut to 37 towards zero, so a diagonal push is no faster. In
    // the dead zone no call is made, not even a move by 0,0.
    const Case cases[] = {
        {1.0f, 0.0f, {"move 53,0"}},
        {-1.0f, 1.0f, {"move -37,37"}},
        {0.26f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        PadRig rig;
        rig.input.setMousePadMode(true);
        rig.step({c.x, c.y, 0, 0});
        EXPECT_EQ(rig.host.calls, c.calls) << c.x << "," << c.y;
    }
}

// With the stick at rest, its click offers the screen centre to the host, places the cursor at the
// point the host hands back, and then marks the pad cursor active, in that order.
TEST_F(InputPadTest, IdleStickClickCentresTheCursor)
{
    input.setMousePadMode(true);
    // The shift makes the offered and the final point differ, which proves that the host's changes
    // are used.
    host.providerShift = 100;
    step({0, 0, 0, 0}, {kRawLeftStickClick});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"offer 960,540", "pos 1060,540", "pad cursor"}));

    // Not before the frame is ready, and not without mouse-pad mode.
    host.calls.clear();
    host.ready = false;
    step({0, 0, 0, 0}, {kRawLeftStickClick});
    // The frame is made ready again so that the missing mouse-pad mode is the only condition that
    // fails in the last step.
    host.ready = true;
    input.setMousePadMode(false);
    step({0, 0, 0, 0}, {kRawLeftStickClick});
    EXPECT_TRUE(host.calls.empty());
}

// The wheel follows the fourth axis and fires once per step while the stick is fully pushed, with
// the sign reversed: down on the stick scrolls by -1. A push of 0.9 is not enough.
TEST_F(InputPadTest, RightStickWheelsAndFaceButtonsClick)
{
    step({0, 0, 0, 1.0f});
    step({0, 0, 0, 1.0f});
    step({0, 0, 0, -1.0f});
    step({0, 0, 0, 0.9f});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"wheel -1", "wheel -1", "wheel 1"}));

    host.calls.clear();
    // The button is held over two steps and then released. Mouse buttons are reported on changes,
    // so the second step adds no call.
    step({0, 0, 0, 0}, {kRawFaceRight});
    step({0, 0, 0, 0}, {kRawFaceRight});
    step({0, 0, 0, 0});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"button 0 down", "button 0 up"}));
}

// Blocking cuts off what the pad drives in the frame, while the device keeps tracking its buttons.
TEST_F(InputPadTest, BlockedPadDrivesNothing)
{
    input.setMousePadMode(true);
    // Cursor, wheel and click are all requested at once, so an empty call list covers the three
    // paths together.
    step({1.0f, 0, 0, 1.0f}, {kRawFaceRight}, true);
    EXPECT_TRUE(input.isBlocked());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_NE(input.pad().onMask(), 0u) << "the pad device itself still updates";

    // A slot the pad is not bound to is not served at all.
    std::array<uint8_t, 28> buttons{};
    std::array<float, 4> axes{1.0f, 0, 0, 0};
    // This update is not blocked, and full deflection would move the cursor by 53 if it were
    // served. The silence therefore comes from the slot alone.
    input.updatePad(kSlot + 1, kFrame, 28, buttons.data(), 4, axes.data(), false, 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(InputPadTest, PrintPadState)
{
    // The switch is global, so its value is saved here and put back before the comparison.
    const bool previous = isDispDebugString();
    setDispDebugString(true);
    // Lines left over from earlier output are drained so that the later take returns only this
    // test's lines.
    debug::DebugString::takeFrameLines();

    input.pad().setProductId(0x045E028E);
    // The sticks are shown in hundredths together with the length of the push: -0.5 and 0.6 give
    // -50 and 60, and the root of 0.25 + 0.36 is about 0.78, shown as 78.
    step({-0.5f, 0.6f, 0, 0}, {kRawUp, kRawFaceRight});
    input.printPadState(kSlot);
    input.printPadState(1);
    // Bit n marks slot n as an XInput slot, which is then printed with that word in place of a
    // product id.
    input.setXInputSlots(1u << 2);
    input.printPadState(2);
    // A negative slot prints nothing: the five expected lines are three for slot 0 and one each
    // for slots 1 and 2.
    input.printPadState(-1);
    const std::vector<std::string> lines = debug::DebugString::takeFrameLines();
    setDispDebugString(previous);

    const std::vector<std::string> expected = {
        "[PAD]<0:045e028e>\n",
        "    LU       RR                      \n",
        "  LS( -50,  60) 78 RS(   0,   0)  0\n",
        "[PAD]<1:00000000>(DISABLED)\n",
        "[PAD]<2:XInput>(DISABLED)\n",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace dravel::fw::input
