#include "dravel/fw/media/MediaManager.h"

#include <memory>
#include <utility>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::media {
namespace {

std::unique_ptr<MediaManager>& slot()
{
    static std::unique_ptr<MediaManager> manager;
    return manager;
}

} // namespace

MediaManager::MediaManager(std::string workDir) : workDir_(std::move(workDir)) {}

MediaManager& MediaManager::create(std::string_view workDir)
{
    auto& manager = slot();
    if (!manager) manager = std::make_unique<MediaManager>(std::string(workDir));
    return *manager;
}

MediaManager* MediaManager::instance()
{
    return slot().get();
}

void MediaManager::release()
{
    slot().reset();
}

void MediaManager::install(std::unique_ptr<MediaManager> manager)
{
    slot() = std::move(manager);
}

bool MediaManager::playMovie(const std::string& path, const MovieOptions&, IMovieListener*)
{
    debugPrint("<MediaManager::playMovie('%s')> no movie decoder\n", path.c_str());
    return false;
}

bool MediaManager::hasMovie() const
{
    return false;
}

bool MediaManager::isBusy() const
{
    return false;
}

bool MediaManager::startMovie()
{
    return false;
}

void MediaManager::stopMovie() {}

void MediaManager::setMovieVolume(float volume)
{
    movieVolume_ = volume;
}

} // namespace dravel::fw::media
