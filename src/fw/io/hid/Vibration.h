#pragma once
// The vibration pattern file and the name a played sound is looked up by.
//
// File: text up to its first zero byte, lines split at line feeds only (a
// carriage return stays in the line), cells at every "::". A line of four or
// more cells is a step of the pattern named last (cells 1-4 as decimal
// numbers, 0 where none parses); a line of one to three cells names the
// pattern whose steps follow by its first cell, exactly. Steps with no name
// before them are dropped, and the last pattern is kept also without a line
// after it.
#include <cstddef>
#include <string_view>

#include "dravel/fw/io/hid/HidSys.h"

namespace dravel::fw::io::hid::Vibration {

// Steps of one pattern beyond this are dropped.
inline constexpr int kMaxSteps = 65536;

// Adds the file's patterns to `table`; a name already there is replaced.
void parsePatterns(VibrationTable& table, const char* bytes, std::size_t size);

// The table key of a sound name: the part after the last "/" up to its first
// ".", or the whole name when it has no "/" or that part is empty.
std::string_view patternKey(std::string_view soundName);

} // namespace dravel::fw::io::hid::Vibration
