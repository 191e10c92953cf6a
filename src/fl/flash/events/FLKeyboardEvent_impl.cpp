/*
 * Turns a window key number and modifier bits into the key code, character code, key location and
 * modifier flags that scripts read from a keyboard event. A table built at compile time maps key
 * numbers to codes, and setKey() fills the event from it through the three lookup methods. The
 * constructor takes no key, so setKey() must run before the event is dispatched if listeners are
 * to see one.
 */
#include "dravel/flcore/FLKeyboardEvent_impl.h"

#include <array>
#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/fw/input/Keys.h"

namespace dravel::fl::flash::events {
namespace {

namespace in = fw::input;

// The engine's key numbers and modifier bits are the window library's, so
// its names serve.
struct RuntimeKeyCodes {
    // These defaults are what a key left out of the table gives: no key code and character 0.
    std::uint32_t keyCode = FLKeyboardEvent_impl::kNoKeyCode;
    std::uint32_t charCode = 0;
    std::uint32_t shiftedCharCode = 0;
};
using RuntimeKeyTable = std::array<RuntimeKeyCodes, in::kKeyLast + 1>;

// The table is a compile-time constant, so a key number outside it stops the build instead of
// writing past the end.
constexpr void setKeyCodes(RuntimeKeyTable& table, int windowKey, std::uint32_t keyCode, std::uint32_t charCode,
                           std::uint32_t shiftedCharCode)
{
    table[static_cast<std::size_t>(windowKey)] = {keyCode, charCode, shiftedCharCode};
}

// A key whose character is its key code, with or without shift.
constexpr void setControlKeyCodes(RuntimeKeyTable& table, int windowKey, std::uint32_t keyCode)
{
    setKeyCodes(table, windowKey, keyCode, keyCode, keyCode);
}

// The scripting model's key codes (US layout) and the characters of the
// keys; the keypad equal key has a character but no key code.
constexpr RuntimeKeyTable buildRuntimeKeyTable()
{
    RuntimeKeyTable table{};
    setKeyCodes(table, in::kKeySpace, 32, 32, 32);
    setKeyCodes(table, in::kKeyApostrophe, 222, '\'', '"');
    setKeyCodes(table, in::kKeyComma, 188, ',', '<');
    setKeyCodes(table, in::kKeyMinus, 189, '-', '_');
    setKeyCodes(table, in::kKeyPeriod, 190, '.', '>');
    setKeyCodes(table, in::kKeySlash, 191, '/', '?');
    // The index is the digit on a US layout: 0 gives ')' and 2 gives '@'.
    constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit) {
        const auto code = static_cast<std::uint32_t>('0' + digit);
        // Key 2 has code and character 50, and character 64 ('@') with shift. Keypad 2 has key
        // code 98 but character 50 either way.
        setKeyCodes(table, in::kKey0 + digit, code, code, static_cast<std::uint32_t>(kShiftedDigits[digit]));
        setKeyCodes(table, in::kKeyKp0 + digit, 96 + static_cast<std::uint32_t>(digit), code, code);
    }
    setKeyCodes(table, in::kKeySemicolon, 186, ';', ':');
    setKeyCodes(table, in::kKeyEqual, 187, '=', '+');
    for (int letter = in::kKeyA; letter <= in::kKeyZ; ++letter) {
        const auto code = static_cast<std::uint32_t>(letter);
        // Relies on letter keys being numbered by their capital's ASCII code: A is 65, so it gives
        // 97 ('a') plain and 65 with shift.
        setKeyCodes(table, letter, code, code + 32, code);
    }
    setKeyCodes(table, in::kKeyLeftBracket, 219, '[', '{');
    setKeyCodes(table, in::kKeyBackslash, 220, '\\', '|');
    setKeyCodes(table, in::kKeyRightBracket, 221, ']', '}');
    setControlKeyCodes(table, in::kKeyEscape, 27);
    setControlKeyCodes(table, in::kKeyEnter, 13);
    setControlKeyCodes(table, in::kKeyTab, 9);
    setControlKeyCodes(table, in::kKeyBackspace, 8);
    setControlKeyCodes(table, in::kKeyInsert, 45);
    setControlKeyCodes(table, in::kKeyDelete, 46);
    setControlKeyCodes(table, in::kKeyRight, 39);
    setControlKeyCodes(table, in::kKeyLeft, 37);
    setControlKeyCodes(table, in::kKeyDown, 40);
    setControlKeyCodes(table, in::kKeyUp, 38);
    setControlKeyCodes(table, in::kKeyPageUp, 33);
    setControlKeyCodes(table, in::kKeyPageDown, 34);
    setControlKeyCodes(table, in::kKeyHome, 36);
    setControlKeyCodes(table, in::kKeyEnd, 35);
    setControlKeyCodes(table, in::kKeyCapsLock, 20);
    // F1 gets 112 and F15 gets 126.
    for (int function = 0; function < 15; ++function) {
        setControlKeyCodes(table, in::kKeyF1 + function, 112 + static_cast<std::uint32_t>(function));
    }
    // The keypad decimal key gives its key code as its character, not '.'.
    setControlKeyCodes(table, in::kKeyKpDecimal, 110);
    setKeyCodes(table, in::kKeyKpDivide, 111, '/', '/');
    setKeyCodes(table, in::kKeyKpMultiply, 106, '*', '*');
    setKeyCodes(table, in::kKeyKpSubtract, 109, '-', '-');
    setKeyCodes(table, in::kKeyKpAdd, 107, '+', '+');
    // Keypad enter has its own key code but the same character, 13, as the main enter key.
    setKeyCodes(table, in::kKeyKpEnter, 108, 13, 13);
    setKeyCodes(table, in::kKeyKpEqual, FLKeyboardEvent_impl::kNoKeyCode, '=', '=');
    // The left and right keys share a key code; keyLocationOf() tells them apart.
    for (const int shift : {in::kKeyLeftShift, in::kKeyRightShift}) setControlKeyCodes(table, shift, 16);
    for (const int control : {in::kKeyLeftControl, in::kKeyRightControl}) setControlKeyCodes(table, control, 17);
    for (const int alt : {in::kKeyLeftAlt, in::kKeyRightAlt}) setControlKeyCodes(table, alt, 18);
    return table;
}

constexpr RuntimeKeyTable kRuntimeKeyTable = buildRuntimeKeyTable();

// Any number may arrive from the window; one outside the table has no codes.
RuntimeKeyCodes runtimeKeyCodes(std::int32_t windowKey)
{
    // The test must come before the cast, which would turn a negative number into a huge index.
    if (windowKey < 0 || windowKey > in::kKeyLast) return {};
    return kRuntimeKeyTable[static_cast<std::size_t>(windowKey)];
}

} // namespace

