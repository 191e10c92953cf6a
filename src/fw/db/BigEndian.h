#pragma once
// Big-endian fields of the save formats.
#include <cstdint>

namespace dravel::fw::db::be {

inline void put64(std::uint8_t* out, std::uint64_t value) {
    for (int i = 7; i >= 0; --i) {
        out[i] = std::uint8_t(value);
        value >>= 8;
    }
}

// A 32-bit value sign-extended into an 8-byte field.
inline void putSigned32As64(std::uint8_t* out, std::int32_t value) { put64(out, std::uint64_t(std::int64_t(value))); }

inline std::uint64_t get64(const std::uint8_t* in) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | in[i];
    return value;
}

inline std::uint32_t get32(const std::uint8_t* in) {
    return (std::uint32_t(in[0]) << 24) | (std::uint32_t(in[1]) << 16) | (std::uint32_t(in[2]) << 8) |
           std::uint32_t(in[3]);
}

// The low half of an 8-byte field, as the readers of these formats take it.
inline std::int32_t low32(const std::uint8_t* field) { return std::int32_t(get32(field + 4)); }

}  // namespace dravel::fw::db::be
