#include "dravel/fw/media/SoundManager.h"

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
