// The button set: its members, toggling, selection, packing, and the keys.
// The swipe mode is in ButtonSetComponentNode_swipe.cpp.
#include "ButtonSetComponentNode.h"

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {
namespace {

// Space between the members hideButton packs.
constexpr float kPackGap = 8.0f;

// Joining and leaving both work out the list from flags, so a removal finds the right list only
// while inputFlags_ still holds the flags of the last join. Flags 0x10040 give list 4, 0x40 alone
// gives list 3.
std::int32_t eventListFor(std::uint32_t flags)
{
    return (flags & ButtonSetComponentNode::kInputSecondList) != 0 ? 4 : 3;
}

} // namespace

ButtonSetComponentNode::ButtonSetComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent)
{
    buttons_.reserve(8);
}

ButtonSetComponentNode::~ButtonSetComponentNode()
{
    if (GuiServices* manager = getGuiManager()) {
        manager->removeEventListener(this, eventListFor(inputFlags_));
    }
    // The members are children and still alive: the child list goes after
    // this body.
    for (IGuiButtonComponent* button : buttons_) {
        button->removeListener(this);
    }
}

GuiNode* ButtonSetComponentNode::clone(GuiNode* parent) const
{
    // copyFrom is the inherited one, so it carries over no members, swipe settings or input flags;
    // the copy gathers its own members in onRelayoutDone, and its input has to be enabled
    // separately.
    auto* copy = new ButtonSetComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ButtonSetComponentNode::onRelayoutDone()
{
    // The selected index is looked up in buttons_, so the gathering has to come first. Listeners
    // are not told of an index that changes here.
    gatherMembers(false);
    selectedIndex_ = findSelectedIndex();
    ComponentNode::onRelayoutDone();
}

void ButtonSetComponentNode::gatherMembers(bool anyButton)
{
    buttons_.clear();
    // Child order becomes member order, and with it the index that select, hideButton and the
    // listeners use.
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        ButtonComponentNode* button = child->getKind() == kKindNumberButton ? child->asButtonComponent() : nullptr;
        const bool member = button != nullptr && (anyButton || button->isUseToggle());
        // The key pass finds the set through its members' hit areas; a button
        // that is no member any more must not lead it here.
        CollisionNode* hit = button != nullptr ? button->getCollisionNode() : nullptr;
        if (hit != nullptr) {
            hit->setComponentFlag(CollisionNode::ComponentFlag::InButtonSet, member);
        }
        if (!member) {
            continue;
        }
        if (anyButton) {
            // Moves the set to the end of the member's listeners.
            button->removeListener(this);
        } else {
            button->setToggleLock(true);
        }
        button->addListener(this);
        buttons_.push_back(button);
    }
}

GuiNode* ButtonSetComponentNode::memberNode(std::int32_t index) const
{
    return buttons_[static_cast<std::size_t>(index)]->getNode();
}

bool ButtonSetComponentNode::isUsable(const IGuiButtonComponent& button) const
{
    const GuiServices* manager = getGuiManager();
    return (manager != nullptr && manager->isComponentLocked()) || button.isButtonEnabled();
}

