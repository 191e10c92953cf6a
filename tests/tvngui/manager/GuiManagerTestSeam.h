#pragma once
// Test access to a GuiManager's lists and sub-objects, so that a test can
// put menus into its lists and arrays directly.
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/src/base/GuiFrameSteps.h"
#include "../../../tvngui/src/base/GuiTeardownLog.h"
#include "../GutTestFiles.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "../../../tvngui/src/font/GuiFontManager.h"
#include "../../../tvngui/src/manager/GuiManager_local.h"
#include "../../../tvngui/src/menu/GuiMenuLoader.h"
#include "../../../tvngui/src/node/GuiNodeFactory.h"
#include "../../../tvngui/src/manager/GuiScreenLog.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {

class GuiManagerTestSeam {
public:
    enum class Array { Active, ActiveQueue, DeactiveQueue, Keep };
    enum class Requests { Leave, Enter, Click };

    explicit GuiManagerTestSeam(GuiManager& manager) : m_(manager) {}

    // What loadMenu does once the menu is made: one reference in the list.
    void adopt(GuiMenu* menu) { m_.local_->adoptMenu(menu); }
    void addLayer(GuiWidget* layer) { m_.local_->layers_.emplace_back(layer); }
    void push(Array array, GuiMenu* menu)
    {
        GuiManager::MenuArray& a = pick(array);
        a.entries[static_cast<std::size_t>(a.count++)] = menu;
    }

    std::vector<GuiMenu*> menus() const
    {
        std::vector<GuiMenu*> out;
        for (const auto& menu : m_.local_->menus_) {
            out.push_back(menu.get());
        }
        return out;
    }
    std::vector<GuiWidget*> layers() const
    {
        std::vector<GuiWidget*> out;
        for (const auto& layer : m_.local_->layers_) {
            out.push_back(layer.get());
        }
        return out;
    }
    std::vector<GuiMenu*> entries(Array array) const
    {
        const GuiManager::MenuArray& a = const_cast<GuiManagerTestSeam*>(this)->pick(array);
        return {a.entries.begin(), a.entries.begin() + a.count};
    }
    const std::vector<orlet::OlQID>& residentMenuNames() const { return m_.local_->residentMenuNames_; }
    const std::vector<orlet::OlQID>& residentLayerNames() const { return m_.local_->residentLayerNames_; }
    std::size_t monitorCount() const { return m_.monitors_.size(); }
    // Entries of a request list, live or not.
    std::size_t requestCount(Requests list) const
    {
        switch (list) {
        case Requests::Leave:
            return m_.leaveRequests_.size();
        case Requests::Enter:
            return m_.enterRequests_.size();
        case Requests::Click:
            break;
        }
        return m_.clickRequests_.size();
    }

    // Calls fn with each menu of the active list, in order, without copying
    // the list.
    template <class Fn>
    void forEachActive(Fn&& fn) const
    {
        for (std::int32_t i = 0; i < m_.local_->activeMenus_.count; ++i) {
            fn(m_.local_->activeMenus_.entries[static_cast<std::size_t>(i)]);
        }
    }

    GuiTextureManager& textures() { return *m_.textureManager_; }
    GuiCollisionList& systemCollisions() { return *m_.systemCollisions_; }
    GuiFocusManager& focus() { return *m_.focusManager_; }
    GuiFontManager* fonts() { return m_.fontManager_.get(); }
    GuiMenuLoader& menuLoader() { return *m_.menuLoader_; }
    GuiScreenLog& screenLog() { return *m_.local_->screenLog_; }
    const GeneralComponentManager* componentFiles() const { return m_.componentFiles_.get(); }

    void setPadChipSheet(ImageAsset* sheet) { m_.padChipSheet_.reset(sheet); }
    ImageAsset* padChipSheet() const { return m_.padChipSheet_.get(); }
    bool& crossFadeHold() { return m_.settings_.crossFadeHold; }
    bool& settle() { return m_.settings_.settle; }
    // What the screen-size setter sets (the screen geometry has no setter yet).
    bool& pendingScreenChange() { return m_.settings_.pendingScreenChange; }
    bool& layerLoading() { return m_.settings_.layerLoading; }
    bool& fixedSetupMode() { return m_.settings_.fixedSetupMode; }
    void setScreenWidth(std::int32_t width) { m_.geometry_.screenSize.first = width; }
    std::int32_t& orientation() { return m_.geometry_.orientation; }
    std::int32_t& forcedOrientation() { return m_.geometry_.forcedOrientation; }
    std::int32_t& orientationLock() { return m_.geometry_.orientationLock; }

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
            return m_.local_->activeMenus_;
        case Array::ActiveQueue:
            return m_.local_->activeQueue_;
        case Array::DeactiveQueue:
            return m_.local_->deactiveQueue_;
        case Array::Keep:
            break;
        }
        return m_.local_->keepQueue_;
    }

    GuiManager& m_;
};

} // namespace tvn::gui

namespace dravel::test {

// The process-wide node factory for a scope: made when there is none and
// then released at the end (a GUI test binary's own one is left alone).
class ScopedNodeFactory {
public:
    ScopedNodeFactory() : owned_(tvn::gui::GuiNodeFactory::getInstance() == nullptr)
    {
        if (owned_) {
            tvn::gui::GuiNodeFactory::createInstance();
        }
    }
    ~ScopedNodeFactory()
    {
        if (owned_) {
            tvn::gui::GuiNodeFactory::releaseInstance();
        }
    }
    ScopedNodeFactory(const ScopedNodeFactory&) = delete;
    ScopedNodeFactory& operator=(const ScopedNodeFactory&) = delete;

private:
    bool owned_;
};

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

// A layer with one root widget node.
inline constexpr const char* kPlainLayer = "<Layer><Widgets><WidgetNode/></Widgets></Layer>";

// A menu whose landscape (and so current) section shows the layer of its own
// name, written into `files` as "/gui/layers/<name>.gut" (`layer` its text).
// Preparing the menu loads the layer into the manager's layer list; the
// manager's root must be "/gui" (setRootPath("/gui", "")). The menu is not in
// the menu list.
inline MenuRef makeMenuWithLayerText(tvn::gui::GuiManager& manager, MemoryFileAccess& files, const char* name,
                                     const std::string& layer, bool resident = false)
{
    files.files[std::string("/gui/layers/") + name + ".gut"] = layer;
    MenuRef menu = makeMenu(name, resident);
    menu->setManager(&manager);
    menu->createSection(name, "", 1);
    menu->prepare(false);
    return menu;
}

inline MenuRef makeMenuWithLayer(tvn::gui::GuiManager& manager, MemoryFileAccess& files, const char* name,
                                 bool resident = false)
{
    return makeMenuWithLayerText(manager, files, name, kPlainLayer, resident);
}

// Collects the per-frame steps the sub-object stand-ins are given.
class ScopedFrameSteps {
public:
    ScopedFrameSteps() { tvn::gui::installFrameStepLog(&entries); }
    ~ScopedFrameSteps() { tvn::gui::installFrameStepLog(nullptr); }
    ScopedFrameSteps(const ScopedFrameSteps&) = delete;
    ScopedFrameSteps& operator=(const ScopedFrameSteps&) = delete;

    std::vector<std::string> entries;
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
