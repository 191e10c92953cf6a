// The scenario clock. Whole seconds and a float fraction are kept apart so
// that the millisecond reading stays exact over long sessions.
#include <cstdint>

#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr const char* kClockLogSource = "Kag.cpp";
// The float just above 1.0: a fraction of exactly one second stays put.
constexpr float kCarryAbove = 1.0000001f;
// Seconds x 1000 must stay inside 32 bits.
constexpr std::uint32_t kSecondsLimit = 4294967;
constexpr std::int32_t kLoggedDelta = 100000;

} // namespace

bool advanceClock(float frameTime, bool fixedStep)
{
    KagModuleState& module = moduleState();
    KagClockState& clock = module.clock;
    const std::int32_t before = clock.time;

    bool skipped = false;
    float step = frameTime;
    if (fixedStep) {
        clock.shortFrameTotal += frameTime;
        const float threshold = 0.9f * clock.frameInterval;
        if (frameTime >= threshold) {
            step = frameTime;
        } else if (clock.shortFrameTotal >= threshold) {
            step = clock.frameInterval;
        } else {
            // The gathered total is kept, so short frames add up.
            skipped = true;
        }
    }
    if (skipped) {
        clock.stepped = 0;
    } else {
        clock.fraction += step;
        if (clock.fraction > kCarryAbove) {
            const auto whole = static_cast<std::uint32_t>(clock.fraction);
            clock.seconds = kSecondsLimit - whole < clock.seconds ? 1 : clock.seconds + whole;
            clock.fraction -= static_cast<float>(whole);
        }
        clock.stepped = 1;
        clock.shortFrameTotal = 0.0f;
    }

    const std::uint32_t reading =
        clock.seconds * 1000u + static_cast<std::uint32_t>(static_cast<std::int64_t>(clock.fraction * 1000.0f));
    if (clock.lastReading == 0) {
        clock.lastReading = reading;
        clock.delta = 0;
    } else {
        clock.delta = static_cast<std::int32_t>(reading - clock.lastReading);
        if (clock.delta > kLoggedDelta) {
            kagLogV(100, kClockLogSource, __LINE__, "sDelta= %d- %d -> %d", static_cast<std::int32_t>(reading),
                    static_cast<std::int32_t>(clock.lastReading), clock.delta);
        }
        clock.lastReading = reading;
        // The wrap of the seconds gives one frame without time.
        if (clock.delta < 0) {
            clock.delta = 0;
        }
    }
    if (module.paused == 0) {
        // Wrapping 32-bit arithmetic, as the clock is defined.
        clock.time =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(clock.time) + static_cast<std::uint32_t>(clock.delta));
    }
    return clock.time != before;
}

} // namespace mirel::app::krkrz::Kag
