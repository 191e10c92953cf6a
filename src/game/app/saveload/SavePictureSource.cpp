/*
 * Connects the save manager's picture requests to the game's resource loader. A caller requests a
 * load, asks findLoaded with the handle until it gets an answer, uses the pixels and then releases
 * the handle. The loader is looked up anew in every call, so the source holds no loader of its own
 * and may outlive it.
 */
#include "game/app/saveload/SavePictureSource.h"

#include "game/app/loader/Loader.h"

namespace mirel::app::saveload {
namespace {

class LoaderPictureSource final : public SavePictureSource {
public:
    bool exists(const std::string& name) const override
    {
        const auto loader = loader::Loader::getInstance();
        return loader != nullptr && loader->resolveResource(name) != nullptr;
    }
    std::int32_t requestLoad(const std::string& name, const char* hint, std::int32_t flags) override
    {
        const auto loader = loader::Loader::getInstance();
        return loader != nullptr ? loader->requestLoad(name.c_str(), hint, flags) : -1;
    }
    std::optional<LoadedPicture> findLoaded(std::int32_t handle) const override
    {
        const auto loader = loader::Loader::getInstance();
        if (loader == nullptr) {
            // Without a loader the answer is the same as for a load still pending.
            return std::nullopt;
        }
        const std::optional<loader::LoadedEntry> entry = loader->findLoaded(handle);
        if (!entry) {
            return std::nullopt;
        }
        if (entry->image == nullptr) {
            // An entry without an image is a finished load that failed. It returns a picture with
            // null pixels, not an empty optional, so that the caller stops waiting.
            return LoadedPicture{};
        }
        // The loader keeps the pixels until the handle is released.
        return LoadedPicture{entry->image->data.get(), entry->image->size};
    }
    void release(std::int32_t handle) override
    {
        // Once the loader is gone there is nothing to give back, and the call does nothing.
        if (const auto loader = loader::Loader::getInstance()) {
            loader->release(handle);
        }
    }
};

} // namespace

std::unique_ptr<SavePictureSource> loaderPictureSource()
{
    return std::make_unique<LoaderPictureSource>();
}

} // namespace mirel::app::saveload
