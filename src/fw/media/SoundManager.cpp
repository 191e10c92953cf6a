/*
 * Runs the library's sound output and makes the sound objects that play through it. Calls for
 * volume, speed, ducking and channels go straight to the mixer, which the output is built on,
 * while preloading goes to a separate preloader. Sounds can be created only between a successful
 * open and the start of termination. Shutdown is polled: doTerminate() is called again until it
 * stops returning 0. The providers added later are asked before the host's own.
 */
#include "dravel/fw/media/SoundManager.h"

#include <algorithm>
#include <utility>

#include "dravel/fw/debug/EventTrace.h"
#include "fw/media/sound/AlOutput.h"
#include "fw/media/sound/Mixer.h"
#include "fw/media/sound/SoundLog.h"
#include "fw/media/sound/SoundPreloader.h"
#include "fw/media/sound/Voice.h"

namespace tvn::sound {
namespace {

SoundManager* g_instance = nullptr;

constexpr int kDefaultChannels = 32;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;

} // namespace

SoundManager* SoundManager::createInstance(std::shared_ptr<ISoundResourceProvider> provider, int option)
{
    // Only the first call builds the manager; later calls return it and ignore their provider and
    // option.
    if (g_instance == nullptr) {
        g_instance = new SoundManager(std::move(provider), option);
    }
    return g_instance;
}

SoundManager* SoundManager::getInstance()
{
    return g_instance;
}

void SoundManager::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// The mixer and the preloader are given a reference to the log, so the log has to be initialised
// before them. A positive option sets the mixer's channel count; zero or less gives 32.
SoundManager::SoundManager(std::shared_ptr<ISoundResourceProvider> provider, int option)
    : log_(std::make_unique<SoundLog>()),
      mixer_(std::make_shared<Mixer>(*log_, option > 0 ? option : kDefaultChannels)),
      preloader_(std::make_unique<SoundPreloader>(*log_)),
      provider_(std::move(provider))
{
}

SoundManager::~SoundManager()
{
    // The mixer is closed before its voices are ended, and the output goes last because it was
    // built on that mixer.
    mixer_->setOpen(false);
    mixer_->endAll();
    output_.reset();
}

int SoundManager::doInitialize(int sampleRate)
{
    // An installed script replaces the built-in start: open() is not called from here, and only a
    // result above 0 counts as started.
    if (initializeScript_) {
        sampleRate_ = sampleRate;
        const int result = initializeScript_();
        started_ = result > 0;
        return result;
    }
    return open(sampleRate, false);
}

int SoundManager::doInitializeLoopback(int sampleRate)
{
    return open(sampleRate, true);
}

int SoundManager::open(int sampleRate, bool loopback)
{
    // An output that already exists is kept and reported as success; the new sample rate is
    // ignored.
    if (output_ != nullptr) {
        return 1;
    }
    // Both limits are themselves accepted: 8000 and 192000 pass, 7999 is refused with -1.
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        log_->line("tvn::sound: no output at %d Hz", sampleRate);
        return -1;
    }
    sampleRate_ = sampleRate;
    mixer_->setSampleRate(sampleRate);
    // The output stays local until it has opened, so a failure leaves output_ null and a later
    // call can try again.
    auto output = std::make_unique<AlOutput>(*mixer_, *log_);
    if (!output->open(sampleRate, loopback)) {
        return -1;
    }
    output_ = std::move(output);
    // A suspend() made while no output existed was only remembered, and is applied to the new
    // output here.
    output_->setSuspended(suspended_);
    mixer_->setOpen(true);
    stopping_ = false;
    started_ = true;
    return 1;
}

bool SoundManager::renderLoopback(float* out, int frames)
{
    if (output_ == nullptr) {
        // Silence is written at two floats per frame, so 480 frames clear 960 values. A negative
        // count is treated as 0.
        std::fill(out, out + std::max(frames, 0) * 2, 0.0f);
        return false;
    }
    return output_->render(out, frames);
}

// Returns 1 once the output is gone and 0 while it is still stopping, so the caller repeats the
// call. An installed script takes over completely, and any nonzero result from it clears the
// started state.
int SoundManager::doTerminate()
{
    if (terminateScript_) {
        const int result = terminateScript_();
        if (result != 0) {
            started_ = false;
        }
        return result;
    }
    if (output_ == nullptr) {
        started_ = false;
        return 1;
    }
    // The stop is requested only on the first call; later calls just poll. From here on make()
    // refuses new sounds.
    if (!stopping_) {
        mixer_->setOpen(false);
        mixer_->endAll();
        output_->requestStop();
        stopping_ = true;
    }
    // The output is destroyed only after it reports that it has stopped.
    if (!output_->stopped()) {
        return 0;
    }
    output_.reset();
    stopping_ = false;
    started_ = false;
    return 1;
}

void SoundManager::onUpdate(float dt)
{
    clock_ += dt;
}

void SoundManager::suspend()
{
    // Kept even without an output, so that open() can pass it on.
    suspended_ = true;
    if (output_ != nullptr) {
        output_->setSuspended(true);
    }
}

void SoundManager::resume()
{
    suspended_ = false;
    if (output_ != nullptr) {
        output_->setSuspended(false);
    }
}

void SoundManager::setCategoryVolume(SoundCategory category, float volume)
{
    mixer_->setCategoryVolume(category, volume);
}

void SoundManager::setMasterVolume(float volume)
{
    mixer_->setMasterVolume(volume);
}

