// DialogComponentNode: loading, text, position change and copying. The
// layout itself is in DialogComponentNode_layout.cpp.
#include "DialogComponentNode.h"

#include <algorithm>
#include <cmath>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../node/TextNode.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// The layout keys of the named parts, in Part order.
constexpr const char* kDialogPartKeys[DialogComponentNode::kPartCount] = {
    "BackName",   "TextName",        "UpLeftMarginName",   "UpMarginName",   "UpRightMarginName",   "LeftMarginName",
    "MiddleName", "RightMarginName", "DownLeftMarginName", "DownMarginName", "DownRightMarginName",
};

// Truncated toward zero and held inside int32, so a wild layout cannot make
// the conversion undefined.
std::int32_t truncateDialogInt(float value)
{
    if (!(value == value)) {
        return 0;
    }
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -kMax, kMax));
}

// The direct child of `to` at the place `node` has among the children of
// `from`; null when `node` is not one of them.
GuiNode* dialogCounterpart(const GuiNode* node, const GuiNode& from, const GuiNode& to)
{
    GuiNode* copy = to.getFirstChild();
    for (const GuiNode* child = from.getFirstChild(); child != nullptr && copy != nullptr;
         child = child->getNextSibling(), copy = copy->getNextSibling()) {
        if (child == node) {
            return copy;
        }
    }
    return nullptr;
}

// What the source recorded of its nodes, recorded for the nodes at the same
// places in the copy, whose trees have the same shape.
template <class Placements>
void copyDialogPlacements(const GuiNode& from, const GuiNode& to, const Placements& source, Placements& target)
{
    if (auto found = source.find(&from); found != source.end()) {
        target.emplace(&to, found->second);
    }
    const GuiNode* copy = to.getFirstChild();
    for (const GuiNode* child = from.getFirstChild(); child != nullptr && copy != nullptr;
         child = child->getNextSibling(), copy = copy->getNextSibling()) {
        copyDialogPlacements(*child, *copy, source, target);
    }
}

} // namespace

const GutElement* DialogComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    GuiWidget* owner = getOwner();
    const bool hashLongNames = owner != nullptr && owner->isHashLongNames();
    for (std::size_t i = 0; i < kPartCount; ++i) {
        const GutElement* key = element.findChild(gutKey(kDialogPartKeys[i]));
        if (key == nullptr) {
            continue;
        }
        const orlet::OlQID id = key->getQID(hashLongNames, orlet::OlQID());
        if (!isZeroId(id)) {
            parts_[i] = findChildByKey(id);
        }
    }
    if (const GutElement* rate = element.findChild(gutKey("TextSizeWidthRate"))) {
        textWidthRate_ = rate->getFloat(0.0f);
    }
    if (const GutElement* rate = element.findChild(gutKey("TextSizeHeightRate"))) {
        textHeightRate_ = rate->getFloat(0.0f);
    }
    if (const GutElement* minimum = element.findChild(gutKey("DialogMinWidth"))) {
        minWidth_ = minimum->getInt(0);
    }
    if (const GutElement* minimum = element.findChild(gutKey("DialogMinHeight"))) {
        minHeight_ = minimum->getInt(0);
    }
    // The layout files spell the key this way.
    if (const GutElement* animate = element.findChild(gutKey("AnimationPositonChange"))) {
        animatePositionChange_ = animate->getBool(false);
    }
    basePosition_ = getPosition();
    if (owner != nullptr && owner->getServices() != nullptr && owner->getServices()->isPreviewMode()) {
        relayout();
    }
    return stop;
}

void DialogComponentNode::setText(const std::string& text)
{
    TextNode* target = textNode();
    if (target == nullptr) {
        return;
    }
    target->setText(text);
    relayout();
}

void DialogComponentNode::getPositionChange(std::int32_t& x, std::int32_t& y) const
{
    if (!animatePositionChange_) {
        return;
    }
    x = truncateDialogInt(positionChange_[0]);
    y = truncateDialogInt(positionChange_[1]);
}

GuiNode* DialogComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new DialogComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void DialogComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    // The children were rebuilt, so what was recorded of the old ones goes.
    layoutPlacements_.clear();
    // The casts are queries; the source is not changed.
    const auto* dialog = const_cast<GuiNode&>(source).asDialogComponent();
    if (dialog == nullptr) {
        return;
    }
    // A laid-out source's children are scaled already; the copy scales from
    // the same layout values.
    const GuiNode* copy = getFirstChild();
    for (const GuiNode* child = dialog->getFirstChild(); child != nullptr && copy != nullptr;
         child = child->getNextSibling(), copy = copy->getNextSibling()) {
        copyDialogPlacements(*child, *copy, dialog->layoutPlacements_, layoutPlacements_);
    }
    for (std::size_t i = 0; i < kPartCount; ++i) {
        parts_[i] = dialogCounterpart(dialog->parts_[i], *dialog, *this);
    }
    textWidthRate_ = dialog->textWidthRate_;
    textHeightRate_ = dialog->textHeightRate_;
    minWidth_ = dialog->minWidth_;
    minHeight_ = dialog->minHeight_;
    basePosition_ = dialog->basePosition_;
    baseCenter_ = dialog->baseCenter_;
    animatePositionChange_ = dialog->animatePositionChange_;
}

TextNode* DialogComponentNode::textNode() const
{
    GuiNode* text = parts_[static_cast<std::size_t>(Part::Text)];
    return text != nullptr ? text->asTextNode() : nullptr;
}

bool DialogComponentNode::isPart(const GuiNode* node) const
{
    return std::find(parts_.begin(), parts_.end(), node) != parts_.end();
}

} // namespace tvn::gui
