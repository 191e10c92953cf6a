// Loading a table pack against only reading its lines and cells, on the same
// unsealed text: the difference is what typed rows, their indexes and the
// sealed string records cost.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/db/DatabasePackSystemStrings.h"

namespace {

using dravel::fw::db::SystemStringPack;

constexpr int kRows = 100000;

// The system string table's header, so the rows load typed with two sealed
// texts each.
std::string packText()
{
    std::string text = "DAT\nid=qid::label=str::jp=lstr::\n";
    for (int row = 1; row <= kRows; ++row) {
        text += std::to_string(row) + "::m" + std::to_string(row) + "::message " + std::to_string(row) +
                " of the system string table::\n";
    }
    return text;
}

const std::string& sharedText()
{
    static const std::string text = packText();
    return text;
}

void LoadPack100kRows(benchmark::State& state)
{
    const std::string& text = sharedText();
    for (auto _ : state) {
        SystemStringPack pack;
        pack.load(text.data(), text.size());
        benchmark::DoNotOptimize(pack.countRows());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}
BENCHMARK(LoadPack100kRows)->Unit(benchmark::kMillisecond);

void SplitPackText100kRows(benchmark::State& state)
{
    const std::string& text = sharedText();
    for (auto _ : state) {
        std::size_t cells = 0;
        dravel::fw::db::forEachDatabasePackRow(text.data(), text.size(), [&](const std::vector<std::string_view>& row) {
            cells += row.size();
            benchmark::DoNotOptimize(row.data());
        });
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRows);
}
BENCHMARK(SplitPackText100kRows)->Unit(benchmark::kMillisecond);

} // namespace
