// The view system: its name tables, creation with the mousepad rule, the
// input serial and the per-frame step over the Services' requests.
#include "dravel/fw/view/System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "ViewFixture.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"

namespace dravel::fw::view {
namespace {

// The captured lines without the line ends the logger adds.
std::vector<std::string> lines(const test::CapturingSink& sink)
{
    // Works on a copy, so the sink keeps its lines as captured and can be read again.
    std::vector<std::string> out = sink.texts();
    for (std::string& text : out) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
    }
    return out;
}

using Entries = std::vector<std::pair<int, const char*>>;

// One name table with its expected values. The entries must run from 1 without gaps, because the
// test takes the size plus one as the first value that has no name.
struct TableCase {
    const char* table;
    Entries entries;
};

// Picks the parser by table name, so one loop can cover five differently shaped calls. Command
// types and parameter kinds also take a length, since they are read out of longer texts. Whatever
// matches no test falls through to the buttons, so a new table needs its own line above that.
std::uint8_t parse(const System& system, const std::string& table, const char* name)
{
    if (table == "InputType") return system.parseInputType(name);
    if (table == "CommandType") return system.parseCommandType(name, std::strlen(name));
    if (table == "ViewEvent") return system.parseEvent(name);
    if (table == "ParameterKind") return system.parseParameterKind(name, std::strlen(name));
    return system.parseButton(name);
}

// The reverse of parse, with the same choices and the same fall-through to the buttons; the two
// have to be extended together.
const char* nameOf(const System& system, const std::string& table, std::uint8_t value)
{
    if (table == "InputType") return system.inputTypeName(value);
    if (table == "CommandType") return system.commandTypeName(value);
    if (table == "ViewEvent") return system.eventName(value);
    if (table == "ParameterKind") return system.parameterKindName(value);
    return system.buttonName(value);
}

// Each pair is checked from name to value and back, so a value shifted in one direction only is
// caught as well.
TEST(ViewSystem, NameTablesBothWays)
{
    const std::vector<TableCase> cases = {
        {"InputType",
         {{1, "focus"}, {2, "cursor"}, {3, "longpress"}, {4, "repeat"}, {5, "visible"}, {6, "allowRepeat"}}},
        {"CommandType",
         {{1, "ChangeView"},
          {2, "ChangeFocus"},
          {3, "Input"},
          {4, "PushView"},
          {5, "PopView"},
          {6, "ChangeSelectedIndex"},
          {7, "Click"},
          {8, "MoveLeft"},
          {9, "MoveRight"},
          {10, "MoveUp"},
          {11, "MoveDown"},
          {12, "UserImplemented"},
          {13, "GetFocus"}}},
        {"ViewEvent",
         {{1, "onButtonClicked"},
          {2, "onCollisionClicked"},
          {3, "onListItemClicked"},
          {4, "onWidgetOpen"},
          {5, "onWidgetOpened"},
          {6, "onWidgetClosed"},
          {7, "onViewEntered"},
          {8, "onButtonSetChanged"},
          {9, "onButtonLongPressed"},
          {10, "onLeft"},
          {11, "onRight"},
          {12, "onUp"},
          {13, "onDown"},
          {14, "onDecide"},
          {15, "onCancel"},
          {16, "onL1"},
          {17, "onR1"},
          {18, "onX"},
          {19, "onY"},
          {20, "onL2"},
          {21, "onR2"},
          {22, "onL3"},
          {23, "onR3"},
          {24, "onSelect"},
          {25, "onStart"},
          {26, "onRightUp"},
          {27, "onRightLeft"},
          {28, "onRightDown"},
          {29, "onRightRight"}}},
        {"ParameterKind", {{1, "view"}, {2, "component"}, {3, "inputType"}, {4, "offset"}, {5, "button"}, {6, "loop"}}},
        {"ViewButton",
         {{1, "Decide"},
          {2, "Cancel"},
          {3, "Left"},
          {4, "Right"},
          {5, "Up"},
          {6, "Down"},
          {7, "L1"},
          {8, "R1"},
          {9, "L2"},
          {10, "R2"},
          {11, "L3"},
          {12, "R3"},
          {13, "Select"},
          {14, "Start"},
          {15, "RightUp"},
          {16, "RightDown"},
          {17, "RightLeft"},
          {18, "RightRight"}}},
    };
    System system;
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.table);
        for (const auto& [value, name] : c.entries) {
            EXPECT_EQ(parse(system, c.table, name), value) << name;
            // The lookup gives null for a value without a name, so this is asserted before the
            // strings are compared.
            const char* back = nameOf(system, c.table, static_cast<std::uint8_t>(value));
            ASSERT_NE(back, nullptr) << value;
            EXPECT_STREQ(back, name);
        }
        // Names are exact: case and a trailing blank count.
        const std::string lower = std::string(c.entries.front().second) + " ";
        EXPECT_EQ(parse(system, c.table, lower.c_str()), 0);
        // One past the last entry: for InputType, with six names, this asks for 7 and expects
        // null.
        EXPECT_EQ(nameOf(system, c.table, static_cast<std::uint8_t>(c.entries.size() + 1)), nullptr);
    }
    // Zero is the result for an unknown name, yet for command types it also has a name of its own,
    // so the way back gives "None" and not null.
    EXPECT_STREQ(system.commandTypeName(0), "None");
    EXPECT_EQ(system.parseEvent("ondecide"), 0);
}

