/*
 * Builds the path of a story resource below the loader's root and forwards load requests to the
 * resource loader. Each call fetches the loader anew through its shared pointer, so a missing
 * loader yields an empty path or id 0. Nothing is kept between calls.
 */
#include "game/app/krkrz/KAGResource.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "dravel/fw/util/StringUtil.h"
#include "game/app/debug/GameLog.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz {

std::string KAGResource::makePath(const char* name)
{
    if (name == nullptr) {
        return {};
    }
    const std::string_view relative(name);
    // The empty test must come first, because front() on an empty view is undefined.
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\' ||
        dravel::fw::StringUtil::hasParentPiece(relative)) {
        return {};
    }
    const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance();
    if (!resourceLoader) {
        return {};
    }
    return resourceLoader->getResourceRoot() + "/" + std::string(relative);
}

std::int32_t KAGResource::loadRequest(const char* name)
{
    const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance();
    std::int32_t id = 0;
    if (resourceLoader && name != nullptr) {
        // The loader answers a refused request with -1: the service's 0.
        id = std::max(resourceLoader->requestLoad(name, "layer", 1), 0);
    }
    // Runs for failed requests too, with id 0; a null name is replaced because "%s" must not
    // receive null.
    MIREL_LOG_INFO("loadRequest %d %s", id, name ? name : "");
    return id;
}

void KAGResource::PopSyncReq(std::int32_t id)
{
    MIREL_LOG_INFO("PopSyncReq %d", id);
}

} // namespace mirel::app::krkrz
