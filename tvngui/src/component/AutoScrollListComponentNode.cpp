// An auto-scroll list: layout and relayout, copying, the queued entries,
// start, stop and the listeners.
#include "AutoScrollListComponentNode.h"

#include <algorithm>

#include "orlet/OlLogger.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "ListItemComponentNode.h"

namespace tvn::gui {

// Holds the queue of a self-scrolling list and the nodes made from it. Entries are only recorded
// when added; start() resets the fill position and calls fill() to begin making nodes, or simply
// resumes a stopped list. clearEntries() returns to the reset state, so the next start builds from
// the top. Pool and templates are owned here, outside the normal child ownership, which is why
// destruction first leaves the timelines, then detaches and deletes the pooled items, and deletes
// the templates last.
AutoScrollListComponentNode::~AutoScrollListComponentNode()
{
    // Every node of the widget, not only those with today's end tag: the tag
    // may have changed since the list joined their timelines. A widget that
    // is being destroyed answers no trees, and its nodes play no more.
    GuiWidget* widget = getOwner();
    if (listensOutside_ && widget != nullptr) {
        widget->removeNodeBehavior(this, orlet::OlQID());
    }
    releasePool();
    for (ListItemComponentNode* item : templates_) {
        delete item;
    }
    templates_.clear();
}

// Live indices and the entries' node pointers are cleared along with the pool, because both refer
// to the deleted items. The entries themselves stay, so the same queue can be played again.
void AutoScrollListComponentNode::releasePool()
{
    // The content's children are all pooled items; the pool deletes them.
    if (content_ != nullptr) {
        content_->clearChildren();
    }
    for (ListItemComponentNode* item : pool_) {
        delete item;
    }
    pool_.clear();
    liveEntries_.clear();
    for (Entry& entry : entries_) {
        entry.node = nullptr;
    }
}

// --- Layout ------------------------------------------------------------------------

const GutElement* AutoScrollListComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    applyProperties(element);
    return stop;
}

const GutElement* AutoScrollListComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    applyProperties(element);
    return stop;
}

// Only elements that are present change a value, so a reload that lacks one keeps the earlier
// setting.
void AutoScrollListComponentNode::applyProperties(const GutElement& element)
{
    if (const GutElement* dir = element.findChild(gutKey("Dir"))) {
        direction_ = dir->getInt(0);
    }
    if (const GutElement* offset = element.findChild(gutKey("StartOffset"))) {
        startOffset_ = offset->getInt(0);
    }
    if (const GutElement* speed = element.findChild(gutKey("ScrollSpeed"))) {
        speed_ = speed->getFloat(kDefaultSpeed);
        // Not `> 0` negated: a NaN also falls back to the default.
        if (!(speed_ > 0.0f)) {
            speed_ = kDefaultSpeed;
        }
    }
    if (const GutElement* count = element.findChild(gutKey("ListItemNum"))) {
        placeholderCount_ = count->getInt(0);
    }
}

// Templates are collected first and removed afterwards, since removing a child during the walk
// would disturb the sibling chain being followed. Once removed, they belong to this list. Each
// part is made only while it is missing: a list with no item children looks again at the next
// relayout, and so does one whose content could not be created.
void AutoScrollListComponentNode::onRelayoutDone()
{
    if (templates_.empty()) {
        std::vector<ListItemComponentNode*> found;
        for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            if (child->getKind() == kKindNumberListItem) {
                found.push_back(child->asListItemComponent());
            }
        }
        for (ListItemComponentNode* item : found) {
            removeChild(item);
            templates_.push_back(item);
        }
    }
    if (content_ == nullptr && getOwner() != nullptr) {
        const Pair& size = getSize();
        content_ = getOwner()->createComponentNode(this, 0.0f, 0.0f, size[0], size[1]);
        if (content_ != nullptr) {
            appendChild(content_, true);
            content_->relayoutRecursive();
        }
    }
    ComponentNode::onRelayoutDone();
}

// --- Copying -------------------------------------------------------------------------

GuiNode* AutoScrollListComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new AutoScrollListComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

// The queue, the listeners and the playing state stay with the source, so a copy begins in the
// reset state with nothing queued.
void AutoScrollListComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
}

// --- Entries -------------------------------------------------------------------------

