#pragma once
// Dotted version texts as patch servers send them ("1.2.3"): compared field
// by field over the first eight fields.
#include <array>
#include <cstdint>
#include <string_view>

namespace dravel::fw::online::PatchEnv {

inline constexpr int kVersionFields = 8;
using VersionFields = std::array<std::int32_t, kVersionFields>;

// Keeps only the digits and points of `text` (so "1.2b3" reads as "1.23"),
// splits it at the points and reads each part as a decimal number; an empty
// part is 0, a number past the 32-bit limit stays at the limit, and fields
// after the eighth are dropped. Fields the text does not reach are 0.
VersionFields parseVersion(std::string_view text);
// -1 when `a` is the lower version, 1 when it is the higher, 0 when their
// eight fields are equal ("1.2" equals "1.2.0.0").
int compareVersion(std::string_view a, std::string_view b);

} // namespace dravel::fw::online::PatchEnv
