#include "ProbeLoads.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"

namespace boot_probe {
namespace {

namespace KagSound = mirel::app::krkrz::KagSound;

constexpr std::chrono::milliseconds kPoll{1};
// Far beyond any load of the sample on a loaded machine; a file that never
// comes leaves the game to its own waiting.
constexpr std::chrono::seconds kScenarioFileBound{60};

// As the KAG update asks it (the same calls, which take in what arrived).
bool scenarioFilesLoading()
{
    namespace Kag = mirel::app::krkrz::Kag;
    const std::shared_ptr<mirel::app::krkrz::KagScenario> running = Kag::runningScenario();
    if (running == nullptr) {
        return false;
    }
    mirel::app::krkrz::KAGFlowTracker* tracker = Kag::flowTracker();
    return (tracker != nullptr && tracker->updateFlowInfo()) || running->poll();
}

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

void awaitScenarioFiles()
{
    const auto giveUp = std::chrono::steady_clock::now() + kScenarioFileBound;
    while (scenarioFilesLoading() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kPoll);
    }
}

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
