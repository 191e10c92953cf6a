// GuiWidget: life cycle, loading, set-up, the menu-state passes, update and
// drawing.
#include "tvn/gui/GuiWidget.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "../draw/GuiDrawTarget.h"
#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../component/GeneralComponentManager.h"
#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"
#include "GuiWidgetLayoutReader.h"
#include "GuiWidgetSection.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"
#include "../texture/ImageAssetList.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

// layerName_ stays empty when no layer is given or when it equals the name; getLayerName then
// falls back to the name.
GuiWidget::GuiWidget(const orlet::OlQID& name, const char* layerName) : name_(name), imageAssets_(new ImageAssetList())
{
    if (layerName != nullptr && std::strcmp(layerName, name_.c_str()) != 0) {
        layerName_ = layerName;
    }
}

GuiWidget::~GuiWidget()
{
    // The component files hand their shared trees on before any node goes.
    if (services_ != nullptr) {
        if (GeneralComponentManager* files = services_->getGeneralComponentManager()) {
            files->releaseWidget(this);
        }
    }
    imageAssets_.release();
    timeLine_.reset();
    frontNode_.reset();
    backNode_.reset();
    // A node that searches its widget while it goes finds no trees half
    // torn down.
    const std::int32_t rootCount = std::exchange(rootCount_, 0);
    for (std::int32_t i = 0; i < rootCount; ++i) {
        delete roots_[static_cast<std::size_t>(i)];
        roots_[static_cast<std::size_t>(i)] = nullptr;
    }
    // The array goes last, after the nodes it points to have been deleted one by one.
    roots_.reset();
}

// Has to come before load, which gets its layout reader from services_ and fails without it.
void GuiWidget::setManager(GuiManager* manager)
{
    manager_ = manager;
    services_ = servicesOf(manager);
    imageAssets_->setManager(services_);
}

// Returns false when there is no layout reader; by then the design size has already been applied,
// but no assets or nodes have been made.
bool GuiWidget::load(const GutElement& root, bool loadFlag)
{
    std::array<float, 2> design = transform_.getDesignSize();
    // The height counts only after the width, as a sibling that follows it.
    if (const GutElement* width = root.findChild(gutKey("ResolutionWidth"))) {
        // Without a ResolutionWidth both old values stay, even if a height is present. With a
        // width of 1920 and no height after it, only design[0] changes.
        design[0] = width->getFloat(0.0f);
        if (const GutElement* height = width->findNextSibling(gutKey("ResolutionHeight"))) {
            design[1] = height->getFloat(0.0f);
        }
    }
    const std::array<float, 2> aspect =
        services_ != nullptr ? services_->getBaseAspect() : std::array<float, 2>{16.0f, 9.0f};
    transform_.setDesignSize(design[0], design[1], aspect);

    GuiWidgetLayoutReader* loader = services_ != nullptr ? services_->getWidgetLayoutReader() : nullptr;
    if (loader == nullptr) {
        return false;
    }
    // The assets are read before the nodes, which look them up while they are being created.
    loader->loadImageAssets(root.findChild(gutKey("ImageAssets")), *this, loadFlag);
    timeLine_ = loader->createTimeLine(root.findChild(gutKey("TimeLine")), nullptr, nullptr, isHashLongNames());
    // rootCount_ is filled in by this call and bounds the loops over roots_.
    roots_ = loader->createWidgetNodes(root.findChild(gutKey("Widgets")), *this, rootCount_);
    // Nodes that asked for an asset defined later in the file look again.
    if (unresolvedAssets_) {
        for (std::int32_t i = 0; i < rootCount_; ++i) {
            roots_[static_cast<std::size_t>(i)]->broadcastLoaded();
        }
        unresolvedAssets_ = false;
    }
    return true;
}

