#pragma once
// The loader's circular command queue: 2,048 fixed slots, so it holds at most
// 2,047 commands. Every command gets a sequence number when it is pushed, so
// the worker can remove exactly the commands it processed even when
// cancelPendingRequests took others out of the queue in the meantime.
// Not locked: the loader guards it with its queue lock.
#include <array>
#include <cstdint>
#include <vector>

#include "game/app/loader/LoadCommand.h"

namespace mirel::app::loader {

struct QueuedCommand {
    LoadCommand command;
    std::uint64_t sequence = 0;
};

class CommandQueue {
public:
    static constexpr std::uint16_t kSlotCount = 2048;

    // Copies the command in at the tail; false when the queue is full.
    bool push(const LoadCommand& command);
    std::uint16_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Appends every queued command, head to tail, to `batch`; they stay queued.
    void copyAll(std::vector<QueuedCommand>& batch) const;
    // Removes commands from the head while their sequence number is at most
    // `sequence` (pushed no later than that command).
    void removeThrough(std::uint64_t sequence);
    // Removes every queued load, release by name and release by handle,
    // keeping the other commands in their order.
    void removeCancellable();

private:
    static std::uint16_t advance(std::uint16_t index) { return static_cast<std::uint16_t>((index + 1) % kSlotCount); }

    std::array<QueuedCommand, kSlotCount> slots_{};
    std::uint16_t head_ = 0;
    std::uint16_t tail_ = 0;
    std::uint16_t count_ = 0;
    std::uint64_t nextSequence_ = 1;
};

} // namespace mirel::app::loader
