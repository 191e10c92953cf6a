#pragma once
// Test access to a GuiManager's lists and sub-objects, standing in for the
// menu loading and per-frame bookkeeping the framework does not have yet,
// plus a monitor that records what it is told.
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/src/manager/GuiTeardownLog.h"
#include "tvn/gui/GuiCollisionList.h"
#include "tvn/gui/GuiFocusManager.h"
#include "tvn/gui/GuiFontManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenuLoader.h"
#include "tvn/gui/GuiTextureManager.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {

class GuiManagerTestSeam {
public:
    enum class Array { Active, ActiveQueue, DeactiveQueue, Keep };

    explicit GuiManagerTestSeam(GuiManager& manager) : m_(manager) {}

    // What loadMenu does once the menu is made: one reference in the list.
    void adopt(GuiMenu* menu) { m_.adoptMenu(menu); }
    void addLayer(GuiWidget* layer) { m_.layers_.emplace_back(layer); }
    void push(Array array, GuiMenu* menu)
    {
        GuiManager::MenuArray& a = pick(array);
        a.entries[static_cast<std::size_t>(a.count++)] = menu;
    }

    std::vector<GuiMenu*> menus() const
    {
        std::vector<GuiMenu*> out;
        for (const auto& menu : m_.menus_) {
            out.push_back(menu.get());
        }
        return out;
    }
    std::vector<GuiWidget*> layers() const
    {
        std::vector<GuiWidget*> out;
        for (const auto& layer : m_.layers_) {
            out.push_back(layer.get());
        }
        return out;
    }
    std::vector<GuiMenu*> entries(Array array) const
    {
        const GuiManager::MenuArray& a = const_cast<GuiManagerTestSeam*>(this)->pick(array);
        return {a.entries.begin(), a.entries.begin() + a.count};
    }
    const std::vector<orlet::OlQID>& residentMenuNames() const { return m_.residentMenuNames_; }
    const std::vector<orlet::OlQID>& residentLayerNames() const { return m_.residentLayerNames_; }
    std::size_t monitorCount() const { return m_.monitors_.size(); }

    GuiTextureManager& textures() { return *m_.textureManager_; }
    GuiCollisionList& systemCollisions() { return *m_.systemCollisions_; }
    GuiFocusManager& focus() { return *m_.focusManager_; }
    GuiFontManager* fonts() { return m_.fontManager_.get(); }
    GuiMenuLoader& menuLoader() { return *m_.menuLoader_; }
    const GeneralComponentManager* componentFiles() const { return m_.componentFiles_.get(); }

    void setPadChipSheet(GuiPadChipSheet* sheet) { m_.padChipSheet_.reset(sheet); }
    GuiPadChipSheet* padChipSheet() const { return m_.padChipSheet_.get(); }
    bool& crossFadeHold() { return m_.settings_.crossFadeHold; }
    bool& settle() { return m_.settings_.settle; }
    bool& fixedSetupMode() { return m_.settings_.fixedSetupMode; }
    void setScreenWidth(std::int32_t width) { m_.geometry_.screenSize.first = width; }

    std::vector<IGuiEventListener*>& listeners(std::size_t index) { return m_.eventListeners_.at(index); }
    std::size_t listenerListCount() const { return m_.eventListeners_.size(); }
    std::vector<GuiColorSet>& colorSets() { return m_.colorSets_; }
    std::vector<GuiFontSet>& fontSets() { return m_.fontSets_; }
    void setPressedElement(CollisionNode* node) { m_.pressedElement_ = node; }
    CollisionNode* pressedElement() const { return m_.pressedElement_; }
    const Matrix4& modeMatrix(std::size_t mode) const { return m_.modeMatrices_.at(mode - 1); }

private:
    GuiManager::MenuArray& pick(Array array)
    {
        switch (array) {
        case Array::Active:
            return m_.activeMenus_;
        case Array::ActiveQueue:
            return m_.activeQueue_;
        case Array::DeactiveQueue:
            return m_.deactiveQueue_;
        case Array::Keep:
            break;
        }
        return m_.keepQueue_;
    }

    GuiManager& m_;
};

} // namespace tvn::gui

namespace dravel::test {

// Managers end through terminate, as the GUI system ends them.
struct TerminateManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};
using ManagerPtr = std::unique_ptr<tvn::gui::GuiManager, TerminateManager>;

inline ManagerPtr makeInitializedManager()
{
    ManagerPtr manager(new tvn::gui::GuiManager());
    manager->initialize(0);
    return manager;
}

using MenuRef = orlet::dw::OlRefPtr<tvn::gui::GuiMenu>;
using WidgetRef = orlet::dw::OlRefPtr<tvn::gui::GuiWidget>;

inline MenuRef makeMenu(const char* name, bool resident = false)
{
    MenuRef menu(new tvn::gui::GuiMenu(orlet::OlQID(name)));
    menu->setResident(resident);
    return menu;
}

// A menu whose current (landscape) section shows a layer of its own name.
inline MenuRef makeMenuWithLayer(const char* name, bool resident, WidgetRef& layer)
{
    MenuRef menu = makeMenu(name, resident);
    layer.reset(new tvn::gui::GuiWidget(orlet::OlQID(name)));
    menu->setSectionLayers(layer.get(), nullptr);
    menu->setCurrentSection(tvn::gui::GuiMenu::kLandscape);
    return menu;
}

class RecordingMonitor : public tvn::gui::IGuiMonitor {
public:
    std::vector<std::string> events;

    void onAttached(tvn::gui::IGuiManager* /*manager*/) override { events.emplace_back("attached"); }
    void onMenuLoaded(tvn::gui::GuiMenu* menu) override
    {
        events.push_back(std::string("loaded ") + menu->getName().c_str());
    }
    void onMenuUnloaded(tvn::gui::GuiMenu* menu) override
    {
        events.push_back(std::string("unloaded ") + menu->getName().c_str());
    }
};

// Collects what the sub-object stand-ins log while they are destroyed.
class ScopedTeardownLog {
public:
    ScopedTeardownLog() { tvn::gui::installTeardownLog(&entries); }
    ~ScopedTeardownLog() { tvn::gui::installTeardownLog(nullptr); }
    ScopedTeardownLog(const ScopedTeardownLog&) = delete;
    ScopedTeardownLog& operator=(const ScopedTeardownLog&) = delete;

    std::vector<std::string> entries;
};

} // namespace dravel::test
