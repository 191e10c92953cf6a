#pragma once
// Records what reaches the log sinks while an instance exists, for tests that
// check log output. One process-wide sink is registered on first use (the
// sink list is never shrunk); instances only switch recording on and off.
#include <string>
#include <string_view>
#include <vector>

#include "orlet/OlLogger.h"

namespace dravel::test {

class CapturingSink {
public:
    struct Entry {
        orlet::OlLogLevel level;
        std::string text;
    };

    CapturingSink();
    ~CapturingSink();
    CapturingSink(const CapturingSink&) = delete;
    CapturingSink& operator=(const CapturingSink&) = delete;

    std::vector<Entry> entries() const;
    std::vector<std::string> texts() const;
    // True when some captured text contains `needle`.
    bool contains(std::string_view needle) const;
    void clear();
};

// Sets the log threshold for one scope and puts the old one back.
class ScopedLogThreshold {
public:
    explicit ScopedLogThreshold(orlet::OlLogLevel level);
    explicit ScopedLogThreshold(int threshold);
    ~ScopedLogThreshold();
    ScopedLogThreshold(const ScopedLogThreshold&) = delete;
    ScopedLogThreshold& operator=(const ScopedLogThreshold&) = delete;

private:
    int previous_;
};

} // namespace dravel::test
