#pragma once
// Internals shared by the FileUtil sources: the descriptor table, the
// normalised form of paths, local descriptor I/O and the bridge to the pack
// registry.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace dravel::fw::util::FileUtil::detail {

// Longest single read or write handed to the system.
inline constexpr std::size_t kMaxTransfer = 1u << 30;

enum class SlotKind : std::int32_t { kFree = 0, kLocal = 1, kPack = 2 };

struct Slot {
    std::int32_t fd = 0;
    SlotKind kind = SlotKind::kFree;
};

// Takes the first free slot for `fd`; the FileUtil descriptor, or
// kErrorNoFreeDescriptor.
std::int32_t takeSlot(std::int32_t fd, SlotKind kind);
// The slot a descriptor names; a free slot for anything not handed out.
Slot readSlot(std::int32_t descriptor);
void freeSlot(std::int32_t descriptor);

// The UTF-8-tested, absolute form the ignore rule and the packs compare.
std::string normalizedPath(std::string_view path);

// Local descriptors: negative system results become ErrorCode values.
std::int32_t localRead(std::int32_t fd, void* buffer, std::size_t count);
std::int32_t localWrite(std::int32_t fd, const void* data, std::size_t count);
std::int64_t localSeek(std::int32_t fd, std::int64_t offset, int origin);
void localCommit(std::int32_t fd);
void localClose(std::int32_t fd);
// 0, or the ErrorCode of the failure.
std::int32_t localRemoveDirectory(std::string_view directory);

// Pack registry queries, in the registry's search order.
// A pack descriptor for the entry, or kErrorNotFound, or the failure of a
// pack that could not be read or could not open the entry.
std::int32_t packOpen(std::string_view path);
bool packHolds(std::string_view path);
// The entry's size, or kErrorNotFound.
std::int32_t packFileSize(std::string_view path);
// The holding pack file's time; 0 when no pack holds the entry.
std::int64_t packModifiedTime(std::string_view path);
// Adds the names under `directory` in every candidate pack.
void packListDirectory(std::string_view directory, std::set<std::string>& names);
// Descriptor operations: every pack is asked, the last mounted first.
std::int32_t packRead(std::int32_t fd, void* buffer, std::size_t count);
std::int64_t packSeek(std::int32_t fd, std::int64_t offset, int origin);
void packClose(std::int32_t fd);

} // namespace dravel::fw::util::FileUtil::detail
