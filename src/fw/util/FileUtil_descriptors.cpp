// FileUtil descriptors: the slot table, opening, and the I/O that dispatches
// on a slot's kind. The table mutex is held only to take, read or free a
// slot, never around I/O, so different descriptors work in parallel.
#include <array>
#include <mutex>

#include "FileUtil_local.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::util::FileUtil {
namespace detail {
namespace {

// Constant-initialised, so the table is free before any static constructor.
std::mutex tableMutex;
std::array<Slot, kDescriptorSlots> slots{};

// The slot index of a descriptor handed out by takeSlot, or -1. The plain
// index without bit 28 is not a descriptor.
int slotIndex(std::int32_t descriptor)
{
    if (descriptor < 0 || (descriptor & kDescriptorBit) == 0) return -1;
    const std::int32_t index = descriptor & ~kDescriptorBit;
    return index < kDescriptorSlots ? index : -1;
}

} // namespace

std::int32_t takeSlot(std::int32_t fd, SlotKind kind)
{
    const std::lock_guard lock(tableMutex);
    for (int index = 0; index < kDescriptorSlots; ++index) {
        if (slots[index].kind == SlotKind::kFree) {
            slots[index] = Slot{fd, kind};
            return index | kDescriptorBit;
        }
    }
    return kErrorNoFreeDescriptor;
}

Slot readSlot(std::int32_t descriptor)
{
    const int index = slotIndex(descriptor);
    if (index < 0) return Slot{};
    const std::lock_guard lock(tableMutex);
    return slots[index];
}

void freeSlot(std::int32_t descriptor)
{
    const int index = slotIndex(descriptor);
    if (index < 0) return;
    const std::lock_guard lock(tableMutex);
    slots[index] = Slot{};
}

} // namespace detail

using detail::SlotKind;

std::int32_t open(std::string_view path, std::uint32_t flags, std::uint32_t mode)
{
    const bool ignored = isIgnoredLocalStoragePath(path);
    std::int32_t localResult = kErrorNotFound;
    if (!ignored) {
        localResult = FileControl::open(path, flags, mode);
        if (localResult >= 0) {
            const std::int32_t descriptor = detail::takeSlot(localResult, SlotKind::kLocal);
            if (descriptor < 0) detail::localClose(localResult);
            return descriptor;
        }
    }

    // Packs are read-only. A local failure of a file no pack supplies is the
    // caller's real problem (a full disk, a refused permission) and is
    // reported as it is.
    const std::uint32_t writeAccess = FileControl::kWrite | FileControl::kReadWrite | FileControl::kCreate;
    if ((flags & writeAccess) != 0) {
        return ignored || detail::packHolds(path) ? kErrorPackOnly : localResult;
    }

    const std::int32_t packDescriptor = detail::packOpen(path);
    if (packDescriptor < 0) return packDescriptor;
    const std::int32_t descriptor = detail::takeSlot(packDescriptor, SlotKind::kPack);
    if (descriptor < 0) detail::packClose(packDescriptor);
    return descriptor;
}

std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t count)
{
    const detail::Slot slot = detail::readSlot(descriptor);
    switch (slot.kind) {
    case SlotKind::kLocal:
        return detail::localRead(slot.fd, buffer, count);
    case SlotKind::kPack:
        return detail::packRead(slot.fd, buffer, count);
    case SlotKind::kFree:
        break;
    }
    return kErrorBadDescriptor;
}

std::int32_t write(std::int32_t descriptor, const void* data, std::size_t count)
{
    const detail::Slot slot = detail::readSlot(descriptor);
    if (slot.kind == SlotKind::kLocal) return detail::localWrite(slot.fd, data, count);
    // Packs are read-only: a write reaching one is a caller's mistake.
    assertionFailed(__FILE__, 542, nullptr, "false");
    return kErrorBadDescriptor;
}

std::int64_t lseek(std::int32_t descriptor, std::int64_t offset, int origin)
{
    const detail::Slot slot = detail::readSlot(descriptor);
    switch (slot.kind) {
    case SlotKind::kLocal:
        return detail::localSeek(slot.fd, offset, origin);
    case SlotKind::kPack:
        return detail::packSeek(slot.fd, offset, origin);
    case SlotKind::kFree:
        break;
    }
    return kErrorBadDescriptor;
}

void commit(std::int32_t descriptor)
{
    const detail::Slot slot = detail::readSlot(descriptor);
    if (slot.kind == SlotKind::kLocal) detail::localCommit(slot.fd);
}

void close(std::int32_t descriptor)
{
    const detail::Slot slot = detail::readSlot(descriptor);
    switch (slot.kind) {
    case SlotKind::kLocal:
        detail::localClose(slot.fd);
        break;
    case SlotKind::kPack:
        detail::packClose(slot.fd);
        break;
    case SlotKind::kFree:
        return;
    }
    detail::freeSlot(descriptor);
}

std::int32_t openWithSystemFlags(const char* path, int systemFlags, std::uint32_t mode)
{
    std::uint32_t flags = FileControl::kRead;
    if (systemFlags & kSystemWriteOnly) flags |= FileControl::kWrite;
    if (systemFlags & kSystemReadWrite) flags |= FileControl::kReadWrite;
    if (systemFlags & kSystemAppend) flags |= FileControl::kAppend;
    if (systemFlags & kSystemCreate) flags |= FileControl::kCreate;
    if (systemFlags & kSystemTruncate) flags |= FileControl::kTruncate;
    if (systemFlags & kSystemExclusive) flags |= FileControl::kExclusive;
    return open(path != nullptr ? path : "", flags, mode);
}

} // namespace dravel::fw::util::FileUtil
