#pragma once
// Names the calling thread: the full name for log lines, and for debuggers a
// short form (the system keeps 15 bytes) that the caller chose to keep what
// tells threads apart.
#include <string_view>

namespace tvn::gui {

void setGuiThreadName(std::string_view fullName, std::string_view shortName);

} // namespace tvn::gui
