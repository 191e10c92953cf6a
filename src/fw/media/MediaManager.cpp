// The media bridge's life cycle, its sound provider and file table, and the
// engine movie's open, start and stop. Drawing is MediaManager_draw.cpp.
#include "dravel/fw/media/MediaManager.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/SoundFileCallbacks.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/MD5.h"
#include "dravel/fw/util/StringUtil.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::media {
namespace {

namespace file = util::FileUtil;

constexpr const char* kErrorSound = "/.dravel/sound/se/03_error.fcd";
constexpr std::uint32_t kOpenForReading = 1;
constexpr std::uint32_t kOpenMode = 0700;
constexpr int kMovieFlags = 1025;
constexpr int kMovieFramesPerSecond = 30;
constexpr double kSlowReleaseMs = 100.0;

// Holds the one manager that create, instance and release share; it is empty until create runs.
std::unique_ptr<MediaManager>& slot()
{
    static std::unique_ptr<MediaManager> manager;
    return manager;
}

// Names from scripts and game data: a name that is absolute, holds a NUL or
// climbs out with ".." never becomes a path.
bool isSafeName(std::string_view name)
{
    return name.find('\0') == std::string_view::npos && !name.starts_with('/') && !name.starts_with('\\') &&
           !StringUtil::hasParentPiece(name);
}

// The media library's handle holds a file descriptor; 0 and handles whose low
// 32 bits are negative are no file.
// A handle beyond 32 bits is no descriptor: cut short, it could name
// another open file.
bool descriptorOf(std::intptr_t handle, std::int32_t& descriptor)
{
    if (handle <= 0 || handle > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    descriptor = static_cast<std::int32_t>(handle);
    return true;
}

void soundDebugLog(const char* text)
{
    // The text is passed as an argument and not as the format, so percent signs in it are printed
    // as they are.
    debugPrint("%s", text);
}

// The sound library tells of every sound that starts; its vibration pattern
// starts with it.
void soundPlayHook(int, const tvn::sound::SoundResourceId& id, tvn::sound::SoundCategory category, bool, float volume,
                   float, float, float)
{
    // Sounds can start while no HidSys exists; they then play without vibration.
    if (io::hid::HidSys* hid = io::hid::HidSys::getInstance()) {
        hid->onSoundPlayed(id.name, static_cast<int>(category), volume);
    }
}

// Runs the release and logs it only if it took longer than 100 ms. The steady clock keeps changes
// of the system time out of the measurement.
template <class Release>
void releaseTimed(Release release, const char* name)
{
    const auto start = std::chrono::steady_clock::now();
    release();
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > kSlowReleaseMs) {
        debugPrint("<%s> %g ms", name, elapsed);
    }
}

} // namespace

// --- Sound provider ---------------------------------------------------------

MediaManager::SoundProvider::SoundProvider(std::string root)
    : root_(std::move(root)), fallbackPath_(root_ + kErrorSound)
{
}

template <class Operation>
std::int32_t MediaManager::SoundProvider::lookUp(const std::string& name, Operation operation) const
{
    // The hashed tree first, then the name as it is, then the error sound:
    // a missing sound plays the error sound.
    for (const bool hashed : {true, false}) {
        const std::string path = resolveSoundPath(root_, name, hashed);
        // An empty path means that the name was refused, so the operation is not tried on it.
        if (!path.empty()) {
            const std::int32_t result = operation(path);
            // Zero counts as success; only a negative result moves on to the next candidate.
            if (result >= 0) {
                return result;
            }
        }
    }
    // The last attempt: its result goes to the caller even when it is negative.
    return operation(fallbackPath_);
}

// Size and data are looked up by separate calls, so both have to go through lookUp with the same
// order of candidates. Otherwise the size of one file could be paired with the bytes of another.
std::int32_t MediaManager::SoundProvider::getSize(const tvn::sound::SoundResourceId& id)
{
    return lookUp(id.name, [](const std::string& path) { return file::getFileSize(path); });
}

std::int32_t MediaManager::SoundProvider::readData(const tvn::sound::SoundResourceId& id, std::int32_t offset,
                                                   void* buffer, std::int32_t size)
{
    return lookUp(id.name, [&](const std::string& path) { return file::readFileAt(path, offset, buffer, size); });
}

