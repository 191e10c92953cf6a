#pragma once
// The pad device: once per frame it takes one pad's raw buttons and axes,
// rebuilds them through the key layout of the current hold, maps them into
// logical buttons and axes by pad type, raw layout and the player's stored
// assignment, shapes triggers, applies the dead zone and auto-repeat, and
// reports four logical masks (held, newly pressed, released, repeated).
#include <array>
#include <cstdint>

#include "dravel/fw/input/RepeatTimer.h"
#include "dravel/fw/input/PadListener.h"
#include "dravel/fw/io/hid/PadKeyLayout.h"

namespace dravel::fw::input {

class GamePad {
public:
    static constexpr int kButtonCount = 28;
    static constexpr int kAxisCount = 6;
    static constexpr int kStickCount = 4;
    // Pad types: 0 identity maps, 1 and 2 fixed tables, 3 (and any other
    // value) maps derived from the counts and the stored assignment; 5 reads
    // the stored type first.
    static constexpr int kDefaultPadType = 3;
    static constexpr int kStoredPadType = 5;
    // Raw layouts, chosen by the pad poll from the product id (4 is set by
    // setPadType for an unlisted pad with five axes).
    static constexpr int kRawLayoutLogical = 0;
    static constexpr int kRawLayoutSharedTriggers = 1;
    static constexpr int kRawLayoutUnlisted = 3;
    static constexpr int kRawLayoutFiveAxes = 4;
    static constexpr int kRawLayoutXInput = 6;
    // A map entry that selects nothing.
    static constexpr uint8_t kUnassigned = 255;
    // Save database keys of the stored assignment.
    static constexpr const char* kPadTypeKey = "sys_game_pad_name";
    static constexpr const char* kButtonGroupKeyPrefix = "sys_game_pad_button_index_";
    // Stick bits of the logical masks (LX, LY, RX, RY deflected).
    static constexpr uint32_t kStickMaskBits[kStickCount] = {0x100000, 0x200000, 0x400000, 0x800000};

    GamePad();

    // Not owned; null stops the notifications.
    void setListener(PadListener* listener) { listener_ = listener; }

    // Selects a pad type and derives the maps (kStoredPadType reads the
    // stored type, default kDefaultPadType). Resets the state.
    void setPadType(int type);
    // Writes button map entries 8·group … 8·group+7 (at most 27) to the
    // stored assignment of `group` (0-3).
    void saveButtonMap(int group) const;

    // One pad update: dt in seconds, raw buttons (non-zero = pressed) and raw
    // axes (-1 … 1); counts above 28 buttons and 6 axes are cut. `layout` may
    // be null. Stores the raw input, updates the masks and notifies.
    void update(float dt, int buttonCount, const uint8_t* buttons, int axisCount, const float* axes,
                const io::hid::PadKeyLayout* layout);
    // update with dt 0 over the stored raw input, through `layout`.
    void updateFromJoystick(const io::hid::PadKeyLayout* layout);
    // The key layout's evaluation over raw input into arrays of the same
    // counts (n buttons, m axes; at most 28 and 6).
    void applyKeyLayout(const io::hid::PadKeyLayout& layout, int n, const uint8_t* buttons, uint8_t* outButtons, int m,
                        const float* axes, float* outAxes) const;
    // Zeroes masks, raw and stick bit sets, repeat countdowns and axis values.
    void resetState();

    // One bit of a logical mask for the analogue codes: 0-3 the stick bits,
    // 4 the right trigger (0x800), 5 the left trigger (0x400); else false.
    bool isAnalogTrigger(int code) const;
    bool isAnalogOn(int code) const;
    bool isAnalogRelease(int code) const;
    bool isAnalogRepeat(int code) const;
    // The stored raw input holds a d-pad, button 4, 6 or 10 or a left stick
    // deflection; changes nothing.
    bool hasNavigationInput() const;

