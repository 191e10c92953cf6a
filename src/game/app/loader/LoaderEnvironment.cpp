/*
 * Keeps process-wide settings for the loader behind getters and setters. The switches and the
 * divide setting are relaxed atomics, which suits values that stand alone and publish no other
 * data. The stored texts share gTextLock and are returned as copies made under it.
 */
#include "game/app/loader/LoaderEnvironment.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "dravel/fw/platform/SystemInfo.h"

namespace mirel::app::loader::environment {
namespace {

std::atomic<bool> gDeveloperSupport{true};
std::atomic<std::int32_t> gResolutionDivide{0};
std::atomic<bool> gLargeImageLimit{false};

std::mutex gTextLock;
std::string gPackFolder;
std::optional<std::string> gMemoryTextOverride;

} // namespace

bool isDeveloperSupport()
{
    return gDeveloperSupport.load(std::memory_order_relaxed);
}

void setDeveloperSupport(bool on)
{
    gDeveloperSupport.store(on, std::memory_order_relaxed);
}

std::uint8_t divisorOfSetting(std::int32_t setting)
{
    // A setting of 3 gives 1 << 3 = 8 and 7 gives 128; 8 would give 256, which the 8-bit cast
    // turns into 0, so the range test also prevents a zero divisor.
    return setting >= 1 && setting <= kMaxResolutionDivide ? static_cast<std::uint8_t>(1U << setting) : 1;
}

std::int32_t resolutionDivisor()
{
    return divisorOfSetting(gResolutionDivide.load(std::memory_order_relaxed));
}

void setResolutionDivide(std::int32_t setting)
{
    gResolutionDivide.store(setting, std::memory_order_relaxed);
}

bool isLargeImageLimit()
{
    return gLargeImageLimit.load(std::memory_order_relaxed);
}

void setLargeImageLimit(bool on)
{
    gLargeImageLimit.store(on, std::memory_order_relaxed);
}

std::string packFolder()
{
    std::lock_guard<std::mutex> lock(gTextLock);
    return gPackFolder;
}

void setPackFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gTextLock);
    gPackFolder = folder;
}

std::string physicalMemoryText()
{
    {
        // The lock ends with this block, so setters need not wait while the system is queried.
        std::lock_guard<std::mutex> lock(gTextLock);
        // An empty text that was set still counts as an override.
        if (gMemoryTextOverride) {
            return *gMemoryTextOverride;
        }
    }
    dravel::fw::platform::SystemInfo info;
    dravel::fw::platform::SystemInfo::collect(info);
    return info.memory;
}

void setPhysicalMemoryText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(gTextLock);
    gMemoryTextOverride = text;
}

void clearPhysicalMemoryText()
{
    std::lock_guard<std::mutex> lock(gTextLock);
    gMemoryTextOverride.reset();
}

} // namespace mirel::app::loader::environment
