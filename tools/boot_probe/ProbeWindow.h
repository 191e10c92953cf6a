#pragma once
// What the probe does to the window as a person at the desk would: key
// presses through the window layer's key entry, clicks, and the window's
// size.
namespace boot_probe {

// A press (or release) of the GLFW key `glfwKey`: through the window's key
// callback when the desktop window runs, else translated into the host's
// window event queue as that callback would.
void sendKey(int glfwKey, bool pressed);

// The pointer moved to window point (x, y) and a button (0 left, 1 right)
// pressed (or released) there, queued as the window's pointer callbacks
// queue them.
void sendClick(int x, int y, int button, bool pressed);

// Leaves fullscreen and gives the desktop window a client area of
// `width` x `height`; false without a desktop window.
bool resizeWindow(int width, int height);

} // namespace boot_probe
