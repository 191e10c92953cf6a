#include "tvn/gui/GuiTouchManager.h"

#include <algorithm>

#include "../manager/GuiFrameSteps.h"
#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GuiTouchManager::GuiTouchManager(GuiManager& /*manager*/) {}

GuiTouchManager::~GuiTouchManager()
{
    noteTeardown("GuiTouchManager");
}

void GuiTouchManager::reset()
{
    ++resets_;
    touchCount_ = 0;
    pendingKey_ = -1;
}

void GuiTouchManager::setTouch(const GuiTouch* touches, std::int32_t count)
{
    touchCount_ = std::clamp(count, 0, kMaxTouches);
    std::copy_n(touches, touchCount_, touches_.begin());
}

const GuiTouch* GuiTouchManager::getTouch(std::int32_t index) const
{
    if (index < 0 || index >= touchCount_) {
        return nullptr;
    }
    return &touches_[static_cast<std::size_t>(index)];
}

std::int32_t GuiTouchManager::makeTouchRecords(float x, float y, std::array<GuiTouch, 2>& records) const
{
    records = {};
    records[0].x = x + static_cast<float>(offsetX_);
    records[0].y = y + static_cast<float>(offsetY_);
    return 1;
}

void GuiTouchManager::setHoldOption(bool hold)
{
    holdOption_ = hold;
    if (hold) {
        holdCompanion_ = true;
    }
}

void GuiTouchManager::addTouchedNode(CollisionNode* node)
{
    if (node != nullptr && std::find(touchedNodes_.begin(), touchedNodes_.end(), node) == touchedNodes_.end()) {
        touchedNodes_.push_back(node);
    }
}

void GuiTouchManager::removeTouchedNode(CollisionNode* node)
{
    touchedNodes_.erase(std::remove(touchedNodes_.begin(), touchedNodes_.end(), node), touchedNodes_.end());
}

void GuiTouchManager::getTouchedNodes(std::vector<CollisionNode*>& out) const
{
    out.insert(out.end(), touchedNodes_.begin(), touchedNodes_.end());
}

void GuiTouchManager::update(float /*seconds*/)
{
    noteFrameStep("touch.update");
}

void GuiTouchManager::endFrame()
{
    noteFrameStep("touch.endFrame");
    pendingKey_ = -1;
    touchCount_ = 0;
    wheel_ = 0.0f;
}

} // namespace tvn::gui
