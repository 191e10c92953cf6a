#pragma once
// A scenario whose tag handlers follow a script: every command runs the
// scripted reaction of its name (1 without one) and each call is recorded
// with what the handler saw. Commands and spans are made by hand, so the
// schedules run without compiling a script.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kag {

using mirel::app::krkrz::KagExecContext;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::KagTagHandler;
using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::ScenarioSpan;

class ScriptedScenario : public KagScenario {
public:
    using Reaction = std::function<std::int32_t(KagExecContext& context, ScenarioData& command, std::int32_t elapsed)>;

    struct Call {
        std::string name;
        std::int32_t elapsed = 0;
        std::uint8_t flags = 0;
        bool reverted = false;
    };

    ScriptedScenario() : KagScenario("scripted.ks", kNoStartLine, LoadedCallback()) {}

    // A command named `name` whose handlers are this scenario's.
    static std::shared_ptr<ScenarioData> command(const std::string& name,
                                                 mirel::app::krkrz::KAGAttributeMap attributes = {})
    {
        return std::make_shared<ScenarioData>(name, std::move(attributes),
                                              static_cast<KagTagHandler>(&ScriptedScenario::run),
                                              static_cast<KagTagHandler>(&ScriptedScenario::revert));
    }

    // Results returned one per call, the last one repeated.
    void results(const std::string& name, std::vector<std::int32_t> values)
    {
        reactions[name] = [values, index = std::size_t{0}](KagExecContext&, ScenarioData&, std::int32_t) mutable {
            const std::int32_t value = values[std::min(index, values.size() - 1)];
            ++index;
            return value;
        };
    }

    std::map<std::string, Reaction> reactions;
    std::vector<Call> calls;

private:
    std::int32_t react(KagExecContext* context, ScenarioData* data, std::int32_t elapsed, bool reverted)
    {
        calls.push_back({data->name, elapsed, context->flags, reverted});
        const auto found = reactions.find(data->name);
        return found != reactions.end() ? found->second(*context, *data, elapsed) : 1;
    }
    std::int32_t run(KagExecContext* context, ScenarioData* data, std::int32_t elapsed)
    {
        return react(context, data, elapsed, false);
    }
    std::int32_t revert(KagExecContext* context, ScenarioData* data, std::int32_t elapsed)
    {
        return react(context, data, elapsed, true);
    }
};

// A span of `type` on `line` carrying `command`.
inline std::unique_ptr<ScenarioSpan> spanOf(std::shared_ptr<ScenarioData> command, std::uint8_t type = 0,
                                            std::int32_t line = 0)
{
    return std::make_unique<ScenarioSpan>(type, std::move(command), line);
}

// A tag's context whose host schedule has `remaining` ms of budget left and
// the given skipping flag, as a tag run during a jump's fast-forward sees it.
class HostedContext {
public:
    HostedContext(std::int64_t remaining, bool skipping)
        : span_(spanOf(ScriptedScenario::command("move"))),
          host_(span_.get(), skipping, remaining),
          context_(nullptr, &host_, nullptr, 0)
    {
    }
    const KagExecContext* get() const { return &context_; }

private:
    std::unique_ptr<ScenarioSpan> span_;
    mirel::app::krkrz::SubSchedule host_;
    KagExecContext context_;
};

} // namespace dravel::test::kag
