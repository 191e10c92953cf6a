#pragma once
// A small key map for the engine's own tests, which do not link the game:
// an action table, one pad hold layout and the valid holds, set up the way
// the game's key map sets them for a screen mode.
#include "dravel/fw/input/Input.h"

namespace dravel::test {

// Entries of the test table: decide (Enter or the pad's face-down button,
// value 1), cancel (Escape or the face-right button, value 2), and the left
// stick pushed right (analogue, value 100).
constexpr int kTestDecide = 0;
constexpr int kTestCancel = 1;
constexpr int kTestStickRight = 2;

inline void applyTestGameKeyMap(fw::input::Input& input)
{
    fw::input::KeyAction decide;
    decide.codes = {3, 126};
    decide.value = 1;
    fw::input::KeyAction cancel;
    cancel.codes = {9, 125};
    cancel.value = 2;
    fw::input::KeyAction stick;
    stick.codes = {151};
    stick.value = 100;
    const fw::input::KeyAction table[] = {decide, cancel, stick};
    input.setActionTable(table);

    // Both hands take the engine's preset; the halves keep the defaults.
    fw::io::hid::PadHoldLayout layout;
    layout.holds[0] = std::make_shared<fw::io::hid::PadKeyLayout>(fw::input::Input::makePadKeyLayout(0));
    input.addPadHoldLayout("test", layout);
    input.setPadHoldLayoutName("test");
    input.setValidPadHold(fw::input::Input::kEngineValidPadHolds);
}

} // namespace dravel::test
