// The input object's key actions: the default bindings with their modifiers
// and exclusivity, pad modifiers, stick and trigger magnitudes, long presses,
// the digital state, codes that never match, and the input lock against the
// input block.
#include "dravel/fw/input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameStep.h"

namespace dravel::fw::input {
namespace {

using dravel::test::kFrame;

// Keyboard codes.
constexpr int kBackspace = 1;
constexpr int kEnter = 3;
constexpr int kShift = 4;
constexpr int kControl = 5;
constexpr int kAlt = 6;
constexpr int kEscape = 9;
constexpr int kSpace = 10;
constexpr int kW = 54;
constexpr int kKeypad2 = 60;
constexpr int kKeypad4 = 62;
constexpr int kKeypad6 = 64;
constexpr int kKeypad8 = 66;
constexpr int kPeriod = 71;
constexpr int kComma = 89;

// Logical pad buttons (identity maps) and pad codes.
constexpr int kPadA = 1;
constexpr int kPadLB = 4;
constexpr int kPadRB = 5;
constexpr int kPadRT = 7;
constexpr int kPadLeftStickClick = 10;
constexpr int kPadDpadUp = 14;
constexpr int kPadDpadLeft = 17;
constexpr int kCodeFaceDown = 126;

struct Pad {
    std::vector<int> buttons;
    std::array<float, GamePad::kAxisCount> axes{};
    // Six axes make the last two triggers: raw -1 … 1 becomes 0 … 1.
    int axisCount = GamePad::kStickCount;
};

KeyAction action(std::initializer_list<int> codes, int value, std::initializer_list<int> modifiers = {})
{
    KeyAction result;
    std::copy(codes.begin(), codes.end(), result.codes.begin());
    std::copy(modifiers.begin(), modifiers.end(), result.modifiers.begin());
    result.value = value;
    return result;
}

std::array<int, 9> fields(const DigitalState& s)
{
    return {s.on, s.trigger, s.release, s.repeat, s.longPress, s.leftX, s.leftY, s.rightX, s.rightY};
}

// An initialised Input driven frame by frame as the engine frame does:
// update, queries, end of frame.
struct Rig {
    Rig()
    {
        input.initialize();
        // Pad type 0 gives identity maps, so an index in Pad::buttons is both the raw and the
        // logical button.
        input.pad().setPadType(0);
    }

    // Queues key changes, not a state: a key stays held over later frames until it is queued with
    // pressed false. The queries see the change after the next frame().
    void keys(std::initializer_list<int> codes, bool pressed = true)
    {
        for (int code : codes) {
            ASSERT_TRUE(input.keyboard().queueKey(static_cast<uint8_t>(code), pressed)) << code;
        }
    }
    // Hands over the complete pad state, so a button left out here is released, unlike a key. It
    // must come before frame(), whose update resolves the pad for the queries.
    void pad(const Pad& state)
    {
        std::array<uint8_t, GamePad::kButtonCount> raw{};
        for (int button : state.buttons) {
            raw[button] = 1;
        }
        input.pad().update(kFrame, GamePad::kButtonCount, raw.data(), state.axisCount, state.axes.data(), nullptr);
    }
    void frame(float dt = kFrame)
    {
        // endFrame closes the previous frame first, so the results of update are still there for
        // the test's queries when frame() returns.
        input.endFrame();
        input.update(dt);
    }
    std::vector<int> triggered() const
    {
        std::vector<int> numbers;
        for (int n = 0; n < static_cast<int>(input.actionTable().size()); ++n) {
            if (input.isActionTrigger(n) != 0) {
                numbers.push_back(n);
            }
        }
        return numbers;
    }

