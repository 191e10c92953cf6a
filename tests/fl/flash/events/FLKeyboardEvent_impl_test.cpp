// Window keys into keyboard events: key codes, character codes by the shift
// bit alone, key locations and modifier flags, unknown keys as absent.
#include "dravel/flcore/FLKeyboardEvent_impl.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::test {
namespace {

using fl::flash::events::FLKeyboardEvent_impl;

constexpr std::uint32_t kAbsent = 4294967295u;

TEST(FlKeys, WindowKeysBecomeRuntimeCodes)
{
    const struct {
        std::int32_t key;
        std::int32_t modifiers;
        std::uint32_t keyCode;
        std::uint32_t charCode;
        std::uint32_t location;
    } cases[] = {
        {65, 0, 65, 97, 0},         // A
        {65, 1, 65, 65, 0},         // shift A
        {90, 0x2, 90, 122, 0},      // control Z: still lower case
        {32, 1, 32, 32, 0},         // space
        {39, 1, 222, 34, 0},        // apostrophe, shifted
        {47, 0, 191, 47, 0},        // slash
        {50, 1, 50, 64, 0},         // shift 2
        {57, 1, 57, 40, 0},         // shift 9
        {59, 1, 186, 58, 0},        // semicolon, shifted
        {61, 1, 187, 43, 0},        // equal, shifted
        {93, 1, 221, 125, 0},       // right bracket, shifted
        {96, 0, kAbsent, 0, 0},     // grave accent
        {161, 0, kAbsent, 0, 0},    // non-US key
        {256, 1, 27, 27, 0},        // escape
        {262, 0, 39, 39, 0},        // right arrow
        {269, 0, 35, 35, 0},        // end
        {280, 0, 20, 20, 0},        // caps lock
        {281, 0, kAbsent, 0, 0},    // scroll lock
        {290, 0, 112, 112, 0},      // F1
        {304, 0, 126, 126, 0},      // F15
        {305, 0, kAbsent, 0, 0},    // F16
        {320, 1, 96, 48, 3},        // keypad 0
        {329, 0, 105, 57, 3},       // keypad 9
        {330, 0, 110, 110, 3},      // keypad decimal
        {331, 0, 111, 47, 3},       // keypad divide
        {332, 0, 106, 42, 3},       // keypad multiply
        {333, 0, 109, 45, 3},       // keypad subtract
        {334, 0, 107, 43, 3},       // keypad add
        {335, 0, 108, 13, 3},       // keypad enter
        {336, 0, kAbsent, 61, 3},   // keypad equal
        {337, 0, kAbsent, 0, 0},    // beyond the keypad
        {340, 1, 16, 16, 1},        // left shift
        {342, 0, 18, 18, 1},        // left alt
        {343, 0, kAbsent, 0, 1},    // left system key
        {344, 1, 16, 16, 2},        // right shift
        {345, 0, 17, 17, 2},        // right control
        {347, 0, kAbsent, 0, 2},    // right system key
        {348, 0, kAbsent, 0, 0},    // menu
        {-1, 0, kAbsent, 0, 0},     // unknown to the window
        {100000, 1, kAbsent, 0, 0}, // any other number
    };
    const auto event = flcore::fl_make_shared<FLKeyboardEvent_impl>(FLKeyboardEvent_impl::kKeyDown, false, false);
    EXPECT_EQ(event->keyCode, 0u);
    EXPECT_FALSE(event->shiftKey);
    for (const auto& c : cases) {
        event->setKey(c.key, c.modifiers);
        EXPECT_EQ(event->keyCode, c.keyCode) << "key " << c.key;
        EXPECT_EQ(event->charCode, c.charCode) << "key " << c.key << " modifiers " << c.modifiers;
        EXPECT_EQ(event->keyLocation, c.location) << "key " << c.key;
        EXPECT_EQ(event->shiftKey, (c.modifiers & 1) != 0) << "key " << c.key;
    }
}

TEST(FlKeys, ModifierBits)
{
    const auto event = flcore::fl_make_shared<FLKeyboardEvent_impl>(FLKeyboardEvent_impl::kKeyUp, false, false);
    const struct {
        std::int32_t modifiers;
        bool shift, ctrl, alt, command;
    } cases[] = {
        {0x0, false, false, false, false}, {0x1, true, false, false, false}, {0x2, false, true, false, false},
        {0x4, false, false, true, false},  {0x8, false, false, false, true}, {0x1F, true, true, true, true},
    };
    for (const auto& c : cases) {
        // Caps lock (0x10) does not make a letter upper case.
        event->setKey(66, c.modifiers);
        EXPECT_EQ(event->shiftKey, c.shift) << c.modifiers;
        EXPECT_EQ(event->ctrlKey, c.ctrl) << c.modifiers;
        EXPECT_EQ(event->altKey, c.alt) << c.modifiers;
        EXPECT_EQ(event->commandKey, c.command) << c.modifiers;
        EXPECT_EQ(event->charCode, c.shift ? 66u : 98u) << c.modifiers;
    }
    event->setKey(66, 0x10);
    EXPECT_EQ(event->charCode, 98u);
}

} // namespace
} // namespace dravel::test
