// A button's life outside input: construction and destruction, layout and
// copying, the relayout that makes it live, and its looks (state labels,
// toggling, enabling).
#include "ButtonComponentNode.h"

#include <algorithm>
#include <string>

#include "ButtonComponentNodeData.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../node/ImageNode.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

ButtonComponentNode::ButtonComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

// Runs before the base destructor, so the child list, and a hit area in it, still exists while the
// button takes itself off the listeners.
ButtonComponentNode::~ButtonComponentNode()
{
    clearPressedElementIfMine();
    unregister();
}

void ButtonComponentNode::unregister()
{
    if (collision_ != nullptr) {
        collision_->removeListener(this);
    }
    if (NodeTimeLine* timeLine = getTimeLine()) {
        timeLine->removeListener(this);
    }
    if (GuiServices* manager = getGuiManager(); manager != nullptr && decideRegistered_) {
        manager->removeEventListener(&decideHandler_, kEventList);
    }
    // Cleared even when there is no manager, so a second call leaves the event list alone.
    decideRegistered_ = false;
}

// --- Layout and copying --------------------------------------------------------

const GutElement* ButtonComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    applyProperties(element, stop, 0);
    return stop;
}

const GutElement* ButtonComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    applyProperties(element, stop, 1);
    return stop;
}

// Shared by the first load (pass 0) and the load over a copy (pass 1). The back key, the hit
// area's input mask and the chip flag are reset first, so values left from a copied source do not
// outlive a layout that omits them. The other settings are not reset here.
void ButtonComponentNode::applyProperties(const GutElement& element, const GutElement* stop, std::int32_t pass)
{
    setBackKey(false);
    if (collision_ != nullptr) {
        collision_->setInputMask(0);
    }
    chipIndexGiven_ = false;
    // The button's own properties start at "TextName" after the base ones;
    // what comes before it is not read, so a layout must put TextName first.
    const std::uint32_t key = gutKey("TextName");
    // With a stop element the search goes on among the siblings after it; without one it starts at
    // the element's children.
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    if (first != nullptr && manager != nullptr && manager->getButtonNodeData() != nullptr) {
        ButtonProperty target{*this, pass};
        manager->getButtonNodeData()->apply(first, target);
    }
    // Checked after the properties are applied: an image whose layout gave no chip index shows
    // chip 0, even if the copied source showed another.
    if (imageNode_ != nullptr && !chipIndexGiven_) {
        imageNode_->setChipIndex(0);
    }
}

GuiNode* ButtonComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ButtonComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ButtonComponentNode::copyFrom(const GuiNode& source)
{
    // Copying onto itself would lose the hit area, since collision_ is cleared below before the
    // source's pointer is read.
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const ButtonComponentNode* button = const_cast<GuiNode&>(source).asButtonComponent();
    if (button == nullptr) {
        return;
    }
    // Momentary state such as toggleDown_ and keyClicking_ is copied along with the settings.
    // decideRegistered_ must stay out: the copy has its own handler, which this copy does not put
    // in the event list, and unregister() relies on the flag to know that.
    actionParam_ = button->actionParam_;
    useToggle_ = button->useToggle_;
    toggleDown_ = button->toggleDown_;
    toggleLock_ = button->toggleLock_;
    enabled_ = button->enabled_;
    reclickAllowed_ = button->reclickAllowed_;
    hoverLookOff_ = button->hoverLookOff_;
    beepEnabled_ = button->beepEnabled_;
    pressedLookShown_ = button->pressedLookShown_;
    parameterOnBeep_ = button->parameterOnBeep_;
    animationOff_ = button->animationOff_;
    keyClicking_ = button->keyClicking_;
    pressOnHover_ = button->pressOnHover_;
    clickCancelled_ = button->clickCancelled_;
    hitAreaExpanded_ = button->hitAreaExpanded_;
    inOutWhenDisabled_ = button->inOutWhenDisabled_;
    chipIndexGiven_ = button->chipIndexGiven_;
    ownDimLook_ = button->ownDimLook_;
    dimApplied_ = button->dimApplied_;
    seNo_ = button->seNo_;
    labelVariant_ = button->labelVariant_;
    dimStrength_ = button->dimStrength_;

    // The children were rebuilt as clones: the named nodes are found again.
    collision_ = nullptr;
    if (button->collision_ != nullptr) {
        // The source's pointer cannot be shared, as it belongs to the source's tree. If no child
        // has the name, the button is left without a hit area and ensureCollision can make one.
        GuiNode* child = findChildByKey(button->collision_->getName());
        collision_ = child != nullptr ? child->asCollisionNode() : nullptr;
    }
    textNode_ = nullptr;
    if (button->textNode_ != nullptr) {
        const orlet::OlQID& name = button->textNode_->getName();
        textNode_ = findChildByKey(name);
        // A direct child with the name wins; the whole tree is searched only when there is none.
        if (textNode_ == nullptr) {
            textNode_ = findInTreeByKind7(name);
        }
    }
    if (button->imageNode_ != nullptr && imageNode_ == nullptr) {
        GuiNode* found = findInTreeByKind4(button->imageNode_->getName());
        imageNode_ = found != nullptr ? found->asImageNode() : nullptr;
        if (imageNode_ != nullptr) {
            imageNode_->setChipIndex(button->imageNode_->getChipIndex());
        }
    }
}

