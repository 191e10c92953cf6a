#pragma once
// The engine input object: one per process, owning the keyboard, mouse and
// pad devices. It turns them into the game's key actions (codes with
// modifiers, exclusivity, long presses, analogue magnitudes), keeps the pad
// holds with their key layouts, feeds the pad device once per update and lets
// the pad drive the mouse cursor in mouse-pad mode.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dravel/fw/input/GamePad.h"
#include "dravel/fw/input/GamePadLayer.h"
#include "dravel/fw/input/KeyboardDevice.h"
#include "dravel/fw/input/MouseDevice.h"
#include "dravel/fw/io/hid/PadKeyLayout.h"

namespace dravel::fw::io::hid {
class IInputSysCallback;
}

namespace dravel::fw::input {

class InputHost;

// Input codes: 1-95 keyboard keys, 100-104 mouse buttons, 105-139 pad state
// bits, 150-157 stick directions; everything else never matches.
namespace code {
constexpr int kMouseFirst = 100;
constexpr int kMouseLast = 104;
constexpr int kPadHighFirst = 105; // pad bits 17-31 (bit = code - 88)
constexpr int kPadFirst = 120;     // pad bits 0-19 (bit = code - 120)
constexpr int kPadLast = 139;
constexpr int kLeftTrigger = 130;
constexpr int kRightTrigger = 131;
constexpr int kStickFirst = 150; // LX-, LX+, LY-, LY+, RX-, RX+, RY-, RY+
constexpr int kStickLast = 157;
} // namespace code

// Keyboard modifier mask.
constexpr int kModifierShift = 1;
constexpr int kModifierAlt = 2;
constexpr int kModifierControl = 4;

// One key action: up to five codes, each with the modifiers that must be held
// with it; the action's value when one matches.
struct KeyAction {
    static constexpr int kSlotCount = 5;
    std::array<int32_t, kSlotCount> codes{};
    std::array<int32_t, kSlotCount> modifiers{};
    int32_t value = 0;
    // `value` during the one update in which a long press completes.
    int32_t longPressValue = 0;
    float longPressTime = 0.5f;
    float heldTime = 0.0f;
    uint8_t longPressFired = 0;
    uint8_t exclusivePad = 0;
    uint8_t exclusiveKeyboard = 0;
    uint8_t exclusiveMouse = 0;
    uint8_t digitalOnly = 0;
};

// The nine outputs of getDigitalState: the ORed action values of the four
// state sets, the long-press values, and the stick axes in hundredths.
struct DigitalState {
    int on = 0;
    int trigger = 0;
    int release = 0;
    int repeat = 0;
    int longPress = 0;
    int leftX = 0;
    int leftY = 0;
    int rightX = 0;
    int rightY = 0;
};

class Input {
public:
    // Input device kinds reported to the GUI.
    static constexpr int kDeviceKindPad = 1;
    static constexpr int kDeviceKindMouseKeyboard = 7;
    static constexpr int kOwnActionCount = 32;
    // The own-table entries the digital state ORs over.
    static constexpr int kDigitalActionCount = 28;
    // Pad state masks that press mouse buttons 0, 1 and 2 in mouse-pad mode.
    static constexpr std::array<uint32_t, 3> kPadMouseButtonMasks = {32, 64, 128};
    static constexpr float kPadCursorScale = 1.0f / 860.0f;
    static constexpr float kPadCursorSpeed = 24.0f;
    // Holds 0, 2 and 4: both hands and the two horizontal halves.
    static constexpr uint32_t kEngineValidPadHolds = 0x15;

    // Makes the instance when there is none; returns it.
    static Input* createInstance();
    // The instance, or null before createInstance / after destroyInstance.
    static Input* getInstance();
    static void destroyInstance();

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Creates the own action table with the default actions; the devices
    // take input from then on.
    bool initialize();
    bool isActive() const { return initialized_; }
    // The own table exists or the game has set a table.
    bool hasActionTable() const { return !ownActions_.empty() || !actions_.empty(); }

    KeyboardDevice& keyboard() { return keyboard_; }
    const KeyboardDevice& keyboard() const { return keyboard_; }
    MouseDevice& mouse() { return mouse_; }
    const MouseDevice& mouse() const { return mouse_; }
    GamePad& pad() { return pad_; }
    const GamePad& pad() const { return pad_; }
    GamePadLayer& padLayer() { return padLayer_; }

