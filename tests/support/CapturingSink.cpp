/*
 * Log lines flow from the logger through one registered sink into a mutex-guarded list that all
 * capture objects share, so nested captures see the same entries. The list is emptied when the
 * first capture starts and again when the last one ends. The threshold guard is separate: it swaps
 * the logger's threshold and puts the saved one back, so nested guards must end in reverse order
 * of creation.
 */
#include "CapturingSink.h"

#include <mutex>
#include <stdexcept>

namespace dravel::test {
namespace {

struct Recorder {
    std::mutex mutex;
    int activeCaptures = 0;
    std::vector<CapturingSink::Entry> entries;
};

Recorder& recorder()
{
    static Recorder instance;
    return instance;
}

void record(orlet::OlLogLevel level, const char* text)
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    if (r.activeCaptures > 0) {
        r.entries.push_back({level, text});
    }
}

void registerOnce()
{
    // A function-local static runs the lambda once even with several threads. If it throws, the
    // static stays uninitialised and the next capture tries again.
    static const bool registered = [] {
        auto* sink = new orlet::OlLogSinkImpl(&record);
        if (!orlet::OlLogger::getSlots().add(sink)) {
            delete sink;
            throw std::runtime_error("CapturingSink: the log sink list is full");
        }
        return true;
    }();
    (void)registered;
}

} // namespace

CapturingSink::CapturingSink()
{
    registerOnce();
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    // Only the step from 0 to 1 clears, so a nested capture keeps what the outer one has gathered.
    if (r.activeCaptures++ == 0) {
        r.entries.clear();
    }
}

CapturingSink::~CapturingSink()
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    if (--r.activeCaptures == 0) {
        r.entries.clear();
    }
}

std::vector<CapturingSink::Entry> CapturingSink::entries() const
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    return r.entries;
}

std::vector<std::string> CapturingSink::texts() const
{
    std::vector<std::string> out;
    // entries() returns a copy, so moving the texts out leaves the shared list intact.
    for (Entry& entry : entries()) {
        out.push_back(std::move(entry.text));
    }
    return out;
}

bool CapturingSink::contains(std::string_view needle) const
{
    for (const Entry& entry : entries()) {
        if (entry.text.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void CapturingSink::clear()
{
    Recorder& r = recorder();
    std::lock_guard lock(r.mutex);
    r.entries.clear();
}

ScopedLogThreshold::ScopedLogThreshold(orlet::OlLogLevel level) : ScopedLogThreshold(static_cast<int>(level)) {}

ScopedLogThreshold::ScopedLogThreshold(int threshold) : previous_(orlet::OlLogger::getThreshold())
{
    orlet::OlLogger::setThreshold(threshold);
}

ScopedLogThreshold::~ScopedLogThreshold()
{
    orlet::OlLogger::setThreshold(previous_);
}

} // namespace dravel::test