CollisionNode* ButtonComponentNode::ensureCollision(bool passThrough)
{
    // An existing hit area is returned unchanged, so passThrough counts only on the call that
    // creates it.
    if (collision_ != nullptr || getOwner() == nullptr) {
        return collision_;
    }
    // At the button's origin: a child is placed relative to its parent, so
    // the button's own position would move the hit area off the button.
    const Pair& size = getSize();
    // A 200 by 80 button at (50, 30) gets a hit area at (0, 0) of 200 by 80; passing (50, 30)
    // would put it at (100, 60) in the parent's space. The size is read once, here.
    CollisionNode* hit = getOwner()->createCollisionNode(this, 0.0f, 0.0f, size[0], size[1]);
    if (hit == nullptr) {
        return nullptr;
    }
    // copyFrom finds a clone's hit area by this name among the direct children, so both the name
    // and the append to this button matter.
    hit->setName(getLabel(GuiLabel::ButtonHit));
    hit->setTransparent(passThrough);
    hit->setComponent(this);
    appendChild(hit, false);
    collision_ = hit;
    return hit;
}

// --- Relayout ------------------------------------------------------------------

void ButtonComponentNode::onRelayoutDone()
{
    const GuiServices* manager = getGuiManager();
    if (manager != nullptr && manager->isBackKeyShortcut() && isBackKey()) {
        setBackKey(false);
        // The back key flag is traded for an input mask, but a mask that is already set wins.
        if (collision_->getInputMask() == 0) {
            collision_->setInputMask(0x80000000u);
        }
    }
    if (collision_ != nullptr) {
        collision_->addListener(this);
        collision_->setComponent(this);
        collision_->setButtonHitArea(true);
    }
    if (useToggle_) {
        if (!animationOff_) {
            playLook(toggleDown_ ? GuiLabel::OnStart : GuiLabel::Off);
        }
        // Sent at each relayout of a toggle, whether or not the state changed, so listeners must
        // accept repeats.
        tellListeners([this](IGuiButtonBehavior& listener) { listener.onButtonToggled(this, toggleDown_); });
    }
    // Registers with the timeline.
    ComponentNode::onRelayoutDone();
}

// --- Looks ---------------------------------------------------------------------

orlet::OlQID ButtonComponentNode::getStateLabel(GuiLabel label) const
{
    const orlet::OlQID id = getLabel(label);
    if (labelVariant_ == 0 || label == GuiLabel::OffStart) {
        return id;
    }
    // The format buffer is what layouts were made against: at most 14
    // characters survive.
    constexpr std::size_t kStateLabelLength = 14;
    std::string text = id.c_str();
    text += std::to_string(static_cast<int>(labelVariant_));
    // Variant 12 turns "on_start" into "on_start12". The cut takes the end, so the variant's
    // digits go first: labels of up to 11 characters have room for any variant (at most 255),
    // while a 13-character label keeps one digit, and variants 12 and 13 then give the same label.
    text.resize(std::min(text.size(), kStateLabelLength));
    return orlet::OlQID(text.c_str());
}

