#pragma once
// What the companion-state tests share: the fixture KAG configuration with
// the skill and special lists, the count of game assertions in the log, and
// the time window a change stamp must fall into.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "game/app/krkrz/base/KAGConfig.h"

namespace dravel::test::companion {

// "gamedata/KAGConfig.json" loaded for one test. Skill lists by companion
// number: 0 "Guard", "Strike", "Guard"; 1 "Mend"; 2 empty; 3 "s0" to "s33".
// Specials: 0 "Tempest"; 1 "Blaze", "Frost"; 2 not an object; 3 "s0" to "s33".
class LoadedSkillLists {
public:
    LoadedSkillLists()
    {
        mirel::app::krkrz::KAGConfig::loadText(readFixture("gamedata/KAGConfig.json"), "KAGConfig.json");
    }
    ~LoadedSkillLists() { mirel::app::krkrz::KAGConfig::release(); }
    LoadedSkillLists(const LoadedSkillLists&) = delete;
    LoadedSkillLists& operator=(const LoadedSkillLists&) = delete;
};

// Captured game assertions whose expression is `expression`.
inline int countAssertions(const CapturingSink& sink, std::string_view expression)
{
    const std::string needle = "[" + std::string(expression) + "] <mirel assertion failed>";
    int count = 0;
    for (const std::string& text : sink.texts()) {
        count += text.find(needle) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The seconds around a change: its stamp lies in [start, now()]. Read from
// the same clock as the stamps: std::time may read a coarse clock that lags
// the precise one across a second's turn.
class StampWindow {
public:
    StampWindow() : start_(nowSeconds()) {}
    bool contains(std::int64_t stamp) const { return stamp >= start_ && stamp <= nowSeconds(); }

private:
    static std::int64_t nowSeconds()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::int64_t start_;
};

// An impossible stamp, set before an operation that must leave it alone.
inline constexpr std::int64_t kOldStamp = 5;

} // namespace dravel::test::companion
