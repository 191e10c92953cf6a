#pragma once
// The GUI's shared text-input state: the input being edited, its callbacks
// and texts, and the background texture drawn behind it.
//
// Stand-in: the GUI framework's text input plugs in here. Until it exists the
// state keeps only the active input's texts and the background texture slot.
#include <functional>
#include <string>

#include "orlet/OlTexture.h"

namespace dravel::fw::gui {

class TextInputState {
public:
    static TextInputState& getInstance();

    // Clears the active input, its callbacks and its texts; the background
    // texture stays.
    void reset();

    bool active_ = false;
    std::string text_;
    std::string caption_;
    std::function<void(const std::string&)> onDecided_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> background_;

private:
    TextInputState() = default;
};

} // namespace dravel::fw::gui
