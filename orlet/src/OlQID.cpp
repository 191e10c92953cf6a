#include "orlet/OlQID.h"

#include <cstring>
#include <string>

#include "orlet/OlLogger.h"

namespace orlet {

OlQID::OlQID(const char* text, std::size_t maxChars)
{
    if (text == nullptr) {
        return;
    }
    const std::size_t limit = maxChars < kSize ? maxChars : kSize;
    std::strncpy(text_, text, limit);
    if (text_[kMaxLength] != '\0') {
        text_[kMaxLength] = '\0';
        // The text need not be terminated within `maxChars` (a key read from a
        // fixed-size field), so only that much of it is measured and shown.
        const std::string shown(text, ::strnlen(text, maxChars));
        OlLogger::warn("<%s> length over! '%s' (%d > %d)", "OlQID", shown.c_str(), static_cast<int>(shown.size()),
                       static_cast<int>(kMaxLength));
    }
}

bool operator==(const OlQID& a, const OlQID& b)
{
    return std::strcmp(a.text_, b.text_) == 0;
}

void OlQID::fromDigest(OlQID& id, const std::uint8_t (&digest)[16])
{
    static constexpr char kDigits[] = "0123456789abcdef";
    OlQID out;
    for (std::size_t i = 0; i < 7; ++i) {
        out.text_[2 * i] = kDigits[digest[i] & 0x0F];
        out.text_[2 * i + 1] = kDigits[digest[i] >> 4];
    }
    out.text_[14] = kDigits[digest[7] & 0x0F];
    id = out;
}

} // namespace orlet
