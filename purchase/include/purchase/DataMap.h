#pragma once
// The data-map text: a map of named byte blocks written one entry a line as
// "name::base64\n", with one more "\n" after the last entry. The client writes
// it before an upload and reads it back after a download.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace purchase {

// Names are ordered byte-wise.
using DataMap = std::map<std::string, std::vector<std::uint8_t>>;

// Replaces `text` with the map's text form.
void writeDataMap(const DataMap& map, std::string& text);
// Adds (or replaces) one entry for each line that holds "::" followed by at
// least one byte: the name is what precedes the first "::", the value the
// base64 text after it. A value always ends in at least one zero byte: it is
// padded to ((n + 3) / 4) * 3 + 1 bytes for n base64 characters.
void readDataMap(DataMap& map, std::string_view text);

// The library's base64, the same as the framework's (RFC 4648 with "="
// padding; decoding stops at the first byte outside the alphabet).
// `out` holds 4 * ((length + 2) / 3) + 1 bytes; returns the text length + 1.
std::size_t base64Encode(char* out, const void* bytes, std::size_t length);
// `out` holds 3 * ((n + 3) / 4) + 1 bytes for n base64 characters; returns
// the number of decoded bytes.
std::size_t base64Decode(std::uint8_t* out, const char* text);

} // namespace purchase
