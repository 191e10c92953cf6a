// dvtool kag parse | registry | compile: the KAG script compiler from the
// command line.
//   parse FILE           compiles FILE and prints each span as
//                        "<line> <command name> {key=value ...}" (keys in map
//                        order); the compiler's log lines go to stderr.
//   registry             "main N revert N textflow N storyflag N types N": the
//                        sizes of the tag registries, the registered story-flag
//                        tags and the names of the command-type map.
//   registry --names     the main registry's names, one a line, bytewise
//                        sorted (the registry's own order).
//   registry --names --story
//                        the same less the names no story can run (the
//                        shrine minigame's and "undefined").
//   compile --stats FILE "bytes N lines N spans N ms T heap N heap_x X": the
//                        compile time and the live heap the compiled scenario
//                        holds (its text not counted), also as a multiple of
//                        the file size.
#include "kag_script_commands.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "WholeFile.h"
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "orlet/OlMemory.h"

namespace dvtool {

namespace {

using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::ScenarioSpan;

// The stand-in the compiler enters for an unknown tag.
constexpr std::string_view kRegistryUndefinedTag = "undefined";

ScenarioSpan* firstSpan(const KagScenario& scenario)
{
    return static_cast<ScenarioSpan*>(scenario.track()->head());
}

int runParse(const std::string& path)
{
    attachStderrSink();
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        return kExitFailed;
    }
    auto scenario = std::make_shared<KagScenario>(path.c_str(), KagScenario::kNoStartLine, nullptr);
    scenario->onLoaded(text->c_str());
    for (const ScenarioSpan* span = firstSpan(*scenario); span != nullptr; span = span->nextSpan()) {
        std::string line = std::to_string(span->line()) + " " + span->data()->name + " {";
        bool first = true;
        for (const auto& [key, value] : span->parameters()->values()) {
            line += (first ? "" : " ") + key + "=" + value;
            first = false;
        }
        std::printf("%s}\n", line.c_str());
    }
    return kExitOk;
}

int runRegistry()
{
    using namespace mirel::app::krkrz;
    if (!kagTagTablesBuilt()) {
        buildTagTable();
    }
    const KAGService& service = KAGService::instance();
    std::size_t storyFlags = 0;
    for (const auto& entry : kagTagMap()) {
        if (service.commandType(dravel::fw::timeline::HashedName(entry.first)) == KAGService::kStoryFlagCommandType) {
            ++storyFlags;
        }
    }
    std::printf("main %zu revert %zu textflow %zu storyflag %zu types %zu\n", kagTagMap().size(),
                kagRevertTagMap().size(), kagTextFlowTags().size(), storyFlags, service.commandTypeCount());
    return kExitOk;
}

const mirel::app::krkrz::KagTagMap& registryTagMap()
{
    using namespace mirel::app::krkrz;
    if (!kagTagTablesBuilt()) {
        buildTagTable();
    }
    return kagTagMap();
}

int runRegistryNames(bool story)
{
    if (story) {
        for (const std::string& name : storyTagNames()) {
            std::printf("%s\n", name.c_str());
        }
        return kExitOk;
    }
    for (const auto& entry : registryTagMap()) {
        std::printf("%s\n", entry.first.c_str());
    }
    return kExitOk;
}

int runCompileStats(const std::string& path)
{
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        return kExitFailed;
    }
    // The service, the registries and the scenario object exist before the
    // count starts: only what the compile leaves behind is measured.
    auto scenario = std::make_shared<KagScenario>(path.c_str(), KagScenario::kNoStartLine, nullptr);
    KAGService::instance();
    const std::uint64_t before = orlet::OlMemoryProvider::getAllocatedBytes();
    const auto start = std::chrono::steady_clock::now();
    scenario->onLoaded(text->c_str());
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const std::uint64_t after = orlet::OlMemoryProvider::getAllocatedBytes();
    const std::uint64_t heap = after > before ? after - before : 0;
    std::size_t spans = 0;
    for (const ScenarioSpan* span = firstSpan(*scenario); span != nullptr; span = span->nextSpan()) {
        ++spans;
    }
    const double ratio = text->empty() ? 0.0 : static_cast<double>(heap) / static_cast<double>(text->size());
    std::printf("bytes %zu lines %zu spans %zu ms %.3f heap %llu heap_x %.2f\n", text->size(),
                scenario->lines()->size(), spans, elapsed.count(), static_cast<unsigned long long>(heap), ratio);
    return kExitOk;
}

} // namespace

std::vector<std::string> storyTagNames()
{
    std::vector<std::string> names;
    for (const auto& entry : registryTagMap()) {
        if (entry.first != kRegistryUndefinedTag && !mirel::app::krkrz::isShrineTag(entry.first)) {
            names.push_back(entry.first);
        }
    }
    return names;
}

std::optional<int> runKagScriptCommand(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "parse") {
        return runParse(args[1]);
    }
    if (args.size() == 2 && args[0] == "registry" && args[1] == "--names") {
        return runRegistryNames(false);
    }
    if (args.size() == 3 && args[0] == "registry" && args[1] == "--names" && args[2] == "--story") {
        return runRegistryNames(true);
    }
    if (args.size() == 1 && args[0] == "registry") {
        return runRegistry();
    }
    if (args.size() == 3 && args[0] == "compile" && args[1] == "--stats") {
        return runCompileStats(args[2]);
    }
    return std::nullopt;
}

} // namespace dvtool