void AutoScrollListComponentNode::clearEntries()
{
    // The end animation and the listeners are not touched and remain in force for the next queue.
    releasePool();
    entries_.clear();
    fillPosition_ = 0.0f;
    nextEntry_ = 0;
    state_ = kStateReset;
}

// The template index is stored unchecked; whether it can be used is decided when the entry is made
// into a node. Entries may be added during play because live ones are tracked by index, not by
// address.
void AutoScrollListComponentNode::addItemEntry(std::int32_t templateIndex, const orlet::OlQID& assetLabel,
                                               std::int32_t chip)
{
    Entry entry;
    entry.kind = kEntryItem;
    entry.templateIndex = templateIndex;
    entry.assetOrTag = assetLabel;
    entry.chip = chip;
    entries_.push_back(entry);
}

void AutoScrollListComponentNode::addBlankEntry(float height)
{
    Entry entry;
    entry.kind = kEntryBlank;
    entry.height = height;
    entries_.push_back(entry);
}

// The tag shares the field that holds the image label in item entries, so readers must check the
// kind first.
void AutoScrollListComponentNode::addAnimationEntry(const orlet::OlQID& tag, const orlet::OlQID& label)
{
    Entry entry;
    entry.kind = kEntryAnimation;
    entry.assetOrTag = tag;
    entry.label = label;
    entries_.push_back(entry);
}

// Only stores the pair and starts nothing. There is room for one, so a later call replaces the
// earlier one.
void AutoScrollListComponentNode::setEndAnimation(const orlet::OlQID& tag, const orlet::OlQID& label)
{
    endTag_ = tag;
    endLabel_ = label;
    orlet::OlLogger::debug("end wait tag:[%s] label:[%s]", endTag_.c_str(), endLabel_.c_str());
}

bool AutoScrollListComponentNode::setupDummyEntries()
{
    // True means no placeholders were made and the queue is unchanged; false means they were. A
    // count of 20 gives 20 entries and false, while 5000 is over the limit and gives true.
    if (placeholderCount_ <= 0 || placeholderCount_ > kMaxPlaceholderCount) {
        return true;
    }
    // Resizing can also shorten the queue, and live indices must not point past its end, so this
    // belongs before start(), not during play.
    entries_.resize(static_cast<std::size_t>(placeholderCount_));
    for (Entry& entry : entries_) {
        entry.kind = kEntryItem;
        entry.templateIndex = 0;
    }
    orlet::OlLogger::debug("ダミーリスト項目数で再生 %d", placeholderCount_);
    return false;
}

// --- Playing -------------------------------------------------------------------------

std::int32_t AutoScrollListComponentNode::start()
{
    // This 1 only says the list is already playing; it is not the entry count returned below.
    if (state_ == kStatePlaying) {
        return 1;
    }
    // A stopped list skips this block and goes on from where it was, with its live items intact.
    if (state_ == kStateReset) {
        releasePool();
        fillPosition_ = 0.0f;
        nextEntry_ = 0;
        if (content_ != nullptr) {
            const Pair& position = getPosition();
            content_->setPosition(position[0], position[1] + static_cast<float>(startOffset_));
        }
        relayoutRecursive();
        // Filling comes last because it works from the position and entry index reset above.
        fill();
    }
    // An empty queue never starts playing: the state is kept and the result is 0, so start() can
    // be called again once entries are added.
    if (!entries_.empty()) {
        state_ = kStatePlaying;
    }
    return static_cast<std::int32_t>(entries_.size());
}

// --- Listeners -----------------------------------------------------------------------

void AutoScrollListComponentNode::addBehavior(IGuiAnimationBehavior* listener)
{
    // Null and repeated listeners are ignored, so each is told once per ending. Listeners are not
    // owned and must be removed before they are destroyed.
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void AutoScrollListComponentNode::removeBehavior(IGuiAnimationBehavior* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        listeners_.erase(found);
    }
}

// Neither the node nor the label is checked. A listener removed by another during the round is
// still called from the copy, so it has to stay alive until the round is over.
void AutoScrollListComponentNode::onEndAnimation(IGuiNode* /*node*/, const orlet::OlQID& /*label*/)
{
    // A copy: a listener may leave from within its call.
    const std::vector<IGuiAnimationBehavior*> listeners = listeners_;
    for (IGuiAnimationBehavior* listener : listeners) {
        listener->onAnimationSequenceEnded(this);
    }
}

} // namespace tvn::gui
