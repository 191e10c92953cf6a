#pragma once
// The game frame's system cross-fade overlay: a picture of the screen drawn
// over the whole window while it is shown, with its alpha; the story frame
// starts it and "sys_crossfadein" fades it out and ends it.
//
// Stand-in: the game frame's overlay plugs in here. Until it exists this
// record holds the show flag, the alpha and the end listener; nothing is
// captured or drawn.
#include <functional>
#include <utility>

namespace mirel::app::krkrz {

class KagCrossfadeOverlay {
public:
    using EndListener = std::function<void()>;

    // The one overlay of the game frame.
    static KagCrossfadeOverlay& instance();

    bool shown() const { return shown_; }
    void show() { shown_ = true; }
    // 1 covers the stage with the captured picture, 0 lets it through.
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }
    // Told once per switch-off; an empty listener is allowed.
    void setEndListener(EndListener listener) { listener_ = std::move(listener); }

    // Hides the overlay and tells the listener, if any.
    void switchOff();
    // Back to the start values (tests).
    void reset();

private:
    bool shown_ = false;
    float alpha_ = 1.0f;
    EndListener listener_;
};

} // namespace mirel::app::krkrz
