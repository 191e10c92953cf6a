// Reference elements: a component copied from an earlier component of the
// same widget node (found by its label) or from the root of a general
// component file, with the referring element's own values applied over the
// copy.
#include "ComponentNodeFactory.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ComponentNodeFactory_local.h"
#include "orlet/OlLogger.h"
#include "ComponentNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {
namespace {

// Reference/<name>, or null.
const GutElement* findReferenceChild(const GutElement& element, const char* name)
{
    const GutElement* reference = element.findChild(gutKey("Reference"));
    return reference != nullptr ? reference->findChild(gutKey(name)) : nullptr;
}

void logSourceRefused(const ComponentNodeFactory::ElementGenerator& generator)
{
    const std::string creator(generator.creatorName);
    orlet::OlLogger::error("%s: コンポーネントが見つかりませんでした。", creator.c_str());
}

// Levels from `node` up to the top of its tree, counting `node`; 0 for none.
std::int32_t levelsAbove(const GuiNode* node)
{
    std::int32_t levels = 0;
    for (; node != nullptr; node = node->getParent()) {
        ++levels;
    }
    return levels;
}

// Levels of the subtree under `root`, counting `root`. A walk without
// recursion: the subtree may be as deep as the limit allows.
std::int32_t subtreeLevels(const GuiNode& root)
{
    std::int32_t deepest = 0;
    std::vector<std::pair<const GuiNode*, std::int32_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (const GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            pending.emplace_back(child, level + 1);
        }
    }
    return deepest;
}

// The steps both reference kinds share once the source is found: a node of
// the entry's type copied from the source, owned by `widget` when the source
// belongs to another tree, then the referring element's own values. Its
// children come from the copy; the element's own are not read.
GuiNode* copyReferencedComponent(const ComponentNodeFactory::ElementGenerator& generator, ComponentNode& source,
                                 const GutElement& element, GuiWidget* widget, GuiNode* parent, bool takeOwnership)
{
    if (!generator.accepts(source)) {
        logSourceRefused(generator);
        return nullptr;
    }
    // A shared component file is loaded once and copied wherever it is
    // referred to, so copies could stack trees past the nesting limit.
    if (levelsAbove(parent) + subtreeLevels(source) > ComponentNodeFactory::kMaxElementDepth) {
        logNestingRefused();
        return nullptr;
    }
    GuiNodeFactory* nodes = GuiNodeFactory::getInstance();
    GuiNode* node = nodes != nullptr ? nodes->create(generator.slot, widget, parent) : nullptr;
    if (node == nullptr) {
        return nullptr;
    }
    node->copyFrom(source);
    if (takeOwnership) {
        node->setOwnerRecursive(widget);
    }
    node->reloadLayout(element);
    return node;
}

} // namespace

ComponentNode* ComponentNodeFactory::findRefComponentNodeFromFile(const GutElement& element, GuiWidget* widget)
{
    const GutElement* filePath = findReferenceChild(element, "FilePath");
    if (filePath == nullptr || widget == nullptr) {
        return nullptr;
    }
    // "frame" and "frame.gut" name one file, loaded once.
    const std::string name(gutStripExtension(filePath->getString()));
    return widget->loadGeneralComponent(name.c_str());
}

ComponentNode* ComponentNodeFactory::findRefComponentNodeFromWidget(const GutElement& element, GuiNode* parent,
                                                                    bool hashLongNames)
{
    const GutElement* label = findReferenceChild(element, "Label");
    if (label == nullptr || parent == nullptr) {
        return nullptr;
    }
    // The key a component keeps for its own Label: the CRC-32 of the id's
    // text, so a long label matches however long names are turned into ids.
    const orlet::OlQID id = makeQID(label->getString(), hashLongNames);
    if (isZeroId(id)) {
        return nullptr;
    }
    WidgetNode* widgetNode = parent->asWidgetNode();
    return widgetNode != nullptr ? widgetNode->findComponentByLabelHash(gutKey(id.c_str())) : nullptr;
}

GuiNode* createWidgetReference(ComponentNodeFactory& factory, const ComponentNodeFactory::ElementGenerator& generator,
                               const GutElement& element, GuiWidget* widget, GuiNode* parent)
{
    ComponentNode* source =
        factory.findRefComponentNodeFromWidget(element, parent, factory.getOwner().isHashLongNames());
    if (source == nullptr) {
        orlet::OlLogger::error("findRefComponentNodeFromWidget: コンポーネントが見つかりませんでした。");
        return nullptr;
    }
    // Source and copy already share the owner widget.
    return copyReferencedComponent(generator, *source, element, widget, parent, false);
}

GuiNode* createFileReference(ComponentNodeFactory& factory, const ComponentNodeFactory::ElementGenerator& generator,
                             const GutElement& element, GuiWidget* widget, GuiNode* parent)
{
    ComponentNode* source = factory.findRefComponentNodeFromFile(element, widget);
    if (source == nullptr) {
        orlet::OlLogger::error("findRefComponentNodeFromFile: コンポーネントが見つかりませんでした。");
        return nullptr;
    }
    // The source belongs to the component file's first user; the copy
    // belongs to the widget that refers to it.
    return copyReferencedComponent(generator, *source, element, widget, parent, true);
}

} // namespace tvn::gui
