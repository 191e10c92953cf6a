#pragma once
// The joystick layer's backend over GLFW: a joystick with a gamepad mapping
// answers as a gamepad, any joystick as a plain one. Needs glfwInit.
#include "fw/platform/glfw/JoystickBackend.h"

namespace glfwp {

class GlfwJoysticks final : public JoystickBackend {
public:
    std::optional<XInputState> xinputState(int joy) override;
    int joystickCount() override;
    bool readPosition(int joy, JoystickPosition& position) override;
    bool readCaps(int joy, JoystickCaps& caps) override;
    uint64_t milliseconds() override;
};

} // namespace glfwp
