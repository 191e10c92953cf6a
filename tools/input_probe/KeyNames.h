#pragma once
// Names of the Input's keyboard codes (1-95) as the probe's command line
// spells them: "Enter", "Ctrl", "A", "7", "F5", "Kp8", "Comma" ...
#include <optional>
#include <string_view>

namespace input_probe {

// The keyboard code of `name` (exact spelling), or nothing.
std::optional<int> keyCode(std::string_view name);

} // namespace input_probe
