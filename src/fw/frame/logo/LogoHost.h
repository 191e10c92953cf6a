#pragma once
// What the logo sub-frame reads and changes of the root frame: its boot
// logo, the start-up it finishes (platform log, patch information, window
// title, analytics), the save data's folders and system flags, the logo
// movie and the headless switch. The root frame answers through its own
// implementation; tests hand the sub-frame one of theirs.
#include <cstdint>
#include <string>
#include <string_view>

namespace tvn::movie {
class IMovieClipListener;
} // namespace tvn::movie

namespace dravel::fw::online {
class AdManager;
} // namespace dravel::fw::online

namespace dravel::fw::frame {
class FrameBase;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::logo {

class BootLogo;
struct BootLogoSource;

class LogoHost {
public:
    virtual BootLogo& bootLogo() = 0;
    // What the boot logo's load reads (data directory, environment, language).
    virtual BootLogoSource bootLogoSource() const = 0;
    virtual void printPlatformInfo() = 0;
    virtual void setupPatchInfo() = 0;
    virtual void applyWindowTitle() = 0;
    // The server environment is exactly "rel".
    virtual bool isRelease() const = 0;
    virtual std::string dataDirectory() const = 0;
    // Where the save data lives (at most 1024 characters).
    virtual std::string userDataDirectory() = 0;
    virtual bool saveStorageReliable() const = 0;
    // The system flag text's load: 1 once read (SystemFlagStore::load).
    virtual std::int32_t loadSystemFlags() = 0;
    virtual online::AdManager* adManager() = 0;
    // The movie of the data folder with fit mode 2 and no subtitles.
    virtual void playLogoMovie(std::string_view name, tvn::movie::IMovieClipListener* listener) = 0;
    virtual bool isMovieOpened() const = 0;
    virtual bool isMovieShowing() const = 0;
    virtual void stopMovie() = 0;
    // The root frame's movie-playing flag.
    virtual bool isMoviePlaying() const = 0;
    virtual bool isHeadless() const = 0;
    // Creates the live-service client once; nothing when one is registered.
    virtual void createKuvManager() = 0;

protected:
    ~LogoHost() = default;
};

// The root frame's host for a sub-frame below it; null when the chain's root
// is not the engine's root frame.
LogoHost* rootLogoHost(FrameBase& frame);

} // namespace dravel::fw::frame::logo
