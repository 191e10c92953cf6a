#pragma once
// One tracked touch: where it began, where it is, how long it has lasted and
// how fast it moved over its last updates.
//
// Stand-in: the touch manager's records plug in here. Until it tracks
// touches itself, each hit area keeps the record of its own touch and the
// caller of its touch entry points advances it.
#include <array>
#include <cstdint>

namespace tvn::gui {

struct TouchRecord {
    using Vector = std::array<float, 2>;
    // Device bits of the event: 0x1 or 0x2 one device class, 0x4 or 0x8 the
    // other (which a hit area's touch filter ignores).
    static constexpr std::uint32_t kDeviceClassOne = 0x3;
    static constexpr std::uint32_t kDeviceClassTwo = 0xC;
    // A touch older than this is never a flick.
    static constexpr float kFlickTimeLimit = 0.5f;
    // Flick directions.
    static constexpr std::int32_t kFlickNone = 0;
    static constexpr std::int32_t kFlickDown = 1;
    static constexpr std::int32_t kFlickUp = 2;
    static constexpr std::int32_t kFlickRight = 3;
    static constexpr std::int32_t kFlickLeft = 4;

    std::uint32_t deviceBits = 0;
    // A finger or button is down (false for a pointer that only hovers).
    bool down = false;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Seconds since the touch began.
    float time = 0.0f;
    // Pixels per second over the speed window (the last three updates).
    float speed = 0.0f;
    // Unit direction of the movement over the speed window; zero when it
    // did not move.
    std::array<float, 2> flickVector{0.0f, 0.0f};
    // Distance moved during the last update, and its unit direction (zero
    // when it did not move).
    float frameDistance = 0.0f;
    std::array<float, 2> moveDirection{0.0f, 0.0f};
    // The horizontal and vertical parts of the last update's distance.
    std::array<float, 2> frameAxisDistance{0.0f, 0.0f};
    std::int32_t updateCount = 0;

    // A new touch at (x, y).
    void begin(std::int32_t atX, std::int32_t atY, std::uint32_t bits, bool isDown);
    // The touch is at (x, y) after `seconds` more.
    void advance(std::int32_t toX, std::int32_t toY, float seconds);
    // 0 when the touch lasted longer than kFlickTimeLimit or moved slower
    // than `threshold` pixels per second; otherwise the code of the larger
    // movement since the start: horizontal 3 (x grew) or 4, else vertical 1
    // (y grew) or 2.
    std::int32_t getFlickDirection(float threshold) const;
    // The velocity at release in pixels per second: the speed along the
    // direction of the speed window.
    std::array<float, 2> getReleaseVelocity() const { return {flickVector[0] * speed, flickVector[1] * speed}; }

private:
    // Position and time at the start of each of the last three updates,
    // newest first.
    struct Sample {
        std::int32_t x = 0;
        std::int32_t y = 0;
        float time = 0.0f;
    };
    std::array<Sample, 3> history_{};
};

} // namespace tvn::gui
