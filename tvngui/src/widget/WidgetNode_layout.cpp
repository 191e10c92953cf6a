// A widget node's layout: its timeline, its component list, its style and
// perspective properties, then its children.
#include <cstring>

#include "orlet/OlLogger.h"
#include "../component/ComponentNode.h"
#include "../component/ComponentNodeFactory.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"
#include "WidgetPerspective.h"

namespace tvn::gui {
namespace {

// The widget's own properties follow the base properties' stop element.
const GutElement* findProperty(const GutElement* stop, const char* name)
{
    // The search starts behind the stop element, so a property placed before it is not seen.
    // Without a stop element every property counts as absent.
    return stop != nullptr ? stop->findNextSibling(gutKey(name)) : nullptr;
}

} // namespace

// The order matters: the base properties give the stop element that all later searches start from,
// and the perspective record and children must be complete before the render target is decided on.
const GutElement* WidgetNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    // Every widget node has a timeline: its show and hide labels and its
    // styles' end run through it.
    if (getTimeLine() == nullptr) {
        setTimeLine(std::make_unique<NodeTimeLine>());
        NodeTimeLine* inherited = getInheritedTimeLine();
        // Loaded without an element, so it starts with no layout data. It runs on the inherited
        // timeline's clock, or on itself when there is none above.
        getTimeLine()->load(this, nullptr, inherited != nullptr ? inherited : getTimeLine(), isHashLongNames());
    }
    if (const GutElement* list = findProperty(stop, "Components")) {
        loadComponents(*list);
    }
    if (const GutElement* style = findProperty(stop, "Style")) {
        style_ = style->getShowHideStyle(0);
    }
    if (const GutElement* type = findProperty(stop, "ShowHideType")) {
        showHideType_ = type->getTransitionType(0);
    }
    if (const GutElement* anchorMode = findProperty(stop, "AnchorMode")) {
        setAnchorMode(anchorMode->getBool(false));
    }
    if (const GutElement* noAspect = findProperty(stop, "NoAspect")) {
        setNoAspect(noAspect->getBool(false));
    }
    loadPerspective(stop);
    GuiServices* manager = getGuiManager();
    // Children are generated only with both a stop element and a factory; otherwise the node keeps
    // its own properties and gets no children from the layout.
    if (stop != nullptr && manager != nullptr && manager->getComponentFactory() != nullptr) {
        manager->getComponentFactory()->generateChildren(*stop, *this);
    }
    // Has to follow the generation of the children, because the mask test looks through the
    // finished tree. copyFrom makes the same decision for a copy.
    perspectiveOn_ = perspective_ != nullptr && perspective_->isActive();
    if (perspectiveOn_ && hasChildMaskInTree()) {
        setUpRenderTarget();
    }
    return stop;
}

