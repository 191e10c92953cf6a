/*
 * Queues text from producers and lets a background thread append it to a file. Two locks divide
 * the work: the instance lock guards whether a log exists, and each log's lock_ guards its queue.
 * append takes the first and then, through add, the second, while flush needs only the queue lock
 * and holds it just long enough to take the queue.
 */
#include "game/app/debug/StoredDebugLog.h"

#include <memory>
#include <optional>
#include <utility>

#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::debug {
namespace {

namespace file = dravel::fw::util::FileUtil;
namespace control = dravel::fw::util::FileControl;

constexpr const char* kFileName = "/MirelStoredDebugLog.txt";
constexpr std::uint32_t kOpenFlags = control::kRead | control::kReadWrite | control::kAppend | control::kCreate;
constexpr std::uint32_t kFileMode = 0600;
constexpr std::uint32_t kWriterPeriodMs = 10;
constexpr int kFromEnd = 2;

// Guards the process-wide instance, so a producer never appends to a log
// that destroy is taking down.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<StoredDebugLog>& instance()
{
    static std::unique_ptr<StoredDebugLog> log;
    return log;
}

} // namespace

bool StoredDebugLog::create()
{
    std::lock_guard guard(instanceLock());
    if (instance()) {
        return true;
    }
    const std::optional<std::string> dataPath = dravel::fw::util::EnginePaths::dataPath();
    if (!dataPath) {
        MIREL_LOG_ERROR("stored debug log: no data path");
        return false;
    }
    instance() = std::make_unique<StoredDebugLog>(*dataPath + kFileName);
    instance()->start();
    return true;
}

void StoredDebugLog::destroy()
{
    // The log is moved out under the lock but stopped outside it, so producers do not wait for the
    // join and the last write. From the move on, append finds no log and drops its text.
    std::unique_ptr<StoredDebugLog> log;
    {
        std::lock_guard guard(instanceLock());
        log = std::move(instance());
    }
    if (log) {
        log->stop();
    }
}

bool StoredDebugLog::exists()
{
    std::lock_guard guard(instanceLock());
    return instance() != nullptr;
}

void StoredDebugLog::append(std::string text)
{
    // Held across both the check and the add, so the log cannot vanish between them.
    std::lock_guard guard(instanceLock());
    if (instance()) {
        instance()->add(std::move(text));
    }
}

StoredDebugLog::StoredDebugLog(std::string path) : path_(std::move(path)) {}

StoredDebugLog::~StoredDebugLog()
{
    stop();
}

void StoredDebugLog::add(std::string text)
{
    std::lock_guard guard(lock_);
    lines_.push_back(std::move(text));
}

void StoredDebugLog::flush()
{
    std::list<std::string> texts;
    {
        std::lock_guard guard(lock_);
        // Swapping empties the queue in one step, and the slow file work below runs unlocked.
        // Texts added meanwhile wait for the next pass.
        texts.swap(lines_);
    }
    if (texts.empty()) {
        return;
    }
    const file::OpenFile log(file::open(path_, kOpenFlags, kFileMode));
    if (!log.isOpen()) {
        return;
    }
    file::lseek(log.get(), 0, kFromEnd);
    for (const std::string& text : texts) {
        file::write(log.get(), text.data(), text.size());
    }
}

void StoredDebugLog::start()
{
    if (!writer_.joinable()) {
        // Cleared before the thread starts; after an earlier stop, run would otherwise see the old
        // value and return at once.
        stop_ = false;
        writer_ = std::thread(&StoredDebugLog::run, this);
    }
}

void StoredDebugLog::stop()
{
    // Must precede the join, or the writer would loop forever. The join may wait for a running
    // flush and one 10 ms sleep.
    stop_ = true;
    if (writer_.joinable()) {
        writer_.join();
    }
    // Picks up texts queued after the writer's last pass. destroy leads here twice, once directly
    // and once through the destructor; the second call finds no thread to join.
    flush();
}

void StoredDebugLog::run()
{
    while (!stop_) {
        flush();
        dravel::fw::time::ThreadUtil::sleepMilliseconds(kWriterPeriodMs);
    }
}

} // namespace mirel::app::debug
