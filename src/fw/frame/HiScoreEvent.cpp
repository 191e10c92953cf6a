// The listener's request and notification side; the cache is in
// HiScoreEvent_cache.cpp.
#include "fw/frame/HiScoreEvent.h"

#include <utility>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {

HiScoreEvent::HiScoreEvent(Host& host, HiScoreRequestQueue& requests, std::string cacheKeyText)
    : host_(host), requests_(requests), cacheKeyText_(std::move(cacheKeyText))
{
}

int HiScoreEvent::onStoreNotification(std::uint64_t first, std::uint64_t second, std::uint64_t third)
{
    IStoreNotificationClient* client = host_.activeStoreNotificationClient();
    if (client == nullptr) {
        return 0;
    }
    const int result = client->forwardStoreNotification(first, second, third);
    if (result == IStoreNotificationClient::kBusy) {
        client->storePendingNotification(second, first, third);
    }
    return result;
}

void HiScoreEvent::onAchievementUnlockRequested(std::string_view name)
{
    const std::string text(name);
    debugPrint("onAchievementUnlockRequested %s\n", text.c_str());
    requests_.push({text, 1});
}

void HiScoreEvent::onLeaderBoardScoreSetRequested(std::string_view name, std::int32_t value)
{
    const std::string text(name);
    debugPrint("onLeaderBoardScoreSetRequested %s value %d\n", text.c_str(), value);
    requests_.push({text, value});
}

} // namespace dravel::fw::frame
