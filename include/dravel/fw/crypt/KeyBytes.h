#pragma once
// Key material for the ciphers: salts and generated pass phrases. Each byte is
// uniform in 1 to 254 (never 0 or 255, which the servers' formats keep
// apart), drawn from OpenSSL's generator, which is safe on any thread and
// unpredictable, by rejecting 0 and 255.
#include <cstddef>
#include <cstdint>

namespace dravel::fw::crypt {

// Fills `count` bytes; false, logged, when the generator fails.
bool drawKeyBytes(std::uint8_t* out, std::size_t count);

} // namespace dravel::fw::crypt
