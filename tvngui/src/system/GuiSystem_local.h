#pragma once
// What the framework's own code (texture manager, font creator, buttons)
// reaches the GUI system through: set while the system lives, null before
// and after.
#include <cstdint>

namespace tvn::gui {

class GuiSystem;

namespace detail {

GuiSystem* frameworkSystem();
// Whether the system's queue `queue` holds tasks; false without a system.
bool frameworkHasPendingTasks(std::int32_t queue);

} // namespace detail
} // namespace tvn::gui
