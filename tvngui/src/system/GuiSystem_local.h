#pragma once
// What the framework's own code (texture manager, font creator, buttons)
// reaches the GUI system through: set while the system lives, null before
// and after. The lower floors ask its task queues through
// base/GuiPendingTasks.h.

namespace tvn::gui {

class GuiSystem;

namespace detail {

GuiSystem* frameworkSystem();

} // namespace detail
} // namespace tvn::gui
