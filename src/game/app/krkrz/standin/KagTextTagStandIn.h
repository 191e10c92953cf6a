#pragma once
// What the text and page tags need of subsystems not yet in this tree, each
// in its least form: plain state that the tags read and write and that the
// real owner takes over.
#include <cstdint>
#include <string>
#include <vector>

namespace mirel::app::krkrz::TextTagStandIn {

// Stand-in: the configuration's two line-waits-off bytes plug in here: line
// waits end at once on read text (`read` true) or on unread text.
bool lineWaitsOff(bool read);
void setLineWaitsOff(bool read, bool on);

// Stand-in: the scenario runtime's preloaded scenario list plugs in here;
// empty until the preloading lands.
std::vector<std::string>& preloadedScenarios();

// Stand-in: the effect manager's staff roll plugs in here. The start makes
// the overlay active (its roll object), which it stays until closed.
void startStaffRoll();
bool hasStaffRollObject();
void closeStaffRoll();

// Back to the start values (tests).
void reset();

} // namespace mirel::app::krkrz::TextTagStandIn