// Turns a sound name into a path under root, either as given or through the hash of its base name.
// An empty result means that the name is refused.
std::string MediaManager::resolveSoundPath(std::string_view root, std::string_view name, bool hashed)
{
    if (!hashed) {
        if (!isSafeName(name)) {
            return {};
        }
        std::string path(root);
        path += '/';
        path += name;
        return path;
    }
    const std::vector<std::string> pieces = StringUtil::split(name, "/");
    const std::string last = pieces.empty() ? std::string() : pieces.back();
    const std::vector<std::string> dotted = StringUtil::split(last, ".");
    // Folder, extension and case do not count in the hashed tree: "se/Door.wav" and "DOOR.fcd"
    // both give "door". The two splits also leave no slash or dot in it, so a NUL is what remains
    // to be tested.
    const std::string base = StringUtil::toLower(dotted.empty() ? std::string() : dotted.front());
    if (base.find('\0') != std::string::npos) {
        return {};
    }
    MD5 md5;
    MD5::update(md5, base.data(), static_cast<std::int32_t>(base.size()));
    std::uint8_t d[16];
    MD5::final(md5, d);
    char groups[32];
    // The first six digest bytes become four groups of three hexadecimal digits: 12 34 56 78 9a bc
    // gives /sound/tr/123/456/789/abc/. That is 26 characters and the closing NUL, which fits the
    // buffer.
    std::snprintf(groups, sizeof groups, "/sound/tr/%03x/%03x/%03x/%03x/", d[0] * 16 + (d[1] >> 4),
                  (d[1] & 15) * 256 + d[2], d[3] * 16 + (d[4] >> 4), (d[4] & 15) * 256 + d[5]);
    std::string path(root);
    path += groups;
    path += base;
    path += ".fcd";
    return path;
}

// --- File table -------------------------------------------------------------

const tvn::movie::MovieFileCallbacks& MediaManager::fileCallbacks()
{
    // Built once, on the first call, and kept for the rest of the program. The functions capture
    // nothing, since the handle carries all they need.
    static const tvn::movie::MovieFileCallbacks callbacks = [] {
        tvn::movie::MovieFileCallbacks table;
        table.read = [](void* buffer, std::size_t size, std::size_t count, std::intptr_t handle) -> std::int64_t {
            std::int32_t descriptor;
            if (!descriptorOf(handle, descriptor)) {
                return 0;
            }
            return file::read(descriptor, buffer, size * count);
        };
        table.seek = [](std::intptr_t handle, std::int32_t offset, std::int32_t origin) -> std::int64_t {
            std::int32_t descriptor;
            if (!descriptorOf(handle, descriptor)) {
                return 0;
            }
            return file::lseek(descriptor, offset, origin);
        };
        table.open = [](const char* path) -> std::intptr_t {
            const std::int32_t descriptor = path != nullptr ? file::open(path, kOpenForReading, kOpenMode) : -1;
            // The library's handle for a failed open is 0, not -1. Descriptor 0 is therefore no
            // usable file here either, which agrees with descriptorOf.
            return descriptor >= 0 ? static_cast<std::intptr_t>(descriptor) : 0;
        };
        table.close = [](std::intptr_t handle) -> std::int32_t {
            std::int32_t descriptor;
            if (descriptorOf(handle, descriptor)) {
                file::close(descriptor);
            }
            return 0;
        };
        table.tell = [](std::intptr_t handle) -> std::int64_t {
            std::int32_t descriptor;
            if (!descriptorOf(handle, descriptor)) {
                return 0;
            }
            // Moving by 0 from the current position reports the offset without changing it.
            return file::lseek(descriptor, 0, SEEK_CUR);
        };
        return table;
    }();
    return callbacks;
}

// --- Life cycle -------------------------------------------------------------

MediaManager& MediaManager::create(std::string_view root)
{
    auto& manager = slot();
    // Only the first call uses its root; later calls return the existing manager whatever they
    // pass, until release empties the slot.
    if (!manager) {
        manager = std::make_unique<MediaManager>(std::string(root));
    }
    return *manager;
}

// Null before create and after release, so callers have to test it.
MediaManager* MediaManager::instance()
{
    return slot().get();
}

void MediaManager::release()
{
    // reset empties the slot before it deletes the manager, so instance already returns null while
    // the destructor runs.
    slot().reset();
}

