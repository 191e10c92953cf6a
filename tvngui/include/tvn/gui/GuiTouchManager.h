#pragma once
// The touches, keys and sticks one GUI manager reads this frame.
//
// Stand-in: the touch manager of the input layer plugs in here. Until then it
// holds no touches; a reset is only counted.
namespace tvn::gui {

class GuiManager;

class GuiTouchManager {
public:
    explicit GuiTouchManager(GuiManager& manager);
    ~GuiTouchManager();
    GuiTouchManager(const GuiTouchManager&) = delete;
    GuiTouchManager& operator=(const GuiTouchManager&) = delete;

    // Forgets every touch.
    void reset() { ++resets_; }
    int getResetCount() const { return resets_; }

private:
    int resets_ = 0;
};

} // namespace tvn::gui
