#pragma once
// The command record that a span carries and a tag handler runs on, and what
// a handler receives while it runs.
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/timeline/TlArena.h"
#include "game/app/krkrz/KAGAttributes.h"

namespace mirel::app::krkrz {

class KagScenario;
class SubSchedule;
struct JumpInfo;
struct KagExecContext;
struct ScenarioData;

// A `KagScenario` member that executes a tag: non-zero when the command is
// complete, 0 to be called again on the next frame (then with a non-zero
// resumed flag). Null is the empty handler.
using KagTagHandler = std::int32_t (KagScenario::*)(KagExecContext* context, ScenarioData* data, std::int32_t resumed);

// One command of a script. Shared by its span and any schedule running it;
// always held by std::shared_ptr.
struct ScenarioData : std::enable_shared_from_this<ScenarioData> {
    // Takes the handler of `name` from the main registry and its revert
    // handler from the revert registry; each is empty when absent.
    ScenarioData(std::string name, KAGAttributeMap attributes);
    // With the handlers already looked up.
    ScenarioData(std::string name, KAGAttributeMap attributes, KagTagHandler handler, KagTagHandler revertHandler);

    const KAGAttributeMap& attributes() const { return attributes_; }
    // The map itself, kept alive by this record, so that the span's
    // parameter set shares it instead of holding a second copy; it must not
    // change afterwards.
    std::shared_ptr<const KAGAttributeMap> sharedAttributes() const
    {
        return std::shared_ptr<const KAGAttributeMap>(shared_from_this(), &attributes_);
    }

    std::string name;
    KagTagHandler handler = nullptr;
    KagTagHandler revertHandler = nullptr;

private:
    // Written only while the command is dispatched ("__undefined_tag__") and
    // stamped by the track builder ("__line__"), before its span shares the
    // map: a later write would change states already recorded from it.
    friend class KagScenario;
    friend class TrackBuilder;
    KAGAttributeMap& mutableAttributes() { return attributes_; }

    KAGAttributeMap attributes_;
};

// A command that the registry lacks: named "undefined", with the handlers of
// "undefined" and a copy of `attributes`; made through `allocator` (a
// track's; by default on the heap).
std::shared_ptr<ScenarioData> makeUndefinedScenarioData(
    KAGAttributeMap attributes,
    const dravel::fw::timeline::TlRecordAllocator& allocator = dravel::fw::timeline::TlRecordAllocator());

// What a tag handler receives.
struct KagExecContext {
    ScenarioData* data = nullptr;
    // The schedule running the command: the remaining time of its span and
    // the flag word (bit 0: apply movers at once).
    SubSchedule* schedule = nullptr;
    // The jump being carried out; null outside a jump.
    JumpInfo* jumpInfo = nullptr;
    // The frame's time budget in milliseconds, in and out.
    std::int64_t* timeBudget = nullptr;
};

} // namespace mirel::app::krkrz