// The provider is built from the member root_, because the parameter has been moved from. root_
// must therefore stay declared before soundProvider_.
MediaManager::MediaManager(std::string root)
    : root_(std::move(root)), soundProvider_(std::make_shared<SoundProvider>(root_))
{
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::createInstance(soundProvider_, -1);
    sound->setDebugLogCallback(soundDebugLog);
    sound->setPlayCallback(soundPlayHook);
    installSoundFileCallbacks();
    tvn::movie::MovieManager::createInstance();
}

MediaManager::~MediaManager()
{
    // The movie has to go first, while the movie manager that releases it still exists.
    stopMovie();
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        // The hooks are taken out before the libraries are released, so that the shutdown does not
        // call back into this code.
        sound->setPlayCallback(nullptr);
        sound->setDebugLogCallback(nullptr);
    }
    releaseTimed([] { tvn::movie::MovieManager::releaseInstance(); }, "tvn::movie::MovieManager::releaseInstance");
    releaseTimed([] { tvn::sound::SoundManager::releaseInstance(); }, "tvn::sound::SoundManager::releaseInstance");
    // The provider is given up only after the sound library that reads through it has been
    // released.
    soundProvider_.reset();
    movieTexture_.release();
}

// The constructor creates the movie manager but installs no file callbacks, and playMovie does not
// do so either, so this has to be called separately.
void MediaManager::configureMovies()
{
    if (tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance()) {
        movies->setFileCallbacks(fileCallbacks());
        movies->configure(kMovieConfiguration);
    }
}

// --- Engine movie -----------------------------------------------------------

bool MediaManager::playMovie(const std::string& path, const MovieOptions& options,
                             tvn::movie::IMovieClipListener* listener)
{
    // The display options are stored before the test for an open movie, so they change even when
    // the call is then refused.
    nativeSize_ = options.nativeSize != 0;
    fitMode_ = options.fitMode;
    flipVertical_ = options.flipVertical != 0;
    if (movie_ != nullptr) {
        return false;
    }
    tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance();
    movie_ = movies != nullptr ? movies->open(path, kMovieFlags, kMovieFramesPerSecond, 0) : nullptr;
    if (movie_ == nullptr) {
        debugPrint("<MediaManager::playMovie> cannot open '%s'\n", path.c_str());
        return false;
    }
    // Set before begin, so that the listener is in place for whatever begin reports.
    if (listener != nullptr) {
        movie_->setListener(listener);
    }
    // started_ is not set here: isMovieActive stays false until startMovie is called.
    movie_->begin();
    if (options.withSubtitles != 0 && subtitleDisplay_.open != nullptr) {
        subtitleMenuId_ = subtitleDisplay_.open(path);
    }
    return true;
}

bool MediaManager::isMovieActive() const
{
    return started_ && movie_ != nullptr && !movie_->isFinished();
}

// Unlike resumeMovie, this also sets started_, which isMovieActive requires.
void MediaManager::startMovie()
{
    if (movie_ != nullptr) {
        movie_->resume();
        started_ = true;
    }
}

// May be called repeatedly: without a movie it returns at once. Subtitles are cleared first, and
// only an id above 0 counts as an open subtitle menu.
void MediaManager::stopMovie()
{
    if (movie_ == nullptr) {
        return;
    }
    if (subtitleMenuId_ > 0 && subtitleDisplay_.clear != nullptr) {
        subtitleDisplay_.clear(static_cast<std::int32_t>(subtitleMenuId_));
        subtitleMenuId_ = 0;
    }
    if (tvn::movie::MovieManager* movies = tvn::movie::MovieManager::getInstance()) {
        movies->release(movie_);
    }
    // Dropped even if the movie manager is gone, so that a later playMovie can open a new movie.
    movie_ = nullptr;
    movieTexture_.release();
    started_ = false;
}

// Leaves started_ alone, so pausing does not by itself make isMovieActive false.
void MediaManager::pauseMovie()
{
    if (movie_ != nullptr) {
        movie_->pause();
    }
}

void MediaManager::resumeMovie()
{
    if (movie_ != nullptr) {
        movie_->resume();
    }
}

// The volume is not remembered: a value set while no movie is open is lost.
void MediaManager::setMovieVolume(float volume)
{
    if (movie_ != nullptr) {
        movie_->setVolume(volume);
    }
}

// Without a movie the time is 0, the same as at the very start of one, so isMovieActive is needed
// to tell them apart.
float MediaManager::movieCurrentTime() const
{
    return movie_ != nullptr ? movie_->currentTime() : 0.0f;
}

} // namespace dravel::fw::media
