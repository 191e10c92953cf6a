#pragma once
// The debug story bot and the timeline recorder, as far as scenario play and
// the flow tracker consult them.
//
// Stand-in: the debug tools plug in here. The bot stays inactive unless a
// test activates it and scripts its settings, picks and read list; the
// recorder is idle (never capturing, never busy, no per-frame callback, not
// recording unless a test says so).
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mirel::app::debug {

class DebugStoryBot {
public:
    // Picks an option: (flow file, node id, option count, out index).
    using ChoicePicker = std::function<bool(const std::string&, std::int32_t, std::int32_t, std::int32_t*)>;

    static bool isActive();
    static void setActive(bool on);
    // The bot's fast stage (its stage 5): date titles run at eight times speed.
    static bool inFastStage();
    static void setFastStage(bool on);
    // "story_bot_skip_staffroll", "story_bot_readskip", "story_bot_allskip".
    static bool setting(const char* name);
    static void setSetting(const char* name, bool on);
    // True when the bot picked an option, its index through `index`.
    static bool selectChoice(const std::string& fcf, std::int32_t node, std::int32_t count, std::int32_t* index);
    static void setChoicePicker(ChoicePicker picker);
    // The scenarios of the last days for which the bot declines a scene skip.
    static bool declinesSkip(const std::string& scenario);

    // The bot's record of its run, kept by the read marks of passed files.
    struct Reads {
        // The scenarios the bot is to read, each with its read mark.
        std::map<std::string, bool> toRead;
        std::string current;
        std::vector<std::string> passed;
        // The names its route state was advanced for, in order.
        std::vector<std::string> routeSteps;
    };
    static Reads& reads();
    // One error-level line of the bot.
    static void logError(const std::string& message);
    static void updateRouteState(const std::string& name);
    static void reset();

    // Whether the bot goes on from the title into the story (the scene flow
    // asks while the bot is active); a test scripts the answer.
    static bool continueAtTitle();
    static void setContinueAtTitle(bool on);
    // Whether the bot's run goes on after the story it plays (true unless a
    // test says otherwise); the story frame leaves when it does not.
    static bool continueAfterStory();
    static void setContinueAfterStory(bool on);

    // The game main frame's start of the bot (game/app/debug/DebugStoryBotStart.cpp).
    // Reads the "story_bot_*" keys that are present: the bools into
    // setting(), "story_bot_speed_type" (0 to 5, any other value 0).
    static void loadSettings();
    static std::int32_t speedType();
    // A fresh run: nothing to read, nothing passed, no route steps.
    static void buildScenarioList();
    static void initRouteState();
};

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
