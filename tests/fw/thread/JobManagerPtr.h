#pragma once
// A job manager owned by a test and destroyed through the manager's own call.
#include <memory>

#include "dravel/fw/thread/JobManager.h"

namespace dravel::test {

struct ManagerDeleter {
    void operator()(fw::thread::JobManager* manager) const { fw::thread::JobManager::destroyInstance(manager); }
};
using ManagerPtr = std::unique_ptr<fw::thread::JobManager, ManagerDeleter>;

} // namespace dravel::test
