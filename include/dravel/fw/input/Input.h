#pragma once
// The engine input object: one per process, owning the keyboard, mouse and
// pad devices, the pad-hold state and the listeners that hear of hold
// changes.
//
// Stand-in: the key-action table (actions, modifiers, long presses, the
// default bindings), the keyboard translation table, the pad-hold layouts and
// the pad processing plug in here. Until then only the key-action count is
// kept, which is all the input reset and the end of frame ask about, and a
// pad's debug text is one line naming it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dravel/fw/input/GamePad.h"
#include "dravel/fw/input/GamePadLayer.h"
#include "dravel/fw/input/KeyboardDevice.h"
#include "dravel/fw/input/MouseDevice.h"

namespace dravel::fw::io::hid {
class IInputSysCallback;
}

namespace dravel::fw::input {

class Input {
public:
    // Input device kinds reported to the GUI.
    static constexpr int kDeviceKindPad = 1;
    static constexpr int kDeviceKindMouseKeyboard = 7;

    // Makes the instance when there is none; returns it.
    static Input* createInstance();
    // The instance, or null before createInstance / after destroyInstance.
    static Input* getInstance();
    static void destroyInstance();

    // Makes the input usable (the devices start taking input).
    bool initialize();
    // Created and initialised.
    bool isActive() const { return initialized_; }

    KeyboardDevice& keyboard() { return keyboard_; }
    MouseDevice& mouse() { return mouse_; }
    GamePad& pad() { return pad_; }
    GamePadLayer& padLayer() { return padLayer_; }

    void setKeyActionCount(int count) { keyActionCount_ = count; }
    bool hasKeyActionsOrTranslation() const { return keyActionCount_ > 0; }

    // Per frame, when there are key actions: updates the keyboard and mouse
    // devices. True when key or mouse input was seen (an event, a repeat, a
    // button or wheel bit, a cursor move).
    bool update(float dt);
    // The engine frame's end of update: clears the one-frame bits of both
    // devices when there are key actions.
    void endFrame();
    // Input reset: no key, button or pad input stays held. Nothing when there
    // are no key actions.
    void clearState();

    // Called, in the order added, after an update that saw input.
    using ChangeListener = std::function<void()>;
    void addChangeListener(ChangeListener listener) { changeListeners_.push_back(std::move(listener)); }
    void notifyChange();

    // The slot of the pad in use, -1 without a pad.
    int currentPad() const { return padPresent ? pad_.boundSlot : -1; }
    // The debug text of the devices for `pad` (-1: no pad), one line each.
    std::vector<std::string> deviceLines(int pad) const;
    // The pads' end of frame: the per-frame axis values start at 0 again and
    // the pad layer takes the pad's state.
    void stepPadLayer();

    // Listeners in the order added; removeListener drops the first match.
    void addListener(io::hid::IInputSysCallback* listener);
    void removeListener(io::hid::IInputSysCallback* listener);
    // Switches the current pad hold when the hold is valid and no listener
    // refuses; the listeners then hear of the change.
    bool changeCurrentPadHold(int hold);

    int deviceKind() const { return pad_.active ? kDeviceKindPad : kDeviceKindMouseKeyboard; }

    // Set while some joystick slot holds a pad.
    bool padPresent = false;
    // 0 = both hands, 1-4 one half.
    int currentHold = 0;
    // Bit n set when hold n may be used.
    uint32_t validHoldMask = 1;
    // The pad drives the mouse cursor, and switches to it automatically.
    bool mousepad = false;
    bool autoswitchMousepad = false;
    // Axis values that hold for one frame only (cleared by stepPadLayer).
    std::array<float, 2> frameAxes{};

private:
    KeyboardDevice keyboard_;
    MouseDevice mouse_;
    GamePad pad_;
    GamePadLayer padLayer_;
    std::vector<ChangeListener> changeListeners_;
    int keyActionCount_ = 0;
    bool initialized_ = false;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    std::vector<io::hid::IInputSysCallback*> listeners_;
};

} // namespace dravel::fw::input
