#include "ProbeLoads.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/module/KagSound.h"

namespace boot_probe {
namespace {

namespace KagSound = mirel::app::krkrz::KagSound;

constexpr std::chrono::milliseconds kPoll{1};

// The media library's sounds, handed out once their data has been read.
class LoadedSoundLibrary final : public KagSound::StorySoundLibrary {
public:
    explicit LoadedSoundLibrary(std::unique_ptr<KagSound::StorySoundLibrary> media) : media_(std::move(media)) {}

    std::shared_ptr<KagSound::StorySound> create(const std::string& fileName, int category) override
    {
        std::shared_ptr<KagSound::StorySound> sound = media_->create(fileName, category);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(KagSound::kLoadTimeoutMs);
        while (sound != nullptr && !sound->isReady() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(kPoll);
        }
        return sound;
    }

    void dump() override { media_->dump(); }

private:
    std::unique_ptr<KagSound::StorySoundLibrary> media_;
};

} // namespace

void awaitScenarioPictures()
{
    // Each check drops what has arrived and what has waited too long.
    while (mirel::app::krkrz::KAGResource::isSyncPending()) {
        std::this_thread::sleep_for(kPoll);
    }
}

void installLoadedStorySounds()
{
    KagSound::setLibrary(std::make_unique<LoadedSoundLibrary>(KagSound::makeMediaLibrary()));
}

} // namespace boot_probe
