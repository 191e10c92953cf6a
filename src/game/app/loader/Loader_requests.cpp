// Requests from the game's threads and the result lists they read.
#include <cstring>

#include "game/app/loader/Loader.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace {

// Copies `text` into a fixed field, cut to fit with its terminator.
template <std::size_t N>
void copyField(char (&field)[N], const char* text)
{
    // One byte is kept back for the terminator: a field of 8 takes at most 7 bytes of text. text
    // must not be null, so callers swap null for an empty string first.
    const std::size_t length = ::strnlen(text, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text, length);
}

// An entry without an image matches no name, which also keeps strcmp away from a null image.
bool sameName(const LoadedEntry& entry, const char* name)
{
    return entry.image && std::strcmp(entry.image->name, name) == 0;
}

} // namespace

std::int32_t Loader::takeHandle()
{
    // Handles stay non-negative: the counter keeps its low 31 bits.
    std::int32_t current = nextHandle_.load(std::memory_order_relaxed);
    // A failed exchange reloads current, so the loop needs no body and two threads cannot take the
    // same value. After 2147483647 the counter goes on with 0.
    while (!nextHandle_.compare_exchange_weak(
        current, static_cast<std::int32_t>((static_cast<std::uint32_t>(current) + 1u) & 0x7fffffffu),
        std::memory_order_relaxed)) {
    }
    return current;
}

// Queues one command and signals once for it. The signal is sent after the lock is released, so a
// woken thread does not run straight into a held lock. A full queue gives false and no signal.
bool Loader::postCommand(const LoadCommand& command)
{
    bool pushed = false;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        pushed = queue_.push(command);
    }
    if (!pushed) {
        MIREL_LOG_ERROR("command queue full: type %d <%s> id %d dropped", command.type, command.resname, command.id);
        return false;
    }
    workSignal_.post();
    return true;
}

// Answers from the resident or kept images when the name matches, and queues a load otherwise. In
// the first case the entry is already in loaded_ on return, so findLoaded succeeds at once and no
// decode thread is involved.
std::int32_t Loader::requestLoad(const char* name, const char* hint, std::int32_t flags)
{
    // The string calls below need real strings. A null name becomes empty and then trips the
    // assert, while an empty hint is allowed.
    if (name == nullptr) {
        name = "";
    }
    if (hint == nullptr) {
        hint = "";
    }
    LoadCommand ld;
    MIREL_ASSERT(name[0] != 0);
    MIREL_ASSERT(strlen(name) < sizeof(ld.resname));
    MIREL_ASSERT(strlen(hint) < sizeof(ld.hint));
    if (std::strstr(name, ".ks") != nullptr) {
        MIREL_LOG_INFO("load ks <%s>", name);
    }
    if (std::strstr(name, ".fcf") != nullptr) {
        MIREL_LOG_INFO("load fcf <%s>", name);
    }
    if (std::strstr(name, "tw_") != nullptr) {
        MIREL_LOG_INFO("load tw <%s>", name);
    }

    ld.type = kCommandLoad;
    copyField(ld.resname, name);
    copyField(ld.hint, hint);
    ld.id = takeHandle();
    ld.flags = flags;

    {
        // Held over the search and the insertion, so no other thread sees a half-filled entry or
        // takes the same kept image.
        std::lock_guard<std::mutex> lock(queueLock_);
        // Resident images are shared: the resident entry stays.
        for (const LoadedEntry& resident : resident_) {
            if (sameName(resident, ld.resname)) {
                LoadedEntry& entry = loaded_.emplace_back();
                entry.handle = ld.id;
                copyField(entry.hint, ld.hint);
                entry.image = resident.image;
                entry.reused = 1;
                return ld.id;
            }
        }
        // A kept image is handed over once.
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (sameName(*it, ld.resname)) {
                LoadedEntry& entry = loaded_.emplace_back();
                entry.handle = ld.id;
                copyField(entry.hint, ld.hint);
                entry.image = std::move(it->image);
                // Erasing makes the iterator invalid, so the image is moved out before and the
                // loop is left right after.
                kept_.erase(it);
                return ld.id;
            }
        }
    }
    // A dropped request would leave its caller waiting for a handle that
    // never resolves, so it gets no handle at all.
    return postCommand(ld) ? ld.id : -1;
}

// Returns a copy, so the caller can use it without the lock and its shared pointer keeps the image
// alive after a release. An empty result only says the handle is not in loaded_, not whether its
// load is still pending.
std::optional<LoadedEntry> Loader::findLoaded(std::int32_t handle) const
{
    std::lock_guard<std::mutex> lock(queueLock_);
    for (const LoadedEntry& entry : loaded_) {
        if (entry.handle == handle) {
            return entry;
        }
    }
    return std::nullopt;
}

// Only queues the release: the entry stays visible to findLoaded until the command is carried out.
void Loader::release(std::int32_t handle)
{
    LoadCommand command;
    command.type = kCommandReleaseByHandle;
    command.id = handle;
    postCommand(command);
}

void Loader::releaseByName(const char* name)
{
    LoadCommand command;
    command.type = kCommandReleaseByName;
    // Cut the same way as in requestLoad, so an overlong name still gives the same text.
    copyField(command.resname, name != nullptr ? name : "");
    postCommand(command);
}

void Loader::requestUnloadAll()
{
    LoadCommand command;
    command.type = kCommandUnloadAll;
    command.id = -1;
    postCommand(command);
}

// Touches only commands still in the queue. Loads already running and finished entries stay as
// they are.
void Loader::cancelPendingRequests()
{
    std::lock_guard<std::mutex> lock(queueLock_);
    queue_.removeCancellable();
}

bool Loader::hasPendingWork() const
{
    // Work taken off the queue is counted here, so an empty queue alone does not mean the loader
    // is idle.
    if (busyCount_.load(std::memory_order_acquire) != 0) {
        return true;
    }
    std::lock_guard<std::mutex> lock(queueLock_);
    return !queue_.empty();
}

void Loader::update(float /*dt*/)
{
    imageCache_.trim();
    stepDownloads();
}

void Loader::dumpResources() const
{
    logResourceDumpHeading();
    // Keeps loaded_ from changing during the walk. Entries without an image are left out of the
    // dump.
    std::lock_guard<std::mutex> lock(queueLock_);
    for (const LoadedEntry& entry : loaded_) {
        if (entry.image) {
            logResourceDumpEntry(*entry.image, entry.hint, entry.handle);
        }
    }
}

} // namespace mirel::app::loader