    // --- Key actions ---------------------------------------------------------
    // The game's current table (copied); the exclusive flags are rebuilt.
    void setActionTable(std::span<const KeyAction> actions);
    std::span<const KeyAction> actionTable() const { return actions_; }
    // The own table's 32 default entries.
    void setDefaultKeyActions();
    std::span<const KeyAction> ownActionTable() const { return ownActions_; }
    // Entry n of the current or the own table becomes `action`; false (and
    // nothing changes) when the table has no entry n. The current table's
    // exclusive flags stay as they were until rebuildActionIndex.
    bool setAction(int n, const KeyAction& action);
    bool setOwnAction(int n, const KeyAction& action);
    // Recomputes the exclusive flags of the current table.
    void rebuildActionIndex();
    // On by default: codes shared with other modifiers must match exactly.
    void setExclusiveMatching(bool on) { exclusiveMatching_ = on; }
    // The game's input lock: actions and the digital state lock together.
    void setInputLocked(bool locked);
    bool isInputLocked() const { return actionsLocked_; }

    // One action in one state set: its value, an analogue magnitude, or 0.
    int isOn(const KeyAction& action, bool analog) const;
    int isTrigger(const KeyAction& action, bool analog) const;
    int isRelease(const KeyAction& action, bool analog) const;
    int isRepeat(const KeyAction& action, bool analog) const;
    // Entry n of the current table (analogue); 0 outside the table, while
    // blocked or while locked.
    int isActionOn(int n) const;
    int isActionTrigger(int n) const;
    // A raw code's held or just-pressed state; still answered during a block
    // while the actions are locked.
    bool isCodeOn(int code) const;
    bool isCodeTrigger(int code) const;
    // Kinds 0-2 mouse coordinates, 3-8 stick axes and triggers × 100.
    int getAxisValue(int kind) const;
    bool isAnyInput() const;
    bool isPadOrAxisActive() const;
    bool isKeyboardOrMouseActive() const;
    DigitalState getDigitalState() const;
    int modifiers() const { return modifiers_; }
    uint32_t resolvedPadState() const { return resolvedPad_; }

    // --- Per-frame steps -----------------------------------------------------
    // Updates keyboard and mouse, activity, modifiers, the resolved pad state,
    // long presses and the mouse-pad switch. True when key or mouse input was
    // seen (an event, a repeat, a button bit, a cursor move).
    bool update(float dt);
    // Clears the one-frame bits of both devices.
    void endFrame();
    // No key, button or pad input stays held.
    void clearState();

    // Called, in the order added, after an update that saw input.
    using ChangeListener = std::function<void()>;
    void addChangeListener(ChangeListener listener) { changeListeners_.push_back(std::move(listener)); }
    void notifyChange();

    // --- Mouse-pad mode ------------------------------------------------------
    void setMousePadMode(bool on) { mousePad_ = on; }
    bool isMousePadMode() const { return mousePad_; }
    void setMousePadAutoSwitch(bool on) { mousePadAutoSwitch_ = on; }
    bool isMousePadAutoSwitch() const { return mousePadAutoSwitch_; }
    // Set by the pad processing from the frame's block condition.
    bool isBlocked() const { return blocked_; }
    void setBlocked(bool blocked) { blocked_ = blocked; }
    // The frame that the pad's masks and cursor go to; null: nobody.
    void setHost(InputHost* host);

    // --- Pads, holds and key layouts -----------------------------------------
    // Set while some joystick slot holds a pad.
    bool isPadPresent() const { return padPresent_; }
    void setPadPresent(bool present) { padPresent_ = present; }
    // The slot of the pad in use, -1 without a pad.
    int currentPad() const { return padPresent_ ? pad_.joystickIndex() : -1; }
    // Slots whose pad is read the XInput way (bit n: slot n); kept by the pad
    // poll for the pad state display.
    void setXInputSlots(uint32_t mask) { xinputSlots_ = mask; }
    int deviceKind() const { return pad_.isActive() ? kDeviceKindPad : kDeviceKindMouseKeyboard; }

