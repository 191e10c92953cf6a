#pragma once
// The language the library names to its servers: a code of at most three
// characters ("jp", "us", ...; empty for none), set by the host.
//
// Stand-in: the server session plugs in here and sends the code with its
// requests. Until it exists the library only keeps the code.
#include <cstddef>
#include <string>

namespace purchase {

inline constexpr std::size_t kLanguageCodeLength = 3;

// Keeps at most the first kLanguageCodeLength characters of `code`; null
// clears it.
void setLanguageCode(const char* code);
std::string languageCode();

} // namespace purchase
