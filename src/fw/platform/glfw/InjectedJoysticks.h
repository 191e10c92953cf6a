#pragma once
// A joystick backend over records set by hand, for tests and tools that drive
// the joystick layer without a device or a display: per index a gamepad state
// or a plain joystick's position and capabilities, and a clock that moves only
// when set.
#include <array>
#include <variant>

#include "fw/platform/glfw/JoystickBackend.h"

namespace glfwp {

class InjectedJoysticks final : public JoystickBackend {
public:
    // As many indices as GLFW numbers.
    static constexpr int kJoystickCount = 16;

    // A gamepad answers only the gamepad question, a plain joystick only the
    // position and capability reads (the flags of `position` are ignored: the
    // reader says what it asks for). False when `joy` is not an index.
    bool setGamepad(int joy, const XInputState& state);
    bool setJoystick(int joy, const JoystickPosition& position, const JoystickCaps& caps);
    void remove(int joy);
    void clear();
    void setMilliseconds(uint64_t now) { now_ = now; }

    std::optional<XInputState> xinputState(int joy) override;
    int joystickCount() override { return kJoystickCount; }
    bool readPosition(int joy, JoystickPosition& position) override;
    bool readCaps(int joy, JoystickCaps& caps) override;
    uint64_t milliseconds() override { return now_; }

private:
    struct Joystick {
        JoystickPosition position;
        JoystickCaps caps;
    };
    using Entry = std::variant<std::monostate, XInputState, Joystick>;

    const Joystick* joystick(int joy) const;

    std::array<Entry, kJoystickCount> entries_{};
    uint64_t now_ = 0;
};

} // namespace glfwp
