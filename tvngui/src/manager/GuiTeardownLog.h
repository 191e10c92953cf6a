#pragma once
// Stand-in record: the manager's sub-object stand-ins name themselves here
// as they are destroyed, so that the manager's release order can be
// checked. Nothing is kept unless a test installs a log; the real sub-objects
// that replace the stand-ins do not take part.
#include <string>
#include <vector>

namespace tvn::gui {

// Null stops recording. The log must outlive the recording.
void installTeardownLog(std::vector<std::string>* log);
void noteTeardown(const char* what);

} // namespace tvn::gui
