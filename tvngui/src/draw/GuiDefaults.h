#pragma once
// Shared constant values of the GUI draw code and the game's static tables.
#include <cstdint>

#include "GuiDrawTypes.h"

namespace tvn::gui::GuiDefaults {

// The whole texture: (0, 1, 1, 0).
const GuiUvRect& fullUvRect();
// The value for "no id" in static tables: -1.
std::int32_t& invalidId();

} // namespace tvn::gui::GuiDefaults