const FLString FLKeyboardEvent_impl::kKeyDown("keyDown");
const FLString FLKeyboardEvent_impl::kKeyUp("keyUp");

FLKeyboardEvent_impl::FLKeyboardEvent_impl(FLString type, bool bubbles, bool cancelable)
    : FLEvent_impl(std::move(type), bubbles, cancelable)
{
}

FLString FLKeyboardEvent_impl::getClassName() const
{
    return FLString("KeyboardEvent");
}

flcore::fl_shared_ptr<FLEvent_impl> FLKeyboardEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLKeyboardEvent_impl>(*this);
}

// Leaves the type, phase and targets alone, so one event object can serve for several keys.
void FLKeyboardEvent_impl::setKey(std::int32_t windowKey, std::int32_t modifiers)
{
    altKey = (modifiers & in::kModAlt) != 0;
    charCode = charCodeOf(windowKey, modifiers);
    ctrlKey = (modifiers & in::kModControl) != 0;
    keyCode = keyCodeOf(windowKey);
    keyLocation = keyLocationOf(windowKey);
    shiftKey = (modifiers & in::kModShift) != 0;
    commandKey = (modifiers & in::kModSuper) != 0;
}

std::uint32_t FLKeyboardEvent_impl::keyCodeOf(std::int32_t windowKey)
{
    return runtimeKeyCodes(windowKey).keyCode;
}

// Only shift picks the second character; caps lock and control have no effect, so A with caps lock
// alone still gives 97.
std::uint32_t FLKeyboardEvent_impl::charCodeOf(std::int32_t windowKey, std::int32_t modifiers)
{
    const RuntimeKeyCodes codes = runtimeKeyCodes(windowKey);
    return (modifiers & in::kModShift) != 0 ? codes.shiftedCharCode : codes.charCode;
}

std::uint32_t FLKeyboardEvent_impl::keyLocationOf(std::int32_t windowKey)
{
    // These range tests rely on consecutive key numbers: keypad 0 to keypad equal, then shift to
    // super on the left and again on the right. The super keys get a location although the table
    // gives them no key code.
    if (windowKey >= in::kKeyKp0 && windowKey <= in::kKeyKpEqual) return kNumericKeypadLocation;
    if (windowKey >= in::kKeyLeftShift && windowKey <= in::kKeyLeftSuper) return kLeftLocation;
    if (windowKey >= in::kKeyRightShift && windowKey <= in::kKeyRightSuper) return kRightLocation;
    return kStandardLocation;
}

} // namespace dravel::fl::flash::events
