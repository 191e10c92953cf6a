#pragma once
// The window's event callbacks, registered by createMainWindow.
struct GLFWwindow;

namespace dravel::fw::platform::detail {

void registerWindowCallbacks(GLFWwindow* window);
void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);

} // namespace dravel::fw::platform::detail
