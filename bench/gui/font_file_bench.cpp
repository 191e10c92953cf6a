// The cost of a font file through the GUI file layer: the first open reads
// the 19 MB Noto Sans CJK collection whole from the host; every later open of
// that file name (each font worker, each font of the configuration) is served
// from the kept bytes. The kept path should be at least 50 times faster than
// the first open; compare the two results of one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "../../tvngui/src/file/GuiFileAccess.h"
#include "../../tvngui/src/file/GuiFileFunctions.h"

namespace font_file_bench {

using namespace tvn::gui;

constexpr const char* kNotoPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

void openAndClose(benchmark::State& state)
{
    GuiFile* file = gui_fopen(kNotoPath, "rb");
    if (file == nullptr) {
        state.SkipWithError("the Noto Sans CJK file does not open");
        return;
    }
    benchmark::DoNotOptimize(gui_fgetc(file));
    gui_fclose(file);
}

void BM_FontFileFirstOpen(benchmark::State& state)
{
    GuiFileAccess::shutdown();
    for (auto _ : state) {
        openAndClose(state);
        state.PauseTiming();
        GuiFileAccess::shutdown();
        state.ResumeTiming();
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(kNotoPath, error);
    if (!error) {
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    }
}
BENCHMARK(BM_FontFileFirstOpen)->Unit(benchmark::kMillisecond);

void BM_FontFileKeptOpen(benchmark::State& state)
{
    GuiFileAccess::shutdown();
    openAndClose(state);
    for (auto _ : state) {
        openAndClose(state);
    }
    GuiFileAccess::shutdown();
}
BENCHMARK(BM_FontFileKeptOpen)->Unit(benchmark::kMicrosecond);

} // namespace font_file_bench
