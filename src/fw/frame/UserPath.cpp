/*
 * Builds the path of a user folder below the data directory, named either by a digest or by the
 * plain text. An empty answer means refusal, while a number of 0 or less yields the data directory
 * itself.
 */
#include "dravel/fw/frame/UserPath.h"

#include "dravel/fw/util/MD5.h"
#include "dravel/fw/util/StringUtil.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

// MD5 over the number, the salt and the text, in that order; changing any of them changes the name
// and loses sight of existing folders. A null text gives the same digest as an empty one.
std::string hashedFolderName(std::int64_t number, const char* text)
{
    std::uint8_t littleEndian[8];
    const auto bits = static_cast<std::uint64_t>(number);
    for (int i = 0; i < 8; ++i) {
        // Lowest byte first whatever the machine's byte order: 258 gives 02 01 and six zero bytes.
        littleEndian[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    MD5 context;
    MD5::update(context, littleEndian, sizeof littleEndian);
    MD5::update(context, kUserFolderSalt.data(), static_cast<std::int32_t>(kUserFolderSalt.size()));
    if (text != nullptr) {
        const std::string_view bytes(text);
        MD5::update(context, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    std::uint8_t digest[16];
    MD5::final(context, digest);
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        // High half first, so 0xA7 becomes "a7" and 16 bytes give 32 characters.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

} // namespace

std::string makeUserPath(std::string_view dataDirectory, std::string_view kind, std::int64_t number, const char* text,
                         bool hashed)
{
    if (number <= 0) {
        return std::string(dataDirectory);
    }
    const std::string_view name = text != nullptr ? std::string_view(text) : std::string_view();
    // The text is checked only when it becomes the folder name itself; a digest consists of hex
    // digits.
    if (kind.empty() || !StringUtil::isPlainPathPiece(kind) || (!hashed && !StringUtil::isPlainPathPiece(name))) {
        orlet::OlLogger::warn("<MainFrame::makeUserPath> refused: kind <%.*s> or text <%.*s> is not one folder name",
                              int(kind.size()), kind.data(), int(name.size()), name.data());
        return {};
    }
    std::string path = std::string(dataDirectory) + "/user/" + std::string(kind) + "/";
    if (hashed) {
        path += hashedFolderName(number, text) + "/";
    } else {
        // Unlike the hashed form, this path has no closing slash, and the number does not appear
        // in it.
        path += name;
    }
    return path;
}

} // namespace dravel::fw::frame
