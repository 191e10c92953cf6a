#pragma once
// The story play controller: play modes, fast-forward and auto play.
//
// Stand-in: the story frame's controller (play modes, the saved mode, the
// story menu) plugs in here; until then it only records the auto-mode
// requests it receives, so that the script compiler's rule can be seen.
#include <vector>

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

private:
    std::vector<bool> autoModeCalls_;
};

} // namespace mirel::app::frame::story
