// Loads arbitrary bytes as a binary (.gutb) and as an XML (.gut) layout
// through an in-memory file access, then walks every entry the way readers
// do: names, texts, attributes and the child and sibling links, which must
// stay inside the entry array, and every typed reader. Every `TimeLine`
// element found is loaded into a keyframe timeline, prepared and played a
// few frames, and so is a copy of it. Each document is also loaded as a
// widget's layer and set up with its back and front nodes, and read as a
// menu's sections. Every element typed "DialogComponentNode" is made into a
// dialog, laid out for a few text sizes, and copied.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GuiInputAccess.h"
#include "orlet/OlDwResource.h"
#include "../tvngui/src/component/ComponentNodeFactory.h"
#include "../tvngui/src/component/DialogComponentNode.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../tvngui/src/node/TextNode.h"

namespace {

// Every typed reader once; the results are folded so none is optimised away.
std::uint32_t readEverything(const tvn::gui::GutElement& e)
{
    const tvn::gui::GutColorBytes color = e.getColor({1, 2, 3});
    const tvn::gui::Vector4 v3 = e.getVector3();
    const tvn::gui::Vector4 size = e.getIntSize();
    const tvn::gui::GutShortRect rect = e.getShortRect();
    const tvn::gui::GutIntPair pair = e.getIntPair();
    std::uint32_t sum = static_cast<std::uint32_t>(std::strlen(e.getString())) + color[0] + color[1] + color[2];
    sum += static_cast<std::uint32_t>(
        e.getInt(0) + static_cast<std::int32_t>(e.getFloat(0.0f) != 0.0f) + e.getBool(false) + e.getAnchor(0) +
        e.getEasing(0) + e.getInputBits(0) + e.getInputCode(0) + e.getShowHideStyle(0) + e.getTransitionType(0) +
        e.getDirection(0) + e.getMaskMode() + e.isHorizontal(false) + e.matchesFlagWord());
    sum += static_cast<std::uint32_t>(v3[0] != 0.0f) + static_cast<std::uint32_t>(size[3] == 1.0f) +
           static_cast<std::uint32_t>(rect[3] + pair[1]);
    sum += static_cast<std::uint8_t>(e.getQID(true, orlet::OlQID()).c_str()[0]);
    sum += static_cast<std::uint8_t>(e.getQID(false, orlet::OlQID()).c_str()[0]);
    return sum;
}

void walk(const tvn::gui::GutDocument& document)
{
    const tvn::gui::GutElement* first = document.getFirstEntry();
    std::vector<const tvn::gui::GutElement*> pending{first};
    std::size_t visited = 0;
    while (!pending.empty()) {
        const tvn::gui::GutElement* e = pending.back();
        if (e == nullptr) {
            pending.pop_back();
            continue;
        }
        // Pre-order links only ever point forwards; a loop would never end.
        if (e < first || ++visited > 1u << 24) {
            std::abort();
        }
        const char* name = e->getName();
        const char* text = e->getText();
        if (name == nullptr || tvn::gui::gutKey(name) != e->getNameKey() ||
            tvn::gui::gutKey(text) != e->getValueKey()) {
            std::abort();
        }
        for (const tvn::gui::GutAttribute* a = e->getAttributes(); a != nullptr; a = a->getNext()) {
            if (a->getName() == nullptr || a->getValue() == nullptr) {
                std::abort();
            }
        }
        if (e->findChild(e->getNameKey()) == e || e->findNextSibling(e->getNameKey()) == e) {
            std::abort();
        }
        static volatile std::uint32_t sink;
        sink = sink + readEverything(*e);
        pending.back() = e->getNextSibling();
        pending.push_back(e->getFirstChild());
    }
}

void play(tvn::gui::NodeTimeLine& timeLine)
{
    timeLine.prepare();
    for (int frame = 0; frame < 8; ++frame) {
        timeLine.applyStart();
        timeLine.applyCurrent();
        timeLine.applyKind1Tracks(frame % 2 == 0);
        timeLine.advance(0.25f);
    }
}

void playTimeLines(const tvn::gui::GutDocument& document, bool hashLongNames)
{
    const std::uint32_t timeLineKey = tvn::gui::gutKey("TimeLine");
    std::vector<const tvn::gui::GutElement*> pending{document.getFirstEntry()};
    while (!pending.empty()) {
        const tvn::gui::GutElement* e = pending.back();
        if (e == nullptr) {
            pending.pop_back();
            continue;
        }
        if (e->getNameKey() == timeLineKey) {
            tvn::gui::GuiNode node;
            tvn::gui::NodeTimeLine timeLine;
            timeLine.load(&node, e, &timeLine, hashLongNames);
            if (timeLine.getTrackCount() > tvn::gui::NodeTimeLine::kMaxTracks) {
                std::abort();
            }
            play(timeLine);
            std::unique_ptr<tvn::gui::NodeTimeLine> copy = timeLine.cloneFrom(&node, &timeLine);
            play(*copy);
        }
        pending.back() = e->getNextSibling();
        pending.push_back(e->getFirstChild());
    }
}

// Managers end through terminate, as the GUI system ends them.
struct TerminateManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

void loadWidget(const tvn::gui::GutDocument& document, tvn::gui::GuiManager& manager)
{
    const tvn::gui::GutElement* root = document.getFirstEntry();
    if (root == nullptr) {
        return;
    }
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget(new tvn::gui::GuiWidget(orlet::OlQID("fuzz"), "fuzz"));
    widget->setManager(&manager);
    widget->load(*root, false);
    widget->setup(1, true, true, false);
}

// The "menu" child of the first element, as the menu loader hands it on,
// or else the first element itself.
void readMenu(const tvn::gui::GutDocument& document, tvn::gui::GuiManager& manager)
{
    const tvn::gui::GutElement* root = document.getFirstEntry();
    if (root == nullptr) {
        return;
    }
    const tvn::gui::GutElement* menuElement = root->findChild(tvn::gui::gutKey("menu"));
    orlet::dw::OlRefPtr<tvn::gui::GuiMenu> menu(new tvn::gui::GuiMenu(orlet::OlQID("fuzz")));
    menu->setManager(&manager);
    menu->readSections(menuElement != nullptr ? *menuElement : *root);
}

bool isDialogElement(const tvn::gui::GutElement& e)
{
    const std::uint32_t dialogKey = tvn::gui::gutKey("DialogComponentNode");
    if (e.getNameKey() == dialogKey) {
        return true;
    }
    for (const tvn::gui::GutAttribute* a = e.getAttributes(); a != nullptr; a = a->getNext()) {
        if (std::strcmp(a->getName(), "xsi:type") == 0 && tvn::gui::gutKey(a->getValue()) == dialogKey) {
            return true;
        }
    }
    return false;
}

void layOutDialog(tvn::gui::DialogComponentNode& dialog)
{
    tvn::gui::GuiNode* text = dialog.getPart(tvn::gui::DialogComponentNode::Part::Text);
    for (const float size : {0.0f, 37.5f, 1e6f}) {
        if (tvn::gui::TextNode* textNode = text != nullptr ? text->asTextNode() : nullptr) {
            textNode->setContentSize(size, size * 0.5f);
        }
        dialog.setText("fuzz");
        std::int32_t x = 0;
        std::int32_t y = 0;
        dialog.getPositionChange(x, y);
    }
}

// In preview mode, so each dialog also lays itself out as it loads.
void layOutDialogs(const tvn::gui::GutDocument& document, tvn::gui::GuiManager& manager)
{
    manager.setScreenSize(1280, 720, 0, 0);
    manager.setPreviewMode(true);
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget(new tvn::gui::GuiWidget(orlet::OlQID("fuzz"), "fuzz"));
    widget->setManager(&manager);
    std::vector<const tvn::gui::GutElement*> pending{document.getFirstEntry()};
    while (!pending.empty()) {
        const tvn::gui::GutElement* e = pending.back();
        if (e == nullptr) {
            pending.pop_back();
            continue;
        }
        if (isDialogElement(*e)) {
            std::unique_ptr<tvn::gui::GuiNode> node(
                manager.getComponentFactory()->generateElement("DialogComponentNode", *e, widget.get(), nullptr));
            tvn::gui::DialogComponentNode* dialog = node->asDialogComponent();
            layOutDialog(*dialog);
            std::unique_ptr<tvn::gui::GuiNode> copy(dialog->clone(nullptr));
            layOutDialog(*copy->asDialogComponent());
        }
        pending.back() = e->getNextSibling();
        pending.push_back(e->getFirstChild());
    }
}

void loadWidgetAndMenu(const tvn::gui::GutDocument& document)
{
    // The GUI system makes the node factory at start-up; the harness has none.
    tvn::gui::GuiNodeFactory::createInstance();
    std::unique_ptr<tvn::gui::GuiManager, TerminateManager> manager(new tvn::gui::GuiManager());
    manager->initialize(0);
    // Widgets, menus and dialogs go before their manager.
    loadWidget(document, *manager);
    readMenu(document, *manager);
    layOutDialogs(document, *manager);
    manager.reset();
    tvn::gui::GuiNodeFactory::releaseInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"layout.gutb", "layout.gut"}) {
        GuiInputAccess access(data, size);
        tvn::gui::GuiFileAccess::install(&access);
        tvn::gui::GutDocument document;
        const int result = document.load(name, true);
        // A failed load keeps no entries; a successful one has a form.
        if (result != 0 ? document.getFirstEntry() != nullptr : document.getKind() == 0) {
            std::abort();
        }
        walk(document);
        // The binary pass also hashes long label names.
        playTimeLines(document, std::strstr(name, ".gutb") != nullptr);
        loadWidgetAndMenu(document);
        document.destroy();
        tvn::gui::GuiFileAccess::install(nullptr);
    }
    return 0;
}
