#pragma once
// The scenario-set words the story bot builds its names from: a route's
// word is its heroine's name, as the scenario files are named.
#include <cstdint>
#include <string>

namespace mirel::app::debug::storybot {

inline constexpr std::int32_t kKestle = 0;
inline constexpr std::int32_t kYunn = 1;
inline constexpr std::int32_t kPelora = 2;

// The heroine's name of route 0 to 2.
const char* routeWord(std::int32_t route);
// "<word>ルート<day numeral>日目": a chapter, and the name of its flow file.
std::string chapterName(std::int32_t route, std::int32_t day);
// A route file: the chapter, '-', the index in two digits and ".ks".
std::string routeFileName(std::int32_t route, std::int32_t day, std::int32_t index);

} // namespace mirel::app::debug::storybot
