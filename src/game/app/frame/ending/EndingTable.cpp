/*
 * Answers lookups by ending number from constant tables. staffRollIndex first turns the raw number
 * into a roll index, which selects the EndingRoll and, through its suffix, the UICONST timing
 * rows. The achievement and the seen bit use the raw ending number instead, so the two kinds of
 * index must not be mixed.
 */
#include "game/app/frame/ending/EndingTable.h"

#include <algorithm>
#include <string>

#include "game/app/gamedata/GameDataUtil.h"

namespace mirel::app::frame::ending {
namespace {

constexpr std::int32_t kSeenBits = 64;
constexpr float kTimingFramesPerSecond = 30.0f;

const std::array<EndingRoll, kRollCount> kEndingRolls{{
    {"bgm68.fcd", {"bgm68"}, nullptr, "yunn_g"},
    {"bgm68.fcd", {"bgm68"}, nullptr, "kestle"},
    {"bgm68.fcd", {"bgm68"}, nullptr, "yunn_t"},
    {"bgm68.fcd", {"bgm68"}, "c31", "pelora_t"},
    {"bgm76.fcd", {"bgm70", "bgm51", "bgm40"}, nullptr, "lastep"},
    {"bgm44.fcd", {}, nullptr, nullptr},
}};

// endingRoll returns a reference, so the fallback has to be an object that outlives the call.
const EndingRoll kSilentRoll{};

// By ending number; endings 2 and 5 have none.
const std::array<const char*, 7> kEndingAchievements{
    "achievement_0002", "achievement_0001", nullptr, "achievement_0005", "achievement_0019", nullptr,
    "achievement_0004",
};

// Leaves `value` untouched when the row is missing, which lets callers keep their default.
bool findUiconstFloat(const std::string& label, float& value)
{
    const auto row = gamedata::GameDataUtil::findUiconst(label.c_str());
    if (!row) {
        return false;
    }
    value = row->float_value();
    return true;
}

} // namespace

std::int32_t staffRollIndex(std::int32_t ending)
{
    return ending >= 0 && ending < kRollCount ? ending : 0;
}

const EndingRoll& endingRoll(std::int32_t rollIndex)
{
    if (rollIndex < 0 || rollIndex >= kRollCount) {
        return kSilentRoll;
    }
    return kEndingRolls[static_cast<std::size_t>(rollIndex)];
}

EndingTiming readEndingTiming(std::int32_t rollIndex)
{
    EndingTiming timing;
    const char* suffix = endingRoll(rollIndex).timingSuffix;
    if (suffix == nullptr) {
        return timing;
    }
    float value = 0.0f;
    if (findUiconstFloat(std::string("end_bgm_starttime_") + suffix, value)) {
        // A table value of 90 gives 3 seconds.
        timing.bgmStart = value / kTimingFramesPerSecond;
    }
    if (findUiconstFloat(std::string("end_prev_bgm_endtime_") + suffix, value)) {
        // Needs bgmStart to be read first, since it is the upper limit: with a start of 90 and a
        // stop of 120, the stop is cut from 4 seconds to 3.
        timing.prevBgmEnd = std::min(value / kTimingFramesPerSecond, timing.bgmStart);
    }
    // Taken as it stands, without the division by 30. The result can be ignored because a missing
    // row leaves the default 0.
    findUiconstFloat(std::string("end_prev_bgm_fadetime_") + suffix, timing.prevBgmFade);
    return timing;
}

const char* endingAchievement(std::int32_t ending)
{
    if (ending < 0 || static_cast<std::size_t>(ending) >= kEndingAchievements.size()) {
        return nullptr;
    }
    return kEndingAchievements[static_cast<std::size_t>(ending)];
}

std::uint64_t seenBit(std::int32_t ending)
{
    // Shifting a 64-bit value by a negative count or by 64 and more is undefined, so such numbers
    // get an empty mask, and isSeen then answers false for them.
    if (ending < 0 || ending >= kSeenBits) {
        return 0;
    }
    return std::uint64_t{1} << ending;
}

bool isSeen(std::uint64_t mask, std::int32_t ending)
{
    return (mask & seenBit(ending)) != 0;
}

} // namespace mirel::app::frame::ending
