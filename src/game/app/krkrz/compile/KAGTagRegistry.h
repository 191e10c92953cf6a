#pragma once
// The process-wide tag registries: tag name to the `KagScenario` member that
// executes it, the revert handlers of the story-flag tags and the names of
// the text-flow tags. Filled once by `buildTagTable` (from the
// first scenario's constructor) from the tag families' records
// (compile/KagTagRecord.h) and only read afterwards.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/base/KagCommandType.h"

namespace mirel::app::krkrz {

// Transparent, so that a look-up by a view of the name makes no string.
using KagTagMap = std::map<std::string, KagTagHandler, std::less<>>;

// 388 names once built; bytewise, case-sensitive keys.
const KagTagMap& kagTagMap();
// 21 story-flag names, all of them also in the main registry.
const KagTagMap& kagRevertTagMap();
// Used as a set: the 13 tags that the replay of the last page runs.
const std::map<std::string, std::int32_t, std::less<>>& kagTextFlowTags();
bool kagTagTablesBuilt();

// Whether `name` is one of the shrine minigame's 23 tags: the minigame runs
// them outside the story.
bool isShrineTag(std::string_view name);

// Calls `visit` with each record's name and command type, for the records
// that have a type: what the KAG service's command-type map is built from.
void forEachCommandType(const std::function<void(std::string_view, KagCommandType)>& visit);

// Fills the three registries from the records; sets `kagTagTablesBuilt`.
// Called by the first `KagScenario`.
void buildTagTable();

// A tag entered into the main registry for the life of this object, with a
// handler the records do not know (a test's own); a name already registered
// stays as it was. The registries are otherwise never changed once built.
class ScopedTagRegistration {
public:
    ScopedTagRegistration(const char* name, KagTagHandler handler);
    ~ScopedTagRegistration();
    ScopedTagRegistration(const ScopedTagRegistration&) = delete;
    ScopedTagRegistration& operator=(const ScopedTagRegistration&) = delete;

private:
    std::string name_;
    bool added_;
};

// The handler entered under `name`; empty when the name is absent.
KagTagHandler findTagHandler(const KagTagMap& map, std::string_view name);

// What compiling a written name needs: its handlers in the main and the
// revert registry (empty when absent) and its command type (the service's;
// 0 when absent).
struct KagCommand {
    KagTagHandler handler = nullptr;
    KagTagHandler revertHandler = nullptr;
    std::uint8_t type = 0;
};
// The three in one look-up for a registered name.
KagCommand findCommand(std::string_view name);

} // namespace mirel::app::krkrz
