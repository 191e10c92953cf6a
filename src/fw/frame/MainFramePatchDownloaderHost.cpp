/*
 * Passes the patch downloader's calls on to the root frame and two engine managers, keeping
 * nothing but the frame reference. Settings are read from the frame's fields at each call, so a
 * later change there is seen at once. Starting and querying a movie go through the frame, while
 * pausing, resuming and stopping go straight to the media manager. The media and vfx managers are
 * looked up anew each time, and a call that needs one does nothing when it does not exist.
 */
#include "fw/frame/MainFramePatchDownloaderHost.h"

#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/platform/DiskSpace.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame {
namespace {

constexpr float kBackgroundScale = 1.0f;

} // namespace

std::string MainFramePatchDownloaderHost::dataPath() const
{
    return frame_.workDir_;
}

bool MainFramePatchDownloaderHost::debugMode() const
{
    return frame_.debugMode_;
}

VersionChecker* MainFramePatchDownloaderHost::versionChecker()
{
    return frame_.versionChecker();
}

void MainFramePatchDownloaderHost::playMovie(const std::string& path, const media::MovieOptions& options)
{
    frame_.playMovie(path, options, nullptr);
}

bool MainFramePatchDownloaderHost::isMoviePlaying() const
{
    return frame_.engineMovie().isMoviePlaying();
}

void MainFramePatchDownloaderHost::pauseMovie()
{
    if (media::MediaManager* manager = media::MediaManager::instance()) {
        manager->pauseMovie();
    }
}

void MainFramePatchDownloaderHost::resumeMovie()
{
    if (media::MediaManager* manager = media::MediaManager::instance()) {
        manager->resumeMovie();
    }
}

void MainFramePatchDownloaderHost::stopMovie()
{
    if (media::MediaManager* manager = media::MediaManager::instance()) {
        manager->stopMovie();
    }
}

void MainFramePatchDownloaderHost::setStateFlags(unsigned bits, bool on)
{
    frame_.setStateFlags(bits, on);
}

void MainFramePatchDownloaderHost::showSlideshowBackground(const std::string& file)
{
    if (vfx::VfxManager* vfx = vfx::VfxManager::getInstance()) {
        vfx->loadTexture(frame_.workDir_, file, kBackgroundScale);
        vfx->setShowPicture(true);
    }
}

void MainFramePatchDownloaderHost::hideSlideshowBackground()
{
    if (vfx::VfxManager* vfx = vfx::VfxManager::getInstance()) {
        // The picture is released as well as hidden, so hiding does not keep it for reuse: each
        // show loads its file again.
        vfx->releasePicture();
        vfx->setShowPicture(false);
    }
}

bool MainFramePatchDownloaderHost::isOfflineApplication() const
{
    return frame_.serverClient().isOfflineApplication();
}

bool MainFramePatchDownloaderHost::enablePatch() const
{
    return frame_.enablePatch_;
}

tvn::gui::GuiManager* MainFramePatchDownloaderHost::systemGuiManager()
{
    return frame_.guiRoot_;
}

void MainFramePatchDownloaderHost::setMarksHidden(bool waiting, bool networking, bool accessing)
{
    // All three flags are replaced together, so a caller changing one mark must pass the current
    // state of the other two as well; true hides.
    frame_.markHidden_ = {waiting, networking, accessing};
}

std::int64_t MainFramePatchDownloaderHost::freeDiskBytes() const
{
    // Asks about the same directory that dataPath hands out; the two must stay in step for the
    // figure to apply to where the downloader's data goes.
    return platform::freeDiskBytes(frame_.workDir_);
}

void MainFramePatchDownloaderHost::releaseInput()
{
    frame_.releaseInput();
}

} // namespace dravel::fw::frame
