#pragma once
// What a view asks of the menus above it: a menu sound effect, and whether
// a modal window (a question or a dialog) holds the input. The game menu
// module implements this face and defines `installed`.
#include <cstdint>

namespace mirel::app::view {

class MenuCalls {
public:
    static MenuCalls& installed();

    // Plays the menus' sound effect number `index` (the UI sound table).
    virtual void playSe(std::int32_t index) = 0;
    virtual bool isModalOpen() const = 0;

protected:
    ~MenuCalls() = default;
};

} // namespace mirel::app::view
