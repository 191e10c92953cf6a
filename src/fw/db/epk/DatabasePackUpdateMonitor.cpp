// The table monitor's watches and its scan job.
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"

#include <algorithm>

#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::db {

namespace {

// Reloads tables when their files change on disk. Each watch ties a name to a path, a pack, a
// callback and the last modified time seen; a single background job compares those times, rereads
// newer files and loads them into the pack. The lock guards the watches and the two forget lists,
// which callers fill or clear and the job empties on its next scan. File access stays outside the
// lock, so a reload checks its watch again before it touches the pack.
std::atomic<bool> configSwitch{true};
std::atomic<DatabasePackUpdateMonitor*> monitor{nullptr};

template <class Item>
bool contains(const std::vector<Item>& items, const Item& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

template <class Item>
void remove(std::vector<Item>& items, const Item& item)
{
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

} // namespace

void DatabasePackUpdateMonitor::setConfigSwitch(bool on)
{
    configSwitch.store(on, std::memory_order_relaxed);
}

bool DatabasePackUpdateMonitor::isEnabled()
{
    // Relaxed order is enough here: the flag stands alone and publishes no other data.
    return isDebugMode() && configSwitch.load(std::memory_order_relaxed);
}

DatabasePackUpdateMonitor* DatabasePackUpdateMonitor::create()
{
    if (monitor.load(std::memory_order_acquire) == nullptr) {
        monitor.store(new DatabasePackUpdateMonitor(), std::memory_order_release);
    }
    return monitor.load(std::memory_order_acquire);
}

void DatabasePackUpdateMonitor::destroy()
{
    // The pointer is cleared before the delete starts, so instance() already returns null while
    // the job is being stopped.
    delete monitor.exchange(nullptr, std::memory_order_acq_rel);
}

DatabasePackUpdateMonitor* DatabasePackUpdateMonitor::instance()
{
    return monitor.load(std::memory_order_acquire);
}

DatabasePackUpdateMonitor::~DatabasePackUpdateMonitor()
{
    // Must come before the job manager is destroyed: the job's loop ends only when it sees this
    // flag.
    running_.store(false, std::memory_order_release);
    thread::JobManager::destroyInstance(jobs_);
}

void DatabasePackUpdateMonitor::watch(const std::string& name, const std::string& path, DatabasePackBase& pack,
                                      ReloadCallback callback)
{
    if (!isEnabled()) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        // The job thread starts with the first watch made while enabled, so an unused monitor
        // costs no thread.
        if (jobs_ == nullptr) {
            jobs_ = thread::JobManager::createAndStart(kJobManagerName, 1);
            jobs_->addJob([this](const thread::JobManager::JobStartInfo& info) { run(info); });
        }
        // Drops pending forget requests, or the next scan would remove the watch that is about to
        // be made.
        remove(namesToForget_, name);
        remove(packsToForget_, &pack);
    }
    const std::int64_t modifiedTime = util::FileUtil::getModifiedTime(path);
    std::lock_guard guard(lock_);
    // A name watched before gets its path, pack, time and callback replaced.
    watches_[name] = Watch{path, &pack, modifiedTime, std::move(callback)};
}

// Only queues the request; the watch goes at the end of a later scan, and a reload already under
// way can still load the pack. Use detach() when the pack is about to go away.
void DatabasePackUpdateMonitor::forgetPack(DatabasePackBase& pack)
{
    DatabasePackUpdateMonitor* self = instance();
    if (self == nullptr || !isEnabled()) {
        return;
    }
    std::lock_guard guard(self->lock_);
    self->packsToForget_.push_back(&pack);
}

// Removes the pack's watches at once. Because reload() checks the watch and loads the pack under
// the same lock, no reload touches the pack after this returns. Unlike forgetPack(), it also works
// while the monitor is switched off.
void DatabasePackUpdateMonitor::detach(DatabasePackBase& pack)
{
    DatabasePackUpdateMonitor* self = instance();
    if (self == nullptr) {
        return;
    }
    std::lock_guard guard(self->lock_);
    std::erase_if(self->watches_, [&](const auto& entry) { return entry.second.pack == &pack; });
    // A leftover request would otherwise hit a new pack that happens to get the same address.
    remove(self->packsToForget_, &pack);
}

std::vector<std::string> DatabasePackUpdateMonitor::watchedNames()
{
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    for (const auto& entry : watches_) {
        names.push_back(entry.first);
    }
    return names;
}

void DatabasePackUpdateMonitor::run(const thread::JobManager::JobStartInfo&)
{
    while (running_.load(std::memory_order_acquire)) {
        scan();
        waitForNextScan();
    }
}

void DatabasePackUpdateMonitor::scan()
{
    std::map<std::string, Watch> watches;
    std::vector<std::string> names;
    std::vector<DatabasePackBase*> packs;
    {
        std::lock_guard guard(lock_);
        // Works on a copy, so watch() and detach() need not wait while file times are read.
        watches = watches_;
        names.swap(namesToForget_);
        packs.swap(packsToForget_);
    }
    for (const auto& [name, seen] : watches) {
        if (!running_.load(std::memory_order_acquire)) {
            break;
        }
        if (contains(names, name)) {
            continue;
        }
        if (contains(packs, seen.pack)) {
            // Turns the pack request into a name, so that the one erase loop at the end handles
            // both kinds.
            names.push_back(name);
            continue;
        }
        const std::int64_t modifiedTime = util::FileUtil::getModifiedTime(seen.path);
        // Only a later time counts: with 100 stored, 105 reloads, while 100 or an older 90 does
        // nothing.
        if (modifiedTime > seen.modifiedTime) {
            reload(name, seen, modifiedTime);
        }
    }
    std::lock_guard guard(lock_);
    for (const std::string& name : names) {
        watches_.erase(name);
    }
}

void DatabasePackUpdateMonitor::reload(const std::string& name, const Watch& seen, std::int64_t modifiedTime)
{
    // The new text is read outside the lock; the pack builds its new rows
    // aside and swaps them in, so readers never see a half-loaded table.
    const std::optional<DatabasePackText> text = reader_.readPackFile(name);
    std::lock_guard guard(lock_);
    const auto current = watches_.find(name);
    // The name may have been given to another pack meanwhile, so finding the name alone is not
    // enough.
    if (current == watches_.end() || current->second.pack != seen.pack) {
        return; // forgotten or detached while the file was read
    }
    // This time was taken before the file was read, so a write during the read gives a later time
    // and triggers another reload.
    current->second.modifiedTime = modifiedTime;
    if (!text) {
        // A file caught half-written keeps the table readers have; its next
        // change is picked up again.
        debugPrint("epk reload failed <%s>\n", seen.path.c_str());
        return;
    }
    seen.pack->load(text->data(), text->length);
    // The callback runs on the job thread with lock_ held, so it should be short and not call back
    // into the monitor's locking methods.
    if (seen.callback && running_.load(std::memory_order_acquire)) {
        seen.callback(name, *seen.pack);
    }
}

void DatabasePackUpdateMonitor::waitForNextScan()
{
    // Sleeps in short steps, so that a shutdown waits for about one step and not the whole pause
    // between scans.
    for (int i = 0; i < kScanWaits && running_.load(std::memory_order_acquire); ++i) {
        time::ThreadUtil::sleepMilliseconds(std::uint32_t(kScanWaitStep.count()));
    }
}

} // namespace dravel::fw::db
