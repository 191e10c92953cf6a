// dvtool gui types and gui tree: the element factory's type names and the
// node tree a layer file becomes.
#include "guielements_commands.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "GuiManagerScope.h"
#include "orlet/OlCrc32.h"
#include "../../tvngui/src/component/ComponentNodeFactory.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiNode.h"
#include "../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace dvtool {
namespace {

// Turns two subcommands into plain text lines on stdout. One walks the factory's type names and
// prints each beside its CRC-32. The other reads option pairs, loads a layer through a manager
// rooted at the given directory, and walks the tree under each root node. The nodes are read
// through plain pointers while the manager and the factory scope are still alive.
struct GuiTreeOptions {
    std::string root;
    std::string layer;
};

bool parseTreeOptions(const Arguments& args, GuiTreeOptions& options)
{
    // args[0] is "tree"; the rest are option pairs.
    if (args.size() % 2 != 1) {
        return false;
    }
    // The odd count checked above means args[i + 1] exists: with 5 arguments, i is 1 and then 3,
    // and the last value read is args[4]. A repeated option overwrites the earlier value.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (args[i] == "--root") {
            options.root = args[i + 1];
        } else if (args[i] == "--layer") {
            options.layer = args[i + 1];
        } else {
            return false;
        }
    }
    // An option given with an empty value counts as missing.
    return !options.root.empty() && !options.layer.empty();
}

// Pre-order, children in list order (drawing order). A loop keeps deep
// trees off the call stack.
void printNodeTree(const tvn::gui::GuiNode& root)
{
    const tvn::gui::GuiNode* node = &root;
    while (node != nullptr) {
        std::printf("%s %d\n", node->getPath().c_str(), node->getKind());
        if (node->getFirstChild() != nullptr) {
            node = node->getFirstChild();
            continue;
        }
        // Climbs from a childless node to the nearest ancestor with a next sibling. Root is tested
        // first, so its own siblings are not visited. For root A with children B and D, and C
        // below B, the climb from C stops at B and goes on to D; from D it reaches A and the walk
        // ends.
        while (node != &root && node->getNextSibling() == nullptr) {
            node = node->getParent();
        }
        node = node != &root ? node->getNextSibling() : nullptr;
    }
}

} // namespace

int runGuiTypes(const Arguments& args, const Command& command)
{
    if (args.size() != 1) {
        return usageError(command);
    }
    for (const std::string_view name : tvn::gui::ComponentNodeFactory::getTypeNames()) {
        // The length goes along explicitly because a string_view need not end in a zero byte; the
        // %.*s below has the same reason.
        const std::uint32_t key = orlet::calcCrc32(name.data(), static_cast<std::int32_t>(name.size()));
        std::printf("%.*s %08x\n", static_cast<int>(name.size()), name.data(), key);
    }
    return kExitOk;
}

int runGuiTree(const Arguments& args, const Command& command)
{
    GuiTreeOptions options;
    if (!parseTreeOptions(args, options)) {
        return usageError(command);
    }
    attachStderrSink();

    // Declared before the manager, so it is destroyed after it.
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr manager = makeRootedGuiManager(options.root);
    const tvn::gui::GuiWidget* layer = manager->loadLayerFile(options.layer, "", true);
    if (layer == nullptr) {
        return failure("layer " + options.layer + " not loaded from " + options.root);
    }
    for (std::int32_t i = 0; i < layer->getRootCount(); ++i) {
        if (const tvn::gui::WidgetNode* root = layer->getRoot(i)) {
            printNodeTree(*root);
        }
    }
    std::fflush(stdout);
    return kExitOk;
}

} // namespace dvtool
