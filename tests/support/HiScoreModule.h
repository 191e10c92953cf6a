#pragma once
// The achievements module started for a test over a FakeStoreClient, with
// "achievement_0001" to "achievement_0030" mapped to store ids and a
// listener that keeps the cache text in memory; terminated again at the
// end.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeStoreClient.h"
#include "hiscore/HiScore.h"

namespace dravel::test {

class MemoryHiScoreListener final : public hiscore::IListener {
public:
    explicit MemoryHiScoreListener(std::string cacheText) : cacheText_(std::move(cacheText)) {}
    void onSave(const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        cacheText_ = text;
    }
    std::string onLoad() override
    {
        std::lock_guard lock(mutex_);
        return cacheText_;
    }
    int onStoreNotification(std::uint64_t, std::uint64_t, std::uint64_t) override { return 0; }
    void onAchievementUnlockRequested(const char* name) override { unlockRequests.emplace_back(name); }
    void onAchievementUnlocked(const char* /*name*/) override {}
    void onLeaderBoardScoreSetRequested(const char* /*name*/, int /*value*/) override {}
    void onLeaderBoardScoreSet(const char* /*name*/, int /*value*/) override {}

    std::string cacheText()
    {
        std::lock_guard lock(mutex_);
        return cacheText_;
    }
    // Main thread only.
    std::vector<std::string> unlockRequests;

private:
    std::mutex mutex_;
    std::string cacheText_;
};

class HiScoreModule {
public:
    // `cacheText`: what the listener holds as stored before the test.
    explicit HiScoreModule(std::string cacheText = "") : listener(std::move(cacheText))
    {
        config_ = "achievement {\n";
        for (int n = 1; n <= 30; ++n) {
            char line[64];
            std::snprintf(line, sizeof line, "\tachievement_%04d: ACH_%04d\n", n, n);
            config_ += line;
        }
        config_ += "}\n";
        const hiscore::InitParams params{config_.data(), std::int64_t(config_.size()), 0, &listener};
        while (hiscore::initialize(0, params) == 0) {
        }
    }
    ~HiScoreModule()
    {
        while (hiscore::terminate() == 0) {
        }
    }

    // Frames until every request queued so far, and those their completions
    // queue, has completed.
    static void drain()
    {
        for (int round = 0; round < 2; ++round) {
            bool done = false;
            hiscore::Request marker;
            marker.kind = hiscore::Request::kGetAchievementState;
            marker.useCache = true;
            marker.completion = [&done](int, int) { done = true; };
            hiscore::postRequest(marker);
            for (int frame = 0; !done && frame < 100000; ++frame) {
                hiscore::processAchievements(0.0f);
                std::this_thread::yield();
            }
        }
    }

    FakeStoreClient store{"42"};
    MemoryHiScoreListener listener;

private:
    std::string config_;
};

// A cache text holding `names` as unlocked.
inline std::string cacheTextHolding(const std::vector<std::string>& names)
{
    std::string text = "hiscoresave {\n";
    for (const std::string& name : names) text += "\t" + name + ":1\n";
    return text + "}\n";
}

} // namespace dravel::test
