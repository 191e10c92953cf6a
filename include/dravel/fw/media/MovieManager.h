#pragma once
// The media library's movie side: Ogg Theora movies with an optional Vorbis
// sound track, read only through the host's file table, decoded on a thread
// per movie and shown through a GL texture filled on the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/media/Movie.h"

namespace tvn::movie {

// The host's file table. A file is a pointer-sized handle; 0 is none.
struct MovieFileCallbacks {
    // Reads size × count bytes: the bytes read (0 at the end) or a negative error.
    std::int64_t (*read)(void* buffer, std::size_t size, std::size_t count, std::intptr_t handle) = nullptr;
    // origin 0 start, 1 current, 2 end: the new position or a negative error.
    std::int64_t (*seek)(std::intptr_t handle, std::int32_t offset, std::int32_t origin) = nullptr;
    // The handle, 0 when the file cannot be opened.
    std::intptr_t (*open)(const char* path) = nullptr;
    std::int32_t (*close)(std::intptr_t handle) = nullptr;
    std::int64_t (*tell)(std::intptr_t handle) = nullptr;
};

class MoviePlayer;

class MovieManager {
public:
    // The existing instance when there is one.
    static MovieManager* createInstance();
    // Null before createInstance and after releaseInstance.
    static MovieManager* getInstance();
    // Frees every movie still open. Main thread, GL context current.
    static void releaseInstance();

    // Called once the sound library has started: movies opened from then on
    // play their sound track through OpenAL while a context is current.
    // `option` is the engine's mode word (1025); there is one mode here.
    void configure(int option);
    bool isConfigured() const { return soundEnabled_; }
    // The only way movie files are read; open fails until a table is set.
    void setFileCallbacks(const MovieFileCallbacks& callbacks);
    bool hasFileCallbacks() const { return hasFiles_; }
    // Reads the headers; null (one log line) when the file is missing or
    // holds no playable Theora stream. `flags`, `fps` and `option` are the
    // engine's values (1025, 30, 0): the stream's own rate is used.
    Movie* open(const std::string& path, int flags, int fps, int option);
    // Stops the movie's thread, frees it and sets `movie` to null.
    void release(Movie*& movie);
    // Main thread, GL context current: advances every movie's clock, shows
    // its newest due picture and feeds its sound.
    void update(float dt);

private:
    MovieManager();
    ~MovieManager();
    MovieManager(const MovieManager&) = delete;
    MovieManager& operator=(const MovieManager&) = delete;

    MovieFileCallbacks files_;
    bool hasFiles_ = false;
    bool soundEnabled_ = false;
    std::vector<std::unique_ptr<MoviePlayer>> movies_;
};

} // namespace tvn::movie
