#pragma once
// What the game reports of its own events to an outside observer (a test
// driver that prints them): saves, system notices, the story frame's states,
// sounds made, achievements unlocked, endings reached and the dialogs that
// wait for an answer. It sits below the game, the sound
// library and the achievements library so that each reports where the event
// happens. Nothing is reported while no observer is installed. The observer
// is installed before the game starts and removed after it ended.
#include <cstdint>
#include <string_view>

namespace dravel::fw::debug {

class EventObserver {
public:
    virtual ~EventObserver() = default;

    // The quick save recorded the position it saves (`Kag::update`).
    virtual void onQuickSave(std::string_view /*file*/, std::int32_t /*page*/) {}
    // The quick load became the load request of the next story visit.
    virtual void onQuickLoad() {}
    // An autosave was handed to the save manager with this position.
    virtual void onAutoSave(std::string_view /*file*/, std::int32_t /*page*/) {}
    virtual void onSlotSave(std::int32_t /*slot*/) {}
    // A system notice started to show.
    virtual void onSystemMessage(std::string_view /*key*/) {}
    virtual void onStoryState(std::int32_t /*from*/, std::int32_t /*to*/) {}
    virtual void onSoundCreated(std::string_view /*file*/, std::int32_t /*category*/) {}
    virtual void onAchievementUnlocked(std::string_view /*name*/) {}

    // A story tag began to run (its handler's first call at its place in
    // the script): the name as written, "undefined" for one no registry
    // holds.
    virtual void onTagRun(std::string_view /*name*/) {}
    // The ending scene started the staff roll of this ending.
    virtual void onEnding(std::int32_t /*number*/) {}
    // The story reached this ending: its staff-roll tag began, also when the
    // story bot passes the roll by.
    virtual void onStaffRoll(std::int32_t /*ending*/) {}
    // A dialog or a yes/no question has opened and waits for its answer: its
    // view and the width the GUI measures for the text it shows (0 for an
    // empty text or one whose glyphs the fonts lack).
    virtual void onDialogWaiting(std::string_view /*view*/, float /*textWidth*/) {}
};

// Installs `observer` (null removes it); the caller keeps it alive while it
// is installed.
void setEventObserver(EventObserver* observer);
// The installed observer; null when none.
EventObserver* eventObserver();

} // namespace dravel::fw::debug
