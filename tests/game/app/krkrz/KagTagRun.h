#pragma once
// One tag command in a span of its own, run through a schedule as the
// timeline runs it (skipping when a jump passes through the span), with the
// names of the commands the tag inserted behind itself.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kag {

class KagTagRun {
public:
    KagTagRun(const char* name, mirel::app::krkrz::KAGAttributeMap attributes, bool skipping = false)
        : command_(std::make_shared<mirel::app::krkrz::ScenarioData>(name, std::move(attributes))),
          span_(std::make_unique<mirel::app::krkrz::ScenarioSpan>(0, command_, 0)),
          schedule_(span_.get(), skipping, 0)
    {
    }

    // Only the command named `name` is called; the others count as done.
    void only(std::string name)
    {
        schedule_.setFilter(
            [name = std::move(name)](const mirel::app::krkrz::ScenarioData& data) { return data.name == name; });
    }

    std::int32_t call(mirel::app::krkrz::KagScenario& scenario, std::int32_t elapsed)
    {
        mirel::app::krkrz::KagStepRecord step;
        bool running = false;
        return schedule_.exec(&step, scenario, nullptr, elapsed, 16, running);
    }

    // The span's commands in order: the tag's own and what it inserted.
    std::vector<std::string> commandNames()
    {
        std::vector<std::string> names;
        for (const auto& command : schedule_.commands()) {
            names.push_back(command->name);
        }
        return names;
    }

    const mirel::app::krkrz::ScenarioData& command() const { return *command_; }
    mirel::app::krkrz::SubSchedule& schedule() { return schedule_; }

    // The commands the tag inserted behind itself, with their attributes.
    std::vector<std::pair<std::string, mirel::app::krkrz::KAGAttributeMap>> insertedCommands()
    {
        std::vector<std::pair<std::string, mirel::app::krkrz::KAGAttributeMap>> commands;
        for (const auto& data : schedule_.commands()) {
            if (data != command_) {
                commands.emplace_back(data->name, data->attributes());
            }
        }
        return commands;
    }

private:
    std::shared_ptr<mirel::app::krkrz::ScenarioData> command_;
    std::unique_ptr<mirel::app::krkrz::ScenarioSpan> span_;
    mirel::app::krkrz::SubSchedule schedule_;
};

} // namespace dravel::test::kag
