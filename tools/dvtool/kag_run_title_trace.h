#pragma once
// dvtool kag run --trace-titles: the run gets the story play controller
// with a story menu that only records, so that date and interlude titles
// show, hold and end as in the story (without one the title tags never
// see a title); each title the tags start prints
// "show <kind> <route> <text>" (kind 0 date, 1 interlude; route -1 for
// none) after the update that started it.
#include <memory>

namespace dravel::test {
class RecordingStoryOverlay;
}

namespace dvtool {

class TitleTrace {
public:
    // Nothing changes unless `on`.
    explicit TitleTrace(bool on);
    ~TitleTrace();
    TitleTrace(const TitleTrace&) = delete;
    TitleTrace& operator=(const TitleTrace&) = delete;

    // After each update: prints a title just started, then runs the play
    // controller for the frame.
    void afterUpdate(float dt);

private:
    std::unique_ptr<dravel::test::RecordingStoryOverlay> menu_;
    bool reported_ = false;
};

} // namespace dvtool
