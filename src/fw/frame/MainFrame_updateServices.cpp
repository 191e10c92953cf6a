// Services the root frame's update steps around the frames: the store's
// readiness, the system and tap marks, the sound and movie libraries with
// the engine movie, and the pads' end of frame; and the entries of the mark
// requests, the engine movie and server discovery.
#include "fw/frame/MainFrame_local.h"

#include <string>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/MovieManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/menu/MenuApi.h"
#include "purchase/Client.h"

namespace dravel::fw::frame {

void MainFrameLocal::stepStoreReady()
{
    if (!storeReadyCallback_) {
        return;
    }
    // The client can serve while the library runs its worker; start-up is
    // synchronous, so there is nothing to wait for.
    const purchase::Client& client = purchase::Client::instance();
    const bool ready = client.isStarted() && !client.isWorkerFinished();
    // Dropped before the call, so the callback may set a new one.
    const auto callback = std::move(storeReadyCallback_);
    storeReadyCallback_ = nullptr;
    callback(ready);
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
    if (!paused) {
        if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
            sound->onUpdate(step);
        }
        if (tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance()) {
            movies->update(step);
        }
        if (media->subtitleMenuId() > 0) {
            menu::MenuApi::updateSubtitle(media->subtitleMenuId(), media->movieCurrentTime());
        }
    }
    engineMovie().update(media, paused);
}

void MainFrameLocal::stepPads()
{
    input::Input* input = input::Input::getInstance();
    if (input != nullptr && input->isPadPresent()) {
        input->stepPadLayer();
    }
}

void MainFrameLocal::printInputDeviceLines()
{
    if (const input::Input* input = input::Input::getInstance()) {
        input->printPadState(input->currentPad());
    }
}

// The system mark requests, engine movie and server discovery: thin entries
// over the components that hold them.
bool MainFrameLocal::pushWaiting(bool blocksInput)
{
    const bool first = systemMarks_.pushWaiting(blocksInput);
    inputBlocked_ = systemMarks_.isInputBlocked();
    return first;
}

bool MainFrameLocal::popWaiting(int count)
{
    const bool emptied = systemMarks_.popWaiting(count);
    inputBlocked_ = systemMarks_.isInputBlocked();
    return emptied;
}

bool MainFrameLocal::clearWaiting()
{
    const bool cleared = systemMarks_.clearWaiting();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return cleared;
}

bool MainFrameLocal::clearNetworking()
{
    const bool cleared = systemMarks_.clearNetworking();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return cleared;
}

bool MainFrameLocal::updateInputBlock()
{
    const bool started = systemMarks_.updateInputBlock();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return started;
}

void MainFrameLocal::playMovie(std::string_view path, const media::MovieOptions& options,
                               tvn::movie::IMovieClipListener* listener)
{
    engineMovie().playMovie(media::MediaManager::instance(), path, options, listener);
}

void MainFrameLocal::setupServerQuery(responder::ResponderCommon& client)
{
    serverDiscovery().setupServerQuery(client);
}

int MainFrameLocal::queryServer(std::string_view query, ServerQueryResult& result)
{
    return serverDiscovery().queryServer(query, result);
}

void MainFrameLocal::cancelServerQuery()
{
    serverDiscovery().cancelServerQuery();
}

} // namespace dravel::fw::frame
