#pragma once
// A named thread pool with a main-thread hand-back: jobs run on the workers,
// their completions run later on the thread that calls update() once per
// frame. A manager without threads runs its jobs inside update() as well.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace dravel::fw::thread {

class JobManager {
public:
    enum class Status : int32_t {
        None = 0,
        Queued = 1,
        Running = 2,
        Done = 3,
        DoneCompleted = 4,
        SetAside = 5,
        SetAsideCompleted = 6,
        Cancelled = 7,
        CancelledCompleted = 8,
    };

    enum class Queue { Run, AfterIdle };

    // A timestamp that was never taken.
    static constexpr int64_t kUnsetTime = std::numeric_limits<int64_t>::min();
    // How long waitAll() and postAndWait() wait before they log and give up.
    static constexpr std::chrono::milliseconds kWaitTimeout{30000};

    struct JobStartInfo {
        JobManager* manager = nullptr;
        uint64_t id = 0;
        int64_t waitNs = 0; // posted to started
    };

    struct JobEndInfo {
        JobManager* manager = nullptr;
        uint64_t id = 0;
        int32_t status = 0; // 3 done, 5 set aside, 7 cancelled
        int32_t stage = 0;  // cancelled: 1 never started, 2 cancelled while running
        int64_t waitNs = 0;
        int64_t runNs = 0;
        int64_t sinceEndNs = 0;
    };

    using Job = std::function<void(const JobStartInfo&)>;
    using Completion = std::function<void(const JobEndInfo&)>;

    class ThreadPool {
    public:
        // Starts `count` workers; keeps those that started when one fails.
        void start(int count);
        // Stops the manager: cancels every job, joins the workers, runs the
        // cancelled completions here and drops whatever is left.
        void join();
        int threadCount() const { return threadCount_.load(std::memory_order_acquire); }

    private:
        friend class JobManager;
        explicit ThreadPool(JobManager& manager) : manager_(manager) {}

        JobManager& manager_;
        std::vector<std::thread> threads_;
        std::atomic<int> threadCount_{0};
    };

    explicit JobManager(std::string name);
    ~JobManager();
    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

    // A new manager whose pool runs `threadCount` workers (none for 0).
    static JobManager* createAndStart(std::string name, int threadCount);
    // Joins, destroys and nulls the manager; nothing for null.
    static void destroyInstance(JobManager*& manager);

    // The new job's id, or 0 when the manager is closed. An after-idle job
    // counts itself into the after-idle total, so callers need not.
    uint64_t post(Job job, Completion done, Completion setAside, Completion cancelled, Queue queue, bool wake);
    uint64_t addJob(Job job, Completion done = {}, Completion setAside = {}, Completion cancelled = {});

    // The owner's per-frame step: runs the completions that are ready,
    // releases after-idle jobs once everything before them has completed,
    // and, without threads, runs the queued jobs.
    void update();
    // Calls update() until no job is in flight; false (logged) when that takes
    // longer than `timeout`.
    bool waitAll(std::chrono::milliseconds timeout = kWaitTimeout);
    // Queued jobs will not run; running ones get their cancelled completion
    // when they return.
    void cancelAll();

    // Runs `callable` on this manager and returns once it has run: directly
    // when waiting would never end (no threads and called from the update
    // thread, or called from one of the workers). False, with a log line,
    // when the manager is closed, the job was cancelled or the wait timed out;
    // after a time-out the callable will not run any more.
    bool invokeAndWait(const std::function<void()>& callable, std::chrono::milliseconds timeout = kWaitTimeout);
    // invokeAndWait on the engine root frame's manager; false when it has none.
    static bool postAndWait(const std::function<void()>& callable);

    void close() { closed_.store(true, std::memory_order_release); }
    bool isClosed() const { return closed_.load(std::memory_order_acquire); }

    const std::string& name() const { return name_; }
    ThreadPool& threadPool() { return pool_; }
    int32_t inFlight() const { return inFlight_.load(std::memory_order_acquire); }
    int32_t afterIdleCount() const { return afterIdleCount_.load(std::memory_order_acquire); }
    // The id's entry in the status table (Status::None when it has none).
    Status status(uint64_t id) const;
    // The id that follows `id`: ids count up from 1 and skip 0 when they wrap.
    static uint64_t idAfter(uint64_t id) { return id == std::numeric_limits<uint64_t>::max() ? 1 : id + 1; }

private:
    struct JobRecord;
    struct JobQueue {
        std::mutex mutex;
        std::deque<std::unique_ptr<JobRecord>> records;

        void push(std::unique_ptr<JobRecord> record);
        std::unique_ptr<JobRecord> pop();
        std::deque<std::unique_ptr<JobRecord>> takeAll();
        bool empty();
    };

    void wakeOne();
    void wakeAll();
    void workerLoop();
    void runJob(std::unique_ptr<JobRecord> record);
    void runCompletions(JobQueue& queue, Status pending, Status completed);
    void releaseAfterIdleJobs();
    bool onWorkerThread() const;

    std::string name_;
    std::atomic<uint64_t> nextId_{0};
    std::atomic<int32_t> inFlight_{0};
    std::atomic<int32_t> afterIdleCount_{0};

    JobQueue runQueue_;
    JobQueue afterIdleQueue_;
    JobQueue doneQueue_;
    JobQueue setAsideQueue_;
    JobQueue cancelledQueue_;

    mutable std::mutex statusMutex_;
    std::unordered_map<uint64_t, int32_t> statusTable_;

    std::mutex workMutex_;
    std::condition_variable workSignal_;
    uint64_t pendingWakeUps_ = 0;
    int exitedWorkers_ = 0;
    std::condition_variable workerExited_;

    ThreadPool pool_{*this};
    std::atomic<int32_t> mainThreadId_{0};
    std::atomic<bool> closed_{false};
    std::atomic<bool> stop_{false};
};

} // namespace dravel::fw::thread
