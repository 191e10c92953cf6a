#pragma once
// The client's text for an error code a server sent: "<text> (<code>)".
#include <cstddef>
#include <cstdint>

namespace purchase {

// The table index is |code|, less 10000 above 10000; an index of 110 or
// more, or an empty entry, takes entry 0. The code is printed as given,
// sign included. The text is cut to `length` bytes with its NUL (a null or
// empty buffer gets nothing); returns `buffer`.
char* getErrorText(std::int32_t code, char* buffer, std::size_t length);

// The buffer size the callers hand in.
inline constexpr std::size_t kErrorTextLength = 256;

} // namespace purchase
