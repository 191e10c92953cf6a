#pragma once
// A short name kept by value in 16 bytes: at most 15 characters, NUL-padded,
// byte 15 always NUL. Longer names are cut with a warning; names that may be
// long are better turned into a hash id with fromHash.
#include <cstddef>
#include <cstdint>
#include <limits>

namespace orlet {

class OlQID {
public:
    static constexpr std::size_t kSize = 16;
    static constexpr std::size_t kMaxLength = kSize - 1;

    OlQID() = default;
    // Copies at most `maxChars` (and never more than 16) characters of
    // `text`; a name longer than 15 characters is cut to 15 and logged at
    // warn level. A null text gives the empty id.
    explicit OlQID(const char* text, std::size_t maxChars = std::numeric_limits<std::size_t>::max());

    const char* c_str() const { return text_; }
    const char* data() const { return text_; }

    friend bool operator==(const OlQID& a, const OlQID& b);

    // `id` becomes 15 lowercase hexadecimal digits of the MD5 digest of
    // `text`. Defined beside the engine's MD5 (library dravel_fw_base), which
    // this base library cannot depend on.
    static void fromHash(OlQID& id, const char* text);
    // `id` becomes the hash id of a digest: for bytes 0 to 6 the low nibble's
    // digit, then the high nibble's; then the low nibble of byte 7.
    static void fromDigest(OlQID& id, const std::uint8_t (&digest)[16]);

private:
    char text_[kSize] = {};
};

static_assert(sizeof(OlQID) == OlQID::kSize);

} // namespace orlet
