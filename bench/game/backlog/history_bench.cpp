// The history's per-frame work over the story's backlog: its update, the
// list moved one row a frame and a new line every 30 frames with its page
// rebuild. The rings hold the last 100 lines, so after 10,000 recorded
// lines a frame should cost at most 1.5 times what it costs after 100,
// "ratio" below.
//
// Both are timed in turn inside each iteration, so they share the machine's
// state; the counters report the milliseconds of 300 frames each and their
// ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "FixedAdvanceTextNode.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/menu/MenuHistory.h"

namespace history_bench {

using Clock = std::chrono::steady_clock;
using mirel::app::fw::backlog::BacklogManager;

constexpr std::int32_t kFrames = 300;
constexpr std::int32_t kFramesPerLine = 30;

void addLine(BacklogManager& backlog, std::int32_t line)
{
    if (line % 3 == 0) {
        backlog.addVoice("bench.ks", "v_k_" + std::to_string(line), line);
    }
    backlog.addText("bench.ks", "line_" + std::to_string(line), "", line);
}

// The frames after `recorded` lines, timed without the recording.
Clock::duration playFrames(std::int32_t recorded)
{
    mirel::app::menu::MenuHistory history;
    dravel::test::FixedAdvanceTextNode font;
    BacklogManager& backlog = *BacklogManager::instance();
    backlog.setWrapFont(&font, dravel::test::FixedAdvanceTextNode::kLineHeight, 0.0f);
    for (std::int32_t line = 0; line < recorded; ++line) {
        addLine(backlog, line);
    }
    backlog.rebuildPages();
    history.open();
    const Clock::time_point start = Clock::now();
    for (std::int32_t frame = 0; frame < kFrames; ++frame) {
        if (frame % kFramesPerLine == 0) {
            addLine(backlog, recorded + frame);
            backlog.rebuildPages();
        }
        const auto rows = static_cast<std::int32_t>(backlog.pageCount());
        history.selectRow(rows > 0 ? frame % rows : -1);
        history.update(1.0f / 60.0f);
    }
    const Clock::duration spent = Clock::now() - start;
    backlog.setWrapFont(nullptr, 0.0f, 0.0f);
    return spent;
}

void BM_HistoryFramesAfter10000LinesAgainst100(benchmark::State& state)
{
    Clock::duration few{};
    Clock::duration many{};
    for (auto _ : state) {
        few += playFrames(100);
        many += playFrames(10000);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["lines100_ms"] = std::chrono::duration<double, std::milli>(few).count() / iterations;
    state.counters["lines10000_ms"] = std::chrono::duration<double, std::milli>(many).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(many).count() / std::chrono::duration<double>(few).count();
}
BENCHMARK(BM_HistoryFramesAfter10000LinesAgainst100)->Unit(benchmark::kMillisecond);

} // namespace history_bench
