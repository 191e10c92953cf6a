#include "game/app/frame/story/DateTitleController.h"

#include <cmath>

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

bool DateTitleController::requestSkip()
{
    MIREL_ASSERT(menustoryPtr_);
    if (!isShowing()) {
        return false;
    }
    skipRequested_ = true;
    return true;
}

bool DateTitleController::requestHold()
{
    MIREL_ASSERT(menustoryPtr_);
    if (!isShowing()) {
        return false;
    }
    hold_ = true;
    return true;
}

void DateTitleController::setSpeed(float factor)
{
    if (std::fabs(factor - speed_) > 1.1920929e-7f) {
        speed_ = factor;
    }
}

} // namespace mirel::app::frame::story
