/*
 * Holds the one System instance and the Services it drives. create() sets the instance up and
 * switches mousepad mode off, createService() and removeService() maintain the list, and update()
 * is the periodic step. That step first runs each Service's requests and its current view, then
 * derives the cursor's opacity and visibility from the result. The cursor's Service is kept as a
 * plain pointer, so it is checked against the list before update() uses it.
 */
#include "dravel/fw/view/System.h"

#include <algorithm>
#include <cstdio>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::view {
namespace {

constexpr char kMousepadLine[] = "mousepad::yes だと正常に動作できません。no 相当の状態に変更します。";

System* g_instance = nullptr;
std::shared_ptr<System> g_owner;

} // namespace

System::System() : cursorApi_(std::make_shared<CursorApi>())
{
    fillTables();
    char version[16];
    std::snprintf(version, sizeof(version), "%d.%d", 0, 2);
    version_ = version;
}

System::~System() = default;

// A second call replaces the instance: g_instance already points to the new System when the
// assignment to g_owner lets the old one go.
System* System::create(const MousepadSettings* mainFrame)
{
    auto system = std::make_shared<System>();
    // Taken before the move below, which leaves `system` empty.
    g_instance = system.get();
    g_owner = std::move(system);
    g_instance->hasMainFrame_ = mainFrame != nullptr;
    // The settings hold pointers, so clearing the flags changes the values they point to even
    // though `mainFrame` is const.
    if (mainFrame != nullptr && mainFrame->mousepad != nullptr && *mainFrame->mousepad) {
        orlet::OlLogger::warn("%s", kMousepadLine);
        *mainFrame->mousepad = false;
        if (mainFrame->autoswitchMousepad != nullptr) {
            *mainFrame->autoswitchMousepad = false;
        }
    }
    // The input module has a mode of its own, switched off separately; with both on, the warning
    // appears twice.
    if (input::Input* input = input::Input::getInstance(); input != nullptr && input->isMousePadMode()) {
        orlet::OlLogger::warn("%s", kMousepadLine);
        input->setMousePadMode(false);
        input->setMousePadAutoSwitch(false);
    }
    return g_instance;
}

System* System::getInstance()
{
    return g_instance;
}

void System::destroy()
{
    // Cleared first, so that getInstance() already gives null while the System is being destroyed.
    g_instance = nullptr;
    g_owner.reset();
}

std::shared_ptr<Service> System::createService(const std::string& name, tvn::gui::IGuiManager* guiManager)
{
    if (guiManager == nullptr) {
        return nullptr;
    }
    auto service = std::make_shared<Service>(*this, name, guiManager);
    guiManager->addMonitor(service);
    services_.push_back(service);
    return service;
}

// Creates a System if there is none, in which case the list is empty and nothing is removed. Once
// the Service is found, a cursor target is dropped whichever Service it belongs to.
void System::removeService(tvn::gui::IGuiManager* guiManager)
{
    System* system = getInstance();
    if (system == nullptr) {
        system = create();
    }
    auto& services = system->services_;
    const auto found = std::find_if(services.begin(), services.end(),
                                    [&](const auto& service) { return service->guiManager() == guiManager; });
    if (found == services.end()) {
        return;
    }
    if (system->cursorState_ != 0) {
        system->clearCursorTarget();
    }
    // The Service's views go with it: a hovered component of its own must
    // not be asked for a pointer-out later.
    system->forgetHovered(found->get());
    services.erase(found);
}

// Compares addresses only and never follows `service`, so it can be asked about a pointer whose
// Service is already gone.
bool System::holdsService(const Service* service) const
{
    return service != nullptr &&
           std::any_of(services_.begin(), services_.end(), [&](const auto& held) { return held.get() == service; });
}

void System::update()
{
    bool wanted = false;
    // A request may add or end Services; walk a copy.
    const std::vector<std::shared_ptr<Service>> services = services_;
    for (const auto& service : services) {
        if (service->rootView() == nullptr) {
            continue;
        }
        // Runs before currentView() is read, because a request may change the current view.
        service->runRequests();
        if (View* current = service->currentView()) {
            current->update(*service);
        }
        // A Service without a root view does not count: if none has one, the cursor is not wanted.
        wanted = true;
    }

    Service* cs = holdsService(cursorService_) ? cursorService_ : nullptr;
    const bool cursorWanted = cs != nullptr && (cs->options() & Service::kOptionCursor) != 0 && wanted;
    float a = 1.0f;
    if (cs != nullptr) {
        a = (cs->options() & Service::kOptionCursorOpaque) != 0 ? 1.0f : 0.0f;
    }
    // The alpha is a product of three factors of 0 or 1, so one zero hides the cursor. An opaque
    // Service with a pad connected but in mouse mode gives 1 * 1 * 0 = 0.
    const float m = mouseMode() ? 0.0f : 1.0f;
    float p = 1.0f;
    if (hasMainFrame_ && cursorApi_->present()) {
        const input::Input* input = input::Input::getInstance();
        const bool padConnected = input != nullptr && input->isPadPresent();
        cursorFlags_ = padConnected ? (cursorFlags_ | kCursorPadConnected) : (cursorFlags_ & ~kCursorPadConnected);
        p = padConnected ? 1.0f : 0.0f;
    }
    if (cursorApi_->present()) {
        cursorApi_->setCursorAlpha(a * p * m);
    }

    cursorFlags_ = cursorWanted ? (cursorFlags_ | kCursorWanted) : (cursorFlags_ & ~kCursorWanted);
    const bool shown = (cursorFlags_ & kCursorShown) != 0;
    // The cursor API is called only when the wanted state differs from the shown one, not on each
    // update.
    if (cursorWanted != shown) {
        cursorFlags_ = cursorWanted ? (cursorFlags_ | kCursorShown) : (cursorFlags_ & ~kCursorShown);
        if (cursorApi_->present()) {
            if (cursorWanted) {
                cursorApi_->setCursorMode(true);
            } else {
                cursorApi_->releaseCursor(true);
            }
        }
    }
}

// Null is replaced by a plain CursorApi, so cursorApi_ is never null and the other methods ask
// only present().
void System::setCursorApi(std::shared_ptr<CursorApi> api)
{
    cursorApi_ = api != nullptr ? std::move(api) : std::make_shared<CursorApi>();
}

} // namespace dravel::fw::view
