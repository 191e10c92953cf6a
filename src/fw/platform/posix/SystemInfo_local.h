#pragma once
// The OS description getOsDescription keeps and the version text
// getVersionText keeps, each a class so that a test reads its own.
#include <mutex>
#include <string>
#include <string_view>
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

// Reads "/dep.dat" of the directory a text() call names until one gives a
// text, and returns that text from then on.
class DeploymentVersion {
public:
    std::string text(std::string_view executableDirectory);

private:
    std::mutex mutex_;
    std::string text_;
};

} // namespace dravel::fw::platform
