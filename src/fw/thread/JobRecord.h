#pragma once
// One posted job with its completions and timestamps. A record is owned by
// exactly one queue at a time, or by the thread running it.
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/time/SteadyClock.h"

namespace dravel::fw::thread {

using time::steadyNowNs;

struct JobManager::JobRecord {
    JobManager* manager = nullptr;
    uint64_t id = 0;
    Job job;
    Completion done;
    Completion setAside;
    Completion cancelled;
    int32_t doneStage = 0;
    int32_t setAsideStage = 0;
    int32_t cancelledStage = 0;
    int64_t postedNs = kUnsetTime;
    int64_t startedNs = kUnsetTime;
    int64_t finishedNs = kUnsetTime;
    int64_t completedNs = kUnsetTime;

    // The end report for the completion of `status`, called now.
    JobEndInfo endInfo(Status status, int32_t stage)
    {
        completedNs = steadyNowNs();
        JobEndInfo info;
        info.manager = manager;
        info.id = id;
        info.status = static_cast<int32_t>(status);
        info.stage = stage;
        if (startedNs != kUnsetTime) {
            info.waitNs = startedNs - postedNs;
        } else if (finishedNs != kUnsetTime) {
            info.waitNs = finishedNs - postedNs;
        }
        if (startedNs != kUnsetTime && finishedNs != kUnsetTime) {
            info.runNs = finishedNs - startedNs;
        }
        if (finishedNs != kUnsetTime) {
            info.sinceEndNs = completedNs - finishedNs;
        }
        return info;
    }
};

} // namespace dravel::fw::thread
