#pragma once
// What the host hands the touch manager, and one touch the manager tracks:
// where it began, where it is, how long it has lasted and how fast it moved
// over its last updates. Collision nodes hold pointers to these records.
#include <array>
#include <cstddef>
#include <cstdint>

namespace tvn::gui {

enum class TouchType : std::int32_t {
    Reset = 0,      // drop every touch (no record is made)
    Began = 1,      // a finger or button went down
    Ended = 2,      // it went up
    Stationary = 3, // still down, no event this frame (set by the update)
    Moved = 4,      // still down and moved
    Cancelled = 5,
    Hover = 6,   // the pointer without a pressed button (made by the manager)
    Pointer = 7, // the pointer position only (no record is made)
};

// One host event, four 32-bit values in this order.
struct TouchEvent {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Device bits, copied into the touch (see TouchRecord::kDeviceClassOne).
    std::int32_t flags = 0;
    TouchType type = TouchType::Reset;
};

struct TouchRecord {
    // A direction pair (x, y) as callers read the unit directions.
    using Vector = std::array<float, 2>;
    // Device bits of the event: 0x1 or 0x2 one device class, 0x4 or 0x8 the
    // other.
    static constexpr std::int32_t kDeviceClassOne = 0x3;
    static constexpr std::int32_t kDeviceClassTwo = 0xC;
    // A touch older than this is never a flick.
    static constexpr float kFlickTimeLimit = 0.5f;
    // Flick directions.
    static constexpr std::int32_t kFlickNone = 0;
    static constexpr std::int32_t kFlickDown = 1;
    static constexpr std::int32_t kFlickUp = 2;
    static constexpr std::int32_t kFlickRight = 3;
    static constexpr std::int32_t kFlickLeft = 4;
    // Entries of the histories.
    static constexpr std::size_t kHistory = 3;

    TouchType type = TouchType::Reset;
    // Seconds since the touch began (the sum of update steps).
    float time = 0.0f;
    // Distance moved during the last update, and the sum of them all.
    float frameDistance = 0.0f;
    float pathLength = 0.0f;
    // Absolute horizontal and vertical movement during the last update.
    float frameDx = 0.0f;
    float frameDy = 0.0f;
    // Pixels per second over the speed window (up to the last three updates).
    float speed = 0.0f;
    // Unit direction over the speed window; 0, 0 when it did not move.
    float flickDirX = 0.0f;
    float flickDirY = 0.0f;
    // Unit direction of the last update's movement; 0, 0 when it did not move.
    float frameDirX = 0.0f;
    float frameDirY = 0.0f;
    float lastStep = 0.0f;
    // Distance moved over the speed window.
    float windowDistance = 0.0f;
    // `time`, `x` and `y` at the start of each of the last three updates,
    // newest first.
    std::array<float, kHistory> timeHistory{};
    std::array<std::int32_t, kHistory> xHistory{};
    std::array<std::int32_t, kHistory> yHistory{};
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The record's fixed index in its manager (0 to 59).
    std::int32_t id = 0;
    // Updates the touch has been through.
    std::int32_t frameCount = 0;
    std::int32_t flags = 0;
    // No event refreshed the touch during the current update.
    std::uint8_t stale = 0;
    // Began with a Began event and not yet matched to an Ended one.
    std::uint8_t down = 0;
    // The single touch that follows the pointer.
    std::uint8_t pointerDriven = 0;

    // kFlickNone when the touch is older than kFlickTimeLimit or slower than
    // 1000 × `scale` px/s; otherwise the larger movement since the start:
    // kFlickRight or kFlickLeft, else (ties included) kFlickDown or kFlickUp.
    std::int32_t getFlickDirection(float scale) const;
    // Degrees of the movement since the start in [0, 360): 0 up, 90 right,
    // 180 down, 270 left.
    float getMoveAngle() const;
    bool isPathLongerThan(float limit) const { return pathLength > limit; }
    // Pushes the current `time`, `x` and `y` onto the histories, dropping the
    // oldest entry; done before an update's events move the touch.
    void shiftHistory();
    // Advances `time` by `dt` and works out the step and window figures from
    // the histories; done once an update's events have moved the touch.
    void updateMotion(float dt);
};

} // namespace tvn::gui
