/*
 * Runs a ring in which head_ is the oldest command and tail_ the next slot to fill; equal indexes
 * mean empty. A consumer copies a batch out with copyAll and afterwards drops it by the last
 * sequence number it saw, so commands pushed in between stay queued.
 */
#include "game/app/loader/CommandQueue.h"

namespace mirel::app::loader {

bool CommandQueue::push(const LoadCommand& command)
{
    const std::uint16_t next = advance(tail_);
    // One slot stays unused, or a full ring would look empty: with head_ 0 and tail_ 2047, next
    // wraps to 0 and the push fails.
    if (next == head_) {
        return false;
    }
    slots_[tail_] = QueuedCommand{command, nextSequence_++};
    tail_ = next;
    ++count_;
    return true;
}

void CommandQueue::copyAll(std::vector<QueuedCommand>& batch) const
{
    for (std::uint16_t index = head_; index != tail_; index = advance(index)) {
        batch.push_back(slots_[index]);
    }
}

void CommandQueue::removeThrough(std::uint64_t sequence)
{
    // Sequence numbers rise from head to tail, so the first larger one ends the removal.
    while (count_ > 0 && slots_[head_].sequence <= sequence) {
        head_ = advance(head_);
        --count_;
    }
}

void CommandQueue::removeCancellable()
{
    // Compacts towards the head in one pass; the kept commands keep their
    // order and sequence numbers.
    std::uint16_t write = head_;
    std::uint16_t kept = 0;
    for (std::uint16_t read = head_; read != tail_; read = advance(read)) {
        const std::int32_t type = slots_[read].command.type;
        if (type == kCommandLoad || type == kCommandReleaseByName || type == kCommandReleaseByHandle) {
            continue;
        }
        if (write != read) {
            slots_[write] = slots_[read];
        }
        write = advance(write);
        ++kept;
    }
    tail_ = write;
    count_ = kept;
}

} // namespace mirel::app::loader
