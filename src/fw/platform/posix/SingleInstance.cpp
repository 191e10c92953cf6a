/*
 * Takes and gives up a non-blocking exclusive flock that marks a data directory as in use. The
 * lock lives as long as the open descriptor, so the system drops it even after a crash. The file
 * itself stays on disk, and its presence means nothing.
 */
#include "fw/platform/posix/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace dravel::fw::platform {

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

// Any lock already held goes first; otherwise a second call on the same guard would collide with
// its own descriptor and report AlreadyRunning.
SingleInstanceGuard::Result SingleInstanceGuard::acquire(const std::string& dataDirectory)
{
    release();
    const std::string path = dataDirectory + "/" + kLockFileName;
    // O_CLOEXEC keeps the descriptor out of started programs, which could otherwise hold the lock
    // after this process ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno. Only EWOULDBLOCK means that someone else
        // holds the lock.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::AlreadyRunning : Result::Unavailable;
    }
    descriptor_ = fd;
    return Result::Acquired;
}

// Closing the descriptor drops the lock. The reset to -1 makes repeated calls harmless, such as a
// manual release followed by the destructor.
void SingleInstanceGuard::release()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace dravel::fw::platform
