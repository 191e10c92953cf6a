// dvtool kag run --trace-titles (kag_run_title_trace.h).
#include "kag_run_title_trace.h"

#include <cstdio>

#include "game/app/frame/story/DateTitleController.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "RecordingStoryOverlay.h"

namespace dvtool {

using mirel::app::frame::story::DateTitleController;
using mirel::app::frame::story::StoryPlayController;

TitleTrace::TitleTrace(bool on)
{
    if (!on) {
        return;
    }
    menu_ = std::make_unique<dravel::test::RecordingStoryOverlay>();
    StoryPlayController::createInstance();
    StoryPlayController::instance()->setMenuStory(menu_.get());
}

TitleTrace::~TitleTrace()
{
    if (menu_ != nullptr) {
        StoryPlayController::destroyInstance();
    }
}

void TitleTrace::afterUpdate(float dt)
{
    StoryPlayController* controller = menu_ != nullptr ? StoryPlayController::instance() : nullptr;
    if (controller == nullptr) {
        return;
    }
    const DateTitleController& title = controller->dateTitle();
    // A title ends only in the controller's update, so one that shows now
    // and was not reported was started by this frame's tags.
    if (title.isShowing() && !reported_) {
        std::printf("show %d %d %s\n", static_cast<int>(title.kind()), static_cast<int>(title.day()),
                    title.text().c_str());
    }
    controller->update(dt);
    reported_ = title.isShowing();
}

} // namespace dvtool
