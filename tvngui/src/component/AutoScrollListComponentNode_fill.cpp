// An auto-scroll list's frame step: moving the content by the speed (pixels
// per frame, not per second: the roll keeps its frame-counted timing),
// making the entries that have come into view into nodes, returning items
// that left at the top to the pool, and playing animation cues.
#include "AutoScrollListComponentNode.h"

#include <vector>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../node/ImageNode.h"
#include "ListItemComponentNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// The item's direct child named "image" when it is an image node.
ImageNode* itemImage(const GuiNode& item, const orlet::OlQID& name)
{
    GuiNode* child = item.findChildByKey(name);
    return child != nullptr && child->getKind() == kKindNumberImage ? child->asImageNode() : nullptr;
}

} // namespace

void AutoScrollListComponentNode::onPreUpdate(float /*dt*/)
{
    if (state_ != kStatePlaying || entries_.empty()) {
        return;
    }
    if (direction_ == 0 && content_ != nullptr) {
        const Pair& position = content_->getPosition();
        content_->setPosition(position[0], position[1] - speed_);
    }
    fill();
}

void AutoScrollListComponentNode::fill()
{
    if (content_ == nullptr || direction_ != 0) {
        return;
    }
    const float top = content_->getPosition()[1];
    const float visibleBottom = content_->getSize()[1] - top;
    for (std::size_t i = static_cast<std::size_t>(nextEntry_); i < entries_.size(); ++i) {
        if (!(fillPosition_ < visibleBottom)) {
            break;
        }
        Entry& entry = entries_[i];
        entry.number = nextEntry_;
        switch (entry.kind) {
        case kEntryItem:
            // Without any template there is nothing to clone: the entry
            // is passed over and takes no space.
            if (materializeItem(i)) {
                orlet::OlLogger::debug("AutoScrollListComponentNode entryImage %d asset:[%s] chip[%d]", entry.number,
                                       entry.assetOrTag.c_str(), entry.chip);
                fillPosition_ += entry.node->getSize()[1];
            }
            break;
        case kEntryBlank:
            orlet::OlLogger::debug("AutoScrollListComponentNode entryBlank %d blank[%f]", entry.number,
                                   static_cast<double>(entry.height));
            fillPosition_ += entry.height;
            break;
        case kEntryAnimation: {
            // A copy: a label played over a running range ends that range
            // at once, which reaches the listeners, who may queue entries
            // and so move the records.
            const Entry cue = entry;
            playAnimationEntry(cue);
            orlet::OlLogger::debug("AutoScrollListComponentNode entryAnim %d tag:[%s] label:[%s]", cue.number,
                                   cue.assetOrTag.c_str(), cue.label.c_str());
            break;
        }
        default:
            break;
        }
        ++nextEntry_;
    }
    recycle();
}

bool AutoScrollListComponentNode::materializeItem(std::size_t index)
{
    Entry& entry = entries_[index];
    if (templates_.empty()) {
        return false;
    }
    const std::size_t count = templates_.size();
    const std::int32_t t =
        entry.templateIndex >= 0 && static_cast<std::size_t>(entry.templateIndex) < count ? entry.templateIndex : 0;
    ListItemComponentNode* item = takeItemNode(t);
    item->setPosition(item->getPosition()[0], fillPosition_);
    content_->appendChild(item, true);
    entry.node = item;
    applyImage(*item, *templates_[static_cast<std::size_t>(t)], entry);
    liveEntries_.push_back(index);
    item->relayoutRecursive();
    return true;
}

ListItemComponentNode* AutoScrollListComponentNode::takeItemNode(std::int32_t templateIndex)
{
    // A pooled item is in use while selected; its index names its template.
    for (ListItemComponentNode* item : pool_) {
        if (!item->isSelected() && item->getIndex() == templateIndex) {
            item->setSelected(true, false);
            return item;
        }
    }
    GuiNode* copy = templates_[static_cast<std::size_t>(templateIndex)]->clone(content_);
    auto* item = copy->asListItemComponent();
    item->setGridPlace(0, 0, templateIndex);
    item->setSelected(true, false);
    pool_.push_back(item);
    return item;
}

void AutoScrollListComponentNode::applyImage(ListItemComponentNode& item, const ListItemComponentNode& source,
                                             const Entry& entry)
{
    const orlet::OlQID name = getLabel(GuiLabel::Image);
    ImageNode* image = itemImage(item, name);
    if (image == nullptr) {
        // Placed with its own size.
        return;
    }
    const ImageNode* sourceImage = itemImage(source, name);
    if (!isZeroId(entry.assetOrTag)) {
        image->setImageAssetLabel(entry.assetOrTag);
    } else if (sourceImage != nullptr && !isZeroId(sourceImage->getAssetLabel())) {
        image->setImageAssetLabel(sourceImage->getAssetLabel());
    }
    if (sourceImage != nullptr) {
        image->setChipIndex(entry.chip >= 0 ? entry.chip : sourceImage->getChipIndex());
        image->fitSizeToChip();
    }
    const Pair& position = image->getPosition();
    const Pair& size = image->getSize();
    const Pair edge{position[0] + size[0], position[1] + size[1]};
    if (item.getSize() != edge) {
        item.setSize(edge[0], edge[1]);
    }
}

void AutoScrollListComponentNode::recycle()
{
    const float top = content_->getPosition()[1];
    std::erase_if(liveEntries_, [this, top](std::size_t index) {
        Entry& entry = entries_[index];
        ListItemComponentNode* item = entry.node;
        if (item == nullptr || !item->isSelected() || !(top + item->getPosition()[1] + item->getSize()[1] < 0.0f)) {
            return false;
        }
        item->setSelected(false, false);
        content_->removeChild(item);
        entry.node = nullptr;
        return true;
    });
}

void AutoScrollListComponentNode::playAnimationEntry(const Entry& entry)
{
    GuiWidget* widget = getOwner();
    if (isZeroId(entry.label) || widget == nullptr) {
        return;
    }
    const GuiServices* manager = getGuiManager();
    const orlet::OlQID tag = manager != nullptr ? manager->makeQID(entry.assetOrTag.c_str()) : entry.assetOrTag;
    std::vector<IGuiNode*> tagged;
    widget->collect<GuiNodeKind::Node>(tagged, tag);
    if (tag == endTag_ && entry.label == endLabel_) {
        listensOutside_ = true;
        for (IGuiNode* node : tagged) {
            if (NodeTimeLine* timeLine = node->getTimeLine()) {
                timeLine->addListener(this);
            }
        }
    }
    for (IGuiNode* node : tagged) {
        if (node->getTimeLine() != nullptr) {
            node->playAnimation(entry.label);
        }
    }
}

} // namespace tvn::gui
