#include "hiscore/LocalStore.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dravel/fw/platform/PrivateFolder.h"
#include "orlet/OlLogger.h"

namespace hiscore {
namespace {

namespace PrivateFolder = dravel::fw::platform::PrivateFolder;

// The folder lies in the user's data folder, which already keeps others out.
constexpr PrivateFolder::Parent kParent = PrivateFolder::Parent::kPrivate;

// One plain file name; names beginning with '.' are the folder's own.
bool isStoreName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

LocalStore::LocalStore(std::string platformName, std::string playerId, std::string folder)
    : platformName_(std::move(platformName)), playerId_(std::move(playerId)), folder_(std::move(folder))
{
}

int LocalStore::getCloudFileInfo(const std::string& name, std::int64_t& time, std::int32_t& size)
{
    std::lock_guard lock(mutex_);
    PrivateFolder::FileInfo info;
    // A file above the store's limit cannot have come from the store.
    if (!isStoreName(name) || PrivateFolder::fileInfo(folder_, kParent, name, info) != 0 ||
        info.size > kMaxCloudBytes) {
        return kErrorNoCloudFile;
    }
    time = info.time;
    size = std::int32_t(info.size);
    return 1;
}

bool LocalStore::saveToCloud(const std::string& name, const void* data, std::int32_t size)
{
    std::lock_guard lock(mutex_);
    if (!isStoreName(name) || size < 0 || (size > 0 && data == nullptr)) return false;
    if (size > kMaxCloudBytes) {
        orlet::OlLogger::warn("saveToCloud: File size over! max %d bytes", kMaxCloudBytes);
        return false;
    }
    // The file being replaced gives its room back.
    if (PrivateFolder::folderBytes(folder_, kParent, name) + size > kMaxCloudBytes) {
        orlet::OlLogger::warn("saveToCloud: Storage size over! max %d bytes", kMaxCloudBytes);
        return false;
    }
    return PrivateFolder::writeFile(folder_, kParent, name, data, std::size_t(size)) == 0;
}

std::int32_t LocalStore::loadFromCloud(const std::string& name, void* buffer, std::int32_t size)
{
    std::lock_guard lock(mutex_);
    if (!isStoreName(name) || size <= 0 || buffer == nullptr) return 0;
    // As getCloudFileInfo, a file above the store's limit is not the store's.
    std::vector<std::uint8_t> bytes;
    if (PrivateFolder::readFile(folder_, kParent, name, bytes, std::size_t(kMaxCloudBytes)) != 0) return 0;
    const std::size_t count = std::min(bytes.size(), std::size_t(size));
    std::copy_n(bytes.data(), count, static_cast<std::uint8_t*>(buffer));
    return std::int32_t(count);
}

} // namespace hiscore
