// Services the root frame's update steps around the frames: the store's
// readiness, the system and tap marks, the sound and movie libraries with
// the engine movie, and the pads' end of frame.
#include "fw/frame/MainFrame_local.h"

#include <string>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/MovieManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "purchase/Client.h"

namespace dravel::fw::frame {

void MainFrameLocal::stepStoreReady()
{
    if (!storeReadyCallback_) {
        return;
    }
    purchase::Client& client = purchase::Client::instance();
    const int readiness = client.isStarted() ? client.readiness() : -1;
    if (readiness == 0) {
        return;
    }
    // Dropped before the call, so the callback may set a new one.
    const auto callback = std::move(storeReadyCallback_);
    storeReadyCallback_ = nullptr;
    callback(readiness > 0);
}

void MainFrameLocal::stepMarks(float step)
{
    for (const auto& mark : marks_) {
        if (mark) {
            mark->update(step);
        }
    }
    if (tapActionMark_) {
        tapActionMark_->update(step);
    }
}

void MainFrameLocal::stepMedia(float step, bool paused)
{
    media::MediaManager* media = media::MediaManager::instance();
    if (media == nullptr) {
        return;
    }
    tvn::sound::SoundManager& sound = tvn::sound::SoundManager::getInstance();
    if (!paused) {
        sound.onUpdate(step);
        tvn::movie::MovieManager::update(step);
        if (const int channel = media->movieSoundChannel(); channel >= 0) {
            sound.setChannelVolume(channel, media->movieVolume());
        }
    }
    engineMovie().update(media, paused);
}

void MainFrameLocal::stepPads()
{
    input::Input* input = input::Input::getInstance();
    if (input != nullptr && input->padPresent) {
        input->stepPadLayer();
    }
}

void MainFrameLocal::printInputDeviceLines()
{
    if (const input::Input* input = input::Input::getInstance()) {
        for (const std::string& line : input->deviceLines(input->currentPad())) {
            debug::DebugString::printf("%s", line.c_str());
        }
    }
}

} // namespace dravel::fw::frame
