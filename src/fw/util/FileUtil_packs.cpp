// FileUtil's side of the pack registry: the lookups it hands to the
// registry's search, and the descriptor operations on pack entries. All pack
// access goes through the registry, which guards the slots itself.
#include <algorithm>

#include "FileUtil_local.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackRegistry.h"

namespace dravel::fw::util::FileUtil::detail {

std::int32_t packOpen(std::string_view path)
{
    // The search goes on past a pack that fails, but when no pack opens the
    // entry the first failure other than "not found" tells the caller why.
    std::int32_t failure = kErrorNotFound;
    const std::int32_t descriptor = findInPacks(path, [&failure](PackFile& pack, std::string_view innerPath) {
        const std::int32_t result = PackQueries::open(pack, innerPath);
        if (failure == kErrorNotFound && result < 0) failure = result;
        return result;
    });
    return descriptor >= 0 ? descriptor : failure;
}

bool packHolds(std::string_view path)
{
    return findInPacks(path, PackQueries::exists) >= 0;
}

std::int32_t packFileSize(std::string_view path)
{
    const std::int32_t size = findInPacks(path, PackQueries::size);
    return size >= 0 ? size : kErrorNotFound;
}

std::int64_t packModifiedTime(std::string_view path)
{
    std::int64_t time = 0;
    return findInPacks(path, PackQueries::modifiedTime(time)) >= 0 ? time : 0;
}

void packListDirectory(std::string_view directory, std::set<std::string>& names)
{
    findInPacks(directory, PackQueries::listDirectory(names));
}

std::int32_t packRead(std::int32_t fd, void* buffer, std::size_t count)
{
    return readPackDescriptor(fd, buffer, std::min(count, kMaxTransfer));
}

std::int64_t packSeek(std::int32_t fd, std::int64_t offset, int origin)
{
    return seekPackDescriptor(fd, offset, origin);
}

void packClose(std::int32_t fd)
{
    closePackDescriptor(fd);
}

} // namespace dravel::fw::util::FileUtil::detail
