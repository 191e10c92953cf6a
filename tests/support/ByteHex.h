#pragma once
// Bytes as blank-separated upper-case hexadecimal pairs ("45 23 01"), for the
// checks and tools that show a buffer.
#include <cstddef>
#include <cstdio>
#include <string>

namespace dravel::test {

inline std::string byteHex(const char* data, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%s%02X", i == 0 ? "" : " ", static_cast<unsigned char>(data[i]));
        text += digits;
    }
    return text;
}

} // namespace dravel::test
