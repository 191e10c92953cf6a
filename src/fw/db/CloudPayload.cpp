/*
 * Packs a save container and its upload time into base64 text, unpacks such text again, and tests
 * whether bytes form a usable container. decode() judges only the text and its length, so what it
 * returns still has to go through isWholeContainer(). That test compares the digest first and
 * decodes the directory, with the current key text, only when the digest matches.
 */
#include "CloudPayload.h"

#include <algorithm>
#include <cstring>

#include "SecureStorageDirectory.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/MD5.h"

namespace dravel::fw::db::CloudPayload {
namespace {

namespace Dir = SecureStorageDirectory;

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string encode(std::int64_t time, const std::uint8_t* container, std::size_t length)
{
    std::vector<std::uint8_t> payload(kTimeBytes + length);
    be::put64(payload.data(), std::uint64_t(time));
    if (length > 0) std::memcpy(payload.data() + kTimeBytes, container, length);
    std::string text(Base64::encodedSize(payload.size()), '\0');
    const std::size_t written = Base64::encode(text.data(), payload.data(), payload.size());
    text.resize(written - 1);
    return text;
}

std::int32_t decode(std::string_view text, std::vector<std::uint8_t>& container, std::int64_t& time)
{
    container.clear();
    // Counting stops at the first character outside the alphabet, so '=' padding, a line break or
    // anything after it ends the data.
    const std::size_t count = std::size_t(std::find_if_not(text.begin(), text.end(), isBase64Character) - text.begin());
    // Used for the log line alone: 10 characters make 3 groups and are logged as 3 * 3 + 1 = 10.
    const std::size_t groups = (count + 3) / 4;
    debugPrint("base64 decode len %d\n", std::int32_t(std::min<std::size_t>(groups * 3 + 1, INT32_MAX)));
    if (count < kMinCharacters) return kErrorUnreadable;
    // The decoder reads up to a terminator, so it gets the alphabet prefix
    // alone.
    const std::string prefix(text.substr(0, count));
    std::vector<std::uint8_t> payload(Base64::decodedCapacity(count));
    const std::size_t decoded = Base64::decode(payload.data(), prefix.c_str());
    // The character minimum does not settle this: 10 characters carry 7 whole bytes and are
    // refused here, while 11 carry 8 and give the time with an empty container.
    if (decoded < kTimeBytes) return kErrorUnreadable;
    time = std::int64_t(be::get64(payload.data()));
    container.assign(payload.begin() + kTimeBytes, payload.begin() + std::ptrdiff_t(decoded));
    debugPrint("get size %d\n", std::int32_t(container.size()));
    return 1;
}

bool isWholeContainer(const std::uint8_t* bytes, std::size_t length)
{
    // Without the length test the subtraction below would wrap for input shorter than the digest.
    if (bytes == nullptr || length <= Dir::kDigestSize) return false;
    const MD5::Digest digest = MD5::digest(bytes + Dir::kDigestSize, length - Dir::kDigestSize);
    if (std::memcmp(digest.data(), bytes, Dir::kDigestSize) != 0) return false;
    const std::string key = DatabaseSecureStorage::directoryKeyText();
    Dir::Directory directory;
    return Dir::decode(bytes, length, key.c_str(), directory) == 0 && Dir::fitsWithin(directory, std::int64_t(length));
}

} // namespace dravel::fw::db::CloudPayload