void WidgetNode::loadComponents(const GutElement& list)
{
    GuiServices* manager = getGuiManager();
    ComponentNodeFactory* factory = manager != nullptr ? manager->getComponentFactory() : nullptr;
    // Without a factory no entry can be turned into a node, so the component list stays empty.
    if (factory == nullptr) {
        return;
    }
    auto generate = [&](const char* type, const GutElement& entry) {
        return factory->generateElement(type, entry, getOwner(), this);
    };
    auto add = [this](GuiNode* node) {
        // Components of a widget node live in its list, not among its
        // children. Only components are listed; anything else is dropped.
        node->clearParentLink();
        // The factory can return other node kinds than components. Such a node has just lost its
        // parent link, so it is deleted here as nothing else would free it.
        ComponentNode* component = node->asComponentNode();
        if (component == nullptr) {
            delete node;
            return;
        }
        registerComponent(component);
    };
    for (const GutElement* entry = list.getFirstChild(); entry != nullptr; entry = entry->getNextSibling()) {
        // The first attribute that yields a node decides the component's
        // type; a later one would only make a node with the same label,
        // which the list refuses.
        GuiNode* node = nullptr;
        // Traced for an entry Foo whose one attribute is xsi:type='Bar': Bar is tried, a failure
        // is logged, and a plain ComponentNode is tried in its place. With another attribute ahead
        // of xsi:type, Foo is tried first, and xsi:type is read only if that and the plain
        // component both fail.
        for (const GutAttribute* attribute = entry->getAttributes(); attribute != nullptr && node == nullptr;
             attribute = attribute->getNext()) {
            if (std::strcmp(attribute->getName(), "xmlns:xsi") == 0) {
                continue;
            }
            if (std::strcmp(attribute->getName(), "xsi:type") == 0) {
                node = generate(attribute->getValue(), *entry);
                if (node == nullptr) {
                    orlet::OlLogger::error("未解決のアトリビュート : <%s %s='%s'>", entry->getName(),
                                           attribute->getName(), attribute->getValue());
                }
            } else {
                node = generate(entry->getName(), *entry);
            }
            if (node == nullptr) {
                node = generate("ComponentNode", *entry);
            }
        }
        // Reached when the attributes gave no node, for instance when there are none or only
        // xmlns:xsi. The element name is the last attempt and has no ComponentNode fallback, so an
        // unknown name adds nothing.
        if (node == nullptr) {
            node = generate(entry->getName(), *entry);
        }
        if (node != nullptr) {
            add(node);
        }
    }
}

void WidgetNode::loadPerspective(const GutElement* stop)
{
    // Makes the record on first use, so a node without any of the four properties below keeps a
    // null perspective_ and leaves early.
    auto record = [this]() -> WidgetPerspective& {
        if (perspective_ == nullptr) {
            perspective_ = std::make_unique<WidgetPerspective>(this);
        }
        return *perspective_;
    };
    if (const GutElement* value = findProperty(stop, "PAimAlignment")) {
        record().aimAlignment = value->getAnchor(WidgetPerspective::kCenterMiddle);
    }
    if (const GutElement* value = findProperty(stop, "PAim")) {
        const Vector4 aim = value->getPoint();
        record().aim = {aim[0], aim[1]};
        // An aim of (0, 0) counts as not set, while (0, 3) counts as set. The pointer is valid
        // here because record() has just run.
        perspective_->aimSet = aim[0] != 0.0f || aim[1] != 0.0f;
    }
    if (const GutElement* value = findProperty(stop, "PEye")) {
        const Vector4 eye = value->getVector3();
        record().eye = {eye[0], eye[1], eye[2]};
    }
    if (const GutElement* value = findProperty(stop, "PRot")) {
        const Vector4 rot = value->getVector3();
        record().rot = {rot[0], rot[1], rot[2]};
    }
    if (perspective_ == nullptr) {
        return;
    }
    // A record that turns nothing in depth costs nothing.
    if (!perspective_->isActive()) {
        perspective_.reset();
        return;
    }
    if (const GutElement* value = findProperty(stop, "POffsetPosition")) {
        const Vector4 offset = value->getPoint();
        perspective_->offsetPosition = {offset[0], offset[1]};
    }
    if (const GutElement* value = findProperty(stop, "PScale")) {
        const Vector4 scale = value->getVector2();
        perspective_->scale = {scale[0], scale[1]};
    }
    if (const GutElement* value = findProperty(stop, "PCenterAlignment")) {
        perspective_->centerAlignment = value->getAnchor(WidgetPerspective::kCenterMiddle);
    }
    if (const GutElement* value = findProperty(stop, "PShadowPosition")) {
        const Vector4 position = value->getPoint();
        perspective_->shadowPosition = {position[0], position[1]};
    }
    if (const GutElement* value = findProperty(stop, "PShadowColor")) {
        const Vector4 color = value->getVector3();
        perspective_->shadowColor = {color[0], color[1], color[2]};
    }
    if (const GutElement* value = findProperty(stop, "PShadowAlpha")) {
        // A value that cannot be read falls back to 0, while an absent element leaves the record's
        // own default in place.
        perspective_->shadowAlpha = value->getFloat(0.0f);
    }
}

} // namespace tvn::gui
