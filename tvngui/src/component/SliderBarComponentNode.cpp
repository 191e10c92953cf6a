// A slider's life outside input: construction and destruction, layout and
// copying, the relayout that makes it live, its public face and the
// placement of the knob.
#include "SliderBarComponentNode.h"

#include <algorithm>

#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "GaugeComponentNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// The slider's own properties follow the base's stop element in any order.
const GutElement* sliderProperty(const GutElement& element, const GutElement* stop, const char* key)
{
    // The property codes are looked up from where the base's parsing stopped; when the base
    // returns null, the search covers the element's children from the start.
    const std::uint32_t code = gutKey(key);
    return stop != nullptr ? stop->findNextSibling(code) : element.findChild(code);
}

// Looks a child up by name and then asks it for the wanted face through a pointer to member
// function. The result is null both when no child has the name and when the child is of another
// kind, so callers need only one check.
template <class Node>
Node* childOfKind(const GuiNode& parent, const orlet::OlQID& name, Node* (GuiNode::*cast)())
{
    GuiNode* child = parent.findChildByKey(name);
    return child != nullptr ? (child->*cast)() : nullptr;
}

// Depth first through the whole subtree. Collision nodes are descended into as well, and `node`
// itself is left as it is.
void switchOffHoldBelow(GuiNode& node)
{
    for (GuiNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (CollisionNode* hit = child->asCollisionNode()) {
            hit->setHoldWhenCovered(false);
        }
        switchOffHoldBelow(*child);
    }
}

} // namespace

SliderBarComponentNode::SliderBarComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

SliderBarComponentNode::~SliderBarComponentNode()
{
    unregister();
}

void SliderBarComponentNode::unregister()
{
    // The children outlive this body: the child list goes with the base.
    inputHandler_.leave();
    if (track_ != nullptr) {
        track_->removeListener(this);
    }
    if (gauge_ != nullptr) {
        gauge_->removeListener(this);
    }
    if (knob_ != nullptr) {
        knob_->removeListener(this);
    }
}

// --- Layout and copying --------------------------------------------------------

const GutElement* SliderBarComponentNode::loadLayout(const GutElement& element)
{
    // The base goes first: the property lookups below continue from the stop element it returns.
    const GutElement* stop = ComponentNode::loadLayout(element);
    if (const GutElement* property = sliderProperty(element, stop, "ButtonName")) {
        const orlet::OlQID name = property->getQID(isHashLongNames(), orlet::OlQID());
        // An empty name leaves the pointer as it was, whereas a name that finds no button sets it
        // to null.
        if (!isZeroId(name)) {
            knob_ = childOfKind(*this, name, &GuiNode::asButtonComponent);
        }
    }
    if (const GutElement* property = sliderProperty(element, stop, "GaugeName")) {
        const orlet::OlQID name = property->getQID(isHashLongNames(), orlet::OlQID());
        if (!isZeroId(name)) {
            gauge_ = childOfKind(*this, name, &GuiNode::asGaugeComponent);
        }
    }
    readDefaultRange(element, stop);
    // This comes after the gauge lookup because the track takes its height from the gauge. A track
    // that already exists is kept, so a second load does not add another.
    if (track_ == nullptr && gauge_ != nullptr) {
        makeTrack();
    }
    return stop;
}

const GutElement* SliderBarComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    readDefaultRange(element, stop);
    return stop;
}

// A missing property leaves its bound as it stands, 1 and 0 on a new slider. The bounds are only
// stored here; resetRange hands them to the gauge.
void SliderBarComponentNode::readDefaultRange(const GutElement& element, const GutElement* stop)
{
    if (const GutElement* property = sliderProperty(element, stop, "DefaultMax")) {
        defaultMax_ = property->getFloat(defaultMax_);
    }
    if (const GutElement* property = sliderProperty(element, stop, "DefaultMin")) {
        defaultMin_ = property->getFloat(defaultMin_);
    }
}

void SliderBarComponentNode::makeTrack()
{
    if (getOwner() == nullptr) {
        return;
    }
    // At the slider's origin, as wide as the slider and as high as the gauge.
    CollisionNode* hit = getOwner()->createCollisionNode(this, 0.0f, 0.0f, getSize()[0], gauge_->getSize()[1]);
    if (hit == nullptr) {
        return;
    }
    // The name is what copyFrom uses to find the track again among the cloned children.
    hit->setName(getLabel(GuiLabel::SliderHit));
    prependChild(hit, false);
    track_ = hit;
}

GuiNode* SliderBarComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new SliderBarComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void SliderBarComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    // This must run before the lookups below, which search the new children and not the ones held
    // before the copy.
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const SliderBarComponentNode* slider = const_cast<GuiNode&>(source).asSliderBarComponent();
    if (slider == nullptr) {
        return;
    }
    // The children were rebuilt as clones: the named nodes are found again.
    gauge_ =
        slider->gauge_ != nullptr ? childOfKind(*this, slider->gauge_->getName(), &GuiNode::asGaugeComponent) : nullptr;
    knob_ =
        slider->knob_ != nullptr ? childOfKind(*this, slider->knob_->getName(), &GuiNode::asButtonComponent) : nullptr;
    track_ =
        slider->track_ != nullptr ? childOfKind(*this, slider->track_->getName(), &GuiNode::asCollisionNode) : nullptr;
}

// --- Relayout and the menu's close -----------------------------------------------

