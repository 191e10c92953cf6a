/*
 * Turns a key's spelled name into its keyboard code. Irregular names come from a table, while
 * digits, letters, keypad digits and function keys are computed from the first code of their run.
 * Matching is exact and case-sensitive, and a name that fits none of these gives an empty result.
 */
#include "KeyNames.h"

#include <array>

namespace input_probe {
namespace {

struct Named {
    std::string_view name;
    int code;
};

// Codes 19 and 85 belong to no key. Keypad Enter, decimal and divide share
// their codes with Enter, period and slash.
constexpr std::array<Named, 38> kNamed = {{
    {"Backspace", 1},     {"Tab", 2},          {"Enter", 3},       {"KpEnter", 3},      {"Shift", 4},
    {"Ctrl", 5},          {"Alt", 6},          {"Pause", 7},       {"CapsLock", 8},     {"Escape", 9},
    {"Space", 10},        {"PageUp", 11},      {"PageDown", 12},   {"End", 13},         {"Home", 14},
    {"Left", 15},         {"Up", 16},          {"Right", 17},      {"Down", 18},        {"Insert", 20},
    {"Delete", 21},       {"KpMultiply", 68},  {"KpAdd", 69},      {"KpSubtract", 70},  {"Period", 71},
    {"KpDecimal", 71},    {"Slash", 72},       {"KpDivide", 72},   {"ScrollLock", 86},  {"Semicolon", 87},
    {"Equal", 88},        {"Comma", 89},       {"Minus", 90},      {"LeftBracket", 91}, {"Backslash", 92},
    {"RightBracket", 93}, {"GraveAccent", 94}, {"Apostrophe", 95},
}};

// Each run is contiguous: digits take 22 to 31, letters 32 to 57, keypad digits 58 to 67 and
// function keys 73 to 84.
constexpr int kDigitFirst = 22;
constexpr int kLetterFirst = 32;
constexpr int kKeypadDigitFirst = 58;
constexpr int kFunctionFirst = 73;
constexpr int kFunctionCount = 12;

// The one- or two-digit number that ends `text` after `prefix` ("F05" and
// "Kp-1" are no key names), or -1.
int numberAfter(std::string_view text, std::string_view prefix)
{
    // A bare prefix is refused here, so at least one character is left to read.
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) {
        return -1;
    }
    const std::string_view digits = text.substr(prefix.size());
    // At most two digits pass, so the value cannot exceed 99. A lone "0" is allowed, which "Kp0"
    // needs.
    if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) {
        return -1;
    }
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<int> keyCode(std::string_view name)
{
    for (const Named& entry : kNamed) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return kDigitFirst + (name[0] - '0');
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        return kLetterFirst + (name[0] - 'A');
    }
    // Names such as "KpAdd" were already found in the table. "Kp7" gives 58 + 7 = 65, while "Kp12"
    // parses as 12 and is refused by the range.
    if (const int digit = numberAfter(name, "Kp"); digit >= 0 && digit <= 9) {
        return kKeypadDigitFirst + digit;
    }
    // Function keys count from 1, hence the - 1: "F5" gives 73 + 5 - 1 = 77.
    if (const int number = numberAfter(name, "F"); number >= 1 && number <= kFunctionCount) {
        return kFunctionFirst + number - 1;
    }
    return std::nullopt;
}

} // namespace input_probe
