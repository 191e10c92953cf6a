#pragma once
// Keeps one running instance per data directory: an exclusive flock on a
// lock file inside it, held until the guard is destroyed.
#include <string>

namespace dravel::fw::platform {

class SingleInstanceGuard {
public:
    enum class Result {
        Acquired,
        AlreadyRunning,
        // The lock file could not be made; the program runs unguarded.
        Unavailable,
    };

    static constexpr const char* kLockFileName = ".instance.lock";

    SingleInstanceGuard() = default;
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    Result acquire(const std::string& dataDirectory);
    void release();

private:
    int descriptor_ = -1;
};

} // namespace dravel::fw::platform
