// Reads arbitrary bytes as a layout document, binary (.gutb) and XML (.gut),
// through an in-memory file access, and hands every element of it to a
// node's loadLayout and then its reloadLayout, as a root of a widget and as
// the child of a node that read the same element; in preview mode and out
// of it. Each pair is then laid out, updated and refreshed once, so that
// what the properties set also reaches the passes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GuiInputAccess.h"
#include "orlet/OlDwResource.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "../tvngui/src/gut/GutDocument.h"

namespace {

struct TerminateLayoutManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

void checkBound(const tvn::gui::GuiNode& node)
{
    const tvn::gui::GuiNode::ShortRect& bound = node.getBound();
    const bool zero = bound[0] == 0 && bound[1] == 0 && bound[2] == 0 && bound[3] == 0;
    // A Bound is an area or nothing at all.
    if (!zero &&
        (static_cast<std::int16_t>(bound[2] - bound[0]) <= 0 || static_cast<std::int16_t>(bound[3] - bound[1]) <= 0)) {
        std::abort();
    }
}

void readElement(const tvn::gui::GutElement& element, tvn::gui::GuiWidget& widget)
{
    tvn::gui::GuiNode parent(&widget, nullptr);
    auto* child = new tvn::gui::GuiNode(&widget, &parent);
    parent.appendChild(child, true);
    parent.loadLayout(element);
    child->loadLayout(element);
    if (child->getTimeLine() != nullptr && parent.getTimeLine() != nullptr &&
        child->getTimeLine()->getClock() != parent.getTimeLine()) {
        std::abort();
    }
    parent.relayoutRecursive();
    parent.updateRecursive(0.0f, true);
    parent.reloadLayout(element);
    child->reloadLayout(element);
    checkBound(parent);
    checkBound(*child);
    parent.refreshRecursive(true);
    parent.relayoutRecursive();
    parent.advanceTimeLineRecursive(0.25f, true);
    parent.updateRecursive(0.25f, true);
    parent.drawRecursive();
}

void readAll(const tvn::gui::GutDocument& document)
{
    std::unique_ptr<tvn::gui::GuiManager, TerminateLayoutManager> manager(new tvn::gui::GuiManager());
    manager->initialize(0);
    manager->setScreenSize(1280, 720, 0, 0);
    for (const bool preview : {false, true}) {
        manager->setPreviewMode(preview);
        orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget(new tvn::gui::GuiWidget(orlet::OlQID("fuzz"), "fuzz"));
        widget->setManager(manager.get());
        std::vector<const tvn::gui::GutElement*> pending{document.getFirstEntry()};
        while (!pending.empty()) {
            const tvn::gui::GutElement* e = pending.back();
            if (e == nullptr) {
                pending.pop_back();
                continue;
            }
            readElement(*e, *widget);
            pending.back() = e->getNextSibling();
            pending.push_back(e->getFirstChild());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"layout.gutb", "layout.gut"}) {
        GuiInputAccess access(data, size);
        tvn::gui::GuiFileAccess::install(&access);
        tvn::gui::GutDocument document;
        if (document.load(name, true) == tvn::gui::GutDocument::kSuccess) {
            readAll(document);
        }
        document.destroy();
        tvn::gui::GuiFileAccess::install(nullptr);
    }
    return 0;
}
