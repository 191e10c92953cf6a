/*
 * Builds resource paths and keeps the record of layer pictures still awaited. loadRequest adds a
 * timed entry, PopSyncReq withdraws entries by id, and isSyncPending removes those that have
 * arrived or expired; all work on one static list. Nothing leaves that list by itself, so the
 * timeout takes effect only when isSyncPending is called.
 */
#include "game/app/krkrz/base/KAGResource.h"

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "dravel/fw/util/StringUtil.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::krkrz {
namespace {

// One list for the whole program, in request order.
std::list<KAGResource::PendingRequest>& pendingRequests()
{
    static std::list<KAGResource::PendingRequest> requests;
    return requests;
}

bool isSafeResourceName(std::string_view name)
{
    // Only a leading slash is refused, so "bg/a.png" passes and "/bg/a.png" does not. An empty
    // name passes too and yields the root with a trailing slash.
    return !name.starts_with('/') && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && !dravel::fw::StringUtil::hasParentPiece(name);
}

} // namespace

std::string KAGResource::makePath(std::string_view name)
{
    if (!isSafeResourceName(name)) {
        // Up to the first NUL: the rest would not print anyway.
        MIREL_LOG_WARN("makePath refused %s", std::string(name.substr(0, name.find('\0'))).c_str());
        return {};
    }
    const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance();
    if (!resourceLoader) {
        return {};
    }
    std::string path = resourceLoader->getResourceRoot();
    path.append("/").append(name);
    return path;
}

std::int32_t KAGResource::loadRequest(const char* name)
{
    const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance();
    // Stays 0 without a loader or with a null name, so both cases leave through the same check as
    // a refused request.
    std::int32_t id = 0;
    if (resourceLoader && name != nullptr) {
        id = resourceLoader->requestLoad(name, "layer", 1);
    }
    MIREL_LOG_INFO("loadRequest %d %s", id, name != nullptr ? name : "");
    // The loader answers a full queue with -1; a layer reads 0 as a request
    // that was not made, and an id that will never resolve must not be
    // waited on.
    if (id <= 0) {
        return 0;
    }
    // The entry copies the name, so the caller's text may go away afterwards. The name cannot be
    // null here, because a positive id comes only from the branch that tested it.
    pendingRequests().push_back({name, id, Clock::now()});
    return id;
}

void KAGResource::PopSyncReq(std::int32_t id)
{
    std::erase_if(pendingRequests(), [id](const PendingRequest& request) {
        if (request.id != id) {
            return false;
        }
        MIREL_LOG_INFO("PopSyncReq %d", id);
        return true;
    });
}

bool KAGResource::isSyncPending()
{
    return isSyncPending(Clock::now());
}

bool KAGResource::isSyncPending(Clock::time_point now)
{
    std::list<PendingRequest>& requests = pendingRequests();
    if (requests.empty()) {
        return false;
    }
    const std::shared_ptr<loader::Loader> resourceLoader = loader::Loader::getInstance();
    std::erase_if(requests, [&](const PendingRequest& request) {
        if (resourceLoader) {
            const std::optional<loader::LoadedEntry> entry = resourceLoader->findLoaded(request.id);
            // An entry found without an image is still waited for. Arrival is tested before age,
            // so a picture first seen after 31 seconds counts as arrived, not as timed out.
            if (entry && entry->image) {
                MIREL_LOG_INFO("sync ok %d", request.id);
                return true;
            }
        }
        // Also reached without a loader, so entries still expire then. The comparison is strict:
        // at exactly 30 seconds an entry stays.
        if (now - request.since > kSyncTimeout) {
            MIREL_LOG_WARN("sync timeout %d %s", request.id, request.name.c_str());
            return true;
        }
        return false;
    });
    return !requests.empty();
}

std::size_t KAGResource::pendingCount()
{
    return pendingRequests().size();
}

void KAGResource::clearPending()
{
    pendingRequests().clear();
}

} // namespace mirel::app::krkrz
