#pragma once
// What the save manager needs of the resource loader for the slot pictures:
// whether a picture exists, its load, the finished load and its release.
// The game's loader serves it (`loaderPictureSource`); tests and the fuzz
// harness hand the manager a recording one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mirel::app::saveload {

// A finished picture load; null pixels when the load failed (the file is
// missing or cannot be decoded).
struct LoadedPicture {
    std::uint8_t* pixels = nullptr;
    std::int32_t size = 0;
};

class SavePictureSource {
public:
    virtual ~SavePictureSource() = default;

    virtual bool exists(const std::string& name) const = 0;
    // The load handle, or -1 when the loader refused the request.
    virtual std::int32_t requestLoad(const std::string& name, const char* hint, std::int32_t flags) = 0;
    // Empty while the load is pending.
    virtual std::optional<LoadedPicture> findLoaded(std::int32_t handle) const = 0;
    virtual void release(std::int32_t handle) = 0;
};

// Over the game's resource loader (`Loader::getInstance` at each call; with
// no loader nothing exists and every request is refused).
std::unique_ptr<SavePictureSource> loaderPictureSource();

} // namespace mirel::app::saveload
