#pragma once
// The root frame's queue of achievement unlocks and leaderboard scores that
// the game requested: filled on the achievements library's threads, emptied
// one entry per update on the main thread, oldest first.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace dravel::fw::frame {

struct HiScoreRequest {
    std::string name;
    std::int32_t value = 0; // 1 for an achievement unlock, else the score

    bool operator==(const HiScoreRequest&) const = default;
};

class HiScoreRequestQueue {
public:
    void push(HiScoreRequest request);
    // The oldest request, removed from the queue; empty when there is none.
    std::optional<HiScoreRequest> popOldest();

private:
    std::mutex requestMutex_;
    std::deque<HiScoreRequest> requestQueue_; // guarded by requestMutex_
};

} // namespace dravel::fw::frame
