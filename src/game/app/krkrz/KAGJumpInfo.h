#pragma once
// A jump being carried out: the spans whose states are replayed, the
// contexts reset before, and where the jump lands.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "dravel/fw/timeline/TlSpanContainer.h"

namespace mirel::app::krkrz {

class KagScenario;
class ScenarioSpan;

struct JumpInfo {
    using Cursor = dravel::fw::timeline::TlCursorOf<ScenarioSpan>;
    using ReplayList = std::list<Cursor>;
    using ContextList = std::vector<const dravel::fw::timeline::TlContext*>;

    // Replays `replay` (nearest first) after resetting `resets`; either may
    // be empty.
    JumpInfo(const Cursor& target, std::shared_ptr<ReplayList> replay, std::shared_ptr<ContextList> resets);
    // Replays the target span alone.
    explicit JumpInfo(const Cursor& target);

    std::function<void()> callback;
    std::shared_ptr<KagScenario> caller;
    std::shared_ptr<ReplayList> replay;
    std::shared_ptr<ContextList> resets;
    // The first replay cursor, and the offset into its span in milliseconds.
    Cursor current;
    std::int64_t currentOffset = 0;
    Cursor target;
    std::int64_t targetOffset = 0;
    std::int64_t elapsed = 0;
};

// What the state-span search of a jump found: the spans to replay, nearest
// first, and the contexts to reset; both always present, empty when nothing
// was picked or nothing needs a reset.
struct JumpStateSpans {
    std::shared_ptr<JumpInfo::ReplayList> replay;
    std::shared_ptr<JumpInfo::ContextList> resets;
    // False when the target has no span or wants no state, or when the
    // search ran past the head of the track.
    bool found = false;
};

// The KAG service's search over its timeline builder: the spans whose states
// bring the stage to `target`, searching back no further than `limit`;
// `current` is the state list of the span the scenario is at now (null:
// none).
JumpStateSpans collectJumpStateSpans(const ScenarioSpan* limit, const JumpInfo::Cursor& target,
                                     const dravel::fw::timeline::TlStateList* current);

} // namespace mirel::app::krkrz
