#pragma once
// The timeline recorder, as far as scenario play and the flow tracker
// consult it.
//
// Stand-in: the debug tools plug in here. The recorder is idle (never
// capturing, never busy, no per-frame callback, not recording unless a test
// says so).
#include <cstdint>

namespace mirel::app::debug {

class TimelineRecorder {
public:
    static bool isCapturing() { return false; }
    // A capture job is waiting (the capture flag with jobs queued): the title
    // and the debug top hand over to the story. Only a test queues one.
    static bool hasPendingCapture();
    static void setPendingCapture(bool pending);
    static bool isBusy() { return false; }
    static bool hasFrameCallback() { return false; }
    static void runFrameCallback() {}

    // What the end of a file consults while the recorder records.
    struct Jobs {
        bool recording = false;
        std::int32_t count = 0;
        std::int32_t finished = 0;
    };
    static Jobs& jobs();

    // What the recorder asks of the story frame each frame while it records
    // (a test scripts them; the stand-in asks nothing): quit the game, leave
    // the story, hide or show the message window.
    struct StoryRequests {
        bool quit = false;
        bool leave = false;
        bool hideWindow = false;
        bool showWindow = false;
    };
    static StoryRequests& storyRequests();
    // Recording with jobs still queued: "say" plays nothing then.
    static bool isActiveWithJobs() { return jobs().recording && jobs().finished < jobs().count; }
};

} // namespace mirel::app::debug