    uint32_t onMask() const { return onMask_; }
    uint32_t triggerMask() const { return triggerMask_; }
    uint32_t releaseMask() const { return releaseMask_; }
    uint32_t repeatMask() const { return repeatMask_; }
    // Raw buttons pressed in the last update (bit n: raw button n).
    uint32_t rawPressedMask() const { return rawNew_; }
    // Logical axes after shaping and dead zone: LX, LY, RX, RY (vertical
    // positive downwards), then axes 4 and 5 (the triggers, 0 … 1).
    float axis(int index) const { return index >= 0 && index < kAxisCount ? axes_[index] : 0.0f; }
    const std::array<float, kAxisCount>& axes() const { return axes_; }
    float deadZone() const { return deadZone_; }
    float triggerThreshold() const { return triggerThreshold_; }

    int padType() const { return padType_; }
    int rawLayout() const { return rawLayout_; }
    void setRawLayout(int rawLayout) { rawLayout_ = rawLayout; }
    bool isUserMapped() const { return userMapped_; }
    int rawButtonCount() const { return rawButtonCount_; }
    int rawAxisCount() const { return rawAxisCount_; }

    uint8_t buttonMap(int logical) const;
    uint8_t axisMap(int logical) const;
    // Out-of-range logical indices are ignored.
    void setButtonMap(int logical, uint8_t raw);
    void setAxisMap(int logical, uint8_t raw);
    // Every button and axis maps to its own raw index.
    void setIdentityMaps();

    // Kept by the pad poll: the joystick this device serves (-1 none), its
    // product id (0 none), and whether the device is in use.
    int joystickIndex() const { return joystickIndex_; }
    void setJoystickIndex(int index) { joystickIndex_ = index; }
    uint32_t productId() const { return productId_; }
    void setProductId(uint32_t id) { productId_ = id; }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

private:
    // Raw layout 4 adds two trigger bits to at most 28 raw buttons.
    static constexpr int kMaxRawButtons = kButtonCount + 2;
    // The raw and stick bit sets and the axes of one evaluation.
    struct Evaluation;

    Evaluation evaluate(int n, const uint8_t* buttons, int m, const float* axes,
                        const io::hid::PadKeyLayout* layout) const;
    void loadButtonMap();
    uint32_t logicalMask(uint32_t raw, uint8_t stick) const;

    std::array<float, kAxisCount> axes_{};
    std::array<float, kAxisCount> previousAxes_{};
    std::array<float, kAxisCount> selectedAxes_{};
    float deadZone_ = 0.4f;
    float triggerThreshold_ = 0.4f;
    int joystickIndex_ = -1;
    uint32_t productId_ = 0;
    uint32_t triggerMask_ = 0;
    uint32_t releaseMask_ = 0;
    uint32_t repeatMask_ = 0;
    uint32_t onMask_ = 0;
    uint32_t rawNew_ = 0;
    uint32_t rawReleased_ = 0;
    uint32_t rawRepeat_ = 0;
    uint32_t rawOn_ = 0;
    uint8_t axisNew_ = 0;
    uint8_t axisReleased_ = 0;
    uint8_t axisRepeat_ = 0;
    uint8_t axisOn_ = 0;
    int rawButtonCount_ = 0;
    int rawAxisCount_ = 0;
    std::array<RepeatTimer, kButtonCount> buttonRepeat_{};
    std::array<RepeatTimer, kAxisCount> axisRepeatTimers_{};
    std::array<uint8_t, kButtonCount> buttonMap_{};
    std::array<uint8_t, kAxisCount> axisMap_{};
    int padType_ = -1;
    int rawLayout_ = kRawLayoutUnlisted;
    bool active_ = false;
    bool userMapped_ = false;
    int storedButtonCount_ = 0;
    int storedAxisCount_ = 0;
    std::array<uint8_t, kButtonCount> storedButtons_{};
    std::array<float, kAxisCount> storedAxes_{};
    PadListener* listener_ = nullptr;
};

} // namespace dravel::fw::input