void SoundManager::setCategorySpeed(SoundCategory category, float speed)
{
    mixer_->setCategorySpeed(category, speed);
}

void SoundManager::loadRequest(const SoundResourceId& id)
{
    // The list of providers is taken at the time of this call; one added afterwards is not part of
    // this request.
    preloader_->hold(id, providers());
}

void SoundManager::unloadRequest(const SoundResourceId& id)
{
    preloader_->release(id);
}

void SoundManager::dump()
{
    log_->line("tvn::sound: dump: master %g, %s", double(mixer_->masterVolume()), started_ ? "started" : "stopped");
    for (SoundCategory category = 0; category < kSoundCategoryCount; ++category) {
        log_->line("tvn::sound: dump: category %d volume %g speed %g", category,
                   double(mixer_->categoryVolume(category)), double(mixer_->categorySpeed(category)));
    }
    for (const SoundPreloader::Held& held : preloader_->held()) {
        log_->line("tvn::sound: dump: preloaded %s %s %zu bytes", held.name.c_str(),
                   held.finished ? "ready" : "loading", held.size);
    }
    // The first matching state is the one printed: a pending voice shows as queued even if it is
    // also paused, and a paused one shows as held before its activity is looked at.
    mixer_->forEachVoice([this](const Voice& voice, bool pending) {
        log_->line("tvn::sound: dump: sound %s category %d %s", voice.id().name.c_str(), voice.category(),
                   pending            ? "queued"
                   : voice.isPaused() ? "held"
                   : voice.isActive() ? "playing"
                                      : "ended");
    });
}

void SoundManager::addResourceProvider(std::shared_ptr<ISoundResourceProvider> provider)
{
    if (provider != nullptr) {
        addedProviders_.push_back(std::move(provider));
    }
}

void SoundManager::removeResourceProvider(const ISoundResourceProvider* provider)
{
    // Only added providers can be removed, not the host's own. Every entry with this address goes,
    // but sounds already created keep their own shared references.
    std::erase_if(addedProviders_, [provider](const auto& added) { return added.get() == provider; });
}

void SoundManager::setHalfChannelMode(bool on)
{
    mixer_->setHalfChannels(on);
}

bool SoundManager::isHalfChannelMode() const
{
    return mixer_->halfChannels();
}

void SoundManager::reset()
{
    // Ends the sounds but leaves the output open, so new ones can be created at once.
    mixer_->endAll();
}

void SoundManager::setVoiceAutoDuckingMode(bool on, float rate)
{
    mixer_->setDucking(on, rate);
}

void SoundManager::setEarPosition(float x, float y, float z)
{
    ear_.position = {x, y, z};
}

void SoundManager::setEarRange(float farRange, float nearRange)
{
    ear_.farRange = farRange;
    ear_.nearRange = nearRange;
}

void SoundManager::setFaceDirection(float dirX, float dirY, float dirZ, float upX, float upY, float upZ)
{
    ear_.direction = {dirX, dirY, dirZ};
    ear_.up = {upX, upY, upZ};
}

void SoundManager::enableDebugLog(bool on)
{
    log_->enable(on);
}

bool SoundManager::debugLog() const
{
    return log_->enabled();
}

void SoundManager::setDebugLogCallback(LogCallback callback)
{
    log_->setCallback(callback);
}

void SoundManager::setPlayCallback(PlayCallback callback)
{
    mixer_->setPlayCallback(callback);
}

std::shared_ptr<SoundObject> SoundManager::create(const SoundResourceId& id, SoundCategory category)
{
    std::shared_ptr<SoundObject> sound = make(id, providers(), category, true);
    if (sound != nullptr) {
        // The observer hears only of sounds that were really created, and only from this overload.
        if (auto* observer = dravel::fw::debug::eventObserver()) observer->onSoundCreated(id.name, category);
    }
    return sound;
}

std::vector<std::shared_ptr<ISoundResourceProvider>> SoundManager::providers() const
{
    // The host's own provider comes last: it always finds something (its
    // error sound), so one tried after it would never be reached.
    std::vector<std::shared_ptr<ISoundResourceProvider>> providers = addedProviders_;
    if (provider_ != nullptr) {
        providers.push_back(provider_);
    }
    return providers;
}

// Plays from one given provider: the id is empty, and preloading is off, so the object streams
// from the provider.
std::shared_ptr<SoundObject> SoundManager::create(std::shared_ptr<ISoundResourceProvider> provider,
                                                  SoundCategory category)
{
    if (provider == nullptr) {
        return nullptr;
    }
    return make(SoundResourceId{}, {std::move(provider)}, category, false);
}

std::shared_ptr<SoundObject> SoundManager::make(SoundResourceId id,
                                                std::vector<std::shared_ptr<ISoundResourceProvider>> providers,
                                                SoundCategory category, bool preload)
{
    // The category is checked here as a number from 0 up to but not including kSoundCategoryCount.
    // A refused request uses up no serial number.
    if (output_ == nullptr || stopping_ || providers.empty() || category < 0 || category >= kSoundCategoryCount) {
        return nullptr;
    }
    // The preloader must see the id and the providers before the next statement moves them away.
    // The data may still be loading when the object receives it.
    std::shared_ptr<SoundData> data = preload ? preloader_->request(id, providers) : nullptr;
    return std::make_shared<SoundObject>(mixer_, std::move(id), std::move(providers), category, nextSerial_++,
                                         std::move(data));
}

} // namespace tvn::sound
