/*
 * Independent helpers that query the process and its user, plus a checksum over text. The checksum
 * decodes UTF-8 into code points, re-encodes them as little-endian UTF-16 bytes and runs CRC-32
 * over those. The system queries return a fallback value on failure instead of throwing or
 * reporting an error code.
 */
#include "CrashSetup.h"

#include "orlet/OlCrc32.h"

#include <climits>
#include <ctime>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orlet::crash {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `text[at]`, advancing `at`.
char32_t decodeUtf8(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int trailing = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < trailing; ++i) {
        // The offending byte is not consumed and is decoded afresh: E2 41 gives U+FFFD, then 'A'.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // Indexed by the number of trailing bytes, this rejects overlong forms: C0 80 decodes to 0,
    // below 0x80.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[trailing] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return kReplacement;
    }
    return code;
}

void appendUnit(std::vector<unsigned char>& bytes, char32_t unit)
{
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
}

} // namespace

bool isDirectory(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

std::uint32_t crc32OfUtf16le(std::string_view text)
{
    std::vector<unsigned char> bytes;
    // Two bytes per input byte always suffice: a four-byte sequence becomes one surrogate pair,
    // also four bytes.
    bytes.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = decodeUtf8(text, at);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00 and is stored as 3D D8 00 DE.
            appendUnit(bytes, 0xD800 + ((code - 0x10000) >> 10));
            appendUnit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            appendUnit(bytes, code);
        }
    }
    return calcCrc32(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

std::string currentUserName()
{
    const uid_t uid = ::geteuid();
    // The entry's strings live in this buffer, so it must last until the name is copied into the
    // result.
    std::vector<char> scratch(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A missing user returns 0 with a null result, so both are checked; a lookup error also falls
    // back to the id.
    if (::getpwuid_r(uid, &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0') {
        return found->pw_name;
    }
    return std::to_string(uid);
}

std::string executablePath()
{
    char path[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    return std::string(path, static_cast<std::size_t>(length));
}

std::int64_t currentUtcOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    // Includes daylight saving time when in force: Central European Summer Time gives 7200.
    return local.tm_gmtoff;
}

} // namespace orlet::crash
