// A magnetic slider's life outside touch: construction and destruction,
// layout and copying, the relayout that gathers its children, the index with
// its label looks, the public face, the keys of event list 6 and the close
// start.
#include "MagneticSliderComponentNode.h"

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

MagneticSliderComponentNode::MagneticSliderComponentNode(GuiWidget* owner, GuiNode* parent)
    : ComponentNode(owner, parent)
{
}

MagneticSliderComponentNode::~MagneticSliderComponentNode()
{
    unregister();
    inputHandler_.leave();
}

void MagneticSliderComponentNode::unregister()
{
    if (knob_ != nullptr) {
        knob_->removeListener(this);
    }
    if (track_ != nullptr) {
        track_->removeListener(this);
    }
    for (CollisionNode* stop : stops_) {
        stop->removeListener(this);
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* MagneticSliderComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // The slider's own properties follow its Children.
    const std::uint32_t key = gutKey("ButtonName");
    const GutElement* buttonName = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    if (buttonName != nullptr) {
        const orlet::OlQID name = buttonName->getQID(isHashLongNames(), orlet::OlQID());
        if (!isZeroId(name)) {
            GuiNode* child = findChildByKey(name);
            knob_ = child != nullptr ? child->asButtonComponent() : nullptr;
        }
    }
    if (track_ == nullptr && getOwner() != nullptr) {
        // At the slider's origin: a child is placed relative to its parent.
        const Pair& size = getSize();
        if (CollisionNode* hit = getOwner()->createCollisionNode(this, 0.0f, 0.0f, size[0], size[1])) {
            prependChild(hit, false);
            track_ = hit;
        }
    }
    return stop;
}

GuiNode* MagneticSliderComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new MagneticSliderComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void MagneticSliderComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    unregister();
    ComponentNode::copyFrom(source);
    // The children were rebuilt as clones: the next relayout gathers the
    // track and the stops again; the knob is found by name.
    track_ = nullptr;
    stops_.clear();
    labels_.clear();
    knob_ = nullptr;
    // The cast is a query; it changes nothing.
    const MagneticSliderComponentNode* slider = const_cast<GuiNode&>(source).asMagneticSliderComponent();
    if (slider != nullptr && slider->knob_ != nullptr) {
        GuiNode* child = findChildByKey(slider->knob_->getName());
        knob_ = child != nullptr ? child->asButtonComponent() : nullptr;
    }
}

// --- Relayout ------------------------------------------------------------------

void MagneticSliderComponentNode::gatherChildren()
{
    // Emptied first: a relayout comes again with every resize and
    // orientation change, and each stop and label belongs in the lists once.
    stops_.clear();
    labels_.clear();
    track_ = nullptr;
    bool trackFound = false;
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        const bool named = !isZeroId(child->getName());
        if (!named && !trackFound) {
            trackFound = true;
            track_ = child->asCollisionNode();
        }
        if (CollisionNode* area = child->asCollisionNode(); area != nullptr && named) {
            stops_.push_back(area);
        } else if (child->getKind() == kKindNumberComponent) {
            labels_.push_back(child);
        } else if (ButtonComponentNode* button = child->asButtonComponent()) {
            if (CollisionNode* hit = button->getCollisionNode()) {
                hit->setInMagneticSlider(true);
            }
        }
    }
}

void MagneticSliderComponentNode::onRelayoutDone()
{
    gatherChildren();
    setIndex(0, true, true);
    if (!stops_.empty()) {
        minX_ = stopX(0);
        maxX_ = stopX(getStopCount() - 1);
    }
    // The lists ignore a listener they hold already.
    if (knob_ != nullptr) {
        knob_->addListener(this);
    }
    if (track_ != nullptr) {
        track_->addListener(this);
    }
    for (CollisionNode* stop : stops_) {
        stop->addListener(this);
    }
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->isSliderHold()) {
        for (CollisionNode* stop : stops_) {
            stop->setHoldWhenCovered(false);
        }
    }
    // Registers with the timeline, so that an animated hide of the slider
    // hears its "out_start" end and completes.
    ComponentNode::onRelayoutDone();
}

// --- The index -----------------------------------------------------------------