void SliderBarComponentNode::onRelayoutDone()
{
    // Registration waits until relayout because loadLayout and copyFrom both set these pointers;
    // doing it here serves loaded and cloned sliders alike. The destructor undoes it through
    // unregister.
    if (track_ != nullptr) {
        track_->addListener(this);
    }
    if (knob_ != nullptr) {
        knob_->addListener(this);
        if (CollisionNode* hit = knobHit()) {
            hit->setInSlider(true);
        }
    }
    if (gauge_ != nullptr) {
        gauge_->addListener(this);
    }
    if (const GuiServices* manager = getGuiManager(); manager != nullptr && manager->isSliderHold()) {
        switchOffHoldBelow(*this);
    }
    ComponentNode::onRelayoutDone();
}

void SliderBarComponentNode::onCloseStartFirst()
{
    const GuiServices* manager = getGuiManager();
    CollisionNode* hit = knobHit();
    if (manager != nullptr && !manager->isComponentLocked() && hit != nullptr && hit->isFocused()) {
        hit->setFocusRemembered(false, true);
    }
}

// --- The public face -------------------------------------------------------------

void SliderBarComponentNode::setRange(float min, float max)
{
    // The gauge takes the range as given, but the step unit follows only when max lies above min.
    // A range of 10 to 60 gives 1 / 50 = 0.02; an empty or reversed range keeps the previous unit
    // and avoids a division by zero.
    if (gauge_ != nullptr) {
        gauge_->setRange(min, max);
    }
    if (max - min > 0.0f) {
        unit_ = 1.0f / (max - min);
    }
}

void SliderBarComponentNode::resetRange()
{
    // A default range of no width keeps the step: its reciprocal would make
    // key steps jump or give no number at all.
    setRange(defaultMin_, defaultMax_);
}

// The slider stores no value of its own, so without a gauge the call has no effect. The gauge must
// be set first, since placeKnob reads the fraction back from it.
void SliderBarComponentNode::setValue(float value)
{
    if (gauge_ != nullptr) {
        gauge_->setValue(value);
    }
    placeKnob();
}

void SliderBarComponentNode::setFraction(float fraction)
{
    if (gauge_ != nullptr) {
        gauge_->setFraction(fraction);
    }
    placeKnob();
}

void SliderBarComponentNode::setEnabled(bool enabled)
{
    if (knob_ != nullptr) {
        knob_->setEnabled(enabled);
    }
    if (gauge_ != nullptr) {
        gauge_->setEnabled(enabled);
    }
    if (track_ != nullptr) {
        track_->setEnabled(enabled);
    }
}

void SliderBarComponentNode::setTouchFilter(bool on)
{
    if (knob_ != nullptr) {
        knob_->setTouchFilter(on);
    }
    if (track_ != nullptr) {
        track_->setTouchFilter(on);
    }
}

IGuiButtonComponent* SliderBarComponentNode::getButton()
{
    return knob_;
}

IGuiGaugeComponent* SliderBarComponentNode::getGauge()
{
    return gauge_;
}

// --- Knob placement --------------------------------------------------------------

CollisionNode* SliderBarComponentNode::knobHit() const
{
    return knob_ != nullptr ? knob_->getCollisionNode() : nullptr;
}

// In the slider's own units, not screen pixels: a slider 300 wide with a knob 40 wide gives 260.
// The knob is not checked here, so callers must do that first. A knob wider than the slider makes
// the result negative.
float SliderBarComponentNode::travel() const
{
    return getSize()[0] - knob_->getSize()[0];
}

float SliderBarComponentNode::getKnobOffset(float delta) const
{
    if (knob_ == nullptr || gauge_ == nullptr) {
        return 0.0f;
    }
    // Clamping the sum keeps a step past either end on the track: 0.95 plus 0.1 counts as 1.
    const float fraction = std::clamp(gauge_->getFraction() + delta, 0.0f, 1.0f);
    // The matrix entry scales the local distance to the screen. With a travel of 260, a fraction
    // of 0.6 and a scale of 2, the offset is 312.
    return travel() * fraction * knob_->getWorldMatrix().at(0, 0);
}

void SliderBarComponentNode::placeKnob()
{
    if (knob_ == nullptr || gauge_ == nullptr) {
        return;
    }
    // Only x follows the gauge, and the knob's own y is kept. A travel of 260 at fraction 0.25
    // puts the left edge at 65.
    knob_->setPosition(travel() * gauge_->getFraction(), knob_->getPosition()[1]);
}

// The reverse of placeKnob: the position decides the fraction. `x` counts from the slider's left
// edge, and `offset` moves the result to its place in the world.
void SliderBarComponentNode::moveKnobTo(float x, float offset)
{
    if (knob_ == nullptr) {
        return;
    }
    // Screen extents are used here, not the local sizes travel() works with, because `x` is in
    // screen pixels.
    const float knobWidth = knob_->getScreenExtent()[0];
    const float screenTravel = getScreenExtent()[0] - knobWidth;
    // Half the knob's width is taken off so that its centre lands on `x`. With a slider 600 wide
    // and a knob 80 wide, x = 300 gives left 260 of 520, a fraction of 0.5, while x = 20 is held
    // at 0. The inner max is needed because std::clamp is undefined when the upper bound is below
    // the lower one.
    const float left = std::clamp(x - knobWidth * 0.5f, 0.0f, std::max(screenTravel, 0.0f));
    knob_->setWorldPosition(left + offset, knob_->getScreenBounds()[1]);
    // The gauge is set directly, since the slider's own setFraction would place the knob a second
    // time.
    if (gauge_ != nullptr) {
        // A knob as wide as the slider has nowhere to go: the gauge shows
        // the start rather than no number.
        gauge_->setFraction(screenTravel > 0.0f ? left / screenTravel : 0.0f);
    }
}

} // namespace tvn::gui
