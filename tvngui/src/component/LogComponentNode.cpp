// A log: layout and binding, copying, adding and revealing lines, clearing.
#include "LogComponentNode.h"

#include <vector>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNodeKind.h"
#include "ListItemComponentNode.h"
#include "ListScrollViewComponentNode.h"
#include "LogComponentNodeData.h"
#include "../node/TextNode.h"

namespace tvn::gui {

LogComponentNode::~LogComponentNode()
{
    if (scrollView_ != nullptr) {
        // Lines still waiting for their reveal are not children of the view.
        scrollView_->deleteAllItems();
        scrollView_ = nullptr;
    }
    if (itemTemplate_ != nullptr && templateDetached_) {
        delete itemTemplate_;
    }
    itemTemplate_ = nullptr;
}

// --- Layout and binding ------------------------------------------------------------

const GutElement* LogComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    applyProperties(element, stop, true);
    return stop;
}

const GutElement* LogComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    applyProperties(element, stop, false);
    return stop;
}

void LogComponentNode::applyProperties(const GutElement& element, const GutElement* stop, bool firstLoad)
{
    // The log's own properties start at "ItemName" after the base ones.
    const std::uint32_t key = gutKey("ItemName");
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    if (first != nullptr && manager != nullptr && manager->getLogNodeData() != nullptr) {
        LogProperty target{*this, firstLoad};
        manager->getLogNodeData()->apply(first, target);
    }
}

void LogComponentNode::takeTemplate(const orlet::OlQID& name)
{
    itemTemplate_ = findChildByKey(name);
    templateDetached_ = false;
    if (itemTemplate_ != nullptr) {
        templateVisible_ = itemTemplate_->isVisible();
        itemTemplate_->hide(true);
    }
}

void LogComponentNode::onRelayoutDone()
{
    if (viewElement_ != nullptr) {
        if (viewElement_ == itemTemplate_) {
            // ItemName and ViewName name one child: the view takes it and
            // deletes it below, so it can be no template.
            itemTemplate_ = nullptr;
        }
        auto* view = new ListScrollViewComponentNode(getOwner(), this, *viewElement_);
        removeChild(viewElement_);
        delete viewElement_;
        viewElement_ = nullptr;
        appendChild(view, true);
        view->relayoutRecursive();
        scrollView_ = view;
    }
    // A later relayout has no view element any more: the bound list scroll
    // view stays (it is still a child), so lines keep working.
    if (itemTemplate_ != nullptr && removeChild(itemTemplate_)) {
        templateDetached_ = true;
    }
    ComponentNode::onRelayoutDone();
}

// --- Copying -------------------------------------------------------------------------

GuiNode* LogComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new LogComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void LogComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const LogComponentNode* log = const_cast<GuiNode&>(source).asLogComponent();
    if (log == nullptr) {
        return;
    }
    templateVisible_ = log->templateVisible_;
    addAnimated_ = log->addAnimated_;
    addInterval_ = log->addInterval_;
    findPartsOf(*log);
}

void LogComponentNode::findPartsOf(const LogComponentNode& source)
{
    if (itemTemplate_ != nullptr && templateDetached_) {
        delete itemTemplate_;
    }
    itemTemplate_ = nullptr;
    templateDetached_ = false;
    if (const GuiNode* from = source.itemTemplate_) {
        itemTemplate_ = source.templateDetached_ ? nullptr : findChildByKey(from->getName());
        if (itemTemplate_ == nullptr) {
            // The source took its template out of its children at binding.
            itemTemplate_ = from->clone(this);
            appendChild(itemTemplate_, true);
        }
        itemTemplate_->hide(true);
    }
    const GuiNode* view = source.viewElement_ != nullptr ? source.viewElement_ : source.scrollView_;
    viewElement_ = view != nullptr ? findChildByKey(view->getName()) : nullptr;
    scrollView_ = nullptr;
}

// --- Lines ---------------------------------------------------------------------------

IGuiListItemComponent* LogComponentNode::addLog(const std::string& text)
{
    if (scrollView_ == nullptr) {
        return nullptr;
    }
    ListItemComponentNode* line = scrollView_->createItems(itemTemplate_, true);
    if (line == nullptr) {
        return nullptr;
    }
    std::vector<GuiNode*> textNodes;
    line->collectNodesByTag(GuiNodeKind::Text, orlet::OlQID("logtext"), textNodes);
    for (GuiNode* node : textNodes) {
        if (TextNode* textNode = node->asTextNode()) {
            textNode->setText(text);
            textNode->fitHeightToText(false);
        }
    }
    const Pair extent = line->getChildrenExtent();
    line->setSize(extent[0], extent[1]);
    if (nextLine_ < 0) {
        // Revealed in the next frame.
        nextLine_ = line->getIndex();
        elapsed_ = addInterval_;
    }
    return line;
}

void LogComponentNode::clearLog()
{
    nextLine_ = -1;
    if (scrollView_ == nullptr) {
        return;
    }
    scrollView_->stopAutoScroll();
    scrollView_->deleteAllItems();
    scrollView_->fitViewToItems();
    scrollView_->scrollToTop();
}

void LogComponentNode::onUpdate(float dt)
{
    elapsed_ += dt;
    if (scrollView_ == nullptr || elapsed_ < addInterval_) {
        return;
    }
    if (revealDueLines()) {
        scrollView_->fitContentSize(true);
        scrollView_->scrollToBottom(addAnimated_);
    }
}

bool LogComponentNode::revealDueLines()
{
    bool revealed = false;
    // An interval of 0 or less reveals every pending line at once.
    do {
        elapsed_ = 0.0f;
        if (nextLine_ < 0 || nextLine_ >= scrollView_->getItemCount()) {
            break;
        }
        scrollView_->attachItem(nextLine_);
        ++nextLine_;
        revealed = true;
    } while (elapsed_ >= addInterval_);
    return revealed;
}

} // namespace tvn::gui
