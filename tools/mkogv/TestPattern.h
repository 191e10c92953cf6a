#pragma once
// What mkogv's movies show and sound like, so that tests can check decoded
// pictures against it.
//
// Picture: four flat quadrants, top-left red (200, 40, 40), top-right green
// (40, 200, 40), bottom-left blue (40, 40, 200), bottom-right light grey
// (220, 220, 220); a dark bar 16 pixels wide crosses the middle eighth of the
// rows, moving 8 pixels to the right each frame, so frames differ and the
// encoder writes predicted frames as well; a still movie has no bar, so every
// frame shows the same quadrants. Sound: a 440 Hz sine at half scale,
// mono, 48 kHz.
#include <cstdint>

namespace mkogv {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

inline constexpr int kFramesPerSecond = 30;
inline constexpr long kSampleRate = 48000;
inline constexpr double kToneHertz = 440.0;

inline Rgb patternColour(int x, int y, int width, int height, int frame, bool still)
{
    const int barLeft = (frame * 8) % width;
    if (!still && y >= height * 7 / 16 && y < height * 9 / 16 && x >= barLeft && x < barLeft + 16) {
        return {16, 16, 16};
    }
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) {
        return right ? Rgb{40, 200, 40} : Rgb{200, 40, 40};
    }
    return right ? Rgb{220, 220, 220} : Rgb{40, 40, 200};
}

} // namespace mkogv
