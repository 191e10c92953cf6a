// dvtool fl lifecycle: one life of the runtime root as its host drives it:
// created at a size, a few frame steps, disposed step by step. Prints the
// runtime's trace lines as the engine log receives them.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/flcore/fl_manager.h"
#include "orlet/OlLogger.h"

namespace dvtool {
namespace {

using dravel::flcore::fl_manager;

constexpr int kFrameSteps = 3;
// The disposal waits only for the runtime's own timers, loads and sounds,
// of which a bare life has none.
constexpr std::chrono::seconds kDisposeDeadline{10};

int runFlLifecycle(const Arguments& args);

const Command kFlLifecycle{"fl lifecycle", "[WIDTH HEIGHT]",
                           "creates the runtime at WIDTH x HEIGHT (1280 x 720), runs three frame steps, disposes it "
                           "and prints its trace lines",
                           runFlLifecycle};
const RegisterCommand registerFlLifecycle(kFlLifecycle);

void printTraceLine(orlet::OlLogLevel, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::fprintf(stdout, (length > 0 && text[length - 1] == '\n') ? "%s" : "%s\n", text);
}

int runFlLifecycle(const Arguments& args)
{
    std::int32_t width = 1280;
    std::int32_t height = 720;
    if (args.size() == 2) {
        if (!parseInt32(args[0], 0, INT32_MAX, width) || !parseInt32(args[1], 0, INT32_MAX, height)) {
            return usageError(kFlLifecycle);
        }
    } else if (!args.empty()) {
        return usageError(kFlLifecycle);
    }
    // The trace lines are debug-level log lines.
    orlet::OlLogger::setThreshold(static_cast<std::int32_t>(orlet::OlLogLevel::Debug));
    auto* sink = new orlet::OlLogSinkImpl(&printTraceLine);
    if (!orlet::OlLogger::getSlots().add(sink)) delete sink;

    if (fl_manager::createInstance(width, height) != 1) {
        std::fprintf(stderr, "dvtool: the runtime was not created\n");
        return kExitFailed;
    }
    for (int i = 0; i < kFrameSteps; ++i) fl_manager::instance()->runFrame();
    const auto deadline = std::chrono::steady_clock::now() + kDisposeDeadline;
    while (fl_manager::onDisposeInstance() == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "dvtool: the runtime was not disposed within %lld s\n",
                         static_cast<long long>(kDisposeDeadline.count()));
            return kExitFailed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fflush(stdout);
    return kExitOk;
}

} // namespace
} // namespace dvtool
