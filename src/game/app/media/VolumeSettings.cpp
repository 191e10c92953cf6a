/*
 * Keeps five volumes in one process-wide array behind a mutex, with get and set turning the key
 * into an array position first.
 */
#include "game/app/media/VolumeSettings.h"

#include <array>
#include <mutex>

namespace mirel::app::media::volumes {
namespace {

constexpr std::array<std::string_view, 5> kKeys = {"mastervolume", "bgmvolume", "voicevolume", "sevolume",
                                                   "systemvolume"};
constexpr float kFull = 1.0f;

struct Store {
    std::mutex lock;
    std::array<float, kKeys.size()> values{kFull, kFull, kFull, kFull, kFull};
};

// Built on first use, which the language makes thread-safe, so it also works during static
// initialization.
Store& store()
{
    static Store instance;
    return instance;
}

// The position found in kKeys is the position in Store::values. kKeys is constant, so callers
// search it before taking the lock.
int indexOf(std::string_view key)
{
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

float get(std::string_view key)
{
    const int index = indexOf(key);
    if (index < 0) {
        return kFull;
    }
    std::lock_guard guard(store().lock);
    return store().values[index];
}

bool set(std::string_view key, float value)
{
    const int index = indexOf(key);
    if (index < 0) {
        return false;
    }
    std::lock_guard guard(store().lock);
    // Stored as given, without clamping to 0.0 to 1.0.
    store().values[index] = value;
    return true;
}

void reset()
{
    std::lock_guard guard(store().lock);
    store().values.fill(kFull);
}

} // namespace mirel::app::media::volumes
