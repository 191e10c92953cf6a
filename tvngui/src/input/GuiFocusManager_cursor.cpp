// GuiFocusManager: the drawn cursor. Where it should stand for the focused
// node (cursorTarget), where it stands now (cursorCurrent), the per-frame
// glide or eased fade between the two, and the host's placed mode.
//
// Matrices are four rows of four floats with the translation in the fourth
// row; rows 0 and 1 carry the cursor scale, so translating by (vx, vy) moves
// by cursor-scale units.
#include "GuiFocusManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "../base/GuiFrameSteps.h"
#include "../component/AttachmentListComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "../component/ListItemComponentNode.h"

namespace tvn::gui {
namespace {

constexpr float kCursorTravelStep = 128.0f; // cursor-scale units a frame
constexpr float kCursorRefocusDelay = 0.2f; // seconds
constexpr float kCursorHalfPi = 1.5707964f;
constexpr std::int32_t kCursorDesignWidth = 1280;
constexpr std::int32_t kCursorDesignHeight = 960;
constexpr std::int32_t kAttachmentListMode = 5;

// Multiplies on the right by a translation (vx, vy, 0, 1).
void translateCursorMatrix(GuiCursorMatrix& matrix, float vx, float vy)
{
    for (std::size_t column = 0; column < 4; ++column) {
        matrix[3][column] += vx * matrix[0][column] + vy * matrix[1][column];
    }
}

GuiCursorMatrix placedCursorMatrix(std::int32_t x, std::int32_t y)
{
    GuiCursorMatrix matrix{};
    matrix[0][0] = matrix[1][1] = matrix[2][2] = 1.0f;
    matrix[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f};
    return matrix;
}

void sendCursorPosition(GuiCursor& cursor, const GuiCursorMatrix& matrix)
{
    cursor.setPosition(matrix[3][0], matrix[3][1], matrix[3][2], matrix[3][3]);
}

} // namespace

float GuiFocusManager::cursorScale() const
{
    if (flags_.placedMode == 0 && focus_.node != nullptr && focus_.node->getOwner() != nullptr) {
        return focus_.node->getWidgetScale();
    }
    return manager_.getLayoutScale(kCursorDesignWidth, kCursorDesignHeight);
}

void GuiFocusManager::setCursorTarget(float scale)
{
    const std::shared_ptr<GuiCursor> cursor = manager_.getCursor();
    if (flags_.placedMode == 0) {
        GuiNode* node = focus_.node;
        if (focus_.mode == kAttachmentListMode && focus_.component != nullptr) {
            // The attachment list's current entry is where its cursor stands.
            AttachmentListComponentNode* list = focus_.component->asAttachmentListComponent();
            node = list != nullptr ? list->getCurrentItem() : nullptr;
        }
        if (node == nullptr) {
            return;
        }
        const auto& world = node->getWorldMatrix().m;
        for (std::size_t row = 0; row < 4; ++row) {
            for (std::size_t column = 0; column < 4; ++column) {
                cursorTarget_[row][column] = world[row * 4 + column];
            }
        }
        const float offsetY = world[5] * node->getSize()[1] * 0.5f / scale;
        cursorTarget_[0] = {scale, 0.0f, 0.0f, 1.0f};
        cursorTarget_[1] = {0.0f, scale, 0.0f, 1.0f};
        const GuiCursorOffset offset = cursor != nullptr ? cursor->getHotspot() : GuiCursorOffset{};
        translateCursorMatrix(cursorTarget_, offset.x, offsetY + offset.y);
    }
    const bool samePlace = cursorCurrent_[3][0] == cursorTarget_[3][0] && cursorCurrent_[3][1] == cursorTarget_[3][1];
    if ((flags_.cursorMoving != 0 || samePlace) && cursorCurrent_[0][0] == scale) {
        return;
    }
    // Resting away from the target, or at another scale: snap, so the cursor
    // follows a node that moves while it rests.
    if (cursor != nullptr) {
        cursor->setWaitMode();
    }
    flags_.cursorMoving = 0;
    cursorCurrent_ = cursorTarget_;
}

void GuiFocusManager::moveCursorBy(float scale, float vx, float vy)
{
    if (focus_.node != nullptr && state_ != GuiFocusState::List) {
        // Reads only, so the candidate list needs no copy here.
        const std::vector<CollisionNode*>& candidates = candidateList();
        const auto entry = std::find_if(candidates.begin(), candidates.end(), [this](const CollisionNode* node) {
            return static_cast<const GuiNode*>(node) == focus_.node;
        });
        if (entry == candidates.end() || !isFocusTarget(*entry)) {
            // Give a focus that vanished for a moment the time to come back.
            refocusDelay_ = kCursorRefocusDelay;
        }
    }
    if (focus_.node == nullptr && flags_.placedMode == 0) {
        return;
    }
    setCursorTarget(scale);
    translateCursorMatrix(cursorCurrent_, vx, vy);
}

void GuiFocusManager::jumpCursor()
{
    if (const std::shared_ptr<GuiCursor> cursor = manager_.getCursor()) {
        cursor->setNormalMode();
    }
    flags_.cursorMoving = 1;
    setCursorTarget(cursorScale());
}

void GuiFocusManager::snapCursorToPlace()
{
    refocusDelay_ = 0.0f;
    cursorTarget_ = placedCursorMatrix(placedX_, placedY_);
}

void GuiFocusManager::startCursorTravel()
{
    // A new focus travels without the fade of an earlier placement.
    fadeTime_ = 0.0f;
    jumpCursor();
}

void GuiFocusManager::leaveDecide()
{
    if (state_ != GuiFocusState::Decide) {
        return;
    }
    setCursorTarget(cursorScale());
    cursorCurrent_ = cursorTarget_;
    flags_.cursorMoving = 0;
    state_ = GuiFocusState::Normal;
}

void GuiFocusManager::updateCursor(float dt)
{
    noteFrameStep("focus.updateCursor");
    const std::shared_ptr<GuiCursor> cursor = manager_.getCursor();
    if (flags_.suspended != 0 || cursor == nullptr || flags_.cursorEnabled == 0 || flags_.cursorActive == 0 ||
        state_ == GuiFocusState::SliderDrag) {
        return;
    }
    // While the focus changes or waits to come back the cursor keeps its place.
    if (flags_.focusChanged == 0 && refocusDelay_ <= 0.0f) {
        flags_.cursorActive = 0;
        const bool placed = flags_.placedMode != 0;
        const bool wanted = (!candidateList().empty() && state_ != GuiFocusState::Decide) || placed;
        const CollisionNode* focused = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
        if (!wanted || (!placed && (focus_.node == nullptr || focus_.node->getOwner() == nullptr))) {
            // Nothing to show.
        } else if (!placed && (focused == nullptr || !focused->isFocusable())) {
            flags_.cursorActive = 1; // stays where it is
        } else {
            stepCursor(*cursor, dt);
            sendCursorPosition(*cursor, cursorCurrent_);
            flags_.cursorActive = 1;
        }
    }
    if (flags_.cursorActive != 0) {
        cursor->show(false);
    } else {
        cursor->hide(false);
    }
}

void GuiFocusManager::stepCursor(GuiCursor& cursor, float dt)
{
    const float scale = cursorScale();
    if (flags_.cursorMoving == 0) {
        moveCursorBy(scale, 0.0f, 0.0f);
        fadeLevel_ = 1.0f;
        cursor.setAlpha(cursorOpacity_);
        return;
    }
    const std::array<float, 4> from = cursorCurrent_[3];
    if (flags_.fadeRestart != 0) {
        moveStart_ = from;
        fadeElapsed_ = 0.0f;
        flags_.fadeRestart = 0;
    }
    const std::array<float, 4> to = cursorTarget_[3];
    const float dx = to[0] - from[0];
    const float dy = to[1] - from[1];
    const float distance = std::sqrt(dx * dx + dy * dy);
    bool arrived = distance == 0.0f;
    if (!arrived && fadeTime_ > 0.0f) {
        fadeElapsed_ = std::min(fadeElapsed_ + dt, fadeTime_);
        const float t = fadeElapsed_ / fadeTime_;
        // At the end of the fade the eased point is the target itself; arriving
        // there directly keeps float rounding from holding the cursor short.
        arrived = t >= 1.0f;
        if (!arrived) {
            const float along = std::sin(std::sin(t * kCursorHalfPi) * kCursorHalfPi);
            const float level = 1.0f - std::cos((1.0f - std::cos(t * kCursorHalfPi)) * kCursorHalfPi);
            const float pointX = moveStart_[0] + (to[0] - moveStart_[0]) * along;
            const float pointY = moveStart_[1] + (to[1] - moveStart_[1]) * along;
            // The eased point is in pixels; the translation counts in
            // cursor-scale units.
            moveCursorBy(scale, (pointX - from[0]) / scale, (pointY - from[1]) / scale);
            fadeLevel_ = level;
            cursor.setAlpha(level * cursorOpacity_);
        }
    } else if (!arrived && distance / scale > kCursorTravelStep) {
        moveCursorBy(scale, dx / distance * kCursorTravelStep, dy / distance * kCursorTravelStep);
        fadeLevel_ = 1.0f;
        cursor.setAlpha(cursorOpacity_);
    } else {
        arrived = true;
    }
    if (arrived) {
        cursorCurrent_ = cursorTarget_;
        moveCursorBy(scale, 0.0f, 0.0f);
        cursor.setWaitMode();
        fadeLevel_ = 1.0f;
        cursor.setAlpha(cursorOpacity_);
        flags_.cursorMoving = 0;
    }
}

void GuiFocusManager::moveCursor(const CursorMove& move)
{
    const std::shared_ptr<GuiCursor> cursor = manager_.getCursor();
    if (cursor == nullptr) {
        return;
    }
    const auto x = static_cast<std::int32_t>(move.x);
    const auto y = static_cast<std::int32_t>(move.y);
    if (flags_.placedMode == 0 || x != placedX_ || y != placedY_) {
        placedX_ = x;
        placedY_ = y;
        if (flags_.placedMode == 0) {
            savedFlags_ = flags_;
        }
    }
    cursor->setNormalMode();
    flags_.focusChanged = 0;
    if (move.time != 0.0f) {
        if (move.time > 0.0f) {
            fadeLevel_ = 0.0f;
            cursor->setAlpha(0.0f);
            fadeTime_ = move.time;
        }
        flags_.fadeRestart = 1;
        flags_.cursorMoving = 1;
    } else {
        fadeTime_ = 0.0f;
        if (move.noTravel == 0) {
            flags_.cursorMoving = 1;
        }
    }
    flags_.placedMode = 1;
    if (move.jump != 0) {
        snapCursorToPlace();
        cursorCurrent_ = cursorTarget_;
        sendCursorPosition(*cursor, cursorCurrent_);
        cursor->setWaitMode();
    }
}

void GuiFocusManager::restoreCursorMode()
{
    // The saved block is only current while a placement holds it; copying it
    // back otherwise would undo later changes (a pending focus, the cursor
    // switch) with the state from construction.
    if (flags_.placedMode != 0) {
        flags_ = savedFlags_;
    }
    if (focus_.element == nullptr) {
        restoreFocus();
    }
    flags_.inputWasEnabled = 0;
}

void GuiFocusManager::setCursorOpacity(float opacity)
{
    if (opacity == cursorOpacity_) {
        return;
    }
    cursorOpacity_ = opacity;
    if (const std::shared_ptr<GuiCursor> cursor = manager_.getCursor()) {
        cursor->setAlpha(fadeLevel_ * cursorOpacity_);
    }
}

} // namespace tvn::gui
