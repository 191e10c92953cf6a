#pragma once
// The account id text: the 16-byte account id and one more byte of the
// account record as 28 symbols in seven groups of four, e.g.
// "ABCD-EFGH-...-WXYZ". Shown to the user and digested by the game.
#include <cstddef>
#include <cstdint>
#include <span>

namespace purchase {

inline constexpr std::size_t kIdTextBufferSize = 128;
// Characters of the text, terminator excluded.
inline constexpr std::size_t kIdTextLength = 34;

// Writes the id text of the record's bytes 0-16 and a terminator into `out`.
void encodeIdText(std::span<const std::uint8_t, 32> accountRecord, char (&out)[kIdTextBufferSize]);

} // namespace purchase
