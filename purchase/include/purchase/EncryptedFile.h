#pragma once
// Sealed buffers: data enciphered in place with the library's block cipher
// under a caller's key, followed by a 48-byte trailer:
//   0-15  zero    16-19 plain length (big-endian)    20-31 zero
//   32-47 tag: HMAC-MD5 under the same key over the ciphertext, trailer
//         bytes 0-31 and the system's fixed 32-character text
// The tag is keyed, so a buffer opened with another key (another user's
// cache, say) is refused instead of yielding garbage. Both operations work in
// place; the caller's buffer is the only memory they write.
#include <cstddef>
#include <cstdint>

namespace purchase {

struct EncryptedFile {
    static constexpr std::size_t kTrailerSize = 48;
    static constexpr std::size_t kPlainLengthOffset = 16;
    static constexpr std::size_t kTagOffset = 32;
    static constexpr std::size_t kTagSize = 16;

    // The total length is not a multiple of 4, is shorter than the trailer,
    // or cannot hold the plain length. Nothing is changed.
    static constexpr int kErrorSize = -11305;
    // The tag does not match (damaged, foreign or sealed under another key)
    // or the recorded plain length does not fit. Nothing is changed.
    static constexpr int kErrorTag = -11306;

    // Seals `buffer` of `total` bytes whose first `plainLength` bytes hold the
    // data. The bytes from the data to the trailer are zeroed, the first
    // total - 48 bytes enciphered and the trailer written. Returns total;
    // kErrorSize; or kErrorTag when no tag could be computed (the data is
    // then left unsealed).
    static int encrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t total,
                       std::size_t plainLength);

    // Checks the tag of a sealed buffer of `total` bytes and deciphers it in
    // place; trailer bytes 0-15 are zeroed so the data is followed by at
    // least 16 zero bytes. Returns the plain length (at most total - 48), or
    // kErrorSize / kErrorTag with the buffer unchanged.
    static int decrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t total);
};

} // namespace purchase
