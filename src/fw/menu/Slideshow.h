#pragma once
// The slideshow's rules apart from its layout: the order of the slides, the
// picture's texture name, which picture paths are read, and the phases of
// moving a slide in, holding it and moving it out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::menu::slideshow {

// 0 ... count - 1, each entry i swapped with the one at the generator's next
// output modulo count (a 32-bit Mersenne Twister seeded with `seed`).
std::vector<std::int32_t> shuffledOrder(std::int32_t count, std::uint32_t seed);
// The characters after the last "/" up to the last ".".
std::string baseName(std::string_view path);
// Paths come with patch data: absolute ones, ".." and NUL are refused.
bool pictureAllowed(std::string_view path);

enum class Step { None, MoveIn, MoveOut, NextSlide };

// One step of the slide phases (-1 at the start, then 0 to 4) after
// `phaseTime` has grown by the frame's time; what the layout must do.
Step stepPhase(std::int32_t& phase, float& phaseTime, float showSeconds, float moveSeconds);

} // namespace dravel::fw::menu::slideshow
