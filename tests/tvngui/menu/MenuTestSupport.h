#pragma once
// Menus loaded by a real manager from in-memory layout files under "/gui",
// with a recording behaviour, and a controller that writes what it is told
// into the same log.
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../tvngui/src/menu/GuiMenuSection.h"
#include "../../../tvngui/src/menu/IGuiMenuController.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace dravel::test::menu {

// A layer with one root per name; "name:tag" gives the root a Tag.
inline std::string layerXml(const std::vector<std::string>& roots)
{
    std::string xml = "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>960</ResolutionHeight><Widgets>";
    for (const std::string& root : roots) {
        const std::size_t colon = root.find(':');
        xml += "<WidgetNode><Name>" + root.substr(0, colon) + "</Name>";
        if (colon != std::string::npos) {
            xml += "<Tag>" + root.substr(colon + 1) + "</Tag>";
        }
        xml += "</WidgetNode>";
    }
    return xml + "</Widgets></Layer>";
}

// The "menu" element of a menu file around `inner`.
inline std::string menuXml(const std::string& inner)
{
    return "<MenuFile><menu>" + inner + "</menu></MenuFile>";
}

// hLayer and vLayer showing `h` and `v`, each with a back button so that
// both widgets hold a hit area.
inline std::string twoSections(const char* h, const char* v)
{
    return menuXml(std::string("<hLayer><layer>") + h +
                   "</layer><backbutton>true</backbutton></hLayer><vLayer><layer>" + v +
                   "</layer><backbutton>true</backbutton></vLayer>");
}

struct MenuFixture {
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    tvn::gui::GuiManagerTestSeam seam{*manager};
    RecordingGuiBehavior behaviour;

    MenuFixture()
    {
        manager->setRootPath("/gui", "");
        manager->setBehavior(&behaviour);
    }
    void addMenu(const std::string& name, const std::string& xml)
    {
        files.access.files["/gui/frame/" + name + ".xml"] = xml;
    }
    void addLayer(const std::string& name, const std::vector<std::string>& roots)
    {
        files.access.files["/gui/layers/" + name + ".gut"] = layerXml(roots);
    }
    // The usual pair: landscape "h" with roots a, b; portrait "v" with c.
    tvn::gui::GuiMenu* loadTwoSections(const char* name = "two")
    {
        addMenu(name, twoSections("h", "v"));
        addLayer("h", {"a", "b"});
        addLayer("v", {"c"});
        return manager->loadMenu(name);
    }
};

// Writes "<name>:<call>" into a shared log, which must outlive it (its
// section deletes it with the menu).
class RecordingController final : public tvn::gui::IGuiMenuController {
public:
    RecordingController(std::string name, std::vector<std::string>& log, bool touchArea = false)
        : name_(std::move(name)), log_(log), touchArea_(touchArea)
    {
    }
    ~RecordingController() override { record("deleted"); }
    void load(const tvn::gui::GutElement&) override {}
    std::int32_t getKind() const override { return kAction; }
    bool needsTouchArea() const override { return touchArea_; }
    void onWidgetCreated(tvn::gui::GuiWidget&) override { record("created"); }
    void onOpened(tvn::gui::GuiWidget&) override { record("opened"); }
    void onCloseStart(tvn::gui::GuiWidget&) override { record("closeStart"); }
    void onClosed(tvn::gui::GuiWidget&) override { record("closed"); }
    void update(tvn::gui::GuiWidget&, float step) override { record("update " + std::to_string(step)); }

private:
    void record(const std::string& call) { log_.push_back(name_ + ":" + call); }

    std::string name_;
    std::vector<std::string>& log_;
    bool touchArea_;
};

inline orlet::OlQID qid(const char* text)
{
    return orlet::OlQID(text);
}

} // namespace dravel::test::menu
