// GuiMenuLoader: general component files and the helpers GuiWidget::load
// builds its assets, timeline and root nodes with.
#include "GuiMenuLoader.h"

#include <cstring>
#include <optional>
#include <string>

#include "LayoutPaths.h"
#include "orlet/OlLogger.h"
#include "../component/ComponentNode.h"
#include "../component/ComponentNodeFactory.h"
#include "../node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"
#include "../texture/ImageAssetList.h"

namespace tvn::gui {
namespace {

constexpr const char* kTypeAttribute = "xsi:type";

// Only a component whose element names its file is kept.
ComponentNode* keepWithFilePath(ComponentNode* component, const GutElement& root)
{
    // Takes over the component: when it is rejected it is deleted here, so callers may go on only
    // with the returned pointer. Null passes straight through.
    if (component != nullptr && root.findChild(gutKey("FilePath")) == nullptr) {
        delete component;
        return nullptr;
    }
    return component;
}

// A general component file's root must be a component; any other node is
// discarded like a failed creation.
ComponentNode* asComponent(GuiNode* node)
{
    ComponentNode* component = node != nullptr ? node->asComponentNode() : nullptr;
    if (component == nullptr) {
        // Also reached with a null node, for which delete does nothing.
        delete node;
    }
    return component;
}

} // namespace

// Tries each "xsi:type" value in attribute order, then the root's own element name, and returns
// the first component that passes both helpers above. Every attempt uses the same root, so a root
// without "FilePath" yields null whatever its type. A null widget skips only the image step.
ComponentNode* GuiMenuLoader::loadComponentFile(std::string_view name, GuiWidget* widget)
{
    const std::optional<std::string> rooted = rootedLayoutName(name);
    if (!rooted) {
        return nullptr;
    }
    const std::string path = rootPath_ + "/components/" + *rooted + ".gut";
    if (!fitsPathBuffer(path)) {
        return nullptr;
    }
    // Component files are read once by the general component manager, so
    // their document is not cached; it goes when this call returns.
    GutDocument document;
    // The result is not tested; the root lookup that follows decides whether there is anything to
    // build from.
    document.load(path.c_str(), false);
    const GutElement* root = document.findRoot(gutKey("ComponentNode"));
    if (root == nullptr) {
        return nullptr;
    }
    countLoad(document);

    if (widget != nullptr) {
        if (const GutElement* list = root->findChild(gutKey("ImageAssetList"))) {
            if (const GutElement* assets = list->findChild(gutKey("ImageAssets"))) {
                loadImageAssets(assets, *widget, false);
            }
        }
    }
    // Stands after the image step, so a widget still receives its image assets when there is no
    // factory, even though the call returns null.
    if (componentFactory_ == nullptr) {
        return nullptr;
    }
    for (const GutAttribute* a = root->getAttributes(); a != nullptr; a = a->getNext()) {
        if (std::strcmp(a->getName(), kTypeAttribute) != 0) {
            continue;
        }
        ComponentNode* component =
            asComponent(componentFactory_->generateElement(a->getValue(), *root, widget, nullptr));
        if (component == nullptr) {
            orlet::OlLogger::error("未解決のアトリビュート : %s %s ='%s'", path.c_str(), a->getName(), a->getValue());
            // An unresolved type does not end the search: a later attribute or the element name
            // may still give a component.
            continue;
        }
        if (ComponentNode* kept = keepWithFilePath(component, *root)) {
            return kept;
        }
    }
    // Reached when no attribute gave a component that was kept. Failure here is not logged, since
    // the caller reports it.
    return keepWithFilePath(asComponent(componentFactory_->generateElement(root->getName(), *root, widget, nullptr)),
                            *root);
}

void GuiMenuLoader::loadImageAssets(const GutElement* element, GuiWidget& widget, bool loadFlag)
{
    if (element == nullptr) {
        return;
    }
    // Children are handed over in document order, whatever their element names.
    for (const GutElement* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        widget.loadImageAsset(*child, loadFlag);
    }
}

// The caller owns the result. A null element means no timeline and gives null; otherwise the
// object has been through load before it is returned.
std::unique_ptr<NodeTimeLine> GuiMenuLoader::createTimeLine(const GutElement* element, GuiNode* node,
                                                            NodeTimeLine* clock, bool hashLongNames)
{
    if (element == nullptr) {
        return nullptr;
    }
    auto timeLine = std::make_unique<NodeTimeLine>();
    timeLine->load(node, element, clock, hashLongNames);
    return timeLine;
}

// Works in two passes, one to size the array and one to fill it. The array owns only its slots:
// releasing it does not delete the nodes. Callers must go by count, because a null element gives
// null, while an element without children gives a non-null array of length 0.
std::unique_ptr<WidgetNode* []> GuiMenuLoader::createWidgetNodes(const GutElement* element, GuiWidget& widget,
                                                                 std::int32_t& count) {
    count = 0;
    if (element == nullptr) {
        return nullptr;
    }
    for (const GutElement* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        ++count;
    }
    // make_unique sets every slot to null, so slots left over by missing nodes hold null rather
    // than garbage.
    auto nodes = std::make_unique<WidgetNode*[]>(static_cast<std::size_t>(count));
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    std::int32_t index = 0;
    for (const GutElement* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        WidgetNode* node = factory != nullptr ? factory->createWidgetNode(&widget, nullptr) : nullptr;
        // A node the allocator could not supply is left out.
        if (node == nullptr) {
            continue;
        }
        node->loadLayout(*child);
        // The index moves on only for nodes that exist, which keeps priorities and slots free of
        // gaps. If the second of three children gets no node, the others take priorities 0 and 1,
        // and slot 2 stays null.
        node->setPriority(static_cast<std::uint32_t>(index));
        nodes[static_cast<std::size_t>(index++)] = node;
    }
    // Replaces the number of children with the number of nodes made, 2 instead of 3 in that case;
    // without a factory it is 0.
    count = index;
    return nodes;
}

} // namespace tvn::gui
