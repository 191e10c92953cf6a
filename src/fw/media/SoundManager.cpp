#include "dravel/fw/media/SoundManager.h"

#include "dravel/fw/media/MovieManager.h"

namespace tvn::sound {

SoundManager& SoundManager::getInstance()
{
    static SoundManager manager;
    return manager;
}

int SoundManager::doInitialize(int sampleRate)
{
    sampleRate_ = sampleRate;
    const int result = initializeScript_ ? initializeScript_() : 1;
    started_ = result > 0;
    return result;
}

int SoundManager::doTerminate()
{
    const int result = terminateScript_ ? terminateScript_() : 1;
    if (result != 0) {
        started_ = false;
    }
    return result;
}

float SoundManager::channelVolume(int channel) const
{
    const auto found = channelVolumes_.find(channel);
    return found == channelVolumes_.end() ? 1.0f : found->second;
}

} // namespace tvn::sound

namespace tvn::movie {
namespace {

MovieManager::Callback g_callback;
int g_option = 0;
double g_clock = 0.0;

} // namespace

void MovieManager::setCallback(Callback callback) { g_callback = std::move(callback); }
bool MovieManager::hasCallback() { return static_cast<bool>(g_callback); }
void MovieManager::setOption(int value) { g_option = value; }
int MovieManager::option() { return g_option; }
void MovieManager::update(float step) { g_clock += step; }
double MovieManager::clock() { return g_clock; }

void MovieManager::reset()
{
    g_callback = nullptr;
    g_option = 0;
    g_clock = 0.0;
}

} // namespace tvn::movie
