/*
 * Runs purchase operations from a queue that update() advances by one run of the front task per
 * call, and queues a lobby touch at intervals.
 */
#include "dravel/fw/online/PurchaseManager.h"

#include "purchase/Client.h"

namespace dravel::fw::online {

namespace {

constexpr int kTouchLobby = 116;

} // namespace

PurchaseManager::PurchaseManager(Clock clock) : clock_(std::move(clock)) {}

void PurchaseManager::touchLobby(const std::function<void(int)>& completion)
{
    // The operation carries nothing and reads nothing of its answer.
    class TaskTouchLobby final : public TaskBase {
    public:
        explicit TaskTouchLobby(std::function<void(int)> completion) : completion_(std::move(completion)) {}
        int run() override
        {
            const int result = purchase::Client::instance().runTask(
                kTouchLobby, [] {}, [] {});
            // Called only with a non-zero result, the same result that makes update() drop the
            // task.
            if (result != 0 && completion_) {
                completion_(result);
            }
            return result;
        }

    private:
        std::function<void(int)> completion_;
    };
    tasks_.push_back(std::make_shared<TaskTouchLobby>(completion));
}

void PurchaseManager::update()
{
    const std::int64_t now = clock_();
    // Strictly later than the interval, counted from when the last touch was queued, not from when
    // it finished.
    if (enabled_ && now > lastTouch_ + kTouchIntervalSeconds) {
        touchLobby([](int) {});
        lastTouch_ = now;
    }
    // A result of 0 keeps the task in front to run again at the next update, and those behind it
    // wait.
    if (!tasks_.empty() && tasks_.front()->run() != 0) {
        tasks_.erase(tasks_.begin());
    }
}

} // namespace dravel::fw::online
