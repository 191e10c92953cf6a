#pragma once
// GLFW's key codes, actions and modifier bits into the engine's (Keys.h),
// once, where the window's events arrive.
namespace dravel::fw::platform {

// kKeyUnknown for a key the engine does not know.
int translateKey(int glfwKey);
int translateAction(int glfwAction);
int translateModifiers(int glfwMods);

} // namespace dravel::fw::platform
