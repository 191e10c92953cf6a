#include "game/app/frame/story/DateTitleController.h"

#include "game/app/debug/DebugAssert.h"
#include "game/app/debug/GameLog.h"

namespace mirel::app::frame::story {

bool DateTitleController::show(std::int32_t kind, std::int32_t route, const std::string& text)
{
    if (isShowing()) {
        MIREL_LOG_ERROR("cannot show %s", text.c_str());
        return false;
    }
    kind_ = kind;
    route_ = route;
    text_ = text;
    state_ = kOpening;
    subState_ = 0;
    finishRequested_ = false;
    skipRequested_ = false;
    return true;
}

void DateTitleController::requestFinish()
{
    MIREL_ASSERT(menustoryPtr_);
    finishRequested_ = true;
}

} // namespace mirel::app::frame::story
