#pragma once
// A jump being carried out: the spans it runs on its way, where it lands,
// and the time it has accumulated. Lives from the jump's set-up until its
// target span has spent its time.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "dravel/fw/timeline/TlSpanContainer.h"

namespace mirel::app::krkrz {

class ScenarioSpan;

struct JumpInfo {
    using Cursor = dravel::fw::timeline::TlCursorOf<ScenarioSpan>;
    using Path = std::list<Cursor>;
    using ContextList = std::vector<const dravel::fw::timeline::TlContext*>;

    // Runs `path` (its first entry is where the jump starts) and lands on
    // `target`; an empty or missing path starts at the target.
    JumpInfo(const Cursor& target, std::shared_ptr<Path> path);
    // Starts at `target` alone.
    explicit JumpInfo(const Cursor& target);
    // Calls onEnd, then releases keepAlive2, the path and keepAlive.
    ~JumpInfo();
    JumpInfo(const JumpInfo&) = delete;
    JumpInfo& operator=(const JumpInfo&) = delete;

    // Adds to the total and logs "[tl.jump] time= %05d <- %05d + %05d".
    void addTime(std::int64_t milliseconds);

    // Called when the jump is over.
    std::function<void()> onEnd;
    // Kept for the jump's duration on behalf of its maker.
    std::shared_ptr<void> keepAlive;
    // When the span heading the path finishes, the timeline step drops that
    // entry and moves on to the next one, or to the target once it is empty.
    std::shared_ptr<Path> path;
    std::shared_ptr<void> keepAlive2;
    Cursor startCursor;
    Cursor targetCursor;
    // The time offset into the target span where the jump lands.
    std::int64_t targetOffset = 0;
    // Only grows.
    std::int64_t total = 0;
};

// What the state-span search of a jump found: the spans to replay, in
// script order, and the contexts whose state changes; both always present,
// empty when nothing was picked or nothing needs a reset.
struct JumpStateSpans {
    std::shared_ptr<JumpInfo::Path> replay;
    std::shared_ptr<JumpInfo::ContextList> resets;
    // False when the target has no span or wants no state, or when the
    // search ran past the head of the track.
    bool found = false;
};

// The search over the service's timeline builder `timeline`: the spans whose
// states bring the stage to `target`, searching back no further than
// `limit`; `current` is the state list of the span the scenario is at now
// (null: none).
JumpStateSpans collectJumpStateSpans(const dravel::fw::timeline::TimelineBuilder& timeline, const ScenarioSpan* limit,
                                     const JumpInfo::Cursor& target, const dravel::fw::timeline::TlStateList* current);

} // namespace mirel::app::krkrz
