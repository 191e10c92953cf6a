/*
 * Sets up a jump's replay and reset lists and fills them from the timeline builder's state search.
 * Null lists are replaced by empty ones, so code that walks them needs no null check.
 */
#include "game/app/krkrz/KAGJumpInfo.h"

#include <utility>

#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/ScenarioSpan.h"

namespace mirel::app::krkrz {

JumpInfo::JumpInfo(const Cursor& target, std::shared_ptr<ReplayList> replay, std::shared_ptr<ContextList> resets)
    : replay(replay ? std::move(replay) : std::make_shared<ReplayList>()),
      resets(resets ? std::move(resets) : std::make_shared<ContextList>()),
      target(target)
{
    // The parameter of the same name may have been moved from, so the member is read through this.
    // An empty list leaves current as default-built.
    if (!this->replay->empty()) {
        current = this->replay->front();
    }
}

JumpInfo::JumpInfo(const Cursor& target) : JumpInfo(target, std::make_shared<ReplayList>(ReplayList{target}), nullptr)
{
}

JumpStateSpans collectJumpStateSpans(const ScenarioSpan* limit, const JumpInfo::Cursor& target,
                                     const dravel::fw::timeline::TlStateList* current)
{
    JumpStateSpans result{std::make_shared<JumpInfo::ReplayList>(), nullptr};
    result.found = KAGService::instance().timelineBuilder()->collectStateSpans(limit, target, current, *result.replay,
                                                                               result.resets);
    // The search may leave this null.
    if (!result.resets) {
        result.resets = std::make_shared<JumpInfo::ContextList>();
    }
    return result;
}

} // namespace mirel::app::krkrz
