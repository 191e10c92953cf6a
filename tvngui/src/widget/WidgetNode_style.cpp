// The automatic show and hide styles of widget nodes: a run of a record of
// the manager's CustomAnimation table, eased by the record's number and
// advanced with the node's timeline; its end completes the show or hide as
// the end of a label would.
#include "tvn/gui/WidgetNode.h"

#include <algorithm>

#include "orlet/OlLogger.h"
#include "../component/CustomAnimation.h"
#include "../timeline/Easing.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../timeline/NodeTimeLineListeners.h"

namespace tvn::gui {

void WidgetNode::startStyle(std::int32_t direction)
{
    if (direction == 0) {
        return;
    }
    GuiServices* manager = getGuiManager();
    CustomAnimation* table = manager != nullptr ? manager->getCustomAnimation() : nullptr;
    const CustomAnimationPair* pair = table != nullptr ? table->find(style_, showHideType_) : nullptr;
    if (pair == nullptr) {
        return;
    }
    styleSet_ = pair;
    if (styleState_ == nullptr) {
        styleState_ = std::make_unique<WidgetStyleState>();
    }
    centerPivot();

    WidgetStyleState& state = *styleState_;
    const float now = manager->getTotalTime();
    if (direction > 0) {
        orlet::OlLogger::info("[tvngui] show style(auto) : %s[%s] %d", getName().c_str(), getTag().c_str(), style_);
        if (state.phase == WidgetStyleState::kIdle || state.phase == WidgetStyleState::kHidden) {
            state.record = &pair->show;
            state.startTime = now;
            state.progress = 0.0f;
            state.duration = pair->show.duration;
        } else if (state.phase == WidgetStyleState::kHiding) {
            // Mirrored so that the show goes on from the point the hide reached.
            state.startTime = 2.0f * now - state.duration - state.startTime;
        }
        state.phase = WidgetStyleState::kShowing;
        state.direction = 1;
    } else {
        orlet::OlLogger::info("[tvngui] hide style(auto) : %s[%s] %d", getName().c_str(), getTag().c_str(), style_);
        if (state.phase == WidgetStyleState::kIdle || state.phase == WidgetStyleState::kShown) {
            state.record = &pair->hide;
            state.startTime = now;
            state.progress = 1.0f;
            state.duration = pair->hide.duration;
        } else if (state.phase == WidgetStyleState::kShowing) {
            state.startTime = 2.0f * now - state.duration - state.startTime;
        }
        state.phase = WidgetStyleState::kHiding;
        state.direction = -1;
    }
    state.step = 0;
    advanceStyle();
    updateRecursive(0.0f, false);
}

void WidgetNode::advanceStyle()
{
    if (styleState_ == nullptr) {
        return;
    }
    WidgetStyleState& state = *styleState_;
    const CustomAnimationRecord& record = *state.record;
    GuiServices* manager = getGuiManager();
    const float now = manager != nullptr ? manager->getTotalTime() : 0.0f;
    std::int32_t direction = state.direction;
    const std::int32_t endPhase = direction > 0 ? WidgetStyleState::kShown : WidgetStyleState::kHidden;
    float elapsed = 0.0f;

    if (direction != 0) {
        // A start time ahead of the run (the total time went back) restarts it.
        if (state.startTime > now + state.duration) {
            state.startTime = now;
        }
        elapsed = now - state.startTime;
        // A callback run ends only by its callback and keeps the progress.
        if (record.type != CustomAnimationRecord::kTypeCallback) {
            if (elapsed >= state.duration) {
                state.phase = endPhase;
                direction = 0;
                state.progress = state.direction > 0 ? 1.0f : 0.0f;
            } else {
                const float remaining = state.direction > 0 ? elapsed : state.duration - elapsed;
                state.progress = std::clamp(styleEase(record.easing, remaining / state.duration), 0.0f, 1.0f);
            }
        }
    }

    const bool wasRunning = state.direction != 0;
    if (wasRunning) {
        const float p = state.progress;
        if (record.type == CustomAnimationRecord::kTypeSlide) {
            styleOffset_ = {static_cast<float>(record.offsetX) * (1.0f - p),
                            static_cast<float>(record.offsetY) * (1.0f - p)};
            markTransformDirty();
        } else if (record.type == CustomAnimationRecord::kTypeCallback) {
            // Without a callback the offset and scale stay as they are.
            if (record.callback) {
                CucstomAnimationCallbackParam param{state,          this,           styleOffset_[0], styleOffset_[1],
                                                    styleScale_[0], styleScale_[1], elapsed};
                if (record.callback(param) > 0) {
                    state.phase = endPhase;
                    direction = 0;
                }
                styleOffset_ = {param.offsetX, param.offsetY};
                styleScale_ = {param.scaleX, param.scaleY};
                markTransformDirty();
            }
        } else {
            styleOffset_ = {0.0f, 0.0f};
            styleScale_ = {1.0f, 1.0f};
            markTransformDirty();
        }
        if (record.fade) {
            setAlpha(p);
        }
        if (record.startScale > 0.0f) {
            const float scale = (1.0f - record.startScale) * p + record.startScale;
            styleScale_ = {scale, scale};
            markTransformDirty();
        }
    }
    state.direction = direction;
    // The end told to the timeline's listeners, the node among them,
    // completes the show or hide as a label's end would. Last: a listener
    // may start another style or drop this one.
    if (wasRunning && (state.phase == WidgetStyleState::kShown || state.phase == WidgetStyleState::kHidden)) {
        NodeTimeLine* timeLine = getTimeLine();
        if (const TimeLineListeners* listeners = timeLine != nullptr ? timeLine->getListeners() : nullptr) {
            // A copy: the node clears its label while it is told.
            const orlet::OlQID ended = state.phase == WidgetStyleState::kHidden ? hideLabel_ : showLabel_;
            listeners->sendEnd(this, ended);
        }
    }
}

float WidgetNode::styleEase(std::int32_t easing, float x)
{
    // The style numbers are the interpolation curves without "None": 1 to 3
    // are the sine curves of types 2 to 4 (3 and 4 thus both the sine
    // in-out), 4 to 16 the types of the same number; anything else is linear.
    std::int32_t type = static_cast<std::int32_t>(Interpolation::Linear);
    if (easing >= 1 && easing <= 3) {
        type = easing + 1;
    } else if (easing >= 4 && easing <= static_cast<std::int32_t>(Interpolation::ExponentialInOut)) {
        type = easing;
    }
    return easeProgress(type, x);
}

void WidgetNode::freeStyleState()
{
    styleState_.reset();
}

void WidgetNode::onTimeLineAdvanced(float /*dt*/)
{
    advanceStyle();
}

} // namespace tvn::gui
