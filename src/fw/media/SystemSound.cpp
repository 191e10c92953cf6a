/*
 * Plays the engine's few short system sounds by number, from files read into memory ahead of time.
 * load() fills one provider per sound, and play() makes a sound object from it through the sound
 * manager. Quick repeats of the same number are dropped by comparing the shared clock with the
 * time of the last attempt.
 */
#include "dravel/fw/media/SystemSound.h"

#include <array>
#include <memory>
#include <string>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/media/SoundResource.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "fw/util/RootFrameSwitches.h"

namespace dravel::fw::media {
namespace {

constexpr std::size_t kSoundCount = 4;
// Entry 0 is a placeholder, so that sound numbers 1 to 3 serve directly as indexes.
constexpr std::array<const char*, kSoundCount> kSoundFiles = {"", ".dravel/sound/se/01.fcd", ".dravel/sound/se/02.fcd",
                                                              ".dravel/sound/se/03.fcd"};
// A repeat within this time of the dialog clock is dropped.
constexpr float kRepeatSeconds = 0.01f;
constexpr tvn::sound::SoundCategory kSystemCategory = 1;
constexpr std::uint32_t kSystemPlayFlags = 2;

std::array<std::shared_ptr<tvn::sound::ISoundResourceProvider>, kSoundCount> g_providers;
std::array<float, kSoundCount> g_lastPlayed = {};

} // namespace

float SystemSound::clock = 0.0f;

void SystemSound::load()
{
    const std::string root = util::EnginePaths::dataPath().value_or("");
    for (std::size_t number = 1; number < kSoundCount; ++number) {
        // The old provider is dropped first, so a file that cannot be read leaves its slot empty
        // and play() returns false for it.
        g_providers[number].reset();
        const auto file = util::FileUtil::readFile(root + "/" + kSoundFiles[number], 0);
        if (file != nullptr) {
            // The provider takes its own copy, because the file's buffer is released at the end of
            // this pass.
            g_providers[number] = std::make_shared<tvn::sound::SoundResourceProviderMemory>(
                file->data, static_cast<std::size_t>(file->size), true);
        }
    }
    g_lastPlayed.fill(0.0f);
}

bool SystemSound::play(std::int32_t number)
{
    // The number is checked while still signed, so a negative one is refused before it is turned
    // into an index. Nothing plays while the engine is suspended.
    if (number < 1 || number >= static_cast<std::int32_t>(kSoundCount) || util::engineSuspendCount() > 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(number);
    // With the last attempt at 1.000, a call at 1.005 is dropped because 1.010 is later than the
    // clock; at 1.020 it passes. Each number has its own time, so different sounds do not block
    // each other.
    if (g_lastPlayed[index] + kRepeatSeconds > clock) {
        return false;
    }
    // The time is noted before the remaining checks, so an attempt that fails below also holds off
    // repeats.
    g_lastPlayed[index] = clock;
    tvn::sound::SoundManager* manager = tvn::sound::SoundManager::getInstance();
    if (manager == nullptr || g_providers[index] == nullptr) {
        return false;
    }
    // The library keeps the sound playing after its object is let go.
    const std::shared_ptr<tvn::sound::SoundObject> sound = manager->create(g_providers[index], kSystemCategory);
    // The manager gives no object while its output is closed or stopping.
    if (sound == nullptr) {
        return false;
    }
    tvn::sound::SoundPlayInfo info;
    info.flags = kSystemPlayFlags;
    sound->play(info);
    return true;
}

} // namespace dravel::fw::media
