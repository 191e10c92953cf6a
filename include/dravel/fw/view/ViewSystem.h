#pragma once
// The view system: the list of view services (named screens over a GUI
// manager, each with its configuration file and a focus cursor).
//
// Stand-in: the view service and navigation subsystem plugs in here. Until it
// exists a service only keeps what the root frame and the input pipeline ask
// of it: its name, configuration path and options, the focus cursor's
// pointer mode, a configuration reload, the focus-refresh requests that the
// GUI hand-over serves, and, as a monitor of the GUI manager, the list of
// loaded menus. It has no views yet, so a menu's coming and going reaches no
// view and no view component.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tvn/gui/IGuiMonitor.h"

namespace dravel::fw::view {

// Held by shared pointer so that a GUI manager can watch it weakly.
class Service : public tvn::gui::IGuiMonitor, public std::enable_shared_from_this<Service> {
public:
    // Option bit: the focus cursor hides while the pointer is in use.
    static constexpr uint32_t kOptionFocusCursor = 0x1;

    Service(std::string name, std::string configPath, uint32_t options);

    const std::string& name() const { return name_; }
    const std::string& configPath() const { return configPath_; }
    uint32_t options() const { return options_; }

    // Reads the service's configuration file again; false when it is missing.
    bool reloadConfig();
    int reloadCount() const { return reloadCount_; }

    // Pointer input hides the focus cursor; pad or key input shows it again.
    bool focusInPointerMode() const { return pointerMode_; }
    void hideFocusForPointer() { pointerMode_ = true; }
    void showFocus() { pointerMode_ = false; }

    // The current widget asks for a focus refresh when navigation input comes.
    bool wantsFocusRefresh() const { return wantsFocusRefresh_; }
    void setWantsFocusRefresh(bool wants) { wantsFocusRefresh_ = wants; }
    void refreshFocus() { ++focusRefreshCount_; }
    int focusRefreshCount() const { return focusRefreshCount_; }

    // A refresh queued by the service runs once, after the GUI was stepped.
    bool hasPendingRefresh() const { return pendingRefresh_; }
    void requestRefresh() { pendingRefresh_ = true; }
    void runPendingRefresh() { pendingRefresh_ = false; }

    const std::string& currentViewName() const { return currentView_; }

    void onAttached(tvn::gui::IGuiManager* manager) override;
    // Adds the menu unless it is listed already.
    void onMenuLoaded(tvn::gui::GuiMenu* menu) override;
    void onMenuUnloaded(tvn::gui::GuiMenu* menu) override;
    // The loaded menus, in the order they were told.
    const std::vector<tvn::gui::GuiMenu*>& menus() const { return menus_; }

private:
    std::string name_;
    std::string configPath_;
    uint32_t options_ = 0;
    int reloadCount_ = 0;
    bool pointerMode_ = false;
    bool wantsFocusRefresh_ = false;
    int focusRefreshCount_ = 0;
    bool pendingRefresh_ = false;
    std::string currentView_;
    std::vector<tvn::gui::GuiMenu*> menus_;
};

class System {
public:
    static System& create();
    static System* getInstance();
    static void destroy();

    Service& createService(const std::string& name, const std::string& configPath, uint32_t options = 0);
    const std::vector<std::shared_ptr<Service>>& services() const { return services_; }

    // One step of the view system per GUI hand-over.
    void update() { ++updateCount_; }
    int updateCount() const { return updateCount_; }

    // Advanced once per hand-over; never 0.
    uint32_t frameCounter() const { return frameCounter_; }
    void advanceFrame();

    const std::string& versionText() const { return versionText_; }

private:
    std::vector<std::shared_ptr<Service>> services_;
    int updateCount_ = 0;
    uint32_t frameCounter_ = 1;
    std::string versionText_ = "0";
};

} // namespace dravel::fw::view
