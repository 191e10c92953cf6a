#pragma once
// Path texts of the move tags: a row of "(x,y,opacity[,fourth])" groups;
// anything outside the groups is ignored and an unclosed last group ends
// the reading. Groups may be of any length.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/motion/IMover.h"

namespace mirel::app::krkrz {

// The parts between ',' characters; a trailing empty part is not produced.
std::vector<std::string> splitByComma(std::string_view text);

// Calls `visit` with the text between each "(" and the next ")".
void forEachPathGroup(std::string_view path, const std::function<void(std::string_view)>& visit);

// A value of a group: a decimal number (0 when it is none, or not finite),
// or an integer limited to the int32 range (0 when it is none).
float readPathFloat(const std::string& text);
std::int32_t readPathInt(const std::string& text);

// Reads x, y, opacity and the fourth value of a group; each output keeps its
// value when the group does not hold that value.
void parseMovePoint(std::string_view group, float& x, float& y, std::int32_t& opacity, float& fourth);

// The point of an opacity: its colour word with the opacity (0 to 255) in
// the top byte over the low 24 bits of `color`.
std::uint32_t pathColour(std::int32_t opacity, std::uint32_t color);

// Points of the looping moves: defaults x = y = 0, fourth 0, opacity 255;
// white colours under each group's opacity.
void parseMovePath(std::vector<MovePoint>& points, std::vector<std::uint32_t>& colours, std::string_view path);

} // namespace mirel::app::krkrz
