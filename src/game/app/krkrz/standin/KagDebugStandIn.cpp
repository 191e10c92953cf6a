/*
 * Holds the recorder's shared state: one file-local flag and two statics built on first use,
 * handed out by reference so that a caller's change is seen by all.
 */
#include "game/app/krkrz/standin/KagDebugStandIn.h"

namespace mirel::app::debug {
namespace {

bool pendingCapture = false;

} // namespace

bool TimelineRecorder::hasPendingCapture()
{
    return pendingCapture;
}

void TimelineRecorder::setPendingCapture(bool pending)
{
    pendingCapture = pending;
}

TimelineRecorder::Jobs& TimelineRecorder::jobs()
{
    static Jobs jobs;
    return jobs;
}

TimelineRecorder::StoryRequests& TimelineRecorder::storyRequests()
{
    static StoryRequests requests;
    return requests;
}

} // namespace mirel::app::debug
