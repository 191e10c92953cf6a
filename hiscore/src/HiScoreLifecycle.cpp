// The module's start-up, shutdown, main-thread tasks, implementation and log.
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "HiScore_local.h"

namespace hiscore {
namespace detail {

ModuleState& state()
{
    // Built on the first call, so start-up code in another source file can use it whatever the
    // order of static initialisation.
    static ModuleState module;
    return module;
}

} // namespace detail

namespace {

using detail::ModuleState;
using detail::state;

constexpr std::size_t kMaxLogCharacters = 1023;

void registerIds(ModuleState& s, const InitParams& params)
{
    // The implementation decides which values are its ids, so without one nothing can be
    // registered.
    if (params.text == nullptr || params.length <= 0 || s.impl == nullptr) return;
    const std::string_view text(params.text, std::size_t(params.length));
    IHiScore* impl = s.impl;
    const auto accept = [impl](const char* id) { return impl->isPlatformId(id); };
    detail::registerStoreIds(text, "achievement", accept, s.achievementIds);
    detail::registerStoreIds(text, "leaderboard", accept, s.leaderboardIds);
}

void dropImpl(ModuleState& s)
{
    // An implementation put in place by setImpl is only forgotten here; the module destroys just
    // the one it owns.
    s.impl = nullptr;
    s.ownedImpl.reset();
}

} // namespace

// Takes no lock and leaves the worker, the semaphore and the factory alone, so it must not run
// while the worker or another thread uses the state.
void initGlobals()
{
    ModuleState& s = state();
    s.initStep = s.termStep = s.pendingResult = 0;
    s.quitRequested = s.workerEnded = 0;
    s.cacheLoaded = false;
    s.logEnabled = false;
    s.listener = nullptr;
    dropImpl(s);
    s.tasks.clear();
    s.requests.clear();
    s.cacheCommands.clear();
    s.workerBusy = 0;
    s.cache.clear();
    s.achievementIds.clear();
    s.leaderboardIds.clear();
}

// Static start-up prepares the state before any other use.
[[maybe_unused]] const bool kGlobalsReady = (initGlobals(), true);

void setImplFactory(ImplFactory factory)
{
    state().factory = std::move(factory);
}

// Call again while it returns 0: initStep then stays 1, so only doInitialize is repeated and the
// set-up is not. Any other result ends the sequence and puts the step back to 0.
int initialize(int logEnabled, const InitParams& params)
{
    ModuleState& s = state();
    switch (s.initStep) {
    case 0:
        s.quitRequested = 0;
        s.workerEnded = 0;
        s.workerBusy = 0;
        s.cacheLoaded = false;
        s.pendingResult = 0;
        s.listener = params.listener;
        // The semaphore must exist before the thread starts, because the worker's first act is to
        // acquire it. Both are reused if an earlier start left them running.
        if (!s.semaphore) s.semaphore = std::make_unique<detail::CountingSemaphore>();
        if (!s.worker) s.worker = std::make_unique<std::thread>(detail::runCacheWorker);
        // Without a factory, an implementation placed by setImpl stays in use.
        if (s.factory) {
            s.ownedImpl = s.factory(params.listener);
            s.impl = s.ownedImpl.get();
        }
        registerIds(s, params);
        s.initStep = 1;
        // Nothing above waits: the store starts in the same call.
        [[fallthrough]];
    case 1: {
        const int result = s.impl != nullptr ? s.impl->doInitialize(logEnabled) : kErrorNoStoreClient;
        if (result == 0) return 0;
        s.pendingResult = result;
        s.initStep = 2;
        [[fallthrough]];
    }
    default:
        s.initStep = 0;
        if (s.pendingResult < 0) dropImpl(s);
        return s.pendingResult;
    }
}

// Does one stage per call and returns 0 until the last: ask the worker to quit, join it, shut the
// store down, clear the data. With no worker and no implementation the fourth call returns 1.
int terminate()
{
    ModuleState& s = state();
    switch (s.termStep) {
    case 0:
        // The flag has to be set before the release, since the worker tests it right after waking
        // and would otherwise go back to waiting. It tests it before taking a command, so commands
        // still queued are not run.
        s.quitRequested = 1;
        if (s.semaphore) s.semaphore->release();
        s.termStep = 1;
        return 0;
    case 1:
        // Without a worker (never initialised) there is nothing to wait for.
        if (!s.worker || s.workerEnded.load() != 0) {
            if (s.worker) s.worker->join();
            s.worker.reset();
            s.semaphore.reset();
            s.termStep = 2;
        }
        return 0;
    case 2:
        if (s.impl != nullptr) {
            const int result = s.impl->shutdown();
            if (result == 0) return 0;
            s.pendingResult = result;
        } else {
            s.pendingResult = 1;
        }
        s.termStep = 3;
        return 0;
    default: {
        // A failed shutdown keeps the implementation in place, though the requests, cache and ids
        // are cleared either way.
        if (s.pendingResult > 0) dropImpl(s);
        s.requests.clear();
        {
            std::lock_guard lock(s.cacheCommandMutex);
            s.cacheCommands.clear();
        }
        s.cache.clear();
        s.achievementIds.clear();
        s.leaderboardIds.clear();
        s.termStep = 0;
        return s.pendingResult;
    }
    }
}

void update()
{
    ModuleState& s = state();
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(s.taskMutex);
        // Running the tasks outside the lock lets a task add another one without deadlock; that
        // one runs in the next update.
        due.swap(s.tasks);
    }
    for (auto& task : due) {
        task();
    }
}

IHiScore* getImpl()
{
    return state().impl;
}

void setImpl(IHiScore* impl)
{
    ModuleState& s = state();
    // The caller keeps ownership of what it passes. It must not pass the module's own
    // implementation, which is destroyed on this line before the pointer is replaced.
    s.ownedImpl.reset();
    s.impl = impl;
}

const char* getPlatformName()
{
    const IHiScore* impl = getImpl();
    return impl != nullptr ? impl->getPlatformName() : "unknown";
}

void setLogEnabled(bool on)
{
    state().logEnabled = on;
}

bool logEnabled()
{
    return state().logEnabled;
}

void log(const char* format, ...)
{
    if (!logEnabled()) return;
    char text[kMaxLogCharacters + 1];
    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut at 1023 characters. No newline is added, so the format has to bring
    // its own.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "> [HISCORE] %s", text);
}

} // namespace hiscore
