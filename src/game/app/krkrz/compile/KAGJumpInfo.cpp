#include "game/app/krkrz/compile/KAGJumpInfo.h"

#include <utility>

#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {

JumpInfo::JumpInfo(const Cursor& target, std::shared_ptr<Path> path)
    : path(path != nullptr && !path->empty() ? std::move(path) : std::make_shared<Path>(Path{target})),
      startCursor(this->path->front()),
      targetCursor(target)
{
}

JumpInfo::JumpInfo(const Cursor& target) : JumpInfo(target, nullptr) {}

JumpInfo::~JumpInfo()
{
    if (onEnd) {
        onEnd();
    }
    keepAlive2.reset();
    path.reset();
    keepAlive.reset();
}

void JumpInfo::addTime(std::int64_t milliseconds)
{
    const std::int64_t before = total;
    total += milliseconds;
    kagLogV(200, "KAGTypes", __LINE__, "[tl.jump] time= %05d <- %05d + %05d", static_cast<int>(total),
            static_cast<int>(before), static_cast<int>(milliseconds));
}

JumpStateSpans collectJumpStateSpans(const dravel::fw::timeline::TimelineBuilder& timeline, const ScenarioSpan* limit,
                                     const JumpInfo::Cursor& target, const dravel::fw::timeline::TlStateList* current)
{
    JumpStateSpans result{std::make_shared<JumpInfo::Path>(), nullptr};
    result.found = timeline.collectStateSpans(limit, target, current, *result.replay, result.resets);
    // The search finds the spans nearest first, but they replay as the
    // script ran them: an earlier command may undo what a later one set up
    // (a background change clears the characters put on it afterwards).
    result.replay->reverse();
    if (!result.resets) {
        result.resets = std::make_shared<JumpInfo::ContextList>();
    }
    return result;
}

} // namespace mirel::app::krkrz
