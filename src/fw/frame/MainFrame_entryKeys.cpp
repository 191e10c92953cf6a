// Engine keys to the engine keyboard codes 1-95 of the input object's key
// actions. 99 keys have a code; all others have none.
#include "dravel/fw/input/Keys.h"

#include <array>
#include <cstdint>

#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame {
namespace {

// Keys above the last have no code.
constexpr int kKeyLimit = input::kKeyLast + 1;

// Builds the table that keyboardCode reads, indexed by engine key. Left and right modifiers share
// a code, as do both Enter keys, so a code does not always lead back to one key.
constexpr std::array<uint8_t, kKeyLimit> makeKeyTable()
{
    // The braces zero every entry, and 0 means no code, so a key not set below needs no handling.
    std::array<uint8_t, kKeyLimit> table{};
    const auto set = [&table](int key, int code) { table[static_cast<std::size_t>(key)] = static_cast<uint8_t>(code); };
    // Both ends are included. The key constants from firstKey to lastKey must be consecutive, as
    // the code grows with the distance from firstKey.
    const auto range = [&set](int firstKey, int lastKey, int firstCode) {
        for (int key = firstKey; key <= lastKey; ++key) {
            set(key, firstCode + (key - firstKey));
        }
    };
    set(input::kKeyBackspace, 1);
    set(input::kKeyTab, 2);
    set(input::kKeyEnter, 3);
    set(input::kKeyKpEnter, 3);
    set(input::kKeyLeftShift, 4);
    set(input::kKeyRightShift, 4);
    set(input::kKeyLeftControl, 5);
    set(input::kKeyRightControl, 5);
    set(input::kKeyLeftAlt, 6);
    set(input::kKeyRightAlt, 6);
    set(input::kKeyPause, 7);
    set(input::kKeyCapsLock, 8);
    set(input::kKeyEscape, 9);
    set(input::kKeySpace, 10);
    set(input::kKeyPageUp, 11);
    set(input::kKeyPageDown, 12);
    set(input::kKeyEnd, 13);
    set(input::kKeyHome, 14);
    set(input::kKeyLeft, 15);
    set(input::kKeyUp, 16);
    set(input::kKeyRight, 17);
    set(input::kKeyDown, 18);
    set(input::kKeyInsert, 20);
    set(input::kKeyDelete, 21);
    range(input::kKey0, input::kKey9, 22);
    // The letters take 32 to 57: C lies two past A and gets 34.
    range(input::kKeyA, input::kKeyZ, 32);
    range(input::kKeyKp0, input::kKeyKp9, 58);
    set(input::kKeyKpMultiply, 68);
    set(input::kKeyKpAdd, 69);
    set(input::kKeyKpSubtract, 70);
    set(input::kKeyKpDecimal, 71);
    set(input::kKeyPeriod, 71);
    set(input::kKeyKpDivide, 72);
    set(input::kKeySlash, 72);
    // F1 to F12 take 73 to 84; no key gets 85.
    range(input::kKeyF1, input::kKeyF12, 73);
    set(input::kKeyScrollLock, 86);
    set(input::kKeySemicolon, 87);
    set(input::kKeyEqual, 88);
    set(input::kKeyComma, 89);
    set(input::kKeyMinus, 90);
    set(input::kKeyLeftBracket, 91);
    set(input::kKeyBackslash, 92);
    set(input::kKeyRightBracket, 93);
    set(input::kKeyGraveAccent, 94);
    set(input::kKeyApostrophe, 95);
    return table;
}

// Computed at compile time, so a key outside the table stops the build.
constexpr std::array<uint8_t, kKeyLimit> kKeyTable = makeKeyTable();

} // namespace

uint8_t MainFrameLocal::keyboardCode(int key)
{
    // The range test comes before the cast, which would turn -1 into a huge index.
    return key >= 0 && key < kKeyLimit ? kKeyTable[static_cast<std::size_t>(key)] : 0;
}

} // namespace dravel::fw::frame
