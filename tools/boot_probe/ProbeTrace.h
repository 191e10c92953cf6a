#pragma once
// The probe's --trace LIST: a comma list of "scenes", "saves", "messages",
// "story", "sounds", "achievements", "endings", "dialogs" and "texts". The
// game's events (EventTrace.h) and the GUI's draw audit are printed to stdout
// one a line for the topics asked for:
//   saves         "quick save <file> <page>", "quick load", "slot save <slot>",
//                 "autosave <file> <page>"
//   messages      "message <key>" for each system notice shown
//   story         "story A>B" for each change of the story frame's state
//   sounds        "create <file> <category>" for each sound made
//   achievements  "achievement <name>" for each unlock
//   endings       "ending <number>" for each ending scene started
//   dialogs       "dialog <view> text width <W>" for each dialog or yes/no
//                 question once it waits (<view> "without view" for a busy
//                 notice; W the GUI's measure of its text,
//                 rounded; 0 when empty or without glyphs), and at the run's
//                 end "dialogs without text N"
//   texts         the GUI's draw audit: "text outside its box <path> glyphs WxH box WxH: <text>" for each
//                 text node whose glyphs leave its box, "empty button label <path>" for each button drawn
//                 with an empty label slot, once a node
// ("scenes" and "frames" are printed by the probe's application: "frames"
// prints "frame <monotonic us> <process CPU us>" at each game update, one a
// frame drawn, so a check counts frames and CPU use on the player's clock;
// "memory" prints a line at each showing of the title, ProbeMemory.h.)
// The observer also keeps the story frame's last state for the conditions.
#include <cstdint>
#include <string>
#include <string_view>

#include "dravel/fw/debug/EventTrace.h"

namespace boot_probe {

struct TraceTopics {
    bool scenes = false;
    bool frames = false;
    bool saves = false;
    bool messages = false;
    bool story = false;
    bool sounds = false;
    bool achievements = false;
    bool endings = false;
    bool memory = false;
    bool dialogs = false;
    bool texts = false;
};

// False with `error` naming the first unknown topic.
bool parseTraceTopics(std::string_view list, TraceTopics& topics, std::string& error);

class ProbeTrace final : public dravel::fw::debug::EventObserver {
public:
    explicit ProbeTrace(const TraceTopics& topics);
    ~ProbeTrace() override;
    ProbeTrace(const ProbeTrace&) = delete;
    ProbeTrace& operator=(const ProbeTrace&) = delete;

    void onQuickSave(std::string_view file, std::int32_t page) override;
    void onQuickLoad() override;
    void onAutoSave(std::string_view file, std::int32_t page) override;
    void onSlotSave(std::int32_t slot) override;
    void onSystemMessage(std::string_view key) override;
    void onStoryState(std::int32_t from, std::int32_t to) override;
    void onSoundCreated(std::string_view file, std::int32_t category) override;
    void onAchievementUnlocked(std::string_view name) override;
    void onEnding(std::int32_t number) override;
    void onDialogWaiting(std::string_view view, float textWidth) override;
    // The run has ended: the count of dialogs without text, when traced.
    void printSummary() const;

    // The story frame's state after its last change; -1 before the first.
    std::int32_t storyState() const { return storyState_; }

private:
    TraceTopics topics_;
    std::int32_t storyState_ = -1;
    std::int32_t dialogsWithoutText_ = 0;
};

} // namespace boot_probe
