#include "game/app/frame/story/StoryPlayController.h"

namespace mirel::app::frame::story {
namespace {

StoryPlayController*& installedController()
{
    static StoryPlayController* controller = nullptr;
    return controller;
}

} // namespace

StoryPlayController* StoryPlayController::instance()
{
    return installedController();
}

void StoryPlayController::install(StoryPlayController* controller)
{
    installedController() = controller;
}

void StoryPlayController::setAutoMode(bool on)
{
    autoModeCalls_.push_back(on);
}

void StoryPlayController::skipDateTitle()
{
    if (dateTitle_.isShowing()) {
        dateTitle_.requestSkip();
    }
}

} // namespace mirel::app::frame::story
