#include "game/app/krkrz/KAGResource.h"

#include <memory>
#include <string_view>

#include "dravel/fw/util/StringUtil.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz {

std::string KAGResource::makePath(const char* name)
{
    if (name == nullptr) {
        return {};
    }
    const std::string_view relative(name);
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

} // namespace mirel::app::krkrz
