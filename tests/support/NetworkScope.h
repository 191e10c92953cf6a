#pragma once
// The network started over a fresh data directory for one test, and the
// process left as it was found afterwards (several suites share a process).
#include <string>

#include "TempDir.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/EnginePaths.h"

namespace dravel::test::net {

class NetworkScope {
public:
    NetworkScope() : previous_(fw::util::EnginePaths::dataDirectory())
    {
        fw::util::EnginePaths::setDataDirectory(folder_.path().string());
    }
    ~NetworkScope()
    {
        fw::net::CurlManager::terminate();
        if (previous_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previous_);
        }
    }
    NetworkScope(const NetworkScope&) = delete;
    NetworkScope& operator=(const NetworkScope&) = delete;

    // After what the test puts into the data path (a CA bundle, a mode).
    void start() { fw::net::CurlManager::initialize(); }

    // The data path ("<directory>/data") the CA bundle is looked for under.
    std::string dataPath() const { return *fw::util::EnginePaths::dataPath(); }

private:
    std::string previous_;
    TempDir folder_;
};

} // namespace dravel::test::net
