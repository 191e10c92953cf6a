// dvtool kag states FILE...: the stage states a compiled script records. For
// every span "<line> <command name>", then each context whose state that
// span changed, in byte order of the context names, as
// "  <context> {key=value ...}" (keys in map order) or "  <context> cleared".
// With several files each one's spans follow a line "# <file name>". The
// compiler's log lines go to stderr.
#include "kag_state_commands.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "WholeFile.h"
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dvtool {
namespace {

namespace tl = dravel::fw::timeline;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::ScenarioSpan;

std::string describe(const tl::ParameterSetPtr& set)
{
    if (!set) return "cleared";
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : set->values()) {
        text += (first ? "" : " ") + key + "=" + value;
        first = false;
    }
    return text + "}";
}

// The contexts whose entry differs from the previous span's (a span starts
// with its predecessor's entries, so an unchanged context shares its set).
std::map<std::string, std::string> changedStates(const ScenarioSpan& span, const ScenarioSpan* previous)
{
    std::map<std::string, std::string> changed;
    for (const auto& entry : span.states()) {
        if (!entry || !entry->context || changed.count(entry->context->name) != 0) continue;
        const tl::TlStateInfo* own = span.findState(entry->context);
        const tl::TlStateInfo* before = previous ? previous->findState(entry->context) : nullptr;
        if (before && before->set == own->set) continue;
        changed.emplace(entry->context->name, describe(own->set));
    }
    return changed;
}

int printStates(const std::string& path)
{
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return kExitFailed;
    auto scenario = std::make_shared<KagScenario>(path.c_str(), KagScenario::kNoStartLine, nullptr);
    scenario->onLoaded(text->c_str());
    const ScenarioSpan* previous = nullptr;
    for (const auto* span = static_cast<const ScenarioSpan*>(scenario->track()->head()); span != nullptr;
         span = span->nextSpan()) {
        std::printf("%d %s\n", static_cast<int>(span->line()), span->data()->name.c_str());
        for (const auto& [context, state] : changedStates(*span, previous)) {
            std::printf("  %s %s\n", context.c_str(), state.c_str());
        }
        previous = span;
    }
    return kExitOk;
}

} // namespace

std::optional<int> runKagStateCommand(const Arguments& args)
{
    if (args.size() < 2 || args[0] != "states") return std::nullopt;
    attachStderrSink();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args.size() > 2) {
            const std::size_t slash = args[i].find_last_of('/');
            std::printf("# %s\n", args[i].substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        }
        if (const int result = printStates(args[i]); result != kExitOk) return result;
    }
    return kExitOk;
}

} // namespace dvtool
