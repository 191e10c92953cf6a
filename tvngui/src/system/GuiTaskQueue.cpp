#include "GuiTaskQueue.h"

#include <algorithm>
#include <utility>

#include "orlet/OlLogger.h"

namespace tvn::gui {

GuiTaskQueue::GuiTaskQueue() : owner_(std::this_thread::get_id()) {}

int GuiTaskQueue::post(Task task)
{
    // Running or queueing an empty task would throw on the thread that runs
    // it; nothing in the GUI throws, so it is refused here.
    if (!task) {
        orlet::OlLogger::error("[tvngui] GuiTaskQueue::post: empty task refused");
        return 0;
    }
    if (std::this_thread::get_id() == owner_.load(std::memory_order_acquire)) {
        task();
        return 0;
    }
    std::lock_guard lock(mutex_);
    // The counter wraps like the int it is (after 2^31 posts); bit 30 keeps
    // every key non-zero all the same.
    const int key = counter_.fetch_add(1, std::memory_order_relaxed) | kQueuedKeyBit;
    tasks_.push_back({key, std::move(task)});
    return key;
}

void GuiTaskQueue::runPending()
{
    owner_.store(std::this_thread::get_id(), std::memory_order_release);
    std::vector<Entry> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(tasks_);
    }
    for (Entry& entry : taken) {
        entry.task();
    }
}

bool GuiTaskQueue::isQueued(int key) const
{
    if (key == 0) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return std::any_of(tasks_.begin(), tasks_.end(), [key](const Entry& entry) { return entry.key == key; });
}

bool GuiTaskQueue::hasPending() const
{
    std::lock_guard lock(mutex_);
    return !tasks_.empty();
}

void GuiTaskQueue::cancel(int key)
{
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(tasks_.begin(), tasks_.end(), [key](const Entry& entry) { return entry.key == key; });
    if (found != tasks_.end()) {
        tasks_.erase(found);
    }
}

} // namespace tvn::gui
