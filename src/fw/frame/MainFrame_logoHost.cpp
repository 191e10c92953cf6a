// The root frame as the host of the logo, GE-test and pad-configuration
// sub-frames: the boot logo's source, the start-up steps the logo finishes,
// the logo movie, and the waits and marks the pad configuration clears.
#include "fw/frame/MainFrame_local.h"

#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/util/Language.h"
#include "fw/frame/debugtop/PlatformInfo.h"

namespace dravel::fw::frame {
namespace {

// The longest user data directory the save database is handed.
constexpr std::size_t kMaxUserDataDirectory = 1024;

} // namespace

logo::BootLogoSource MainFrameLocal::LogoHostImpl::bootLogoSource() const
{
    return {frame.workDir_, isRelease(), getLanguageCode(getLanguage())};
}

void MainFrameLocal::LogoHostImpl::printPlatformInfo()
{
    // The details printed are the ones the root frame holds in systemInfo_; nothing is queried
    // here.
    debugtop::PlatformInfo::print(frame.systemInfo_);
}

void MainFrameLocal::LogoHostImpl::setupPatchInfo()
{
    // The checker exists only between createOnlineServices and releaseOnlineServices; outside that
    // span the patch information is left alone.
    if (VersionChecker* checker = frame.versionChecker()) {
        checker->initPatchInfo();
    }
}

std::string MainFrameLocal::LogoHostImpl::userDataDirectory()
{
    std::string directory = frame.serverClient().userDataFolder();
    // A longer path is cut, not refused: 1030 bytes become the first 1024, while exactly 1024 pass
    // unchanged.
    if (directory.size() > kMaxUserDataDirectory) {
        directory.resize(kMaxUserDataDirectory);
    }
    return directory;
}

void MainFrameLocal::LogoHostImpl::playLogoMovie(std::string_view name, tvn::movie::IMovieClipListener* listener)
{
    media::MovieOptions options;
    options.fitMode = 2;
    options.withSubtitles = 0;
    // Goes through the root frame's engine movie, whereas the queries and the stop below ask the
    // media manager directly.
    frame.playMovie(name, options, listener);
}

bool MainFrameLocal::LogoHostImpl::isMovieOpened() const
{
    const media::MediaManager* media = media::MediaManager::instance();
    // Without a media manager the answer is false, so a caller waiting for the movie to end is not
    // held up.
    return media != nullptr && media->hasMovie();
}

bool MainFrameLocal::LogoHostImpl::isMovieShowing() const
{
    const media::MediaManager* media = media::MediaManager::instance();
    return media != nullptr && media->isMovieActive();
}

void MainFrameLocal::LogoHostImpl::stopMovie()
{
    if (media::MediaManager* media = media::MediaManager::instance()) {
        media->stopMovie();
    }
}

void MainFrameLocal::SystemFrameHostImpl::clearWaitsAndMarks()
{
    frame.clearWaiting();
    frame.clearNetworking();
    // This mark is cleared on systemMarks_ directly, without a wrapper that refreshes
    // inputBlocked_, so the flag is copied again afterwards. Without that last line it could still
    // hold the state from before this clear.
    frame.systemMarks_.clear(MarkKind::kAccessing);
    frame.inputBlocked_ = frame.systemMarks_.isInputBlocked();
}

namespace {

// Climbs the parent links to the topmost frame; a frame without a parent is its own root. The cast
// gives null when that root is not a MainFrameLocal, and both host lookups pass the null on, so
// their callers must check for it.
MainFrameLocal* rootOf(FrameBase& frame)
{
    FrameBase* root = &frame;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    return dynamic_cast<MainFrameLocal*>(root);
}

} // namespace

SystemFrameHost* rootSystemFrameHost(FrameBase& frame)
{
    MainFrameLocal* main = rootOf(frame);
    return main != nullptr ? &main->systemFrameHost_ : nullptr;
}

} // namespace dravel::fw::frame

namespace dravel::fw::frame::logo {

LogoHost* rootLogoHost(FrameBase& frame)
{
    MainFrameLocal* main = rootOf(frame);
    return main != nullptr ? &main->logoHost_ : nullptr;
}

} // namespace dravel::fw::frame::logo
