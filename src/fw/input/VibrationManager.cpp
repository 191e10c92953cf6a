/*
 * Hands out one shared manager whose mutex-guarded ring buffer carries commands from postEvent to
 * pop, oldest first. The manager exists only between create and release, and instance gives null
 * outside that span.
 */
#include "dravel/fw/input/VibrationManager.h"

#include <memory>

namespace dravel::fw::input {
namespace {

std::unique_ptr<VibrationManager>& instanceSlot()
{
    static std::unique_ptr<VibrationManager> slot;
    return slot;
}

} // namespace

VibrationManager& VibrationManager::create()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<VibrationManager>();
    }
    return *slot;
}

VibrationManager* VibrationManager::instance() { return instanceSlot().get(); }

void VibrationManager::release() { instanceSlot().reset(); }

bool VibrationManager::postEvent(uint64_t kind, uint64_t value)
{
    std::lock_guard lock(mutex_);
    // A full queue refuses the new command and keeps the waiting ones.
    if (count_ >= kMaxPending) {
        return false;
    }
    Command& entry = entries_[tail_];
    // Slots are reused, so the previous command's words are cleared before elements 0 and 7 are
    // set.
    entry.fill(0);
    entry[0] = kind;
    entry[7] = value;
    tail_ = (tail_ + 1) % kCapacity;
    ++count_;
    return true;
}

std::optional<VibrationManager::Command> VibrationManager::pop()
{
    std::lock_guard lock(mutex_);
    if (count_ == 0) {
        return std::nullopt;
    }
    Command entry = entries_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return entry;
}

int VibrationManager::pending() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

} // namespace dravel::fw::input
