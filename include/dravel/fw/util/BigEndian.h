#pragma once
// Big-endian fields: every multi-byte number of the storage formats, packets
// and archives is stored most significant byte first.
#include <cstdint>

namespace dravel::fw::be {

// The `count` bytes at `in` (at most 8) as one number.
inline std::uint64_t get(const std::uint8_t* in, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | in[i];
    return value;
}

// Writes the low `count` bytes (at most 8) of `value`.
inline void put(std::uint8_t* out, std::uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i, value >>= 8) out[i] = std::uint8_t(value);
}

inline std::uint32_t get32(const std::uint8_t* in)
{
    return std::uint32_t(get(in, 4));
}
inline void put32(std::uint8_t* out, std::uint32_t value)
{
    put(out, value, 4);
}
inline std::uint64_t get64(const std::uint8_t* in)
{
    return get(in, 8);
}
inline void put64(std::uint8_t* out, std::uint64_t value)
{
    put(out, value, 8);
}

// A 32-bit value sign-extended into an 8-byte field.
inline void putSigned32As64(std::uint8_t* out, std::int32_t value)
{
    put64(out, std::uint64_t(std::int64_t(value)));
}

// The low half of an 8-byte field as a signed value, as the readers of these
// formats take it.
inline std::int32_t low32(const std::uint8_t* field)
{
    return std::int32_t(get32(field + 4));
}

} // namespace dravel::fw::be
