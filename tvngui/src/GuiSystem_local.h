#pragma once
// What the framework's own code (texture manager, font creator, buttons)
// reaches the GUI system through: set while the system lives, null before
// and after.
namespace tvn::gui {

class GuiSystem;

namespace detail {

GuiSystem* frameworkSystem();

} // namespace detail
} // namespace tvn::gui