float MagneticSliderComponentNode::stopX(std::int32_t index) const
{
    return stops_[static_cast<std::size_t>(index)]->getPosition()[0];
}

void MagneticSliderComponentNode::setIndex(std::int32_t index, bool immediate, bool notify)
{
    if (!isStop(index)) {
        return;
    }
    const std::int32_t oldIndex = currentIndex_;
    currentIndex_ = index;
    if (knob_ != nullptr) {
        const Pair& at = stops_[static_cast<std::size_t>(index)]->getPosition();
        knob_->setPosition(at[0], at[1]);
    }
    if (index == oldIndex) {
        return;
    }
    playLabelLooks(oldIndex, immediate);
    if (notify) {
        tellListeners(
            [this, index](IGuiMagneticSliderBehavior& listener) { listener.onMagneticIndexChanged(this, index); });
    }
}

void MagneticSliderComponentNode::playLabelLooks(std::int32_t oldIndex, bool immediate)
{
    const orlet::OlQID select = getLabel(immediate ? GuiLabel::Select : GuiLabel::SelectStart);
    const orlet::OlQID off = getLabel(immediate ? GuiLabel::Off : GuiLabel::OffStart);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        NodeTimeLine* timeLine = labels_[i]->getTimeLine();
        if (timeLine == nullptr) {
            continue;
        }
        const auto label = static_cast<std::int32_t>(i);
        // The index is a stop here, so only the old label goes off.
        if (label == currentIndex_) {
            timeLine->play(select);
        } else if (label == oldIndex) {
            timeLine->play(off);
        }
    }
}

// --- Public face -----------------------------------------------------------------

void MagneticSliderComponentNode::setTouchFilter(bool on)
{
    if (knob_ != nullptr) {
        knob_->setTouchFilter(on);
    }
    for (CollisionNode* stop : stops_) {
        stop->setTouchFilter(on);
    }
}

IGuiButtonComponent* MagneticSliderComponentNode::getButton()
{
    return knob_ != nullptr ? knob_->asButtonFace() : nullptr;
}

IGuiCollisionNode* MagneticSliderComponentNode::getStop(std::int32_t index)
{
    return isStop(index) ? stops_[static_cast<std::size_t>(index)]->asCollisionFace() : nullptr;
}

CollisionNode* MagneticSliderComponentNode::knobCollision() const
{
    return knob_ != nullptr ? knob_->getCollisionNode() : nullptr;
}

// --- Keys and close start --------------------------------------------------------

void MagneticSliderComponentNode::enableInput(std::uint32_t flags)
{
    inputFlags_ = flags;
    inputHandler_.join(kEventList);
}

void MagneticSliderComponentNode::disableInput()
{
    inputHandler_.leave();
}

bool MagneticSliderComponentNode::onMagneticInput(GuiNode* element, std::uint32_t /*on*/, std::uint32_t /*trigger*/,
                                                  std::uint32_t repeat, std::uint32_t /*release*/)
{
    const GuiServices* manager = getGuiManager();
    if (!getSpareFlag2() || manager == nullptr) {
        return false;
    }
    if (repeat != 0) {
        bool taken = false;
        tellListeners([element, repeat, &taken](IGuiMagneticSliderBehavior& listener) {
            listener.onMagneticKeyRepeat(element, repeat, taken);
        });
        if (taken) {
            return true;
        }
    }
    const std::uint32_t prev = manager->getPrevInputMask(inputFlags_);
    const std::uint32_t next = manager->getNextInputMask(inputFlags_);
    std::int32_t index = currentIndex_;
    bool consumed = false;
    if ((repeat & prev) != 0) {
        consumed = true;
        if (index > 0) {
            --index;
        }
    } else if ((repeat & next) != 0) {
        consumed = true;
        if (index < getStopCount() - 1) {
            ++index;
        }
    }
    if (index != currentIndex_) {
        // The knob jumps; the labels animate.
        setIndex(index, false, true);
    }
    return consumed;
}

void MagneticSliderComponentNode::onCloseStartFirst()
{
    const GuiServices* manager = getGuiManager();
    CollisionNode* hit = knobCollision();
    if (manager != nullptr && !manager->isComponentLocked() && hit != nullptr && hit->isFocused()) {
        onButtonEnd(knob_);
    }
}

} // namespace tvn::gui
