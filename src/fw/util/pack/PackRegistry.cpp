// Registering and releasing packs and shared paths, and the descriptor
// operations that go to every pack.
#include <mutex>

#include "PackRegistry_local.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/StringUtil.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::util {
namespace detail {

PackRegistryState& packRegistry()
{
    static PackRegistryState state;
    return state;
}

std::string normalizeLookupPath(std::string_view path)
{
    std::string text = FileControl::path_utf8(path);
    StringUtil::normalizeSeparators(text);
    return StringUtil::normalizePath(text);
}

} // namespace detail

namespace {

// Where the file API reports a full slot table, as its callers know it.
constexpr const char* kAssertSource = "src/fw/util/FileUtil";
constexpr std::int32_t kAssertLineSlotsFull = 235;

// The occupied slots' packs, last slot first, for the descriptor
// operations; a fixed array so that every entry read does not allocate.
struct PacksLastFirst {
    std::array<std::shared_ptr<PackFile>, kPackSlotCount> packs;
    int count = 0;

    PacksLastFirst()
    {
        auto& registry = detail::packRegistry();
        const std::shared_lock<std::shared_mutex> guard(registry.mutex);
        for (int slot = registry.used - 1; slot >= 0; --slot)
            packs[std::size_t(count++)] = registry.slots[std::size_t(slot)].pack;
    }
    auto begin() const { return packs.begin(); }
    auto end() const { return packs.begin() + count; }
};

} // namespace

void addFileUtilPackSharedPath(std::string_view directory)
{
    orlet::OlLogger::debug("<dravel::fw::util::addFileUtilPackSharedPath('%.*s')>", int(directory.size()),
                           directory.data());
    std::string text(directory);
    for (std::size_t at; (at = text.find("//")) != std::string::npos;) text.erase(at, 1);
    std::string normalised = StringUtil::normalizePath(text);
    auto& registry = detail::packRegistry();
    const std::unique_lock<std::shared_mutex> guard(registry.mutex);
    registry.sharedPaths.insert(registry.sharedPaths.begin(), std::move(normalised));
}

namespace FileUtil {

void addPackFile(std::string_view path, const char* mountName, bool readWhole)
{
    // Reading the index happens before the lock: lookups go on meanwhile.
    auto pack = std::make_shared<PackFile>(path, readWhole);
    const std::string_view name = mountName != nullptr ? mountName : "";
    pack->setMountName(name);
    detail::PackSlot slot{std::move(pack), name.empty() ? std::string() : detail::normalizeLookupPath(name)};

    auto& registry = detail::packRegistry();
    std::unique_lock<std::shared_mutex> guard(registry.mutex);
    if (registry.used == kPackSlotCount) {
        guard.unlock();
        assertionFailed(kAssertSource, kAssertLineSlotsFull, nullptr, "false");
        return; // the pack is released with `slot`
    }
    registry.slots[std::size_t(registry.used++)] = std::move(slot);
}

void addPackFileEntry(std::string_view path, const char* mountName)
{
    orlet::OlLogger::debug("<FileUtil::addPackFileEntry(%.*s)>", int(path.size()), path.data());
    addPackFile(path, mountName, false);
}

void removePackFileEntry(std::string_view path)
{
    std::shared_ptr<PackFile> removed; // released after the lock, by the last user
    auto& registry = detail::packRegistry();
    const std::unique_lock<std::shared_mutex> guard(registry.mutex);
    for (int slot = 0; slot < registry.used; ++slot) {
        if (registry.slots[std::size_t(slot)].pack->path() != path) continue;
        removed = std::move(registry.slots[std::size_t(slot)].pack);
        for (int later = slot + 1; later < registry.used; ++later)
            registry.slots[std::size_t(later - 1)] = std::move(registry.slots[std::size_t(later)]);
        registry.slots[std::size_t(--registry.used)] = detail::PackSlot{};
        return;
    }
}

std::int32_t readPackDescriptor(std::int32_t descriptor, void* buffer, std::size_t length)
{
    // Only the pack that holds the descriptor answers anything but "not found".
    for (const auto& pack : PacksLastFirst()) {
        const std::int32_t result = pack->read(descriptor, buffer, length);
        if (result != PackFile::kErrorNotFound) return result;
    }
    return kErrorUnknownPackDescriptor;
}

std::int64_t seekPackDescriptor(std::int32_t descriptor, std::int64_t offset, int origin)
{
    for (const auto& pack : PacksLastFirst()) {
        const std::int64_t result = pack->seek(descriptor, offset, origin);
        if (result >= 0) return result;
    }
    return kErrorUnknownPackDescriptor;
}

void closePackDescriptor(std::int32_t descriptor)
{
    for (const auto& pack : PacksLastFirst()) pack->close(descriptor);
}

} // namespace FileUtil
} // namespace dravel::fw::util