void ButtonComponentNode::playLook(GuiLabel label)
{
    if (!animationOff_) {
        playAnimation(getStateLabel(label));
    }
}

bool ButtonComponentNode::hasLook(GuiLabel label) const
{
    // Asks for the label with its variant: with variant 2, a timeline that has only the plain
    // "disable" counts as having no such look.
    return hasAnimationLabel(getStateLabel(label));
}

void ButtonComponentNode::onEndAnimation(IGuiNode* node, const orlet::OlQID& label)
{
    // A toggle is left out because its "on_start" look stands for the down state and must stay.
    // The label is compared using the current variant, so changing the variant while the animation
    // runs stops the match.
    if (!useToggle_ && !animationOff_ && label == getStateLabel(GuiLabel::OnStart)) {
        playLook(GuiLabel::Off);
    }
    ComponentNode::onEndAnimation(node, label);
}

void ButtonComponentNode::playOnLook()
{
    playLook(GuiLabel::OnStart);
}

void ButtonComponentNode::restoreOffLook()
{
    if (pressedLookShown_ && !animationOff_) {
        playLook(GuiLabel::Off);
    }
    // Cleared even with animation off, so a later call does not play "off" for a press that is
    // over.
    pressedLookShown_ = false;
}

// Does nothing on a button that is not a toggle. The look is played only on a change, but with
// notify set the listeners hear of each call, even one that repeats the state. The toggle lock is
// not consulted here.
void ButtonComponentNode::setToggleDown(bool down, bool notify)
{
    if (!useToggle_) {
        return;
    }
    if (!animationOff_ && down != toggleDown_) {
        playLook(down ? GuiLabel::OnStart : GuiLabel::Off);
    }
    // Stored before the listeners are told, so one that asks isToggleDown() gets the new state.
    toggleDown_ = down;
    if (notify) {
        tellListeners([this, down](IGuiButtonBehavior& listener) { listener.onButtonToggled(this, down); });
    }
}

void ButtonComponentNode::setToggleLock(bool lock)
{
    // A lock set on a plain button is dropped, so toggling has to be on first.
    if (useToggle_) {
        toggleLock_ = lock;
    }
}

void ButtonComponentNode::setEnabled(bool enabled)
{
    setButtonEnabled(enabled);
    ComponentNode::setEnabled(enabled);
}

// Stores the flag, then picks one look in order: none with animation off, the button's own
// dimming, the manager's dimming, and last the state labels. The two dimming branches return early
// and play no label.
void ButtonComponentNode::setButtonEnabled(bool enabled)
{
    enabled_ = enabled;
    if (animationOff_) {
        return;
    }
    if (ownDimLook_) {
        setDimmed(!enabled, dimStrength_);
        return;
    }
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->isDisabledDim()) {
        setDimmed(!enabled, manager->getDisabledDimStrength());
        return;
    }
    if (enabled) {
        // Only the fallback below sets dimApplied_, so a button that was disabled through its
        // "disable" label is not undimmed here.
        if (dimApplied_) {
            setDimmed(false, dimStrength_);
            dimApplied_ = false;
        }
        // A toggle that is down returns to its on look, not to "off".
        playLook(useToggle_ && toggleDown_ ? GuiLabel::OnStart : GuiLabel::Off);
        return;
    }
    if (!hasLook(GuiLabel::Disable)) {
        dimApplied_ = true;
        setDimmed(true, dimStrength_);
        return;
    }
    playLook(GuiLabel::Disable);
}

// Only stores the values; the look changes at the next setButtonEnabled. The strength also serves
// the fallback for a missing "disable" label, even when own is false.
void ButtonComponentNode::setDimLook(bool own, float strength)
{
    ownDimLook_ = own;
    dimStrength_ = strength;
}

} // namespace tvn::gui
