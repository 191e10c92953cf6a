#pragma once
// What each ending number means to the ending frame: the staff roll shown,
// the end music with the gallery marks it brings, the UICONST timing keys,
// the store achievement and the bit in the seen-ending mask.
//
// Ending numbers come from game data and debug keys, so any int32 may turn
// up: a number outside the table shows staff roll 0, and only 0-63 have a
// seen bit.
#include <array>
#include <cstdint>

namespace mirel::app::frame::ending {

inline constexpr std::int32_t kRollCount = 6;
// The interim roll: the story goes on after it, so it is never skipped.
inline constexpr std::int32_t kInterimRoll = 5;

struct EndingRoll {
    // "bgmNN.fcd", null for none.
    const char* bgmFile = nullptr;
    // The BGM names marked heard and the picture opened with the music.
    std::array<const char*, 3> heardBgms{};
    const char* openedPicture = nullptr;
    // "yunn_g" of "end_bgm_starttime_yunn_g"; null: no timing keys.
    const char* timingSuffix = nullptr;
};

// The end music's start and the handed-over story song's stop, both in
// seconds from the sub-frame's clocks, and the fade of that stop.
struct EndingTiming {
    float bgmStart = 0.0f;
    float prevBgmEnd = 0.0f;
    float prevBgmFade = 0.0f;
};

// 0-5 for the endings with a roll of their own, else 0.
std::int32_t staffRollIndex(std::int32_t ending);
// `rollIndex` 0-5; any other gives a roll without music or keys.
const EndingRoll& endingRoll(std::int32_t rollIndex);
// The roll's keys from the UICONST table: the two times given in thirtieths
// of a second, the stop never after the start; a missing key leaves 0.
EndingTiming readEndingTiming(std::int32_t rollIndex);
// "achievement_0002" and so on; null for an ending without one.
const char* endingAchievement(std::int32_t ending);

// The ending's bit in a seen-ending mask; 0 for a number without one.
std::uint64_t seenBit(std::int32_t ending);
bool isSeen(std::uint64_t mask, std::int32_t ending);

} // namespace mirel::app::frame::ending
