#pragma once
// The scrambling of the library's archive streams. Every stored byte is the
// plain byte XOR the previous stored byte (a fixed chain byte before the
// first) XOR a table entry chosen by the stream position modulo 128. Shared by
// the extractor and the tools that write archives.
#include <cstddef>
#include <cstdint>

namespace purchase {

class ArchiveScrambler {
public:
    ArchiveScrambler() { reset(); }

    // Back to the start of a stream.
    void reset();
    // Stored bytes to plain bytes, in place, continuing the stream.
    void descramble(std::uint8_t* bytes, std::size_t length);
    // Plain bytes to stored bytes, in place, continuing the stream.
    void scramble(std::uint8_t* bytes, std::size_t length);

private:
    std::uint32_t position_ = 0; // kept modulo the table size
    std::uint8_t chain_ = 0;     // the last stored byte
};

} // namespace purchase
