// The achievements cache: the library's data text sealed under the user's key
// and replaced durably, so an interrupted save leaves the old cache or the
// new one, never a partial file.
#include <cstring>
#include <vector>

#include "fw/frame/HiScoreEvent.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "hiscore/HiScore.h"
#include "purchase/EncryptedFile.h"

namespace dravel::fw::frame {
namespace {

namespace FileControl = util::FileControl;
namespace FileUtil = util::FileUtil;
using purchase::EncryptedFile;

// The text, its terminator and the zero padding of the sealed region, and the
// trailer: (length + 56) rounded down to a multiple of 8.
std::size_t sealedSize(std::size_t textLength)
{
    return (textLength + 8 + EncryptedFile::kTrailerSize) & ~std::size_t{7};
}

} // namespace

std::string HiScoreEvent::cachePath()
{
    std::string path = host_.userDataFolder();
    DRAVEL_ASSERT(path.length() > 0);
    // Without a folder the cache would land in the file system's root.
    if (path.empty()) {
        return {};
    }
    return path += kCacheFileName;
}

std::string HiScoreEvent::cacheKey() const
{
    std::string key = cacheKeyText_;
    if (const hiscore::IHiScore* store = hiscore::getImpl()) {
        key += store->getPlayerId();
    }
    return key;
}

void HiScoreEvent::onSave(const std::string& text)
{
    const std::string path = cachePath();
    if (path.empty()) {
        return;
    }
    const std::string temporaryPath = path + std::string(kTemporarySuffix);

    std::vector<std::uint8_t> buffer(sealedSize(text.size()), 0);
    std::memcpy(buffer.data(), text.data(), text.size());
    const std::string key = cacheKey();
    const int sealed = EncryptedFile::encrypt(key.data(), key.size(), buffer.data(), buffer.size(), text.size() + 1);
    if (sealed != static_cast<int>(buffer.size())) {
        return; // never write the text unsealed
    }

    // The previous cache stays until the new one is whole on disk.
    if (FileUtil::writeFile(temporaryPath, buffer.data(), buffer.size(), kCacheFileMode) < 0 ||
        FileControl::rename(temporaryPath, path, true) < 0) {
        FileControl::unlink(temporaryPath);
    }
}

std::string HiScoreEvent::onLoad()
{
    const std::string path = cachePath();
    if (path.empty()) {
        return {};
    }
    const auto file = FileUtil::readFile(path, 0);
    if (!file) {
        return {};
    }
    const std::string key = cacheKey();
    const int plainLength =
        EncryptedFile::decrypt(key.data(), key.size(), file->data, static_cast<std::size_t>(file->size));
    // A cache of ours holds the text and its terminator; anything else is not
    // data the library may be given.
    if (plainLength < 1 || file->data[plainLength - 1] != 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(file->data));
}

} // namespace dravel::fw::frame
