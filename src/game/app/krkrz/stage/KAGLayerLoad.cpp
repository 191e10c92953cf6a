/*
 * Carries one image load from request to delivery. `request` stores the id from KAGResource,
 * `poll` asks the loader for that id and hands a finished picture to `deliver`, and `dropRequest`
 * ends the request at both services. Id 0 means nothing is pending, so `poll` does nothing then.
 */
#include "game/app/krkrz/stage/KAGLayerLoad.h"

#include <memory>
#include <optional>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::krkrz {

void recordPictureOpened(const char* name)
{
    if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
        root->system.openPicture(name);
    }
}

KAGLayerLoadImpl::~KAGLayerLoadImpl()
{
    if (requestid_ != 0) {
        MIREL_LOG_INFO("unload %d", requestid_);
        dropRequest();
    }
}

bool KAGLayerLoadImpl::deliver(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                               std::int32_t height, float scale, std::uint8_t options)
{
    (void)name;
    (void)format;
    (void)pixels;
    (void)width;
    (void)height;
    (void)scale;
    (void)options;
    // Returning true counts as taken, so `poll` finishes and drops the request.
    return true;
}

void KAGLayerLoadImpl::dropRequest()
{
    if (const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance()) {
        resourceLoader->release(requestid_);
    }
    // Runs even when there is no loader instance, and needs the id before it is reset.
    KAGResource::PopSyncReq(requestid_);
    requestid_ = 0;
}

void KAGLayerLoadImpl::request(const char* name)
{
    filename_ = std::string(name ? name : "") + ".webp";
    if (requestid_ != 0) {
        dropRequest();
    }
    requestid_ = KAGResource::loadRequest(filename_.c_str());
    // An id of 0 means no request was made, so the load counts as finished at once.
    finished_ = requestid_ == 0;
}

void KAGLayerLoadImpl::poll()
{
    if (requestid_ == 0 || finished_) {
        return;
    }
    const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance();
    if (!resourceLoader) {
        return;
    }
    const std::optional<loader::LoadedEntry> entry = resourceLoader->findLoaded(requestid_);
    if (!entry) {
        return;
    }
    if (!entry->image) {
        // Finished without data: the picture is missing or broken. Ends as a
        // request that was never made, so nothing waits on it any longer.
        MIREL_LOG_WARN("load failed %d %s", requestid_, filename_.c_str());
        finished_ = true;
        dropRequest();
        return;
    }
    const loader::FileImage& image = *entry->image;
    // The flags pack into two bits: A alone gives 1, B alone 2, both 3.
    const auto options = static_cast<std::uint8_t>((image.imageFlagA ? 1 : 0) | (image.imageFlagB ? 2 : 0));
    // The request is released only after `deliver` returns, since the pixels belong to the
    // loader's entry. A refusal keeps the id, so the next poll offers the picture again.
    if (deliver(filename_.c_str(), 0, image.data.get(), image.width, image.height, image.scale, options)) {
        finished_ = true;
        dropRequest();
    }
}

} // namespace mirel::app::krkrz