// May be called again, for instance with another orientation: the back and front nodes are made at
// most once and afterwards only laid out anew. Passing false for withBack or withFront later does
// not remove a node that exists.
void GuiWidget::setup(std::int32_t orientation, bool withFront, bool withBack, bool backButtonPassThrough)
{
    orientation_ = orientation;
    // The screen fit comes first because the layouts below build on the transform.
    fitToScreen();
    if (timeLine_ != nullptr) {
        timeLine_->prepare();
    }
    const std::array<float, 2>& design = transform_.getDesignSize();
    // The back node holds one button over the whole design area, named and tagged from the label
    // table so that its action can be told apart from the layout's own buttons.
    if (backNode_ == nullptr && withBack) {
        backNode_.reset(createWidgetNode(0.0f, 0.0f, design[0], design[1]));
        backNode_->setName(getLabel(GuiLabel::BackWidget));
        backNode_->setTag(getLabel(GuiLabel::BackWidget));
        ButtonComponentNode* button =
            backNode_->addButtonChild(backButtonPassThrough, 0.0f, 0.0f, design[0], design[1]);
        button->setName(getLabel(GuiLabel::BackButton));
        button->setTag(getLabel(GuiLabel::BackButton));
        button->setActionParam(getLabel(GuiLabel::BackLabel));
    }
    if (backNode_ != nullptr) {
        backNode_->relayoutRecursive();
    }
    // The front node carries a single transparent collision area of the full design size.
    // frontCollision_ is a plain pointer into the tree that frontNode_ owns.
    if (frontNode_ == nullptr && withFront) {
        frontNode_.reset(createWidgetNode(0.0f, 0.0f, design[0], design[1]));
        frontNode_->setName(getLabel(GuiLabel::FrontWidget));
        frontCollision_ = frontNode_->addCollisionChild(0.0f, 0.0f, design[0], design[1]);
        frontCollision_->setTransparent(true);
        frontCollision_->setName(getLabel(GuiLabel::FrontCatcher));
    }
    if (frontNode_ != nullptr) {
        frontNode_->relayoutRecursive();
    }
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        roots_[static_cast<std::size_t>(i)]->relayoutRecursive();
    }
    // Forced with no time passing, so that a widget that is still hidden has its nodes updated
    // before it is first shown.
    update(0.0f, true);
}

void GuiWidget::fitToScreen()
{
    if (services_ != nullptr) {
        transform_.fitToScreen(orientation_, services_->getWidgetScreenValues());
    }
}

void GuiWidget::relayout(bool flag)
{
    fitToScreen();
    eachTopNode([flag](GuiNode& node) { node.refreshRecursive(flag); });
}

void GuiWidget::refreshTexts()
{
    eachTopNode([](GuiNode& node) { node.refreshTextRecursive(); });
}

// Touches the top nodes' time lines only; the widget's own timeLine_ is prepared in setup.
void GuiWidget::resetTimeLines()
{
    eachTopNode([](GuiNode& node) {
        if (NodeTimeLine* timeLine = node.getTimeLine()) {
            timeLine->prepare();
        }
    });
}

void GuiWidget::broadcastOpenStart()
{
    eachTopNode([](GuiNode& node) { node.broadcastOpenStart(); });
}

void GuiWidget::broadcastCloseStart()
{
    // Cleared before the nodes are told, so a node that asks during the pass sees the widget as no
    // longer open. opened_ is thus true from broadcastOpened until the next close start, not until
    // broadcastClosed.
    opened_ = false;
    eachTopNode([](GuiNode& node) { node.broadcastCloseStart(); });
}

void GuiWidget::broadcastOpened()
{
    opened_ = true;
    eachTopNode([](GuiNode& node) { node.broadcastOpened(); });
}

void GuiWidget::broadcastClosed()
{
    eachTopNode([](GuiNode& node) { node.broadcastClosed(); });
}

// Sorts upwards, and draw follows the same order: a root of priority 5 is drawn after, and so
// over, one of priority 1. std::sort promises no order between equal priorities, and a sort can
// change which root getRoot returns for an index.
void GuiWidget::sortRoots()
{
    WidgetNode** begin = roots_.get();
    std::sort(begin, begin + rootCount_,
              [](const WidgetNode* a, const WidgetNode* b) { return a->getPriority() < b->getPriority(); });
}

void GuiWidget::update(float dt, bool force)
{
    // A hidden widget stands still: its time lines do not advance, and a pending sort waits for
    // the next update that runs.
    if (!isShown() && !force) {
        return;
    }
    if (rootSortNeeded_) {
        sortRoots();
        rootSortNeeded_ = false;
    }
    if (timeLine_ != nullptr) {
        timeLine_->advance(dt);
    }
    transform_.update();
    // Three separate passes: the time lines of all trees have moved before the first preUpdate,
    // and all preUpdates are done before the first update. Merging them would let a node work with
    // values of the last frame from a tree visited later.
    eachTopNode([dt, force](GuiNode& node) { node.advanceTimeLineRecursive(dt, force); });
    eachTopNode([dt, force](GuiNode& node) { node.preUpdateRecursive(dt, force); });
    eachTopNode([dt, force](GuiNode& node) { node.updateRecursive(dt, force); });
    // Cleared only after the passes, so that the nodes can still see during them that the
    // transform has changed.
    transform_.clearDirty();
}

