#pragma once
// Order record: the manager's sub-objects (the dispatch collision list's
// passes, the focus manager's updates, the font manager's update) name the
// per-frame steps the manager's update runs on them, so that the order of
// the update can be checked. Nothing is kept (and nothing allocated) unless a
// test installs a log.
#include <string>
#include <vector>

namespace tvn::gui {

// Null stops recording. The log must outlive the recording.
void installFrameStepLog(std::vector<std::string>* log);
void noteFrameStep(const char* step);

} // namespace tvn::gui
