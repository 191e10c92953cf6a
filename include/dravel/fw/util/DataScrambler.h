#pragma once

#include <cstddef>
#include <cstdint>

// The reversible scrambling that the save database and secure storage apply
// to what they store. The key text may be of any length; only its MD5 digest
// matters.
namespace dravel::fw::DataScrambler {

void scramble(const char* keyText, void* buffer, std::size_t length);
void unscramble(const char* keyText, void* buffer, std::size_t length);

// Results of unscrambleAndInflate below 1.
enum InflateError : std::int32_t {
    kInflateSetupFailed = -1, // the inflate state could not be set up
    kInflateIncomplete = -2,  // corrupt data, or the output is too small
    kInflateInputLeft = -3,   // bytes follow the end of the stream
    kInflateEndFailed = -4,   // no inflate state to release
};

// Unscrambles `buffer` in place and inflates it (zlib format) into `output`.
// Returns the number of bytes produced or an InflateError.
std::int32_t unscrambleAndInflate(const char* keyText, void* buffer, std::size_t length, void* output,
                                  std::size_t capacity);

} // namespace dravel::fw::DataScrambler