    static io::hid::PadKeyLayout makePadKeyLayout(int preset);
    // False when the name is taken; null holds take the default's.
    bool addPadHoldLayout(const std::string& name, const io::hid::PadHoldLayout& layout);
    bool addPadLayoutName(const std::string& name);
    bool hasPadLayoutName(const std::string& name) const { return padLayoutNames_.count(name) != 0; }
    // The layout registered under `name`; null when none is.
    std::shared_ptr<const io::hid::PadHoldLayout> findPadHoldLayout(const std::string& name) const;
    // Selects the layout registered under `name` (the default when none is).
    void setPadHoldLayoutName(const std::string& name);
    const std::string& padHoldLayoutName() const { return currentLayoutName_; }
    void selectPadHoldLayout();
    // Set while the game plays with one pad layout for every hold.
    void setSingleLayout(bool single) { singleLayout_ = single; }
    bool isSingleLayout() const { return singleLayout_; }
    void setValidPadHold(uint32_t mask);
    uint32_t validPadHold() const { return validHoldMask_; }
    int currentPadHold() const { return currentHold_; }
    // Switches the current pad hold when the hold is valid and no listener
    // refuses; the listeners then hear of the change.
    bool changeCurrentPadHold(int hold);
    // One pad update from the pad poll: the device, then the pad's cursor,
    // wheel and mouse buttons in mouse-pad mode.
    void updatePad(int slot, float dt, int buttonCount, const uint8_t* buttons, int axisCount, const float* axes,
                   bool blocked, int hold);
    // The pad state of `slot` as on-screen debug text.
    void printPadState(int slot) const;

    // The pads' end of frame: the per-frame axis values start at 0 again and
    // the pad layer takes the pad's state.
    void stepPadLayer();
    // Axis values that hold for one frame only (cleared by stepPadLayer).
    std::array<float, 2> frameAxes{};

    // Listeners in the order added; removeListener drops the first match.
    void addListener(io::hid::IInputSysCallback* listener);
    void removeListener(io::hid::IInputSysCallback* listener);

private:
    enum class StateSet { On, Trigger, Release, Repeat };
    static std::shared_ptr<io::hid::PadHoldLayout> makeDefaultHoldLayout();
    int evaluate(const KeyAction& action, bool analog, StateSet set) const;
    void updateModifiers();
    void updateResolvedPadState();
    void updateLongPresses(float dt);
    void updateMousePadSwitch();
    void movePadCursor();
    const io::hid::PadKeyLayout* keyLayoutOfHold(int hold) const;

    KeyboardDevice keyboard_;
    MouseDevice mouse_;
    GamePad pad_;
    GamePadLayer padLayer_;
    std::vector<KeyAction> actions_;
    std::vector<KeyAction> ownActions_;
    std::map<std::string, std::shared_ptr<io::hid::PadHoldLayout>> padHoldLayouts_;
    std::string currentLayoutName_;
    std::shared_ptr<io::hid::PadHoldLayout> defaultHoldLayout_;
    std::shared_ptr<io::hid::PadHoldLayout> currentHoldLayout_;
    int appliedHold_ = 0;
    std::map<std::string, std::pair<int, int>> padLayoutNames_;
    int modifiers_ = 0;
    uint32_t resolvedPad_ = 0;
    bool padAxisMoved_ = false;
    bool mouseMoved_ = false;
    bool anyKey_ = false;
    bool padButtonActive_ = false;
    bool mouseButtonActive_ = false;
    bool mousePad_ = false;
    bool mousePadAutoSwitch_ = false;
    bool padRawInput_ = false;
    bool padPresent_ = false;
    bool blocked_ = false;
    bool exclusiveMatching_ = true;
    bool actionsLocked_ = false;
    bool digitalLocked_ = false;
    bool initialized_ = false;
    bool singleLayout_ = false;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    uint32_t xinputSlots_ = 0;
    int currentHold_ = 0;
    uint32_t validHoldMask_ = 1;
    InputHost* host_ = nullptr;
    std::vector<io::hid::IInputSysCallback*> listeners_;
    std::vector<ChangeListener> changeListeners_;
};

} // namespace dravel::fw::input
