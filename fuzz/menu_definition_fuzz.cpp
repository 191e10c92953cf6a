// Reads arbitrary bytes as a menu definition's "hLayer" element, binary
// (.gutb) and XML (.gut), through an in-memory file access: the document's
// first element goes to GuiMenu::readMenuSettings, which reads the section
// settings and makes the controllers of its "triggers", each loading its
// actions or flicks and its "trasitions" list. The section is read in both
// orientations and with long names hashed and kept.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "GuiInputAccess.h"
#include "orlet/OlDwResource.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "../tvngui/src/menu/GuiMenuSection.h"
#include "../tvngui/src/gut/GutDocument.h"

namespace {

struct TerminateMenuManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

// The "trigger" children of the first "triggers" element: at most one
// controller each.
std::size_t countTriggers(const tvn::gui::GutElement& element)
{
    const tvn::gui::GutElement* triggers = element.findChild(tvn::gui::gutKey("triggers"));
    const std::uint32_t triggerKey = tvn::gui::gutKey("trigger");
    std::size_t count = 0;
    for (const tvn::gui::GutElement* t = triggers != nullptr ? triggers->findChild(triggerKey) : nullptr; t != nullptr;
         t = t->findNextSibling(triggerKey)) {
        ++count;
    }
    return count;
}

void readSection(const tvn::gui::GutElement& element)
{
    std::unique_ptr<tvn::gui::GuiManager, TerminateMenuManager> manager(new tvn::gui::GuiManager());
    manager->initialize(0);
    const std::size_t triggers = countTriggers(element);
    for (const bool hashLongNames : {false, true}) {
        manager->setHashLongNames(hashLongNames);
        orlet::dw::OlRefPtr<tvn::gui::GuiMenu> menu(new tvn::gui::GuiMenu(orlet::OlQID("fuzz")));
        menu->setManager(manager.get());
        for (const std::int32_t kind : {tvn::gui::GuiMenuSection::kLandscape, tvn::gui::GuiMenuSection::kPortrait}) {
            const std::unique_ptr<tvn::gui::GuiMenuSection> section = menu->readMenuSettings(element, kind);
            if (section->getControllerCount() > triggers) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"menu.gutb", "menu.gut"}) {
        GuiInputAccess access(data, size);
        tvn::gui::GuiFileAccess::install(&access);
        tvn::gui::GutDocument document;
        if (document.load(name, true) == tvn::gui::GutDocument::kSuccess && document.getFirstEntry() != nullptr) {
            readSection(*document.getFirstEntry());
        }
        document.destroy();
        tvn::gui::GuiFileAccess::install(nullptr);
    }
    return 0;
}
