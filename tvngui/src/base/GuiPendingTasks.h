#pragma once
// What the lower floors ask of the GUI system's task queues without
// knowing the system: defined beside the system, it answers false while no
// system lives.
#include <cstdint>

namespace tvn::gui::detail {

// Whether the system's queue `queue` holds tasks.
bool frameworkHasPendingTasks(std::int32_t queue);

} // namespace tvn::gui::detail
