// Reading a node's base layout properties: loadLayout for a new node,
// reloadLayout for a node filled again, and the composition colour sets the
// ColorDefine property and applyColorDefine name.
#include "tvn/gui/GuiNode.h"

#include <algorithm>

#include "../timeline/AnimationTracks.h"
#include "tvn/gui/GuiCompositionSet.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "NodeData.h"

namespace tvn::gui {
namespace {

const GutElement* findTimeLineAfter(const GutElement& stop)
{
    static const std::uint32_t kTimeLineKey = gutKey("TimeLine");
    return stop.findNextSibling(kTimeLineKey);
}

NodeData* nodeDataOf(const GuiNode& node)
{
    const GuiServices* manager = node.getGuiManager();
    return manager != nullptr ? manager->getNodeData() : nullptr;
}

} // namespace

NodeTimeLine* GuiNode::getInheritedTimeLine() const
{
    if (parent_ != nullptr) {
        return parent_->timeline_.get();
    }
    return owner_ != nullptr ? owner_->getTimeLine() : nullptr;
}

void GuiNode::loadTimeLine(const GutElement& element)
{
    // A timeline inherits its parent's clock (the widget's at a root); with
    // none to inherit it runs on its own.
    NodeTimeLine* inherited = getInheritedTimeLine();
    timeline_->load(this, &element, inherited != nullptr ? inherited : timeline_.get(), isHashLongNames());
    // Links every label to its end so that its range can be played.
    timeline_->prepare();
}

const GutElement* GuiNode::loadLayout(const GutElement& element)
{
    NodeData* data = nodeDataOf(*this);
    if (data == nullptr) {
        return nullptr;
    }
    const GutElement* stop = data->apply(element, *this);
    if (stop == nullptr) {
        return nullptr;
    }
    if (const GutElement* timeline = findTimeLineAfter(*stop)) {
        // A timeline read before is read again in place: children may run on
        // its clock.
        if (timeline_ == nullptr) {
            timeline_ = std::make_unique<NodeTimeLine>();
        }
        loadTimeLine(*timeline);
    }
    return stop;
}

void GuiNode::resetLayoutState()
{
    name_ = orlet::OlQID();
    tag_ = orlet::OlQID();
    worldMatrix_ = Matrix44::identity();
    position_ = {0.0f, 0.0f};
    positionOffset_ = {0.0f, 0.0f};
    size_ = {0.0f, 0.0f};
    layoutSize_ = {0.0f, 0.0f};
    scale_ = {1.0f, 1.0f};
    rotation_ = {0.0f, 0.0f};
    center_ = {0, 0};
    screenBounds_ = {0.0f, 0.0f, 1.0f, 1.0f};
    boundScreenRect_ = {};
    clipRect_ = {};
    alpha_ = 1.0f;
    if (float* block = getColorBlock()) {
        std::fill_n(block, 3, 0.0f);
        std::fill_n(block + 3, 3, 1.0f);
    }
    visible_ = true;
    fit_ = false;
    childMask_ = false;
    anchorMode_ = false;
    anchor_ = kAnchorTop | kAnchorLeft;
}

const GutElement* GuiNode::reloadLayout(const GutElement& element)
{
    NodeData* data = nodeDataOf(*this);
    if (data == nullptr) {
        return nullptr;
    }
    resetLayoutState();
    const GutElement* stop = data->apply(element, *this);
    if (stop == nullptr) {
        return nullptr;
    }
    NodeTimeLine* const before = timeline_.get();
    if (const GutElement* timeline = findTimeLineAfter(*stop)) {
        // The labels being played survive the reload unless the new layout
        // brings the same ones; the copy is held in a timeline of its own.
        NodeTimeLine kept;
        if (before != nullptr) {
            kept.setLabelTrack(before->getLabelTrack());
        } else {
            timeline_ = std::make_unique<NodeTimeLine>();
        }
        loadTimeLine(*timeline);
        const LabelTrack* restored = kept.getLabelTrack();
        const LabelTrack* loaded = timeline_->getLabelTrack();
        if (restored != nullptr && (loaded == nullptr || !loaded->equals(*restored))) {
            timeline_->setLabelTrack(restored);
            timeline_->prepare();
        }
    }
    for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
        if (child->timeline_ != nullptr) {
            child->timeline_->setClock(before != nullptr ? before : child->timeline_.get());
        }
    }
    return stop;
}

void GuiNode::applyColorSet(const GuiColorSet& set)
{
    if ((set.present & GuiColorSet::kAddColorGiven) != 0) {
        setAddColor(set.addColor[0], set.addColor[1], set.addColor[2]);
    }
    if ((set.present & GuiColorSet::kMulColorGiven) != 0) {
        setMulColor(set.mulColor[0], set.mulColor[1], set.mulColor[2]);
    }
}

void GuiNode::applyColorDefine(const char* name)
{
    GuiServices* manager = getGuiManager();
    if (manager == nullptr || name == nullptr) {
        return;
    }
    if (const GuiColorSet* set = manager->findNamedEntry(name)) {
        applyColorSet(*set);
    }
}

} // namespace tvn::gui
