#pragma once
// The OS description getOsDescription keeps, with its sources open to tests.
#include <mutex>
#include <string>
#include <utility>

#include "dravel/fw/platform/SystemInfo.h"

namespace dravel::fw::platform {

// Reads the description from its sources on the first text(), from any
// number of threads at once, and returns that text from then on.
class OsDescription {
public:
    explicit OsDescription(SystemInfoSources sources) : sources_(std::move(sources)) {}

    const std::string& text();

private:
    SystemInfoSources sources_;
    std::once_flag once_;
    std::string text_;
};

} // namespace dravel::fw::platform
