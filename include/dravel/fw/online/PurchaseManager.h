#pragma once
// Keeps the server-client session's lobby alive: while enabled, a lobby touch
// (session operation 116) is queued at the first update and then every 60
// seconds of calendar time; queued tasks run one at a time, front first.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace dravel::fw::online {

class PurchaseManager {
public:
    static constexpr std::int64_t kTouchIntervalSeconds = 60;

    class TaskBase {
    public:
        // 0: call again; non-zero: finished.
        virtual int run() = 0;
        virtual ~TaskBase() = default;
    };

    using Clock = std::function<std::int64_t()>;

    // `clock` gives the calendar time in seconds (the system's by default).
    explicit PurchaseManager(Clock clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); });

    // Queues a lobby touch; `completion` gets the operation's result.
    void touchLobby(const std::function<void(int)>& completion);
    void update();

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    std::size_t queuedTasks() const { return tasks_.size(); }

private:
    Clock clock_;
    std::int64_t lastTouch_ = 0;
    bool enabled_ = false;
    std::vector<std::shared_ptr<TaskBase>> tasks_;
};

} // namespace dravel::fw::online