// The mapping is a real table, not a fixed offset: Left is 3 and raises 10, while L2 is 9 and
// raises 20. RightDown and RightLeft stand in opposite order in the two enumerations, so 16 raises
// 28 and 17 raises 27. Events 18 and 19, onX and onY, have no button here.
TEST(ViewSystem, ButtonsRaiseTheirEvents)
{
    const std::vector<std::pair<int, int>> expected = {{1, 14},  {2, 15},  {3, 10},  {4, 11},  {5, 12},  {6, 13},
                                                       {7, 16},  {8, 17},  {9, 20},  {10, 21}, {11, 22}, {12, 23},
                                                       {13, 24}, {14, 25}, {15, 26}, {16, 28}, {17, 27}, {18, 29}};
    System system;
    for (const auto& [button, event] : expected) {
        EXPECT_EQ(system.eventOfButton(static_cast<std::uint8_t>(button)), event) << button;
    }
    // The values on either side of the valid range 1 to 18 raise no event.
    EXPECT_EQ(system.eventOfButton(0), 0);
    EXPECT_EQ(system.eventOfButton(19), 0);
}

// A result of 0 alone does not tell an unknown type from "None"; the log line does. Length 5 of
// the text reads "Click" and gives 7, while length 8 reads "Clickety", which is unknown and
// logged.
TEST(ViewSystem, OnlyUnknownCommandTypesAreLogged)
{
    System system;
    test::CapturingSink sink;
    // A piece of a longer command text: only its own bytes count.
    const char text[] = "Clickety:component=a";
    EXPECT_EQ(system.parseCommandType(text, 5), 7);
    EXPECT_EQ(system.parseCommandType("None", 4), 0);
    EXPECT_TRUE(lines(sink).empty());
    EXPECT_EQ(system.parseCommandType(text, 8), 0);
    // An unknown parameter kind also gives 0 but stays silent, so the list below still holds a
    // single line.
    EXPECT_EQ(system.parseParameterKind("views", 5), 0);
    EXPECT_EQ(lines(sink), std::vector<std::string>{"CommandType Clickety は未定義です。"});
}

// The serial starts at 1, not 0, in keeping with the rule that it never takes the value zero.
TEST(ViewSystem, VersionAndStart)
{
    System system;
    EXPECT_EQ(system.version(), "0.2");
    EXPECT_EQ(system.inputSerial(), 1u);
    EXPECT_FALSE(system.inputLocked());
    EXPECT_EQ(system.cursorState(), 0);
    EXPECT_EQ(system.cursorFlags(), 0);
}

TEST(ViewSystem, SerialSkipsZero)
{
    System system;
    // From the starting value 1, two steps lead to 3. The wrap is checked below through the static
    // function, which takes any value and so needs no long run of steps.
    system.advanceInputSerial();
    system.advanceInputSerial();
    EXPECT_EQ(system.inputSerial(), 3u);
    // Past the signed range without overflow, and over the top to 1.
    EXPECT_EQ(System::nextInputSerial(0x7FFFFFFFu), 0x80000000u);
    EXPECT_EQ(System::nextInputSerial(0xFFFFFFFEu), 0xFFFFFFFFu);
    EXPECT_EQ(System::nextInputSerial(0xFFFFFFFFu), 1u);
}

// The mousepad setting exists in two places, the caller's flags and the Input instance. Creating
// the System turns both off and logs one line for each place that was on, so the four cases expect
// 2, 1, 1 and 0 lines.
TEST(ViewSystem, MousepadLineOncePerCopy)
{
    struct Case {
        bool frameOn;
        bool inputOn;
        std::size_t lines;
    };
    const std::string line = "mousepad::yes だと正常に動作できません。no 相当の状態に変更します。";
    for (const Case c : {Case{true, true, 2}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frameOn << " input " << c.inputOn);
        // Plain locals stand for the caller's copy. The settings hold their addresses, which lets
        // create write the new state back where the checks below can see it.
        bool mousepad = c.frameOn;
        bool autoswitch = c.frameOn;
        input::Input* input = input::Input::createInstance();
        input->setMousePadMode(c.inputOn);
        input->setMousePadAutoSwitch(c.inputOn);
        const MousepadSettings settings{&mousepad, &autoswitch};
        // Opened after the Input has been set up, so only lines written from here on are counted.
        test::CapturingSink sink;
        System::create(&settings);
        // The round brackets build a vector of that many equal lines; a count of 0 gives an empty
        // one, which means nothing may be logged.
        EXPECT_EQ(lines(sink), std::vector<std::string>(c.lines, line));
        EXPECT_FALSE(mousepad);
        EXPECT_FALSE(autoswitch);
        EXPECT_FALSE(input->isMousePadMode());
        EXPECT_FALSE(input->isMousePadAutoSwitch());
        // Both instances are taken down in every pass, so the next case sets up its own Input and
        // System instead of inheriting flags already switched off.
        input::Input::destroyInstance();
        System::destroy();
    }
}

} // namespace
} // namespace dravel::fw::view
