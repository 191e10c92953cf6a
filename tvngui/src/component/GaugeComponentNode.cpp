// A gauge's life outside its values: layout and copying, the fronts and the
// relayout that measures them, and the look of enabling.
#include "GaugeComponentNode.h"

#include "GaugeComponentNodeData.h"
#include "tvn/gui/GuiServices.h"
#include "../node/ImageNode.h"
#include "../node/NineGridNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// The last nine-grid among the direct children of `component`.
NineGridNode* lastNineGridChildOf(const GuiNode& component)
{
    // The walk does not stop at the first match, so a later sibling replaces an earlier one; null
    // when there is none.
    NineGridNode* last = nullptr;
    for (GuiNode* child = component.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (NineGridNode* grid = child->asNineGridNode()) {
            last = grid;
        }
    }
    return last;
}

// The first node named `name` below `root` (the root itself excluded, so a
// gauge never becomes its own front), depth first.
GuiNode* findBelowGauge(const GuiNode& root, const orlet::OlQID& name)
{
    // Searches each child's whole tree before going on to the next sibling, so with duplicate
    // names the earliest in that order wins.
    for (GuiNode* child = root.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (GuiNode* found = child->findInTreeByKey(name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

GaugeComponentNode::GaugeComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

GaugeComponentNode::~GaugeComponentNode() = default;

// --- Layout ----------------------------------------------------------------------

const GutElement* GaugeComponentNode::loadLayout(const GutElement& element)
{
    // The base class goes first because the element it stopped at is where the search for the
    // gauge's own properties begins. That same element is returned, and the last argument tells a
    // first load (0) from a reload (1).
    const GutElement* stop = ComponentNode::loadLayout(element);
    applyProperties(element, stop, 0);
    return stop;
}

const GutElement* GaugeComponentNode::reloadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::reloadLayout(element);
    applyProperties(element, stop, 1);
    return stop;
}

// Finds the first gauge property, lets the manager's gauge data apply the properties to this
// gauge, and then settles which front is kept. The last step relies on useMask_ and the fronts
// being up to date by then.
void GaugeComponentNode::applyProperties(const GutElement& element, const GutElement* stop, std::int32_t pass)
{
    // The gauge's own properties start at "FrontName"; what comes before it
    // is not read, so a layout must put FrontName first.
    const std::uint32_t key = gutKey("FrontName");
    // When the base class returned no stopping element, the search starts among the element's
    // children instead.
    const GutElement* first = stop != nullptr ? stop->findNextSibling(key) : element.findChild(key);
    const GuiServices* manager = getGuiManager();
    // Leaving here also skips the choice of front below, so the fronts and the mask setting stay
    // as they were.
    if (first == nullptr || manager == nullptr || manager->getGaugeNodeData() == nullptr) {
        return;
    }
    GaugeProperty target{*this, pass};
    manager->getGaugeNodeData()->apply(first, target);
    // With a mask the component is narrowed and cuts the nine-grid inside
    // it; without one the nine-grid is narrowed itself.
    if (!useMask_) {
        // onRelayoutDone and updateFront fall back to the component when there is no nine-grid, so
        // dropping it here keeps the component from being narrowed.
        componentFront_ = nullptr;
    } else if (componentFront_ != nullptr) {
        componentFront_->setChildMask(true);
        // updateFront tries the nine-grid first, so it has to be cleared for the component to be
        // the one narrowed. With a mask but no component front, the nine-grid is kept.
        nineGridFront_ = nullptr;
    }
}

// Looks among the children with findChildByKey, where setFront searches the whole tree below. The
// nine-grid front is cleared even for a zero or unknown name; the component and image fronts
// change only when a child of their kind is found.
void GaugeComponentNode::takeFrontChild(const orlet::OlQID& name)
{
    nineGridFront_ = nullptr;
    if (isZeroId(name)) {
        return;
    }
    GuiNode* child = findChildByKey(name);
    if (child == nullptr) {
        return;
    }
    if (NineGridNode* grid = child->asNineGridNode()) {
        nineGridFront_ = grid;
    } else if (ComponentNode* component = child->asComponentNode()) {
        componentFront_ = component;
        component->setChildMask(true);
        // Both the component and the nine-grid inside it are remembered here; the mask test at the
        // end of applyProperties then drops one of them.
        nineGridFront_ = lastNineGridChildOf(*component);
    } else if (ImageNode* image = child->asImageNode()) {
        imageFront_ = image;
    }
}

// --- Copying ---------------------------------------------------------------------

GuiNode* GaugeComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new GaugeComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void GaugeComponentNode::copyFrom(const GuiNode& source)
{
    // copyFronts clears the fronts before it reads the source's, so a gauge copied from itself
    // would lose them.
    if (&source == this) {
        return;
    }
    // Has to come before copyFronts, which looks for the fronts among this gauge's own nodes.
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    if (const GaugeComponentNode* gauge = const_cast<GuiNode&>(source).asGaugeComponent()) {
        defaultMax_ = gauge->defaultMax_;
        defaultMin_ = gauge->defaultMin_;
        defaultValue_ = gauge->defaultValue_;
        effectTime_ = gauge->effectTime_;
        effectType_ = gauge->effectType_;
        min_ = gauge->min_;
        max_ = gauge->max_;
        useMask_ = gauge->useMask_;
        copyFronts(*gauge);
    }
    // A copy still on the untouched range takes the layout's default range.
    if (min_ == 0.0f && max_ == 1.0f && (min_ != defaultMin_ || max_ != defaultMax_)) {
        // Runs after the fields are copied, so it judges the source's range: 0 to 1 with defaults
        // of 0 to 100 becomes 0 to 100, while a source already set to 20 to 50 keeps that. The
        // exact comparison works because these are assigned values, not computed ones.
        setRange(defaultMin_, defaultMax_);
    }
}

// The source's pointers lead into the source's tree, so each front is found again by name below
// this gauge. A name that is missing, or whose first match is of another kind, leaves that front
// null.
void GaugeComponentNode::copyFronts(const GaugeComponentNode& source)
{
    nineGridFront_ = nullptr;
    componentFront_ = nullptr;
    imageFront_ = nullptr;
    if (source.nineGridFront_ != nullptr) {
        if (GuiNode* found = findBelowGauge(*this, source.nineGridFront_->getName())) {
            nineGridFront_ = found->asNineGridNode();
        }
    }
    if (source.componentFront_ != nullptr) {
        if (GuiNode* found = findBelowGauge(*this, source.componentFront_->getName())) {
            componentFront_ = found->asComponentNode();
        }
        if (componentFront_ != nullptr) {
            componentFront_->setChildMask(true);
        }
    }
    if (source.imageFront_ != nullptr) {
        if (GuiNode* found = findBelowGauge(*this, source.imageFront_->getName())) {
            imageFront_ = found->asImageNode();
        }
        if (imageFront_ != nullptr) {
            // The flag decides which branch updateFront takes for an image, so the copy must agree
            // with the source.
            imageFront_->setRadial(source.imageFront_->isRadial());
        }
    }
}

// --- Fronts ----------------------------------------------------------------------

void GaugeComponentNode::setFront(const orlet::OlQID& name)
{
    if (isZeroId(name)) {
        return;
    }
    const auto isNamed = [&name](const GuiNode* node) { return node != nullptr && node->getName() == name; };
    // A node that is already a front is left alone: nothing is hidden, shown or resized.
    if (isNamed(nineGridFront_) || isNamed(componentFront_) || isNamed(imageFront_)) {
        return;
    }
    GuiNode* found = findBelowGauge(*this, name);
    if (found == nullptr) {
        return;
    }
    // Only the front of the same kind as the found node gives way and is hidden; the fronts of the
    // other two kinds stay set.
    GuiNode* replaced = nullptr;
    if (NineGridNode* grid = found->asNineGridNode()) {
        replaced = nineGridFront_;
        nineGridFront_ = grid;
    } else if (ComponentNode* component = found->asComponentNode()) {
        replaced = componentFront_;
        componentFront_ = component;
    } else if (ImageNode* image = found->asImageNode()) {
        replaced = imageFront_;
        imageFront_ = image;
    } else {
        // A node of any other kind cannot be a front; leaving here keeps the current one visible.
        return;
    }
    if (replaced != nullptr) {
        replaced->hide(true);
    }
    found->show(true);
    // Brings the new front to the gauge's current fraction at once, without waiting for the next
    // change of value.
    updateFront();
}

// Narrows a single front, tried in the order nine-grid, component, image, from fraction_ and the
// full width that onRelayoutDone measured. Heights are kept.
void GaugeComponentNode::updateFront()
{
    const bool empty = fraction_ <= kEmptyFraction;
    if (nineGridFront_ != nullptr) {
        const NineGridNode::RectOffset& offset = nineGridFront_->getRectOffset();
        const float borders = static_cast<float>(offset[0]) + static_cast<float>(offset[2]);
        // Only the part between the borders scales, so the borders are not squeezed. With a full
        // width of 200 and borders of 10 and 10, a fraction of 0.5 gives 20 + 180 * 0.5 = 110, and
        // 1 gives 200. An empty gauge gets 0, as the borders alone would still show 20.
        const float width = empty ? 0.0f : borders + (fullWidth_ - borders) * fraction_;
        nineGridFront_->setSize(width, nineGridFront_->getSize()[1]);
        return;
    }
    if (componentFront_ != nullptr) {
        // No borders to allow for here: the component cuts its children, so half of 200 is simply
        // 100.
        componentFront_->setSize(empty ? 0.0f : fraction_ * fullWidth_, componentFront_->getSize()[1]);
        return;
    }
    if (imageFront_ == nullptr) {
        return;
    }
    if (imageFront_->isRadial()) {
        // A radial image keeps its node size and region; the fraction goes in as it is, without
        // the cut to 0 for a nearly empty gauge.
        imageFront_->setRadialRatio(fraction_);
        return;
    }
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    imageFront_->getImageSize(imageWidth, imageHeight);
    // Node and region shrink together, so the picture is cut, not squeezed.
    const float regionWidth = empty ? 0.0f : static_cast<float>(static_cast<std::int32_t>(imageWidth * fraction_));
    // The node shrinks from the full width and the region from the picture's own width, which may
    // differ. At a fraction of 0.3 a node of 200 becomes 60 wide, and a picture of 64 shows 19,
    // truncated from 19.2.
    imageFront_->setSize(empty ? 0.0f : fraction_ * fullWidth_, imageFront_->getSize()[1]);
    imageFront_->setRegion(0.0f, 0.0f, regionWidth, static_cast<float>(imageHeight));
}

// --- Relayout and enabling ---------------------------------------------------------

void GaugeComponentNode::onRelayoutDone()
{
    // Stays 0 when there is no front. The order of the tests below must match updateFront, so that
    // the width measured is that of the front it narrows.
    fullWidth_ = 0.0f;
    if (nineGridFront_ != nullptr) {
        fullWidth_ = nineGridFront_->getSize()[0];
    } else if (componentFront_ != nullptr) {
        fullWidth_ = componentFront_->getSize()[0];
    } else if (imageFront_ != nullptr) {
        imageFront_->setImageAspect(false);
        fullWidth_ = imageFront_->getSize()[0];
    }
    // Called last, so that whatever the base class does here already finds the new full width.
    ComponentNode::onRelayoutDone();
}

void GaugeComponentNode::setEnabled(bool enabled)
{
    // Enabling plays the Off label and disabling the Disable one. The animation is asked for
    // before the base class changes the enabled state.
    playAnimation(getLabel(enabled ? GuiLabel::Off : GuiLabel::Disable));
    ComponentNode::setEnabled(enabled);
}

} // namespace tvn::gui