    Input input;
};

TEST(InputActions, DefaultBindingsAsTheCurrentTable)
{
    struct Case {
        std::initializer_list<int> keys;
        bool exclusive;
        std::vector<int> triggered;
    };
    // Under exclusive matching a flagged action refuses a held modifier that it does not name.
    // Control+Enter therefore gives 7 alone, and 6 and 7 once matching is not exclusive;
    // Control+Escape gives nothing, because 5 refuses Control and 15 needs Shift.
    const Case cases[] = {
        {{kEnter}, true, {6}},
        {{kControl, kEnter}, true, {7}},
        {{kShift, kEscape}, true, {15}},
        {{kControl, kEscape}, true, {}},
        {{kEscape}, true, {5}},
        {{kControl, kComma}, true, {10}},
        {{kAlt, kPeriod}, true, {}},
        // W shares its code with nobody, so the rebuilt table lets Control by.
        {{kControl, kW}, true, {0}},
        {{kControl, kEnter}, false, {6, 7}},
        {{kBackspace, kSpace}, true, {4, 14}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Handing the own table back in as the game's table is what rebuilds the exclusive flags;
        // the W case depends on that, since only shared codes keep the flag.
        rig.input.setActionTable(rig.input.ownActionTable());
        rig.input.setExclusiveMatching(c.exclusive);
        rig.keys(c.keys);
        rig.frame();
        EXPECT_EQ(rig.triggered(), c.triggered) << "keys " << *c.keys.begin() << "… exclusive " << c.exclusive;
        rig.frame();
        EXPECT_TRUE(rig.triggered().empty()) << "a trigger lasts one update";
    }
}

TEST(InputActions, RebuildFlagsCodesSharedWithAnotherModifier)
{
    Rig rig;
    const KeyAction table[] = {
        action({kEnter, 100}, 1),                          // 0: Enter shared with 1, mouse with 2
        action({kEnter}, 2, {kModifierControl}),           // 1
        action({100, kCodeFaceDown}, 4, {kModifierShift}), // 2: face down shared with 3
        action({kCodeFaceDown, 150}, 8, {1}),              // 3: sticks never set flags
        action({150, kSpace}, 16, {2}),                    // 4: Space alone, same modifier as 5
        action({kSpace}, 32),                              // 5
    };
    rig.input.setActionTable(table);
    struct Flags {
        int pad, keyboard, mouse;
    };
    // The order is pad, keyboard, mouse. Action 0 gets two flags: Enter is also bound with Control
    // in 1, and mouse code 100 with Shift in 2. Actions 4 and 5 share Space but get none, because
    // the modifier 2 of action 4 is a pad button and does not set their keyboard use apart.
    const Flags expected[] = {{0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(rig.input.actionTable().size(), std::size(expected));
    for (std::size_t n = 0; n < std::size(expected); ++n) {
        const KeyAction& a = rig.input.actionTable()[n];
        EXPECT_EQ(a.exclusivePad, expected[n].pad) << n;
        EXPECT_EQ(a.exclusiveKeyboard, expected[n].keyboard) << n;
        EXPECT_EQ(a.exclusiveMouse, expected[n].mouse) << n;
    }

    // The defaults start exclusive on the keyboard; as a game's table only
    // the shared codes stay so.
    rig.input.setActionTable(rig.input.ownActionTable());
    // The own table is checked after the rebuild and still has its first 28 entries flagged, so
    // the rebuild must leave it unchanged and work on the game's table alone.
    std::vector<int> exclusive;
    for (int n = 0; n < Input::kOwnActionCount; ++n) {
        EXPECT_EQ(rig.input.ownActionTable()[n].exclusiveKeyboard, n < 28 ? 1 : 0) << n;
        if (rig.input.actionTable()[n].exclusiveKeyboard != 0) {
            exclusive.push_back(n);
        }
    }
    EXPECT_EQ(exclusive, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 15}));
}

TEST(InputActions, ModifierKeyIgnoresItsOwnBit)
{
    Rig rig;
    const KeyAction table[] = {action({kControl}, 1), action({kControl}, 2, {kModifierShift})};
    rig.input.setActionTable(table);
    // Holding Control also sets the Control modifier, which action 0 does not name. If the key's
    // own bit were not left out, an exclusive action bound to bare Control would refuse itself.
    rig.keys({kControl});
    rig.frame();
    EXPECT_EQ(rig.input.modifiers(), kModifierControl);
    EXPECT_EQ(rig.triggered(), (std::vector<int>{0})) << "Control alone holds no other modifier";
    // Control is still held, as no release was queued. The added Shift is a foreign modifier to
    // action 0 and the required one to action 1, so the match moves from one to the other.
    rig.keys({kShift});
    rig.frame();
    EXPECT_EQ(rig.input.isActionOn(0), 0);
    EXPECT_EQ(rig.input.isActionOn(1), 2);
}

TEST(InputActions, PadModifiersAndExclusivity)
{
    // Face down alone, and face down with LB; both exclusive after the rebuild.
    const KeyAction table[] = {action({kCodeFaceDown}, 1), action({kCodeFaceDown}, 2, {1})};
    struct Case {
        std::string what;
        Pad pad;
        bool exclusive;
        int alone, withLB;
    };
    // RB separates the two rules: it is not the modifier that action 1 asks for, and it stops
    // action 0 only under exclusive matching. Without that, a held extra button is ignored, so LB
    // + RB satisfies both actions.
    const Case cases[] = {
        {"face down", {{kPadA}}, true, 1, 0},
        {"face down + LB", {{kPadA, kPadLB}}, true, 0, 2},
        {"face down + RB", {{kPadA, kPadRB}}, true, 0, 0},
        {"face down + RB, not exclusive", {{kPadA, kPadRB}}, false, 1, 0},
        {"face down + LB + RB, not exclusive", {{kPadA, kPadLB, kPadRB}}, false, 1, 2},
        {"stick directions are never modifiers", {{kPadA}, {-0.9f, 0.9f, 0.9f, -0.9f}}, true, 1, 0},
        {"LB alone", {{kPadLB}}, true, 0, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.input.setActionTable(table);
        rig.input.setExclusiveMatching(c.exclusive);
        rig.pad(c.pad);
        rig.frame();
        EXPECT_EQ(rig.input.isActionTrigger(0), c.alone) << c.what;
        EXPECT_EQ(rig.input.isActionOn(1), c.withLB) << c.what;
    }
}

TEST(InputActions, ResolvedPadStateAndRawCodes)
{
    Rig rig;
    rig.pad({{kPadLB, kPadA, kPadDpadLeft, kPadLeftStickClick}, {-0.8f, 0.0f, 0.0f, 0.5f}});
    rig.frame();
    EXPECT_EQ(rig.input.resolvedPadState(), 0x1u | 0x40 | 0x800 | 0x1000 | 0x4000 | 0x200000);
    EXPECT_TRUE(rig.input.isCodeOn(kCodeFaceDown));
    EXPECT_TRUE(rig.input.isCodeTrigger(kCodeFaceDown));
    EXPECT_TRUE(rig.input.isCodeOn(150)) << "left X beyond -0.5";
    EXPECT_FALSE(rig.input.isCodeOn(151));
    // 0.5 passes the pad's 0.4 dead zone, so axis 6 reads 50, yet the code for this direction
    // needs more than 0.5.
    EXPECT_FALSE(rig.input.isCodeOn(157)) << "right Y at 0.5 is not beyond it";
    EXPECT_EQ(rig.input.getAxisValue(3), -80);
    EXPECT_EQ(rig.input.getAxisValue(6), 50);
    EXPECT_TRUE(rig.input.isPadOrAxisActive());
    EXPECT_FALSE(rig.input.isKeyboardOrMouseActive());

    rig.pad({{kPadLB, kPadA, kPadDpadLeft, kPadLeftStickClick}, {-0.8f, 0.0f, 0.0f, 0.5f}});
    rig.frame();
    EXPECT_TRUE(rig.input.isCodeOn(kCodeFaceDown));
    EXPECT_FALSE(rig.input.isCodeTrigger(kCodeFaceDown)) << "held, not new";

    // While blocked only a locked Input reports the moved axis.
    rig.input.setBlocked(true);
    EXPECT_FALSE(rig.input.isPadOrAxisActive());
    rig.input.setInputLocked(true);
    EXPECT_TRUE(rig.input.isPadOrAxisActive());
}

TEST(Input, StickMagnitude)
{
    Rig rig;
    rig.pad({{kPadLB}, {-0.73f}});
    rig.keys({kSpace});
    rig.frame();
    struct Case {
        KeyAction action;
        int expected;
    };
    KeyAction digital = action({150}, 100);
    digital.digitalOnly = 1;
    // The result is the deflection in percent, 73 for -0.73, and value lends only the sign: 100
    // gives 73, while -100 and even 0 give -73. With digitalOnly the action returns value itself
    // instead.
    const Case cases[] = {
        {action({150}, 100), 73},
        {action({150}, -100), -73},
        {action({150}, 0), -73},
        {action({151}, 100), 0},
        {digital, 100},
        {action({150}, 100, {1}), 73},          // LB held
        {action({150}, 100, {2}), 0},           // RB is not
        {action({150}, 100, {0x4000 | 1}), 73}, // direction bits are ignored
        {action({150, kSpace}, 100), 100},      // the last matching slot wins
        {action({kSpace, 150}, 100), 73},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.input.isOn(c.action, true), c.expected)
            << c.action.codes[0] << "/" << c.action.codes[1] << " value " << c.action.value;
    }
    EXPECT_EQ(rig.input.isOn(action({150}, 100), false), 73) << "sticks are analogue either way";
}

TEST(InputActions, TriggerValueScalesTheAction)
{
    Rig rig;
    // Raw 0.6 on axis 4 is a right trigger at 0.8; axis 5 at -1 is a released
    // left trigger.
    rig.pad({{kPadRT}, {0, 0, 0, 0, 0.6f, -1.0f}, GamePad::kAxisCount});
    rig.frame();
    KeyAction digital = action({131}, 100);
    digital.digitalOnly = 1;
    // The pad's shaping turns 0.6 into (0.6 + 1) / 2 = 0.8, which scales value 100 to 80. The RT
    // button is held as well, so the queries that ignore the axis return the full 100.
    EXPECT_EQ(rig.input.isOn(action({131}, 100), true), 80);
    EXPECT_EQ(rig.input.isOn(action({131}, 1), true), 1) << "0.8 rounds to 1";
    EXPECT_EQ(rig.input.isOn(action({131}, 100), false), 100) << "a pad button without the analog flag";
    EXPECT_EQ(rig.input.isOn(digital, true), 100);
    EXPECT_EQ(rig.input.isTrigger(action({131}, 100), true), 80);
    EXPECT_EQ(rig.input.isOn(action({130}, 100), true), 0);
    EXPECT_EQ(rig.input.getAxisValue(8), 80);
    EXPECT_EQ(rig.input.getAxisValue(7), 0);
}

TEST(Input, LongPressOnce)
{
    Rig rig;
    const KeyAction table[] = {action({kSpace}, 16)};
    rig.input.setActionTable(table);
    // Runs the given number of updates and writes L where the long press is reported. With steps
    // of 0.25 s, which floats add exactly, the second update reaches 0.25 + 0.25 = 0.5 s, hence
    // the L in second place.
    const auto longPresses = [&](int updates) {
        std::string seen;
        for (int i = 0; i < updates; ++i) {
            rig.frame(0.25f);
            seen += rig.input.actionTable()[0].longPressValue != 0 ? 'L' : '.';
            EXPECT_EQ(rig.input.getDigitalState().longPress, rig.input.actionTable()[0].longPressValue);
        }
        return seen;
    };
    rig.keys({kSpace});
    EXPECT_EQ(longPresses(6), ".L....") << "once, at 0.5 s";
    rig.keys({kSpace}, false);
    EXPECT_EQ(longPresses(2), "..");
    rig.keys({kSpace});
    EXPECT_EQ(longPresses(4), ".L..") << "again after the release";
}

TEST(InputActions, KeypadStandsInForAnIdleRightStick)
{
    struct Case {
        std::initializer_list<int> keys;
        bool mousePad;
        Pad pad;
        int rightX, rightY;
    };
    // Keys 8 and 2 together give 80, not 0, because up wins over down. In the eighth case the
    // stick's 50 on X shuts out the keypad for both axes, so Y stays 0. Mouse-pad mode leaves the
    // right stick at 0 from either source.
    const Case cases[] = {
        {{kKeypad8}, false, {}, 0, 80},
        {{kKeypad2}, false, {}, 0, -80},
        {{kKeypad6}, false, {}, 80, 0},
        {{kKeypad4}, false, {}, -80, 0},
        {{kKeypad8, kKeypad2, kKeypad4}, false, {}, -80, 80},
        {{kControl, kKeypad8}, false, {}, 0, 80},
        {{kKeypad8}, true, {}, 0, 0},
        {{kKeypad8}, false, {{}, {0, 0, 0.5f, 0}}, 50, 0},
        {{kKeypad8}, true, {{}, {0, 0, 0.5f, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.input.setMousePadMode(c.mousePad);
        rig.keys(c.keys);
        rig.pad(c.pad);
        rig.frame();
        const DigitalState state = rig.input.getDigitalState();
        EXPECT_EQ(state.rightX, c.rightX) << *c.keys.begin() << " mouse-pad " << c.mousePad;
        EXPECT_EQ(state.rightY, c.rightY) << *c.keys.begin() << " mouse-pad " << c.mousePad;
    }
}

TEST(InputActions, DigitalStateFromTheOwnTable)
{
    Rig rig;
    rig.keys({kW, kEnter});
    rig.pad({{kPadA}, {0.0f, -0.6f}});
    rig.frame();
    // No game table is set, so the digital state comes from the own table. Enter and face down
    // both carry 64, which merge into one bit: 1 | 0x40 | 0x400000 = 0x400041. Up on the left
    // stick is the negative direction, hence -60.
    const DigitalState first = rig.input.getDigitalState();
    // W 1, Enter 64, face down 64, left Y up 0x400000 (digital only).
    EXPECT_EQ(fields(first), (std::array<int, 9>{0x400041, 0x400041, 0, 0x400041, 0, 0, -60, 0, 0}));

    // The pad is not updated again, so face down and the stick stay on. Without the rebuild that
    // setActionTable does, W keeps its exclusive flag and fails here, though Control+W matches in
    // DefaultBindingsAsTheCurrentTable.
    rig.keys({kControl});
    rig.frame();
    // With Control the own table's W and plain Enter miss (entries 0-27 are
    // exclusive on the keyboard): face down 64, Control+Enter 128, the stick.
    EXPECT_EQ(rig.input.getDigitalState().on, 0x4000C0);
}

TEST(InputActions, CodesOutsideTheRangesNeverMatch)
{
    Rig rig;
    // Everything held: every key, the mouse buttons, every pad button and
    // every axis at its end.
    for (int code = 1; code < KeyboardDevice::kKeyCount; code += KeyboardDevice::kMaxPending) {
        // Presses are queued in batches of at most kMaxPending with a frame between them, so that
        // the queue is emptied before the next batch. Keys from earlier batches stay held, and
        // std::min ends the last batch at the final key code.
        for (int key = code; key < std::min(code + KeyboardDevice::kMaxPending, KeyboardDevice::kKeyCount); ++key) {
            rig.keys({key});
        }
        rig.frame();
    }
    for (uint8_t bit : {MouseDevice::kLeft, MouseDevice::kMiddle, MouseDevice::kRight}) {
        rig.input.mouse().onButton(bit, true);
    }
    Pad all{{}, {1, 1, 1, 1, 1, 1}, GamePad::kAxisCount};
    for (int button = 0; button < GamePad::kButtonCount; ++button) {
        all.buttons.push_back(button);
    }
    rig.pad(all);
    rig.frame();

    // Without this check the zeros below could just as well come from a rig that holds nothing.
    for (int code : {1, 95, 100, 102, 105, 126, 131, 139, 151, 157}) {
        EXPECT_NE(rig.input.isOn(action({code}, 1), true), 0) << "the rig holds code " << code;
    }
    // The list covers both sides of the valid codes and the gaps between their ranges. INT_MIN and
    // INT_MAX are there for the arithmetic: negating INT_MIN, or subtracting a range's start from
    // it, would overflow an int.
    for (int code : {0, -1, -96, INT_MIN, 96, 97, 98, 99, 140, 145, 149, 158, 1000, INT_MAX}) {
        const KeyAction a = action({code}, 1);
        EXPECT_EQ(rig.input.isOn(a, true) | rig.input.isTrigger(a, true) | rig.input.isRelease(a, false) |
                      rig.input.isRepeat(a, false),
                  0)
            << code;
        EXPECT_FALSE(rig.input.isCodeOn(code)) << code;
        EXPECT_FALSE(rig.input.isCodeTrigger(code)) << code;
    }
}

TEST(InputActions, LockAnswersRawCodesBlockDoesNot)
{
    Rig rig;
    rig.input.setActionTable(rig.input.ownActionTable());
    rig.input.mouse().setPosition(12, 34);
    rig.keys({kEnter});
    rig.frame();
    ASSERT_EQ(rig.input.isActionTrigger(6), 64);
    ASSERT_TRUE(rig.input.isAnyInput());

    rig.input.setInputLocked(true);
    // Enter stays held for 4 * 0.5 = 2 s, four times the 0.5 s of a long press, so a hold that
    // went on counting under the lock would show here.
    for (int i = 0; i < 4; ++i) {
        rig.frame(0.5f);
        EXPECT_EQ(rig.input.actionTable()[6].longPressValue, 0) << "update " << i;
    }
    EXPECT_EQ(rig.input.isActionOn(6), 0);
    EXPECT_FALSE(rig.input.isAnyInput());
    EXPECT_EQ(fields(rig.input.getDigitalState()), (std::array<int, 9>{}));
    EXPECT_TRUE(rig.input.isCodeOn(kEnter));
    rig.input.setBlocked(true);
    EXPECT_TRUE(rig.input.isCodeOn(kEnter)) << "a locked Input answers raw codes during a block";
    EXPECT_EQ(rig.input.getAxisValue(1), 34);

    // The lock is lifted while the block stays on, to see the block alone: now raw codes and axes
    // go quiet too, whereas under the lock they were still answered.
    rig.input.setInputLocked(false);
    EXPECT_FALSE(rig.input.isCodeOn(kEnter));
    EXPECT_EQ(rig.input.getAxisValue(1), 0);
    EXPECT_EQ(rig.input.isActionOn(6), 0);
    EXPECT_FALSE(rig.input.isAnyInput());
    EXPECT_EQ(fields(rig.input.getDigitalState()), (std::array<int, 9>{}));

    rig.input.setBlocked(false);
    EXPECT_EQ(rig.input.isActionOn(6), 64);
    rig.frame(0.5f);
    EXPECT_EQ(rig.input.actionTable()[6].longPressValue, 64) << "the hold counts from the unlock";
}

TEST(InputActions, MousePadAutoSwitch)
{
    Rig rig;
    rig.input.setMousePadAutoSwitch(true);
    // Applies one pad state, runs one frame and returns the mode after it. The calls build on each
    // other, so reordering them changes what they test.
    const auto step = [&](const Pad& pad) {
        rig.pad(pad);
        rig.frame();
        return rig.input.isMousePadMode();
    };
    EXPECT_FALSE(step({{}, {0.5f}})) << "50 is inside the band";
    EXPECT_TRUE(step({{}, {0.0f, -0.55f}}));
    rig.keys({kSpace});
    EXPECT_FALSE(step({})) << "a key leaves";
    rig.keys({kSpace}, false);
    EXPECT_FALSE(step({}));
    rig.input.mouse().setPosition(3, 4);
    EXPECT_TRUE(step({})) << "a mouse move enters";
    // The mode lasts without further mouse movement, and a face button does not end it, unlike the
    // d-pad in the next step.
    EXPECT_TRUE(step({{kPadA}}));
    EXPECT_FALSE(step({{kPadDpadUp}})) << "a d-pad press leaves";

    rig.input.setMousePadAutoSwitch(false);
    EXPECT_FALSE(step({{}, {0.9f}}));
}

} // namespace
} // namespace dravel::fw::input
