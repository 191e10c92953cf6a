#pragma once
// The story play controller: play modes, fast-forward and auto play.
//
// Stand-in: the story frame's controller (play modes, the saved mode, the
// story menu) plugs in here; until then it records the auto-mode requests
// and the play-mode stops it receives, so that the script compiler's rule
// and the movie tags can be seen, and holds the date-title card.
#include <cstdint>
#include <vector>

#include "game/app/frame/story/DateTitleController.h"

namespace mirel::app::frame::story {

class StoryPlayController {
public:
    // The process-wide controller; null while none exists.
    static StoryPlayController* instance();
    // Makes `controller` the process-wide one; null removes it. The caller
    // keeps ownership.
    static void install(StoryPlayController* controller);

    // Asks for play mode 2 (auto) on or off.
    void setAutoMode(bool on);

    // Every setAutoMode argument so far, in call order.
    const std::vector<bool>& autoModeCalls() const { return autoModeCalls_; }

    // Ends the current play mode (fast-forward, auto, skip) for a movie.
    void stopPlayMode() { ++playModeStops_; }
    std::int32_t playModeStops() const { return playModeStops_; }
    // Set from creation on; a movie clears it while it plays.
    bool playModeAllowed() const { return playModeAllowed_; }
    void setPlayModeAllowed(bool on) { playModeAllowed_ = on; }

    DateTitleController& dateTitle() { return dateTitle_; }
    // Asks a showing date-title card to finish early.
    void skipDateTitle();

private:
    std::vector<bool> autoModeCalls_;
    std::int32_t playModeStops_ = 0;
    bool playModeAllowed_ = true;
    DateTitleController dateTitle_;
};

} // namespace mirel::app::frame::story
