#include "TabComponentNode.h"

#include "../gut/GutDocument.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// Fixed tabs are bits 0 to 30 of the mask.
constexpr std::int32_t kLastFixableTab = 30;
// Set on the pages that are not current: they and their subtrees stop
// counting as enabled.
constexpr std::uint16_t kInactivePageFlag = 0x10;

bool isFixed(std::uint32_t mask, std::int32_t index)
{
    return index >= 0 && index <= 31 && ((mask >> index) & 1u) != 0;
}

// A page that goes out and has no label for it leaves at once.
void sendPageOut(GuiNode& page, const orlet::OlQID& label)
{
    if (!page.playAnimation(label)) {
        page.hide(true);
    }
    page.setFlag(false, kInactivePageFlag);
}

void bringPageIn(GuiNode& page, const orlet::OlQID& label)
{
    page.playAnimation(label);
    page.setFlag(true, kInactivePageFlag);
}

void showAtOnce(GuiNode& page)
{
    if (!page.isVisible()) {
        page.show(true);
    }
}

} // namespace

TabComponentNode::TabComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent)
{
    pages_.reserve(8);
}

TabComponentNode::~TabComponentNode()
{
    // The set is in the subtree and still alive: the child list goes after
    // this body.
    if (buttonSet_ != nullptr) {
        buttonSet_->removeBehavior(this);
    }
}

const GutElement* TabComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    readButtonSetName(element);
    return stop;
}

const GutElement* TabComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    readButtonSetName(element);
    return stop;
}

void TabComponentNode::readButtonSetName(const GutElement& element)
{
    // A referring element without the key keeps the copy's name.
    if (element.findChild(gutKey("ButtonSetName")) != nullptr) {
        buttonSetName_ = readNameProperty(element, "ButtonSetName");
    }
}

GuiNode* TabComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new TabComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void TabComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The children were rebuilt: the old set and pages are gone, and the
    // next relayout finds the new ones.
    buttonSet_ = nullptr;
    pages_.clear();
    // The cast is a query; it changes nothing.
    if (const TabComponentNode* tab = const_cast<GuiNode&>(source).asTabComponent()) {
        buttonSetName_ = tab->buttonSetName_;
    }
}

void TabComponentNode::setButtonSet(IGuiButtonSetComponent* set)
{
    if (buttonSet_ != nullptr && buttonSet_ != set) {
        buttonSet_->removeBehavior(this);
    }
    buttonSet_ = set;
    if (buttonSet_ != nullptr) {
        buttonSet_->addBehavior(this);
    }
}

void TabComponentNode::padPages(std::int32_t count)
{
    while (static_cast<std::int32_t>(pages_.size()) < count) {
        pages_.push_back(nullptr);
    }
}

void TabComponentNode::onRelayoutDone()
{
    pages_.clear();
    if (!isZeroId(buttonSetName_)) {
        GuiNode* child = findChildByKey(buttonSetName_);
        setButtonSet(child != nullptr ? child->asButtonSetFace() : nullptr);
    }
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getKind() == kKindNumberComponent) {
            pages_.push_back(child);
        }
    }
    padPages(buttonSet_ != nullptr ? buttonSet_->getButtonCount() : 0);
    const std::int32_t selected = getSelectedIndex();
    switchPages(selected, selected);
    ComponentNode::onRelayoutDone();
}

void TabComponentNode::attachButtonSet(const orlet::OlQID& tag)
{
    std::vector<IGuiButtonSetComponent*> found;
    collectByTag(found, tag);
    if (found.empty()) {
        return;
    }
    setButtonSet(found.front());
    padPages(buttonSet_->getButtonCount());
}

GuiNode* TabComponentNode::pageAt(std::int32_t index) const
{
    return index >= 0 && index < getPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

IGuiNode* TabComponentNode::getPage(std::int32_t index) const
{
    return pageAt(index);
}

std::int32_t TabComponentNode::getTabCount() const
{
    return buttonSet_ != nullptr ? buttonSet_->getButtonCount() : 0;
}

std::int32_t TabComponentNode::getSelectedIndex() const
{
    return buttonSet_ != nullptr ? buttonSet_->findSelectedIndex() : -1;
}

void TabComponentNode::select(std::int32_t index)
{
    if (buttonSet_ != nullptr) {
        buttonSet_->select(index);
    }
}

void TabComponentNode::hideTab(std::int32_t index)
{
    if (buttonSet_ != nullptr) {
        buttonSet_->hideButton(index);
    }
}

void TabComponentNode::setFixedTab(std::int32_t index)
{
    if (index >= 0 && index <= kLastFixableTab) {
        fixedTabs_ |= 1u << index;
    }
}

void TabComponentNode::onButtonSetChanged(IGuiNode* /*set*/, std::int32_t oldIndex, std::int32_t newIndex)
{
    switchPages(oldIndex, newIndex);
    listeners_.forEach(
        [this, oldIndex, newIndex](IGuiTabBehavior& listener) { listener.onTabChanged(this, oldIndex, newIndex); });
    notifyMonitors(
        [this, oldIndex, newIndex](IGuiMonitor& monitor) { monitor.onTabChanged(this, oldIndex, newIndex); });
}

void TabComponentNode::switchPages(std::int32_t oldIndex, std::int32_t newIndex)
{
    // A fixed tab keeps the page that was current and remembers it; leaving
    // a fixed tab leaves that page.
    if (fixedTabs_ != 0 && isFixed(fixedTabs_, newIndex)) {
        rememberedIndex_ = oldIndex;
        return;
    }
    if (isFixed(fixedTabs_, oldIndex)) {
        oldIndex = rememberedIndex_;
    }
    GuiLabel in = GuiLabel::InStart;
    GuiLabel out = GuiLabel::OutStart;
    if (oldIndex < newIndex) {
        in = GuiLabel::InStartL2R;
        out = GuiLabel::OutStartL2R;
    } else if (oldIndex > newIndex) {
        in = GuiLabel::InStartR2L;
        out = GuiLabel::OutStartR2L;
    }
    const orlet::OlQID inLabel = getLabel(in);
    const orlet::OlQID outLabel = getLabel(out);

    if (oldIndex < 0 || oldIndex != newIndex) {
        if (GuiNode* oldPage = pageAt(oldIndex)) {
            showAtOnce(*oldPage);
            sendPageOut(*oldPage, outLabel);
        }
        if (GuiNode* newPage = pageAt(newIndex)) {
            showAtOnce(*newPage);
            bringPageIn(*newPage, inLabel);
        }
        return;
    }
    // The same page again (a relayout): every page is set up afresh.
    for (std::int32_t i = 0; i < getPageCount(); ++i) {
        GuiNode* page = pageAt(i);
        if (page == nullptr) {
            continue;
        }
        showAtOnce(*page);
        if (i == newIndex) {
            bringPageIn(*page, inLabel);
        } else {
            sendPageOut(*page, outLabel);
        }
    }
}

} // namespace tvn::gui
