#pragma once
// The client's error texts by index (game data, generated from
// tools/constants/client_error_texts.txt); an entry not supplied is empty.
#include <array>
#include <cstddef>

namespace purchase {

inline constexpr std::size_t kErrorTextCount = 110;
extern const std::array<const char*, kErrorTextCount> kErrorTexts;

} // namespace purchase
