// The tag registries and what goes through them: building the tables,
// dispatching a parsed command to the track builder, the story-flag replays
// of a jump and the tag log.
//
// Sections: the tables | registration and look-up | dispatch | story-flag
// replays | tag log.
#include "game/app/krkrz/compile/KAGTagRegistry.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/app/util/DebugAssert.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/compile/KagTagRecord.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

using dravel::fw::timeline::HashedName;

constexpr const char* kLogSource = "KAGParser";
constexpr std::int32_t kInfo = 200;
constexpr std::int32_t kError = 400;

// The placeholder entered for a name the registry lacks.
constexpr std::string_view kUndefinedTag = "undefined";

// The tags that the synchronous replay of the last page runs.
// clang-format off
constexpr const char* kTextFlowTags[] = {
    "_parseText", "_text", "lr", "r", "return", "ruby", "line3", "line4", "line6", "line7", "line8", "line12",
    "textofs",
};
// clang-format on

struct Registries {
    KagTagMap main;
    KagTagMap revert;
    std::map<std::string, std::int32_t, std::less<>> textFlow;
    // Every registered name, keyed by a view of its key in `main` or
    // `revert`, with both handlers and the command type.
    std::unordered_map<std::string_view, KagCommand> commands;
    bool built = false;
};

Registries& registries()
{
    static Registries tables;
    return tables;
}

void registerInto(KagTagMap& map, KagTagHandler KagCommand::*slot, const char* name, KagTagHandler handler)
{
    const auto [entry, added] = map.emplace(name, handler);
    if (!added) {
        kagLogV(kInfo, kLogSource, __LINE__, "Waring: %s tag already regstered.", name);
        return;
    }
    const auto [command, made] = registries().commands.try_emplace(entry->first);
    command->second.*slot = handler;
    if (made) {
        command->second.type = KAGService::instance().commandType(HashedName(entry->first));
    }
}

// Enters the handlers of every record of the families: first the records
// with handlers of their own, then those that share another tag's, which may
// stand in any family.
void registerRecords()
{
    const auto families = kagTagFamilies();
    for (const KagTagFamily family : families) {
        for (const KagTagRecord& record : family) {
            if (record.run != nullptr) {
                KagScenario::registerTag(record.name, record.run);
            }
            if (record.revert != nullptr) {
                KagScenario::registerRevertTag(record.name, record.revert);
            }
        }
    }
    const Registries& tables = registries();
    for (const KagTagFamily family : families) {
        for (const KagTagRecord& record : family) {
            if (record.sharesWith == nullptr) {
                continue;
            }
            const KagTagHandler run = findTagHandler(tables.main, record.sharesWith);
            if (run == nullptr) {
                kagLogV(kError, kLogSource, __LINE__, "%s shares the unknown tag %s.", record.name, record.sharesWith);
                continue;
            }
            KagScenario::registerTag(record.name, run);
            if (const KagTagHandler revert = findTagHandler(tables.revert, record.sharesWith)) {
                KagScenario::registerRevertTag(record.name, revert);
            }
        }
    }
}

} // namespace

// --- registration and look-up ------------------------------------------------

const KagTagMap& kagTagMap()
{
    return registries().main;
}

const KagTagMap& kagRevertTagMap()
{
    return registries().revert;
}

const std::map<std::string, std::int32_t, std::less<>>& kagTextFlowTags()
{
    return registries().textFlow;
}

bool kagTagTablesBuilt()
{
    return registries().built;
}

bool isShrineTag(std::string_view name)
{
    for (const KagTagRecord& record : shrineTags()) {
        if (name == record.name) {
            return true;
        }
    }
    return false;
}

void forEachCommandType(const std::function<void(std::string_view, KagCommandType)>& visit)
{
    for (const KagTagFamily family : kagTagFamilies()) {
        for (const KagTagRecord& record : family) {
            if (record.type != KagCommandType::none) {
                visit(record.name, record.type);
            }
        }
    }
}

