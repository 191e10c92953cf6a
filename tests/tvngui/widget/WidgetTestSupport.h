#pragma once
// Widgets for tests, each with a manager of its own (made directly or read
// from a layer through the manager's menu loader), and a node that records
// the passes that reach it.
#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/menu/GuiMenuLoader.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"

namespace dravel::test::widget {

// The widget goes before its manager.
struct TestWidget {
    ManagerPtr manager;
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget;

    tvn::gui::GuiWidget* operator->() const { return widget.get(); }
    tvn::gui::GuiWidget* get() const { return widget.get(); }
};

inline TestWidget makeWidget(const char* name = "layer")
{
    TestWidget out;
    out.manager.reset(new tvn::gui::GuiManager());
    out.manager->initialize(0);
    out.widget.reset(new tvn::gui::GuiWidget(orlet::OlQID(name), name));
    out.widget->setManager(out.manager.get());
    return out;
}

// The widget the manager's menu loader makes of `xml` as the layer "layer";
// null when the loader refuses it.
inline TestWidget loadWidget(const std::string& xml)
{
    ScopedMemoryFiles files;
    files.access.files["/gui/layers/layer.gut"] = xml;
    TestWidget out;
    out.manager.reset(new tvn::gui::GuiManager());
    out.manager->initialize(0);
    tvn::gui::GuiMenuLoader* loader = out.manager->getMenuLoader();
    loader->setRootPath("/gui", "layers");
    out.widget.reset(loader->loadWidgetFile("layer", "", false));
    return out;
}

// Appends "<name>:<pass>" to a shared log for every pass step it receives.
class PassRecordingNode : public tvn::gui::GuiNode {
public:
    PassRecordingNode(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

protected:
    void onOpenStart() override { record("open"); }
    void onCloseStartFirst() override { record("close1"); }
    void onCloseStartSecond() override { record("close2"); }
    void onOpened() override { record("opened"); }
    void onLoaded() override { record("loaded"); }
    void onUpdate(float) override { record("update"); }
    void onDraw() override { record("draw"); }
    void onDrawShadow() override { record("shadow"); }
    void onDrawOverlay() override { record("overlay"); }

private:
    void record(const char* pass) { log_.push_back(name_ + ":" + pass); }

    std::string name_;
    std::vector<std::string>& log_;
};

inline orlet::OlQID id(const char* text)
{
    return orlet::OlQID(text);
}

} // namespace dravel::test::widget