void GuiWidget::draw()
{
    if (!isShown() || transform_.getOpacity() <= 0.0f) {
        return;
    }
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    if (transform_.isClipped()) {
        const std::array<std::int32_t, 4>& clip = transform_.getClipRect();
        // The clip rectangle holds two corners while the scissor takes a size: {100, 50, 500, 350}
        // becomes a 400 by 300 area at (100, 50).
        queue.setScissor(true, clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
    } else {
        // Switched off explicitly, or a scissor set by a widget drawn earlier could still cut this
        // one.
        queue.setScissor(false, 0, 0, 0, 0);
    }
    if (backNode_ != nullptr) {
        backNode_->drawRecursive();
    }
    // With perspective and shadow both on, every root casts its shadow; otherwise only the roots
    // with an active shadow of their own do.
    const bool wholeShadow = transform_.hasPerspective() && transform_.hasShadow();
    // All shadows are drawn before the first root, so that no root's shadow falls on top of
    // another root.
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        WidgetNode* root = roots_[static_cast<std::size_t>(i)];
        if (wholeShadow || root->hasActiveShadow()) {
            root->drawShadowRecursive();
        }
    }
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        roots_[static_cast<std::size_t>(i)]->drawRecursive();
    }
    // Overlays wait until all roots are drawn, so a root of low priority can still show its
    // overlay above the others. Only the front node comes later.
    for (std::int32_t i = 0; i < rootCount_; ++i) {
        roots_[static_cast<std::size_t>(i)]->drawOverlayRecursive();
    }
    if (frontNode_ != nullptr) {
        frontNode_->drawRecursive();
    }
}

bool GuiWidget::isShown() const
{
    return shown_ && (services_ == nullptr || services_->areWidgetsShown());
}

GuiMenu* GuiWidget::getMenu() const
{
    return section_ != nullptr ? section_->getMenu() : nullptr;
}

// Needs a section: a widget without one is not current, whereas isVisibleInMenu counts it as
// visible.
bool GuiWidget::isCurrentSection() const
{
    return isShown() && section_ != nullptr && section_->isCurrent();
}

bool GuiWidget::isVisibleInMenu() const
{
    return isShown() && (section_ == nullptr || section_->isCurrent());
}

bool GuiWidget::isSmooth() const
{
    return section_ != nullptr && section_->isSmooth();
}

std::int32_t GuiWidget::getSectionKind() const
{
    return section_ != nullptr ? section_->getKind() : 0;
}

orlet::OlQID GuiWidget::getMenuName() const
{
    return section_ != nullptr ? section_->getMenuName() : orlet::OlQID();
}

// A widget outside any section has no menu to block it, so its input counts as enabled.
bool GuiWidget::isMenuInputEnabled() const
{
    return section_ == nullptr || section_->isMenuInputEnabled();
}

std::string GuiWidget::getLayerName() const
{
    return layerName_.empty() ? std::string(name_.c_str()) : layerName_;
}

void GuiWidget::setFlags(bool clear, std::uint32_t bits)
{
    // The flag says clear, not set: with flags_ at 33, setFlags(true, 32) leaves 1, and
    // setFlags(false, 32) brings back 33.
    flags_ = clear ? (flags_ & ~bits) : (flags_ | bits);
}

WidgetNode* GuiWidget::getRoot(std::int32_t index) const
{
    // Null for an index out of range, and for any index while the destructor deletes the roots,
    // since rootCount_ is 0 by then.
    return index >= 0 && index < rootCount_ ? roots_[static_cast<std::size_t>(index)] : nullptr;
}

bool GuiWidget::isHashLongNames() const
{
    return services_ != nullptr && services_->isHashLongNames();
}

// Uses the same hashing choice as the time line made in load, so that ids read from either place
// can match.
orlet::OlQID GuiWidget::readQID(const GutElement& element) const
{
    return element.getQID(isHashLongNames(), orlet::OlQID());
}

orlet::OlQID GuiWidget::getLabel(GuiLabel label) const
{
    if (services_ != nullptr) {
        return services_->getLabelTable().get(label);
    }
    // Without a manager the ids are made as a manager that does not hash
    // long names would make them.
    static const GuiLabelTable kPlainLabels(false);
    // The table is built on the first such call and shared by the widgets without services. Its
    // false matches what isHashLongNames returns for them.
    return kPlainLabels.get(label);
}

} // namespace tvn::gui
