// Loads arbitrary bytes as a layer document, binary (.gutb) and XML (.gut),
// and builds its element tree through the manager's element factory, as a
// widget's layout would: the root element becomes a node of its type
// (its "xsi:type", else its name) under a widget node, which registers it
// when it is a component so widget references can find it, and the root's
// "Children" become children of that widget node. The input may carry
// general component files: it is split at every "\n--8<--\n", part 0 being
// the document and part k the file "components/part<k>.gut", so references
// between files, and files that refer to themselves, are reached. The tree
// is then laid out, updated, shown and hidden with its animations, and
// cloned; widget nodes also run their styles, refresh and swipe modes;
// everything is deleted before the next input. Nothing may crash,
// leak or run the stack out, however deep or circular the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlet/OlDwResource.h"
#include "../tvngui/src/component/ComponentNode.h"
#include "../tvngui/src/component/ComponentNodeFactory.h"
#include "../tvngui/src/component/CustomComponentNode.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/IGuiFileAccess.h"
#include "tvn/gui/WidgetNode.h"

namespace {

constexpr std::string_view kSeparator = "\n--8<--\n";
constexpr const char* kRoot = "/fuzz";

// The GUI's file access over the parts of one input: the document under
// each name the harness loads it by, part k under the component file path
// the manager's loader asks for; every other path is missing.
class PartsAccess final : public tvn::gui::IGuiFileAccess {
public:
    PartsAccess(const std::uint8_t* data, std::size_t size)
    {
        const std::string_view input(reinterpret_cast<const char*>(data), size);
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (std::size_t at = input.find(kSeparator); at != std::string_view::npos;
             at = input.find(kSeparator, start)) {
            parts.push_back(input.substr(start, at - start));
            start = at + kSeparator.size();
        }
        parts.push_back(input.substr(start));
        componentFiles_ = parts.size() - 1;
        files_["layout.gut"] = parts[0];
        files_["layout.gutb"] = parts[0];
        for (std::size_t k = 1; k < parts.size(); ++k) {
            files_[std::string(kRoot) + "/components/part" + std::to_string(k) + ".gut"] = parts[k];
        }
    }

    std::size_t componentFileCount() const { return componentFiles_; }

