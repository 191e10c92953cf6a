#pragma once
// Order record: the manager's sub-objects name themselves here as they are
// destroyed, so that the manager's release order can be checked. Nothing is
// kept unless a test installs a log.
#include <string>
#include <vector>

namespace tvn::gui {

// Null stops recording. The log must outlive the recording.
void installTeardownLog(std::vector<std::string>* log);
void noteTeardown(const char* what);

} // namespace tvn::gui
