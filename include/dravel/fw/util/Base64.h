#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Base64 with the RFC 4648 alphabet and "=" padding. The decoder is lenient:
// the first byte outside the alphabet ("=", the terminator, anything else)
// ends its input.
namespace dravel::fw::Base64 {

// Bytes encode() writes for `length` input bytes, terminator included.
constexpr std::size_t encodedSize(std::size_t length)
{
    return 4 * ((length + 2) / 3) + 1;
}
// Bytes decode() may write for a text of `characters` base64 characters,
// terminator included.
constexpr std::size_t decodedCapacity(std::size_t characters)
{
    return 3 * ((characters + 3) / 4) + 1;
}

// Writes the text and a terminator into `out` (encodedSize(length) bytes);
// returns the text length plus 1.
std::size_t encode(char* out, const void* data, std::size_t length);
// The text of encode() with its terminator kept as the string's last
// character, as the web requests and the discovery query send it: always
// encodedSize(length) characters, so an empty input gives one NUL.
std::string encodeToString(const void* data, std::size_t length);
// Writes the decoded bytes and a terminator into `out` (decodedCapacity of
// the text's alphabet prefix); returns the number of decoded bytes.
std::size_t decode(std::uint8_t* out, const char* text);

} // namespace dravel::fw::Base64