    std::int32_t open(const char* path) override
    {
        const auto found = files_.find(path);
        if (found == files_.end()) {
            return -2;
        }
        open_.push_back({found->second, 0});
        return static_cast<std::int32_t>(open_.size() - 1);
    }
    std::int32_t read(std::int32_t d, void* buffer, std::size_t size) override
    {
        Open& o = open_.at(static_cast<std::size_t>(d));
        const std::size_t n = std::min(size, o.bytes.size() - o.position);
        if (n != 0) {
            std::memcpy(buffer, o.bytes.data() + o.position, n);
        }
        o.position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int64_t seek(std::int32_t d, std::int64_t offset, int origin) override
    {
        Open& o = open_.at(static_cast<std::size_t>(d));
        const auto size = static_cast<std::int64_t>(o.bytes.size());
        const std::int64_t base = origin == 2 ? size : origin == 1 ? static_cast<std::int64_t>(o.position) : 0;
        o.position = static_cast<std::size_t>(std::clamp<std::int64_t>(base + offset, 0, size));
        return static_cast<std::int64_t>(o.position);
    }
    int close(std::int32_t) override { return 0; }
    char* getFullPath(char* buffer, const char* path, std::size_t size) override
    {
        if (size != 0) {
            std::snprintf(buffer, size, "%s", path);
        }
        return buffer;
    }
    void normalizePath(char*) override {}

private:
    struct Open {
        std::string_view bytes;
        std::size_t position;
    };
    std::map<std::string, std::string_view, std::less<>> files_;
    std::vector<Open> open_;
    std::size_t componentFiles_ = 0;
};

struct TerminateManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

// The root's "xsi:type", else its name.
const char* typeNameOf(const tvn::gui::GutElement& element)
{
    for (const tvn::gui::GutAttribute* a = element.getAttributes(); a != nullptr; a = a->getNext()) {
        if (std::strcmp(a->getName(), "xsi:type") == 0) {
            return a->getValue();
        }
    }
    return element.getName();
}

// The levels of the subtree under `node`, itself included; walked without
// recursion, as the tree is what is being checked.
std::int32_t levelsOf(const tvn::gui::GuiNode& node)
{
    std::int32_t deepest = 0;
    std::vector<std::pair<const tvn::gui::GuiNode*, std::int32_t>> pending{{&node, 1}};
    while (!pending.empty()) {
        const auto [current, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        for (const tvn::gui::GuiNode* child = current->getFirstChild(); child != nullptr;
             child = child->getNextSibling()) {
            pending.emplace_back(child, level + 1);
        }
    }
    return deepest;
}

void exercise(tvn::gui::GuiNode& node)
{
    node.relayoutRecursive();
    node.advanceTimeLineRecursive(0.25f, true);
    node.updateRecursive(0.25f, true);
    // A component plays "out_start" and, once that range has ended (one
    // step reaches its end, the next reports it), "in_start".
    if (node.isComponent()) {
        node.hide(false);
        node.advanceTimeLineRecursive(10.0f, true);
        node.advanceTimeLineRecursive(10.0f, true);
        node.show(false);
        node.updateRecursive(0.0f, true);
    }
    // A custom component walks a focus group of its buttons both ways and
    // reveals itself through its mask.
    if (tvn::gui::CustomComponentNode* custom = node.asCustomComponent()) {
        custom->addItemsByTag({});
        for (const std::uint32_t mask : {0x80000010u, 0u}) {
            custom->enableInput(mask);
            custom->onInput(custom, 0, 0, ~0u);
        }
        custom->disableInput();
        custom->setupMask();
        custom->startMask(0.0f);
        custom->updateRecursive(0.25f, true);
        custom->updateRecursive(0.25f, true);
    }
    // A widget node hides and shows with its automatic style, is refreshed
    // (its perspective remade) and becomes a drawer and a swipe panel.
    if (tvn::gui::WidgetNode* widget = node.asWidgetNode()) {
        widget->hideWithLabel({}, true);
        widget->advanceTimeLineRecursive(0.5f, true);
        widget->showWithLabel({}, true);
        widget->refreshRecursive(true);
        widget->setSwipeMode(tvn::gui::WidgetNode::kDrawerLeft, orlet::OlQID("tag"), 40.0f);
        widget->preUpdateRecursive(0.25f, true);
        widget->setSwipeMode(tvn::gui::WidgetNode::kSwipePanel, {}, 0.0f);
        widget->updateRecursive(0.25f, true);
    }
}

// Without component files the factory's nesting limit bounds every tree the
// document makes (only copies of other files' components could add to it).
void checkNesting(const tvn::gui::GuiNode& node, std::int32_t levelsAbove, bool bounded)
{
    if (bounded && levelsOf(node) - levelsAbove > tvn::gui::ComponentNodeFactory::kMaxElementDepth) {
        std::abort();
    }
}

void buildTree(const tvn::gui::GutDocument& document, tvn::gui::GuiManager& manager, bool bounded)
{
    const tvn::gui::GutElement* root = document.getFirstEntry();
    if (root == nullptr) {
        return;
    }
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget(new tvn::gui::GuiWidget(orlet::OlQID("fuzz"), "fuzz"));
    widget->setManager(&manager);
    auto widgetNode = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
    tvn::gui::ComponentNodeFactory& factory = *manager.getComponentFactory();

    tvn::gui::GuiNode* made = factory.generateElement(typeNameOf(*root), *root, widget.get(), widgetNode.get());
    if (made != nullptr) {
        checkNesting(*made, 0, bounded);
        exercise(*made);
        std::unique_ptr<tvn::gui::GuiNode> copy(made->clone(nullptr));
        if (copy != nullptr) {
            exercise(*copy);
        }
        if (tvn::gui::ComponentNode* component = made->asComponentNode()) {
            widgetNode->registerComponent(component);
        } else if (!widgetNode->appendChild(made, true)) {
            std::abort();
        }
    }
    if (const tvn::gui::GutElement* children = root->findChild(tvn::gui::gutKey("Children"))) {
        factory.generateChildren(*children, *widgetNode);
    }
    checkNesting(*widgetNode, 1, bounded);
    exercise(*widgetNode);
    std::unique_ptr<tvn::gui::GuiNode> copy(widgetNode->clone(nullptr));
    if (copy != nullptr) {
        exercise(*copy);
    }
    // Nodes go before their widget, the widget before its manager.
    copy.reset();
    widgetNode.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"layout.gutb", "layout.gut"}) {
        PartsAccess access(data, size);
        tvn::gui::GuiFileAccess::install(&access);
        // The GUI system makes the node factory at start-up; the harness has none.
        tvn::gui::GuiNodeFactory::createInstance();
        {
            std::unique_ptr<tvn::gui::GuiManager, TerminateManager> manager(new tvn::gui::GuiManager());
            manager->initialize(0);
            manager->setScreenSize(1280, 720, 0, 0);
            manager->setRootPath(kRoot, "");
            tvn::gui::GutDocument document;
            if (document.load(name, true) == tvn::gui::GutDocument::kSuccess) {
                buildTree(document, *manager, access.componentFileCount() == 0);
            }
        }
        tvn::gui::GuiNodeFactory::releaseInstance();
        tvn::gui::GuiFileAccess::install(nullptr);
    }
    return 0;
}
