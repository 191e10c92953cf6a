#pragma once
// The game's two binding tables: the story table (key modes 0 and 1) and the
// menu table (key modes 2 to 6), each an ascending map from action number to
// the engine binding the mode puts there. Codes stand in the order the
// screens list them, the pad code first.
#include <cstdint>
#include <map>

#include "dravel/fw/input/Input.h"

namespace mirel::app::input {

using BindingTable = std::map<std::int32_t, dravel::fw::input::KeyAction>;

// The table of `mode` with the decide keys (Z, Enter, Space) on the face
// button whose GUI input bit is `decideBit` (0x40 face down, 0x20 face right)
// and the cancel keys on the other one. Modes 0 and 1 give the story table,
// 2 to 6 the menu table; another mode gives the menu table's common part.
BindingTable bindingTableOf(std::uint8_t mode, std::uint32_t decideBit);

} // namespace mirel::app::input
