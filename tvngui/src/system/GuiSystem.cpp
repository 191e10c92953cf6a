// GuiSystem: the singleton, construction and destruction, the managers and
// what is made for them (the settings they start with, the pad chip image),
// the web view and the listeners.
#include "tvn/gui/GuiSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "GuiSystem_local.h"
#include "../file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "../node/GuiNodeFactory.h"
#include "GuiTaskQueue.h"
#include "tvn/gui/WebViewHost.h"

namespace tvn::gui {
namespace {

// The first pointer may hold any IGuiSystem, as the base constructor sets it; the second is set by
// GuiSystem alone.
IGuiSystem* g_singleton = nullptr;
GuiSystem* g_frameworkSystem = nullptr;

} // namespace

namespace detail {

GuiSystem* frameworkSystem()
{
    return g_frameworkSystem;
}

} // namespace detail

IGuiSystem::IGuiSystem()
{
    // The system constructed last becomes the singleton.
    g_singleton = this;
}

IGuiSystem::~IGuiSystem()
{
    // A system that has since been replaced must not clear its successor's registration.
    if (g_singleton == this) {
        g_singleton = nullptr;
    }
}

IGuiSystem* IGuiSystem::getSingleton()
{
    return g_singleton;
}

GuiSystem* GuiSystem::getInstance(std::int32_t fontWorkers)
{
    // The worker count matters to the call that creates the system; later calls ignore it. When
    // the singleton is some other IGuiSystem, nothing is created and the result is null.
    if (g_singleton == nullptr) {
        auto* system = new GuiSystem();
        system->initialize(fontWorkers);
    }
    return instance();
}

GuiSystem* GuiSystem::instance()
{
    // Null both when there is no singleton and when it is another implementation.
    return dynamic_cast<GuiSystem*>(g_singleton);
}

void GuiSystem::destroyInstance()
{
    if (GuiSystem* system = instance()) {
        system->shutdown();
    }
    // Also unregisters another implementation, which is not deleted here.
    g_singleton = nullptr;
}

GuiSystem::GuiSystem()
{
    g_frameworkSystem = this;
    WebViewHost::install(std::make_unique<WebViewHost>());
    // Both queues exist from here until the destructor, so update and runPendingTasks use them
    // unchecked.
    lateTasks_ = std::make_unique<GuiTaskQueue>();
    mainTasks_ = std::make_unique<GuiTaskQueue>();
}

GuiSystem::~GuiSystem()
{
    // Managers end first: they were handed a raw pointer to the pad chip image and share the
    // cursor, which are both released further down.
    for (GuiManager* manager : managers_) {
        manager->terminate();
    }
    managers_.clear();
    cursor_.reset();
    WebViewHost::install(nullptr);
    // Queued tasks are dropped unrun, queue 1 first.
    lateTasks_.reset();
    mainTasks_.reset();
    padChipImage_.reset();
    // Left set, framework code running after this would reach a deleted
    // object.
    if (g_frameworkSystem == this) {
        g_frameworkSystem = nullptr;
    }
}

void GuiSystem::shutdown()
{
    GuiNodeFactory::releaseInstance();
    // No member may be touched after this line; what follows is a static call.
    delete this;
    // Kept font bytes go once the managers' fonts are gone, and the host's
    // access may not outlive the system.
    GuiFileAccess::shutdown();
}

void GuiSystem::initialize(std::int32_t fontWorkers)
{
    // Zero or a negative count keeps the member's starting value.
    if (fontWorkers > 0) {
        fontWorkerCount_ = fontWorkers;
    }
    // The file-access gateway lives with the process, the built-in access
    // installed from the start; only the node factory is made here.
    GuiNodeFactory::createInstance();
}

// Hands a new manager the settings the system has stored so far. A setting that is merely
// forwarded to the existing managers would be missing from those made later, so a new one needs a
// stored value and a line here.
GuiManager* GuiSystem::createGuiManager()
{
    auto* manager = new GuiManager();
    manager->initialize(fontWorkerCount_);
    manager->setLanguageIndex(languageIndex_);
    manager->setLanguageSubIndex(subLanguageIndex_);
    manager->setLanguage(languageCode_);
    manager->setColorMatrixMode(colorMatrixMode_);
    manager->setSystemRootPath(rootPath_);
    manager->setCursor(cursor_);
    manager->setButtonSwap(buttonSwap_);
    manager->setCancelSwapHint(buttonSwapHint_);
    manager->setMouseCursorActive(mouseCursorActive_);
    manager->setOrientationMode(orientation_);
    manager->setInputMode(inputMode_);
    if (!blackoutActive_) {
        manager->setBlackoutSuppressed(true);
    }
    // The manager gets the system's own buffer, not a copy, and null in place of an empty name.
    manager->setPadChipImage(padChipImage_.get(), padChipImageSize_,
                             padChipImageName_.empty() ? nullptr : padChipImageName_.c_str());
    manager->setStoredByte(drawOptionFlag_);
    manager->setComponentFlag(componentFlag_);
    manager->setDefaultScreenSize(windowWidth_, windowHeight_);
    manager->setInputDeviceType(inputDeviceType_);
    manager->setResolutionLevel(resolutionLevel_);
    manager->setDebugDrawEnabled(debugDrawEnabled_);
    manager->setOverflowCheck(errorTextView_);
    manager->setDebugOption2(debugOption2_);
    if (switchPreset_ == 1) {
        manager->setPadFocusNavigation(true);
        manager->setKeyShortcuts(true);
    }
    // The position in this list matters: earlier managers come first for input and the cursor,
    // while the last one gets the letterbox and the blackout.
    managers_.push_back(manager);
    return manager;
}

void GuiSystem::destroyGuiManager(GuiManager*& manager)
{
    // Taken off the list before it is terminated, so no later pass over the managers meets it. A
    // manager that is not listed is still terminated, and the caller's pointer is cleared in every
    // case.
    const auto found = std::find(managers_.begin(), managers_.end(), manager);
    if (found != managers_.end()) {
        managers_.erase(found);
    }
    if (manager != nullptr) {
        manager->terminate();
    }
    manager = nullptr;
}

void GuiSystem::openWebView(const std::string& url, WebViewCallback callback, bool /*flag*/, bool /*secondFlag*/,
                            bool /*thirdFlag*/, std::string_view /*title*/, std::string_view /*body*/,
                            std::uint8_t /*mode*/, const std::map<std::string, std::string>& strings)
{
    // With no host installed the request is dropped and the callback is not kept.
    if (WebViewHost* host = WebViewHost::getInstance()) {
        host->open(url, std::move(callback), strings);
    }
}

void GuiSystem::closeWebView()
{
    if (WebViewHost* host = WebViewHost::getInstance()) {
        host->close();
    }
}

void GuiSystem::runWebViewScript(const std::string& script)
{
    if (WebViewHost* host = WebViewHost::getInstance()) {
        host->executeScript(script);
    }
}

std::int32_t GuiSystem::addListener(const Listener& listener)
{
    listeners_.push_back(listener);
    // The index is the position in the list, so the third listener gets 2.
    return static_cast<std::int32_t>(listeners_.size()) - 1;
}

void GuiSystem::removeListener(std::int32_t index)
{
    // The sign is tested first because the cast would turn -1 into a huge size.
    if (index < 0 || static_cast<std::size_t>(index) >= listeners_.size()) {
        return;
    }
    listeners_.erase(listeners_.begin() + index);
}

void GuiSystem::notifyListeners(const GuiSystemEvent& event)
{
    // Listeners run in list order. They must not add or remove listeners from inside the call, as
    // that would invalidate the iterators of this loop.
    for (const Listener& listener : listeners_) {
        listener(event);
    }
}

std::vector<GuiMenu*> GuiSystem::getActiveMenus() const
{
    // back() on an empty list is undefined, hence the early return. Otherwise the newest manager
    // alone is asked.
    if (managers_.empty()) {
        return {};
    }
    return managers_.back()->getActiveMenus();
}

void GuiSystem::setPadChipImage(const void* bytes, std::int32_t size, const char* fileName)
{
    // The first image stays for the system's life, since managers hold its raw pointer and a
    // replacement would leave them with freed memory. Later calls, null and empty input change
    // nothing.
    if (padChipImage_ != nullptr || bytes == nullptr || size <= 0) {
        return;
    }
    // A copy, so the caller may free its bytes after the call.
    padChipImage_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
    std::memcpy(padChipImage_.get(), bytes, static_cast<std::size_t>(size));
    padChipImageSize_ = size;
    if (fileName != nullptr) {
        padChipImageName_ = fileName;
    }
    // Managers that exist already get the image here, later ones in createGuiManager.
    for (GuiManager* manager : managers_) {
        manager->setPadChipImage(padChipImage_.get(), size, fileName);
    }
}

} // namespace tvn::gui
