// GuiNode: the three visibility switches, the monitor notification and the
// visibility queries over the tree.
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {

// updateColor returns at once while colorDirty_ is clear, so a node that comes back into view must
// be marked before its next update.
void GuiNode::markDirty()
{
    transformDirty_ = true;
    colorDirty_ = true;
}

// Shared by show and open: a node that only changes a switch while another
// keeps it invisible is neither told nor updated.
void GuiNode::setVisibleSwitch(bool& which, bool value)
{
    if (value) {
        if (isVisible()) {
            return;
        }
        which = true;
        // Another switch may still hold the node back, so the test is repeated after the write;
        // only a real change to visible goes on.
        if (isVisible()) {
            // Marking comes before the update, so that the update finds the flags set and works
            // the node out afresh.
            markDirty();
            onVisibilityChanged(true);
            updateRecursive(0.0f, false);
        }
        return;
    }
    if (!isVisible()) {
        return;
    }
    which = false;
    onVisibilityChanged(false);
}

void GuiNode::show(bool /*immediate*/)
{
    setVisibleSwitch(visible_, true);
}

void GuiNode::hide(bool /*immediate*/)
{
    setVisibleSwitch(visible_, false);
}

// Unlike show, this does not stop at a node that is already visible: it marks, notifies and
// updates again. The value passed on is isVisible(), since another switch may still hold the node
// back.
void GuiNode::showAgain()
{
    visible_ = true;
    markDirty();
    onVisibilityChanged(isVisible());
    updateRecursive(0.0f, false);
}

void GuiNode::noticeShowStyle(std::int32_t style)
{
    eachChild([style](GuiNode& child) { child.noticeShowStyle(style); });
}

void GuiNode::noticeHideStyle(std::int32_t style)
{
    eachChild([style](GuiNode& child) { child.noticeHideStyle(style); });
}

void GuiNode::open()
{
    setVisibleSwitch(opened_, true);
}

void GuiNode::close()
{
    setVisibleSwitch(opened_, false);
}

// The monitors hear of this node before its children do. The children get the same value whatever
// their own switches say.
void GuiNode::onVisibilityChanged(bool visible)
{
    notifyMonitors([this, visible](IGuiMonitor& monitor) { monitor.onNodeVisibilityChanged(this, visible); });
    eachChild([visible](GuiNode& child) { child.onVisibilityChanged(visible); });
}

void GuiNode::notifyMonitors(const std::function<void(IGuiMonitor&)>& tell) const
{
    if (GuiServices* manager = getGuiManager()) {
        manager->notifyMonitors(tell);
    }
}

// culled_ is the mark updateClip left, so the answer is as old as the last clip step.
bool GuiNode::isHidden() const
{
    return !isVisible() || culled_ || alpha_ <= 0.0f || !visiblePreview_;
}

// The loop stops at the root, which is tested after it together with the root's widget.
bool GuiNode::isVisibleInTree() const
{
    const GuiNode* node = this;
    for (; node->parent_ != nullptr; node = node->parent_) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return node->isVisible() && (node->owner_ == nullptr || node->owner_->isShown());
}

// Alpha is tested node by node, not as a product down the tree.
bool GuiNode::isShownInTree() const
{
    const GuiNode* node = this;
    for (; node->parent_ != nullptr; node = node->parent_) {
        if (node->isHidden()) {
            return false;
        }
    }
    if (node->isHidden()) {
        return false;
    }
    const GuiWidget* owner = node->owner_;
    return owner == nullptr || (owner->isShown() && owner->getTransform().getOpacity() > 0.0f);
}

// Each node on the way up asks its own owner, where isVisibleInTree asks just the root's.
bool GuiNode::isVisibleUpwards() const
{
    return isVisible() && (owner_ == nullptr || owner_->isVisibleInMenu()) &&
           (parent_ == nullptr || parent_->isVisibleUpwards());
}

} // namespace tvn::gui
