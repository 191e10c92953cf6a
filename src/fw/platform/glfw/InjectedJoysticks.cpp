/*
 * Answers the joystick layer's questions from a table with one entry per index, holding nothing, a
 * gamepad state or a plain joystick. The setters replace an entry whole, so giving an index a
 * gamepad drops its plain joystick and the reverse. The reads share that table and leave the
 * caller's record untouched when they fail.
 */
#include "fw/platform/glfw/InjectedJoysticks.h"

namespace glfwp {
namespace {

bool isIndex(int joy)
{
    return joy >= 0 && joy < InjectedJoysticks::kJoystickCount;
}

} // namespace

bool InjectedJoysticks::setGamepad(int joy, const XInputState& state)
{
    if (!isIndex(joy)) {
        return false;
    }
    entries_[joy] = state;
    return true;
}

bool InjectedJoysticks::setJoystick(int joy, const JoystickPosition& position, const JoystickCaps& caps)
{
    if (!isIndex(joy)) {
        return false;
    }
    entries_[joy] = Joystick{position, caps};
    return true;
}

void InjectedJoysticks::remove(int joy)
{
    if (isIndex(joy)) {
        entries_[joy] = std::monostate{};
    }
}

void InjectedJoysticks::clear()
{
    entries_.fill(std::monostate{});
}

std::optional<XInputState> InjectedJoysticks::xinputState(int joy)
{
    if (!isIndex(joy)) {
        return std::nullopt;
    }
    if (const XInputState* state = std::get_if<XInputState>(&entries_[joy])) {
        return *state;
    }
    return std::nullopt;
}

// Null covers a bad index, an empty entry and a gamepad entry alike, so both record reads fail the
// same way.
const InjectedJoysticks::Joystick* InjectedJoysticks::joystick(int joy) const
{
    return isIndex(joy) ? std::get_if<Joystick>(&entries_[joy]) : nullptr;
}

bool InjectedJoysticks::readPosition(int joy, JoystickPosition& position)
{
    const Joystick* found = joystick(joy);
    if (found == nullptr) {
        return false;
    }
    // The flags are the caller's request; the set record's own are not used.
    for (size_t i = 0; i < position.axes.size(); ++i) {
        // Axis i belongs to flag bit i: kReturnR, 0x08, selects axes[3]. Fields not asked for keep
        // the caller's values.
        if ((position.flags & (1u << i)) != 0) {
            position.axes[i] = found->position.axes[i];
        }
    }
    if ((position.flags & kReturnButtons) != 0) {
        position.buttons = found->position.buttons;
    }
    if ((position.flags & kReturnPov) != 0) {
        position.pov = found->position.pov;
    }
    return true;
}

bool InjectedJoysticks::readCaps(int joy, JoystickCaps& caps)
{
    const Joystick* found = joystick(joy);
    if (found == nullptr) {
        return false;
    }
    caps = found->caps;
    return true;
}

} // namespace glfwp
