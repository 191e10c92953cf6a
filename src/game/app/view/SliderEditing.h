#pragma once
// Editing a slider with the pad: which presses start and end the editing
// under each pad setting, which move the value, and by how much a move
// changes each kind of slider. The views find the slider and apply the
// outcome; this holds the rules and the editing state.
#include <cstdint>

#include "dravel/fw/view/ViewTypes.h"

namespace mirel::app::view {

// How far one press moves a slider, and its bounds.
enum class SliderKind : std::uint8_t {
    seek,        // the music's play position: steps of 1, not below 0
    volume,      // the music screen's volumes: 0.01 within 0..1
    letterSpeed, // the configuration's letter speeds: 0.1 within 0..2.5
    setting,     // other configuration sliders: 0.01 (pad setting 1) or 0.1 within 0..1
};

// The value one move in `direction` (-1 or +1) gives.
float steppedSliderValue(SliderKind kind, float value, int direction, std::uint8_t padSetting);

// The requests posted to the game main frame when editing starts and ends.
struct SliderRequests {
    std::uint8_t start;
    std::uint8_t end;
    // Pad setting 0 ends the editing silently unless this is set.
    bool endOnRelease;
};

class SliderEditing {
public:
    // What one input does to the slider.
    struct Outcome {
        // False: the engine's handling runs.
        bool handled = false;
        // 0, or the request to post.
        std::uint8_t request = 0;
        // -1, 0 or +1: the move of the value.
        int direction = 0;
    };

    // Pad setting 1 edits between a decide press and a cancel press; pad
    // setting 0 while decide is held. The value moves with the pad's left
    // and right in the repeat bits.
    Outcome onInput(const dravel::fw::view::FvInputValue& value, std::uint8_t padSetting, std::uint32_t decideBit,
                    std::uint32_t cancelBit, const SliderRequests& requests);
    bool editing() const { return editing_; }

private:
    static int moveOf(const dravel::fw::view::FvInputValue& value);

    bool editing_ = false;
};

// N of the first "cv_line_" N in `name`, or -1 when there is none.
int voiceLineNumber(const char* name);
// A configuration slider in line N may be edited only for N 1 to 27 whose
// bit is set in `heardVoices`.
bool voiceLineEditable(int line, std::uint64_t heardVoices);

} // namespace mirel::app::view
