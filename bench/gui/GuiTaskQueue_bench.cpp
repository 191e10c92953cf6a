// Four threads post while the main thread drains, as the texture loaders do
// with the GUI thread. With its extra work over a bare locked vector (the
// owner check, the key, the entry) the queue should keep at least a quarter
// of the baseline's throughput; both carry the same std::function tasks, so
// only the queueing differs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "../../tvngui/src/system/GuiTaskQueue.h"

namespace {

constexpr int kPosters = 4;
constexpr int kPostsPerThread = 10000;
constexpr int kTotal = kPosters * kPostsPerThread;

// The baseline: what a queue without keys, owner or cancel would be.
class LockedVector {
public:
    void push(std::function<void()> task)
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    void drain()
    {
        std::vector<std::function<void()>> taken;
        {
            std::lock_guard lock(mutex_);
            taken.swap(tasks_);
        }
        for (auto& task : taken) {
            task();
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// One round: the posters start together and the calling thread drains until
// every task has run on it.
template <typename Post, typename Drain>
void round(Post post, Drain drain, int& ran)
{
    ran = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t) {
        posters.emplace_back([&post, &ran] {
            for (int i = 0; i < kPostsPerThread; ++i) {
                post([&ran] { ++ran; });
            }
        });
    }
    while (ran < kTotal) {
        drain();
    }
    for (auto& poster : posters) {
        poster.join();
    }
}

void GuiTaskQueuePostAndDrain(benchmark::State& state)
{
    for (auto _ : state) {
        tvn::gui::GuiTaskQueue queue; // made here, so this thread owns it
        int ran = 0;
        round([&queue](std::function<void()> task) { queue.post(std::move(task)); }, [&queue] { queue.runPending(); },
              ran);
        benchmark::DoNotOptimize(ran);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTotal);
}
BENCHMARK(GuiTaskQueuePostAndDrain)->Unit(benchmark::kMillisecond)->UseRealTime();

void LockedVectorPushAndDrain(benchmark::State& state)
{
    for (auto _ : state) {
        LockedVector queue;
        int ran = 0;
        round([&queue](std::function<void()> task) { queue.push(std::move(task)); }, [&queue] { queue.drain(); }, ran);
        benchmark::DoNotOptimize(ran);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTotal);
}
BENCHMARK(LockedVectorPushAndDrain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
