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
    // Asked for again on every notification, since the host answers null whenever the store client
    // is inactive.
    IStoreNotificationClient* client = host_.activeStoreNotificationClient();
    if (client == nullptr) {
        return 0;
    }
    const int result = client->forwardStoreNotification(first, second, third);
    // Only a busy client has the notification kept for later, and the caller still gets kBusy
    // back. The first two values swap places in that call; all three share one type, so the
    // compiler would not catch a mix-up.
    if (result == IStoreNotificationClient::kBusy) {
        client->storePendingNotification(second, first, third);
    }
    return result;
}

void HiScoreEvent::onAchievementUnlockRequested(const char* name)
{
    debugPrint("onAchievementUnlockRequested %s\n", name);
    // `name` must not be null: a std::string is built from it, so the caller's buffer may go once
    // this returns.
    requests_.push({name, 1});
}

void HiScoreEvent::onLeaderBoardScoreSetRequested(const char* name, int value)
{
    debugPrint("onLeaderBoardScoreSetRequested %s value %d\n", name, value);
    requests_.push({name, value});
}

} // namespace dravel::fw::frame
