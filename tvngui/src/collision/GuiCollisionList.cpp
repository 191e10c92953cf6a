/*
 * Notes the collision steps of a frame by name through noteFrameStep and answers them from values
 * stored in the list. The pad and shortcut steps return their stored result only when the
 * manager's settings allow it, and 0 otherwise. The back key step has no such condition and counts
 * its calls. Dispatching keeps the touch count and the multi-touch flag without reading the
 * touches.
 */
#include "tvn/gui/GuiCollisionList.h"

#include "../manager/GuiFrameSteps.h"
#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiManager.h"

namespace tvn::gui {

GuiCollisionList::~GuiCollisionList()
{
    noteTeardown(kind_ == Kind::System ? "GuiCollisionList(system)" : "GuiCollisionList(user)");
}

CollisionNode* GuiCollisionList::findNodeUnder(const GuiTouch* touches, std::int32_t count) const
{
    // The touches only decide whether there is an answer: their positions are not read, and the
    // front of hitNodes_ is returned for any non-empty set.
    if (touches == nullptr || count <= 0 || hitNodes_.empty()) {
        return nullptr;
    }
    return hitNodes_.front();
}

void GuiCollisionList::dumpCount() const
{
    orlet::OlLogger::info("collision count %d", static_cast<int>(frameNodes_.size()));
}

void GuiCollisionList::buildCandidates()
{
    noteFrameStep("collision.buildCandidates");
}

std::int32_t GuiCollisionList::navigateByPad(const GuiManager& manager, GuiTouchManager& /*touches*/)
{
    noteFrameStep("collision.navigateByPad");
    // The step has been noted by now, so it shows up in the notes even when navigation is off.
    if (!manager.getPadFocusNavigation() || !manager.hasEventListeners()) {
        return 0;
    }
    return padNavigationResult_;
}

std::int32_t GuiCollisionList::handleKeyShortcuts(const GuiManager& manager, GuiTouchManager& /*touches*/,
                                                  float /*seconds*/)
{
    noteFrameStep("collision.handleKeyShortcuts");
    return manager.isKeyShortcutsEnabled() ? keyShortcutResult_ : 0;
}

std::int32_t GuiCollisionList::pressBackKey(GuiTouchManager& /*touches*/)
{
    noteFrameStep("collision.pressBackKey");
    ++backKeyPresses_;
    return backKeyResult_;
}

void GuiCollisionList::dispatchTouches(const GuiTouch* const* /*touches*/, std::int32_t count, bool multiTouch)
{
    noteFrameStep("collision.dispatchTouches");
    dispatchedTouches_ = count;
    dispatchedMultiTouch_ = multiTouch;
}

void GuiCollisionList::endFrame()
{
    noteFrameStep("collision.endFrame");
}

} // namespace tvn::gui
