// The vibration table of the queue: its loader thread and the sound play
// hook that marks patterns started.
#include "dravel/fw/io/hid/HidSys.h"

#include <algorithm>
#include <utility>

#include "dravel/fw/util/FileUtil.h"
#include "fw/io/hid/Vibration.h"

namespace dravel::fw::io::hid {
namespace {

constexpr const char* kPatternFile = "/root/data/vib.txt";
// The categories the game's music and voice volumes drive; they never
// vibrate.
constexpr int kMusicCategory = 4;
constexpr int kVoiceCategory = 5;
// At or below this volume a sound counts as silent and stops its pattern.
constexpr float kSilentVolume = 0.0001f;

} // namespace

HidSys::~HidSys()
{
    stopVibrationLoader();
}

void HidSys::startVibrationLoader(std::string workDir)
{
    if (vibrationLoader_.joinable()) {
        return;
    }
    vibrationLoader_ = std::thread(&HidSys::loadVibrationPatterns, this, std::move(workDir));
}

void HidSys::loadVibrationPatterns(const std::string& workDir)
{
    const auto file = util::FileUtil::readFile(workDir + kPatternFile, 0);
    if (!file) {
        return;
    }
    Vibration::parsePatterns(vibrationPatterns_, reinterpret_cast<const char*>(file->data),
                             static_cast<std::size_t>(file->size));
    vibrationLoaded_.store(true, std::memory_order_release);
}

void HidSys::stopVibrationLoader()
{
    if (vibrationLoader_.joinable()) {
        vibrationLoader_.join();
    }
    vibrationLoaded_.store(false, std::memory_order_release);
    vibrationPatterns_.clear();
}

const VibrationTable* HidSys::vibrationTable() const
{
    return vibrationLoaded_.load(std::memory_order_acquire) ? &vibrationPatterns_ : nullptr;
}

void HidSys::onSoundPlayed(std::string_view name, int category, float volume)
{
    if (category == kMusicCategory || category == kVoiceCategory) {
        return;
    }
    const float level = std::clamp(volume, 0.0f, 1.0f);
    if (!vibrationLoaded_.load(std::memory_order_acquire)) {
        return;
    }
    const auto found = vibrationPatterns_.find(Vibration::patternKey(name));
    if (found == vibrationPatterns_.end()) {
        return;
    }
    std::atomic<float>& startTime = found->second.startTime;
    if (level <= kSilentVolume) {
        startTime.store(0.0f, std::memory_order_relaxed);
        return;
    }
    // Only an idle pattern takes the clock: a sound played again while its
    // pattern runs keeps the first start.
    float idle = 0.0f;
    startTime.compare_exchange_strong(idle, clock(), std::memory_order_relaxed);
}

} // namespace dravel::fw::io::hid
