// The root frame as the logo sub-frame's host: the boot logo's source, the
// start-up steps the logo finishes and the logo movie.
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
    debugtop::PlatformInfo::print(frame.systemInfo_);
}

void MainFrameLocal::LogoHostImpl::setupPatchInfo()
{
    if (VersionChecker* checker = frame.versionChecker()) {
        checker->initPatchInfo();
    }
}

std::string MainFrameLocal::LogoHostImpl::userDataDirectory()
{
    std::string directory = frame.serverClient().userDataFolder();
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
    frame.playMovie(name, options, listener);
}

bool MainFrameLocal::LogoHostImpl::isMovieOpened() const
{
    const media::MediaManager* media = media::MediaManager::instance();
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

} // namespace dravel::fw::frame

namespace dravel::fw::frame::logo {

LogoHost* rootLogoHost(FrameBase& frame)
{
    FrameBase* root = &frame;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    auto* main = dynamic_cast<MainFrameLocal*>(root);
    return main != nullptr ? &main->logoHost_ : nullptr;
}

} // namespace dravel::fw::frame::logo
