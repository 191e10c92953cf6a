#pragma once
// The touches, keys and sticks one GUI manager reads this frame.
//
// Stand-in: the touch manager of the input layer plugs in here. Until then it
// keeps the touches and the pending key code it is given, ages nothing on
// update, and forgets both at the end of the frame; a reset is counted.
#include <array>
#include <cstdint>

namespace tvn::gui {

class GuiManager;

// One finger or the pointer, in screen pixels.
struct GuiTouch {
    std::int32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class GuiTouchManager {
public:
    // The pending key code of the back key.
    static constexpr std::int32_t kBackKey = 256;
    static constexpr std::int32_t kMaxTouches = 30;

    explicit GuiTouchManager(GuiManager& manager);
    ~GuiTouchManager();
    GuiTouchManager(const GuiTouchManager&) = delete;
    GuiTouchManager& operator=(const GuiTouchManager&) = delete;

    // Forgets every touch and the pending key.
    void reset();
    int getResetCount() const { return resets_; }

    // This frame's touches (those beyond kMaxTouches are dropped).
    void setTouch(const GuiTouch* touches, std::int32_t count);
    std::int32_t getTouchCount() const { return touchCount_; }
    // Null outside 0 … count − 1.
    const GuiTouch* getTouch(std::int32_t index) const;

    // The key code of this frame, −1 when none.
    void setPendingKey(std::int32_t code) { pendingKey_ = code; }
    std::int32_t getPendingKey() const { return pendingKey_; }

    void setTouchCapture(bool capture) { touchCapture_ = capture; }
    // Added to touch positions: the negated origin of the manager's screen.
    void setOffset(std::int32_t x, std::int32_t y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    std::int32_t getOffsetX() const { return offsetX_; }
    std::int32_t getOffsetY() const { return offsetY_; }
    bool getTouchCapture() const { return touchCapture_; }
    // Setting the hold byte true also sets its companion.
    void setHoldOption(bool hold);
    bool getHoldOption() const { return holdOption_; }
    bool getHoldCompanion() const { return holdCompanion_; }

    // Advances the touch records by `seconds`.
    void update(float seconds);
    // Forgets the pending key and this frame's touches.
    void endFrame();

private:
    std::array<GuiTouch, kMaxTouches> touches_{};
    std::int32_t touchCount_ = 0;
    std::int32_t pendingKey_ = -1;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    bool touchCapture_ = false;
    bool holdOption_ = false;
    bool holdCompanion_ = false;
    int resets_ = 0;
};

} // namespace tvn::gui
