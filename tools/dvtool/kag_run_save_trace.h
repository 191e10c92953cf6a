#pragma once
// dvtool kag run --trace-saves: the reader's autosave settings at their
// defaults (every moment on), then after each frame one line per save the
// Kag module handed to the save manager, "save exslot K FILE" (extra slot
// kind K) or "save slot N FILE", FILE the script position's file; and
// "resume FILE line L" when the end of a called file resumed its caller,
// L the line of the span the caller goes on at.
#include <cstddef>

namespace dvtool {

class SaveTrace {
public:
    // Once the game-data roots are installed, before the play.
    void start();
    // After each update.
    void afterFrame();

private:
    std::size_t saves_ = 0;
    std::size_t returnPoints_ = 0;
};

} // namespace dvtool
