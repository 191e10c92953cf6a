/*
 * Keeps the single manager that opens movies, owns their players and advances them. Opening runs
 * through a chain: the installed file callbacks give a file, a stream is built on it, sound is
 * added where possible, and a player takes both. The caller gets a bare pointer, while ownership
 * stays here until release() or the end of the manager. File callbacks must be installed before
 * the first open(), and configure() turns sound on only for movies opened after it.
 */
#include "dravel/fw/media/MovieManager.h"

#include <algorithm>
#include <utility>

#include "dravel/fw/media/SoundManager.h"
#include "fw/media/movie/MovieAudio.h"
#include "fw/media/movie/MovieFile.h"
#include "fw/media/movie/MoviePlayer.h"
#include "fw/media/movie/MovieStream.h"
#include "orlet/OlLogger.h"

namespace tvn::movie {
namespace {

MovieManager* g_instance = nullptr;

} // namespace

IMovieClipListener::~IMovieClipListener() = default;

MovieManager* MovieManager::createInstance()
{
    if (g_instance == nullptr) {
        g_instance = new MovieManager();
    }
    return g_instance;
}

MovieManager* MovieManager::getInstance()
{
    return g_instance;
}

void MovieManager::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

MovieManager::MovieManager() = default;
MovieManager::~MovieManager() = default;

void MovieManager::configure(int /*option*/)
{
    soundEnabled_ = true;
}

void MovieManager::setFileCallbacks(const MovieFileCallbacks& callbacks)
{
    files_ = callbacks;
    hasFiles_ = true;
}

// Returns null when no callbacks are installed or when the file or stream cannot be opened;
// nothing is added to the list then.
Movie* MovieManager::open(const std::string& path, int /*flags*/, int /*fps*/, int /*option*/)
{
    if (!hasFiles_) {
        orlet::OlLogger::warn("[movie] '%s': no file table installed", path.c_str());
        return nullptr;
    }
    std::unique_ptr<MovieFile> file = MovieFile::open(files_, path);
    if (!file) {
        orlet::OlLogger::warn("[movie] '%s': cannot be opened", path.c_str());
        return nullptr;
    }
    std::unique_ptr<MovieStream> stream = MovieStream::open(std::move(file), path);
    if (!stream) {
        return nullptr;
    }
    std::unique_ptr<MovieAudio> audio;
    // Sound is optional: if a test fails here, or MovieAudio::create() returns null, the player is
    // still made, with a null audio.
    if (soundEnabled_ && MovieAudio::available() && stream->enableSound()) {
        audio = MovieAudio::create(stream->format().soundChannels, stream->format().soundRate);
    }
    // The list holds owning pointers, so its growth moves those and not the players; pointers
    // handed out earlier stay valid.
    movies_.push_back(std::make_unique<MoviePlayer>(std::move(stream), std::move(audio)));
    return movies_.back().get();
}

// The caller's own pointer is cleared through the reference, even when it matches no player.
void MovieManager::release(Movie*& movie)
{
    const auto found =
        std::find_if(movies_.begin(), movies_.end(),
                     [movie](const std::unique_ptr<MoviePlayer>& player) { return player.get() == movie; });
    if (found != movies_.end()) {
        movies_.erase(found);
    }
    movie = nullptr;
}

void MovieManager::update(float dt)
{
    const tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
    // Without a sound manager the movies play at full scale.
    const float volumeScale = sound != nullptr ? sound->internalMovieVolume() : 1.0f;
    for (const std::unique_ptr<MoviePlayer>& player : movies_) {
        player->update(dt, volumeScale);
    }
}

} // namespace tvn::movie