KagTagHandler findTagHandler(const KagTagMap& map, std::string_view name)
{
    const auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

KagCommand findCommand(std::string_view name)
{
    const auto& commands = registries().commands;
    const auto found = commands.find(name);
    if (found != commands.end()) {
        return found->second;
    }
    // A name the registries lack (an undefined tag) may still have a type.
    return {nullptr, nullptr, KAGService::instance().commandType(HashedName(std::string(name)))};
}

void KagScenario::registerTag(const char* name, TagHandler handler)
{
    registerInto(registries().main, &KagCommand::handler, name, handler);
}

void KagScenario::registerRevertTag(const char* name, TagHandler handler)
{
    registerInto(registries().revert, &KagCommand::revertHandler, name, handler);
}

ScopedTagRegistration::ScopedTagRegistration(const char* name, KagTagHandler handler)
    : name_(name), added_(!registries().main.contains(name_))
{
    KagScenario::registerTag(name, handler);
}

ScopedTagRegistration::~ScopedTagRegistration()
{
    if (!added_) {
        return;
    }
    Registries& tables = registries();
    const auto entry = tables.main.find(name_);
    // The command entry's key is a view of the map's: it goes first.
    tables.commands.erase(entry->first);
    tables.main.erase(entry);
}

void buildTagTable()
{
    Registries& tables = registries();
    registerRecords();
    for (const char* name : kTextFlowTags) {
        tables.textFlow[name] = 0;
    }
    tables.built = true;
}

ScenarioData::ScenarioData(std::string name, KAGAttributeMap attributes)
    : name(std::move(name)),
      handler(findTagHandler(kagTagMap(), this->name)),
      revertHandler(findTagHandler(kagRevertTagMap(), this->name)),
      attributes_(std::move(attributes))
{
}

ScenarioData::ScenarioData(std::string name, KAGAttributeMap attributes, KagTagHandler handler,
                           KagTagHandler revertHandler)
    : name(std::move(name)), handler(handler), revertHandler(revertHandler), attributes_(std::move(attributes))
{
}

ScenarioData::ScenarioData(const ScenarioData& other)
    : name(other.name), handler(other.handler), revertHandler(other.revertHandler), attributes_(other.attributes_)
{
}

std::shared_ptr<ScenarioData> makeUndefinedScenarioData(KAGAttributeMap attributes,
                                                        const dravel::fw::timeline::TlRecordAllocator& allocator)
{
    return std::allocate_shared<ScenarioData>(allocator, std::string(kUndefinedTag), std::move(attributes));
}

// --- dispatch ------------------------------------------------------------------

void KagScenario::dispatchTag(const char* name, KAGAttributeMap attributes, std::int32_t line)
{
    dispatchCommand(findCommand(name), name, std::move(attributes), line);
}

void KagScenario::dispatchCommand(const KagCommand& command, std::string_view name, KAGAttributeMap attributes,
                                  std::int32_t line)
{
    // The command lives in its track's arena, with its span.
    const dravel::fw::timeline::TlRecordAllocator& allocator = trackbuilder_->track()->allocator();
    std::shared_ptr<ScenarioData> data;
    if (command.handler == nullptr) {
        data = makeUndefinedScenarioData(std::move(attributes), allocator);
        data->mutableAttributes().insert_or_assign("__undefined_tag__", std::string(name));
    } else {
        data = std::allocate_shared<ScenarioData>(allocator, std::string(name), std::move(attributes), command.handler,
                                                  command.revertHandler);
    }
    // The span keeps the command alive; the type and span kind follow the
    // written name even for an undefined tag.
    trackbuilder_->addCommandOfType(command.type, line, std::move(data));
}

// --- story-flag replays -----------------------------------------------------------

namespace {

using FlagRun = std::int32_t (SubSchedule::*)(KagStepRecord*, KagScenario&, JumpInfo*, std::int32_t, std::int64_t,
                                              bool&);

// Runs `run` on the story-flag spans from `from` (included) towards `to`
// (excluded), stopping early at the end of the track.
void walkFlagCommands(KagScenario& scenario, JumpInfo* jumpInfo, ScenarioSpan* from, ScenarioSpan* to, bool direction,
                      FlagRun run)
{
    for (ScenarioSpan* span = from; span != nullptr && span != to;
         span = direction ? span->nextSpan() : span->prevSpan()) {
        if (span->type() != KAGService::kStoryFlagCommandType) {
            continue;
        }
        SubSchedule schedule(span, false, span->duration());
        KagStepRecord scratch;
        bool running = false;
        if ((schedule.*run)(&scratch, scenario, jumpInfo, SubSchedule::kRevertElapsed, Kag::frameStep(), running) ==
            0) {
            debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
            kagLog(kError, kLogSource, __LINE__, "command not complete");
        }
    }
}

} // namespace

void KagScenario::replayFlagCommands(ScenarioSpan* from, ScenarioSpan* to, bool direction)
{
    walkFlagCommands(*this, jumpinfo_.get(), from, to, direction, &SubSchedule::exec);
}

void KagScenario::applyFlagCommands(ScenarioSpan* from, ScenarioSpan* to, bool forward, bool direction)
{
    walkFlagCommands(*this, jumpinfo_.get(), from, to, direction, forward ? &SubSchedule::exec : &SubSchedule::revert);
}

void KagScenario::replayAllFlagCommands()
{
    if (track_ == nullptr) {
        return;
    }
    // Held for the walk, so that no handler can free a span under it.
    const std::vector<std::shared_ptr<dravel::fw::timeline::TlSpan>> held = track_->spans();
    replayFlagCommands(static_cast<ScenarioSpan*>(track_->head()), nullptr, true);
}

// --- tag log -------------------------------------------------------------------

void KagScenario::logTag(const ScenarioData& data)
{
    if (orlet::OlLogger::getThreshold() > kInfo) {
        return;
    }
    kagLogV(kInfo, kLogSource, __LINE__, "@%s ", data.name.c_str());
    logTagAttributes(data.attributes());
}

void KagScenario::logTagAttributes(const KAGAttributeMap& attributes)
{
    if (orlet::OlLogger::getThreshold() > kInfo) {
        return;
    }
    if (attributes.empty()) {
        kagLog(kInfo, kLogSource, __LINE__, "");
        return;
    }
    kagLog(kInfo, kLogSource, __LINE__, "{");
    for (const auto& [key, value] : attributes) {
        kagLogV(kInfo, kLogSource, __LINE__, "{%s : %s},", key.c_str(), value.c_str());
    }
    kagLog(kInfo, kLogSource, __LINE__, "}");
}

} // namespace mirel::app::krkrz
