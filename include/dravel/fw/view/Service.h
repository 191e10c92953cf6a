#pragma once
// The runtime of one view definition bound to one GUI manager: the views by
// name, the view stack from the root view to the current view, view changes
// by name (change, push, pop) and the GUI manager's events, which go to the
// current view. Work for later frames waits in the request list, which the
// System runs once per frame.
//
// Sections: loading and menu events (Service.cpp), component events
// (Service_events.cpp), view stack changes (Service_stack.cpp).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {
class IGuiElement;
class IGuiManager;
} // namespace tvn::gui

namespace dravel::fw::view {

class System;
class View;

// A view definition read and its views built by Service::prepare, not yet
// installed: the service and its GUI manager are untouched until
// Service::install takes it on the thread that runs them.
class PreparedViews {
public:
    // False when the text could not be read as a view definition.
    bool isRead() const { return read_; }
    // Whether the definition has a view of that name.
    bool hasView(const std::string& name) const { return views_.count(name) != 0; }

private:
    friend class Service;

    std::string sourcePath_;
    std::map<std::string, std::shared_ptr<View>> views_;
    // Timer counts spent preparing, added to the install's for the slow-load log.
    std::int64_t preparingTicks_ = 0;
    bool read_ = false;
};

class Service : public tvn::gui::IGuiMonitor, public std::enable_shared_from_this<Service> {
public:
    // A pending request: true when done, false to be asked again next frame.
    using Request = std::function<bool()>;
    using RequestList = std::list<Request>;
    using ViewStack = std::vector<View*>;
    using ViewFactory = std::function<std::shared_ptr<View>(const char* className)>;

    // Option bits.
    static constexpr std::uint8_t kOptionCursor = 0x01;
    static constexpr std::uint8_t kOptionCursorOpaque = 0x02;
    static constexpr std::uint8_t kOptionNoReveal = 0x04;
    static constexpr std::uint8_t kOptionFocusRequests = 0x10;
    static constexpr std::uint8_t kOptionHover = 0x20;
    static constexpr std::uint8_t kOptionNavigation = 0x40;
    static constexpr std::uint8_t kDefaultOptions = 0x13;

    // The System makes Services (System::createService).
    Service(System& system, std::string name, tvn::gui::IGuiManager* guiManager);
    ~Service() override;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Loads a definition's text and makes its root view "tvnview" current:
    // prepare, then install.
    bool load(const char* text, std::size_t size, const std::string& sourcePath);
    // Reads the text and builds its views through the view factory without
    // changing the service, so it may run on another thread while the
    // service is in use (nothing may change the view factory meanwhile).
    PreparedViews prepare(const char* text, std::size_t size, const std::string& sourcePath) const;
    // Adds the prepared views and makes the root view "tvnview" current,
    // enabling the GUI manager's host, cursor and focus cursor; false when
    // the text was unreadable or has no root view.
    bool install(PreparedViews prepared);
    // Reads the last loaded path again, keeping the stack by view names.
    void reload();

    View* findView(const std::string& name) const;
    // Depth-first, pre-order: the first path from `from` to `to`.
    static bool findViewPath(ViewStack& path, View* from, View* to);
    bool changeView(View* target);
    bool changeView(const std::string& name);
    bool pushView(View* view);
    bool pushView(const std::string& name);
    bool popView();
    // The one operation that changes views; false (and nothing changed) when
    // the new stack shares no view with the current one.
    bool applyViewStack(const std::shared_ptr<ViewStack>& newStack);

    // An empty callable installs the default (a plain View for every class).
    void setViewFactory(ViewFactory factory);
    void offerMenus(View* view);
    void unbindViews();

    // Runs the requests from the front until one is not done.
    void runRequests();

    System& system() const { return *system_; }
    const std::string& name() const { return name_; }
    const std::string& sourcePath() const { return sourcePath_; }
    tvn::gui::IGuiManager* guiManager() const { return guiManager_; }
    View* rootView() const { return rootView_; }
    View* activeView() const { return activeView_; }
    View* currentView() const { return currentView_; }
    // Empty before the first successful load.
    const ViewStack& viewStack() const;
    std::size_t pendingRequests() const { return requests_->size(); }
    const std::vector<tvn::gui::GuiMenu*>& menus() const { return menus_; }
    std::uint8_t options() const { return options_; }
    void setOptions(std::uint8_t options) { options_ = options; }

    // --- GUI manager monitor ---------------------------------------------
    void onAttached(tvn::gui::IGuiManager* manager) override;
    void onMenuLoaded(tvn::gui::GuiMenu* menu) override;
    void onMenuUnloaded(tvn::gui::GuiMenu* menu) override;
    // The component events go to the current view (Service_events.cpp).
    void onNodeVisibilityChanged(tvn::gui::IGuiNode* node, bool visible) override;
    void onCollisionClicked(tvn::gui::IGuiCollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onCollisionIn(tvn::gui::IGuiCollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onInput(tvn::gui::IGuiEventListener* listener, tvn::gui::GuiNode* element, std::uint32_t held,
                 std::uint32_t trigger, std::uint32_t release, std::uint32_t repeat, std::uint32_t fifth,
                 std::int32_t scrollX, std::int32_t scrollY, std::int32_t auxX, std::int32_t auxY,
                 bool& handled) override;
    void onButtonPressed(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonLongPressed(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                             std::int32_t y) override;
    void onButtonSetChanged(tvn::gui::IGuiButtonSetComponent* set, std::int32_t oldIndex,
                            std::int32_t newIndex) override;
    void onTabChanged(tvn::gui::IGuiTabComponent* tab, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onListItemClicked(tvn::gui::IGuiListComponent* list, tvn::gui::IGuiNode* item, std::int32_t x,
                           std::int32_t y) override;
    // The list's cursor ran past its first or last column (row): the
    // record's component is sent the direction at the next update.
    void onListHorizontalEdge(tvn::gui::IGuiListComponent* list, std::int32_t column, std::int32_t& newColumn) override;
    void onListVerticalEdge(tvn::gui::IGuiListComponent* list, std::int32_t row, std::int32_t& newRow) override;
    void onListCursorMoved(tvn::gui::IGuiListComponent* list, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onScrollviewScrolled(tvn::gui::IGuiScrollviewComponent* scrollview, float dx, float dy) override;
    void onWidgetOpenStart(tvn::gui::IGuiWidgetNode* node) override;
    void onWidgetOpened(tvn::gui::IGuiWidgetNode* node) override;
    void onWidgetClosed(tvn::gui::IGuiWidgetNode* node) override;

private:
    // A selector's item moved: the components inside the old item lose
    // their highlight and records, those inside the new one get them.
    void moveSelection(tvn::gui::IGuiElement* oldItem, tvn::gui::IGuiElement* newItem);
    void releaseViews();
    // The first focused component of `target` that can take the cursor
    // becomes the cursor target, highlighted.
    void showInitialFocus(View& target);
    // The view's onViewEntered command: ChangeFocus only.
    void runEnterCommand(View& target);

    System* system_;
    std::string name_;
    std::string sourcePath_;
    std::map<std::string, std::shared_ptr<View>> views_;
    std::vector<tvn::gui::GuiMenu*> menus_;
    tvn::gui::IGuiManager* guiManager_;
    View* rootView_ = nullptr;
    View* activeView_ = nullptr;
    View* currentView_ = nullptr;
    std::shared_ptr<ViewStack> viewStack_;
    std::shared_ptr<RequestList> requests_;
    ViewFactory viewFactory_;
    std::uint8_t options_ = kDefaultOptions;
};

} // namespace dravel::fw::view
