#pragma once
// The touches, keys and sticks one GUI manager reads this frame.
//
// Stand-in: the touch manager of the input layer plugs in here. Until then it
// keeps the touches and the pending key code it is given, ages nothing on
// update, and forgets both at the end of the frame; a reset is counted.
//
// Stand-in: the input layer's reading of the host's input plugs in here too.
// The values the GUI system hands over (touches, the input value, codes A to
// D, the key words, the sticks, the pointer mode) are only kept for the GUI's
// input queries; applying the manager's input masks to the key words and the
// hover pass the pointer mode asks for belong to the input layer.
#include <array>
#include <cstdint>
#include <vector>

namespace tvn::gui {

class CollisionNode;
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

    // --- Input the GUI system hands over -----------------------------------------
    void setInputValue(float value) { inputValue_ = value; }
    float getInputValue() const { return inputValue_; }
    // A new first code makes the second one stale (−1).
    void setCodeA(std::int32_t code)
    {
        codeA_ = code;
        codeB_ = -1;
    }
    void setCodeB(std::int32_t code) { codeB_ = code; }
    void setCodeC(std::int32_t code) { codeC_ = code; }
    // The code given before stays readable beside the new one.
    void setCodeD(std::int32_t code)
    {
        previousCodeD_ = codeD_;
        codeD_ = code;
    }
    std::int32_t getCodeA() const { return codeA_; }
    std::int32_t getCodeB() const { return codeB_; }
    std::int32_t getCodeC() const { return codeC_; }
    std::int32_t getCodeD() const { return codeD_; }
    std::int32_t getPreviousCodeD() const { return previousCodeD_; }

    // Key-action words (one bit per key action), each given with the manager
    // whose input masks apply to it.
    void setKeyOn(const GuiManager& /*manager*/, std::uint32_t mask) { keyOn_ = mask; }
    void setKeyTrigger(const GuiManager& /*manager*/, std::uint32_t mask) { keyTrigger_ = mask; }
    void setKeyRelease(const GuiManager& /*manager*/, std::uint32_t mask) { keyRelease_ = mask; }
    void setKeyRepeat(const GuiManager& /*manager*/, std::uint32_t mask) { keyRepeat_ = mask; }
    void setKeyExtra(const GuiManager& /*manager*/, std::uint32_t mask) { keyExtra_ = mask; }
    std::uint32_t getKeyOn() const { return keyOn_; }
    std::uint32_t getKeyTrigger() const { return keyTrigger_; }
    std::uint32_t getKeyRelease() const { return keyRelease_; }
    std::uint32_t getKeyRepeat() const { return keyRepeat_; }
    std::uint32_t getKeyExtra() const { return keyExtra_; }

    // Stand-in: the input layer's wheel and input word plug in here. The
    // wheel amount of this frame (0 without a wheel event, forgotten at the
    // end of the frame) and the current input bits in the layout encoding
    // (L_Up 1 … R3 0x2000 …) are only kept as given.
    void setWheel(float amount) { wheel_ = amount; }
    float getWheel() const { return wheel_; }
    void setInputWord(std::uint32_t word) { inputWord_ = word; }
    std::uint32_t getInputWord() const { return inputWord_; }

    // Sticks in hundredths: A the second stick, B the first.
    void setStickA(std::int32_t x, std::int32_t y) { stickA_ = {x, y}; }
    void setStickB(std::int32_t x, std::int32_t y) { stickB_ = {x, y}; }
    const std::array<std::int32_t, 2>& getStickA() const { return stickA_; }
    const std::array<std::int32_t, 2>& getStickB() const { return stickB_; }

    // Switching the pointer mode on asks for a hover update.
    void setPointerMode(bool pointer)
    {
        pointerMode_ = pointer;
        if (pointer) {
            hoverUpdateRequested_ = true;
        }
    }
    bool getPointerMode() const { return pointerMode_; }
    bool isHoverUpdateRequested() const { return hoverUpdateRequested_; }
    // The code of what the pointer hovers, −1 when nothing.
    void setHoverCode(std::int32_t code) { hoverCode_ = code; }
    std::int32_t getHoverCode() const { return hoverCode_; }

    // The touch records of a point for a hit test: its position moved by the
    // offset; returns how many of the two records it filled.
    std::int32_t makeTouchRecords(float x, float y, std::array<GuiTouch, 2>& records) const;

    // Stand-in: the touch layer's own record of which hit areas its touches
    // hold plugs in here. Until then a hit area joins this list when a press
    // begins on it and leaves it when the press ends, is cancelled or the
    // area goes.
    void addTouchedNode(CollisionNode* node);
    void removeTouchedNode(CollisionNode* node);
    // Appends the hit areas a down touch presses now, in the order they
    // were pressed.
    void getTouchedNodes(std::vector<CollisionNode*>& out) const;

    // Advances the touch records by `seconds`.
    void update(float seconds);
    // Forgets the pending key, this frame's touches and its wheel amount.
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
    float inputValue_ = 0.0f;
    float wheel_ = 0.0f;
    std::uint32_t inputWord_ = 0;
    std::int32_t codeA_ = -1;
    std::int32_t codeB_ = -1;
    std::int32_t codeC_ = -1;
    std::int32_t codeD_ = 0;
    std::int32_t previousCodeD_ = 0;
    std::uint32_t keyOn_ = 0;
    std::uint32_t keyTrigger_ = 0;
    std::uint32_t keyRelease_ = 0;
    std::uint32_t keyRepeat_ = 0;
    std::uint32_t keyExtra_ = 0;
    std::array<std::int32_t, 2> stickA_{};
    std::array<std::int32_t, 2> stickB_{};
    std::int32_t hoverCode_ = -1;
    std::vector<CollisionNode*> touchedNodes_;
    bool pointerMode_ = false;
    bool hoverUpdateRequested_ = false;
};

} // namespace tvn::gui