IGuiButtonComponent* ButtonSetComponentNode::getButton(std::int32_t index) const
{
    return index >= 0 && index < getButtonCount() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t ButtonSetComponentNode::findSelectedIndex() const
{
    // The first member that is both down and enabled wins. A locked manager makes no difference
    // here, unlike in isUsable: a disabled member that is down is passed over.
    for (std::int32_t i = 0; i < getButtonCount(); ++i) {
        const IGuiButtonComponent* button = buttons_[static_cast<std::size_t>(i)];
        if (button->isToggleDown() && button->isButtonEnabled()) {
            return i;
        }
    }
    return -1;
}

void ButtonSetComponentNode::onButtonToggled(IGuiButtonComponent* button, bool down)
{
    // Members going up are of no interest: the report for a change comes from the member that went
    // down.
    if (!down || button == nullptr) {
        return;
    }
    const std::int32_t oldIndex = selectedIndex_;
    std::int32_t newIndex = -1;
    for (std::int32_t i = 0; i < getButtonCount(); ++i) {
        if (buttons_[static_cast<std::size_t>(i)] == button) {
            // A button that is not among the members leaves newIndex at -1; the usable members
            // still go up and the listeners are told -1.
            newIndex = i;
        } else if (isUsable(*buttons_[static_cast<std::size_t>(i)])) {
            buttons_[static_cast<std::size_t>(i)]->setToggleDown(false, false);
        }
    }
    // Stored before anyone is told, so a listener that asks for the selected index gets the new
    // one. The lambdas hold both indices by value, so a toggle made from inside a listener does
    // not alter what the later ones hear.
    selectedIndex_ = newIndex;
    listeners_.forEach([this, oldIndex, newIndex](IGuiButtonSetBehavior& listener) {
        listener.onButtonSetChanged(this, oldIndex, newIndex);
    });
    notifyMonitors(
        [this, oldIndex, newIndex](IGuiMonitor& monitor) { monitor.onButtonSetChanged(this, oldIndex, newIndex); });
}

void ButtonSetComponentNode::select(std::int32_t index)
{
    const std::int32_t count = getButtonCount();
    // With three members, 7 becomes 2 and -5 becomes -1. A target of -1 matches no member, so the
    // walk raises each usable one that is down.
    const std::int32_t target = index < 0 ? -1 : (index >= count ? count - 1 : index);
    // Toggling the target down reaches the listeners, who may change the
    // members; the walk keeps to the members it started with.
    const std::vector<IGuiButtonComponent*> members = buttons_;
    for (std::int32_t i = 0; i < count; ++i) {
        IGuiButtonComponent* button = members[static_cast<std::size_t>(i)];
        if (!isUsable(*button)) {
            continue;
        }
        if (i == target) {
            // A target already down is left alone, so selecting it again reports nothing.
            // Otherwise the toggle comes back through onButtonToggled, which raises the others:
            // going from 2 to 0, member 2 is already up when the walk gets there.
            if (!button->isToggleDown()) {
                button->setToggleDown(true, true);
            }
        } else if (button->isToggleDown()) {
            button->setToggleDown(false, false);
        }
    }
}

void ButtonSetComponentNode::setReclickAllowed(bool allowed)
{
    // Reaches the members of the moment only. The set keeps no copy of the value, so a button
    // gathered later is not told.
    for (IGuiButtonComponent* button : buttons_) {
        button->setReclickAllowed(allowed);
    }
}

void ButtonSetComponentNode::setTouchFilter(bool on)
{
    for (IGuiButtonComponent* button : buttons_) {
        button->setTouchFilter(on);
    }
}

void ButtonSetComponentNode::hideButton(std::int32_t index)
{
    if (index < 0 || index >= getButtonCount()) {
        return;
    }
    // Hidden at once, because a member still playing its closing animation would count as visible
    // in the packing below and keep its space.
    memberNode(index)->hide(true);
    // Packing starts where member 0 stands, hidden or not, and a hidden member takes a position
    // but no width. Three members 100 wide from x = 0, with index 1 hidden: 0 stays at 0, while 1
    // and 2 both go to 108.
    float x = memberNode(0)->getPosition()[0];
    for (std::int32_t i = 0; i < getButtonCount(); ++i) {
        GuiNode* member = memberNode(i);
        member->setPosition(x, member->getPosition()[1]);
        if (member->isVisible()) {
            x += member->getSize()[0] + kPackGap;
        }
    }
}

void ButtonSetComponentNode::enableInput(std::uint32_t flags)
{
    GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    // A set is kept in one list at a time: new flags may name the other
    // list, and the one left behind would outlive the set.
    manager->removeEventListener(this, eventListFor(inputFlags_));
    manager->addEventListener(this, eventListFor(flags));
    inputFlags_ = flags;
}

void ButtonSetComponentNode::disableInput()
{
    if (GuiServices* manager = getGuiManager()) {
        manager->removeEventListener(this, eventListFor(inputFlags_));
    }
}

std::int32_t ButtonSetComponentNode::stepSelection(std::int32_t current, bool forward) const
{
    // With nothing selected current is -1: forward leads to 0, backward to the last member when
    // wrapping and otherwise nowhere. An empty set gives last = -1, so the walk below never runs
    // and current comes back.
    const std::int32_t last = getButtonCount() - 1;
    const bool wrap = (inputFlags_ & kInputWrap) != 0;
    std::int32_t target = current;
    if (forward) {
        target = current < last ? current + 1 : (wrap ? 0 : current);
    } else {
        target = current > 0 ? current - 1 : (wrap ? last : current);
    }
    // A hidden target gives way to the nearest visible member beyond it.
    const std::int32_t step = forward ? 1 : -1;
    // The walk goes on to the end of the row but does not wrap a second time. From 1 of four
    // members going forward, a hidden 2 gives 3; if 3 is hidden as well the answer is 1, even with
    // kInputWrap.
    for (std::int32_t i = target; i >= 0 && i <= last; i += step) {
        if (memberNode(i)->isVisible()) {
            return i;
        }
    }
    return current;
}

void ButtonSetComponentNode::handleInput(GuiNode* /*node*/, std::uint32_t /*on*/, std::uint32_t /*trigger*/,
                                         std::uint32_t repeat, std::uint32_t /*release*/, bool& handled)
{
    GuiServices* manager = getGuiManager();
    if (!getSpareFlag2() || manager == nullptr) {
        return;
    }
    // Taken from the buttons' real state rather than selectedIndex_, which holds what the last
    // toggle reported.
    const std::int32_t selected = findSelectedIndex();
    std::int32_t current = selected;
    if ((repeat & manager->getPrevInputMask(inputFlags_)) != 0) {
        current = stepSelection(current, false);
        // The key counts as handled even when the selection cannot move, as on the first member
        // without wrapping.
        handled = true;
    }
    if ((repeat & manager->getNextInputMask(inputFlags_)) != 0) {
        current = stepSelection(current, true);
        handled = true;
    }
    if (current == selected) {
        return;
    }
    // In click mode the set changes no toggle state itself and learns of a change through
    // onButtonToggled. A disabled target is not clicked, yet the key is still consumed.
    if ((inputFlags_ & kInputClick) != 0) {
        IGuiButtonComponent* button = getButton(current);
        if (button != nullptr && button->isButtonEnabled()) {
            button->getNode()->asButtonComponent()->click(true);
        }
    } else {
        select(current);
    }
    handled = true;
}

} // namespace tvn::gui
