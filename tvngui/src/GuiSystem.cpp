/*
 * Keeps the one GUI system with its managers, registered images and last web page, and logs the
 * calls made on it as lines of text in a bounded record. getInstance builds the system on first
 * use, and its constructor creates the node factory before any manager can exist. Managers are
 * made with the system's worker count and stay listed until they are destroyed. The destructor
 * terminates those still listed and only then releases the factory.
 */
#include "tvn/gui/GuiSystem.h"

#include "tvn/gui/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiNodeFactory.h"

#include <algorithm>
#include <cstdio>

namespace tvn::gui {
namespace {

std::unique_ptr<GuiSystem> g_instance;

// Gives the name, kind, position and value, as in "touch 1 (20,30) 0"; snprintf cuts anything past
// 95 characters.
std::string formatPoint(const char* name, const GuiInputPoint& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %d (%d,%d) %d", name, p.kind, p.x, p.y, p.value);
    return text;
}

// Puts a space before each value, so "resize" with {1280, 720} becomes "resize 1280 720"; a bool
// arrives as 0 or 1.
std::string formatInts(const char* name, std::initializer_list<int> values)
{
    std::string text = name;
    for (int v : values) {
        text += ' ';
        text += std::to_string(v);
    }
    return text;
}

} // namespace

// The worker count matters only on the call that creates the system; while one lives, later calls
// return it and ignore their argument.
GuiSystem* GuiSystem::getInstance(int workerCount)
{
    if (!g_instance) {
        g_instance.reset(new GuiSystem(workerCount));
    }
    return g_instance.get();
}

// Never creates: the answer is null before the first getInstance and after destroyInstance.
GuiSystem* GuiSystem::instance()
{
    return g_instance.get();
}

void GuiSystem::destroyInstance()
{
    // reset clears the pointer before it deletes, so instance() already answers null while the
    // destructor runs.
    g_instance.reset();
}

GuiSystem::GuiSystem(int workerCount) : workerCount_(workerCount)
{
    GuiNodeFactory::createInstance();
}

GuiSystem::~GuiSystem()
{
    // destroyGuiManager takes a manager off the list before terminating it, so this loop does not
    // terminate that one a second time.
    for (GuiManager* manager : managers_) {
        manager->terminate();
    }
    GuiNodeFactory::releaseInstance();
}

// Stores the page and the callback instead of showing anything; a second call replaces both. The
// title, the body and the two unnamed flags are dropped.
void GuiSystem::openWebView(const std::string& url, WebViewCallback callback, bool flag, bool /*secondFlag*/,
                            bool /*thirdFlag*/, std::string_view /*title*/, std::string_view /*body*/, uint8_t mode,
                            const std::map<std::string, std::string>& strings)
{
    record("openWebView " + url);
    webViewPage_ = WebViewPage{url, flag, mode, strings};
    webViewCallback_ = std::move(callback);
}

void GuiSystem::sendWebViewEvent(int event, const std::string& text)
{
    // Without a callback, as before the first openWebView, the event is dropped.
    if (!webViewCallback_) {
        return;
    }
    // The callback may open the next page, which replaces the stored one.
    const WebViewCallback callback = webViewCallback_;
    // The copy is called because an openWebView from inside the callback assigns webViewCallback_,
    // which would destroy the function object while it runs.
    callback(event, text);
}

void GuiSystem::record(std::string call)
{
    // Bounded so a long run does not grow the record without end.
    if (calls_.size() == kMaxRecordedCalls) {
        calls_.pop_front();
    }
    calls_.push_back(std::move(call));
}

void GuiSystem::setFileAccess(IGuiFileAccess* access)
{
    // Null is kept as null here, while GuiFileAccess turns it into the host access.
    fileAccess_ = access;
    GuiFileAccess::install(access);
    record(access ? "setFileAccess set" : "setFileAccess null");
}

void GuiSystem::setLanguage(int languageIndex)
{
    record(formatInts("setLanguage", {languageIndex}));
}

void GuiSystem::setRootFolder(std::string folder)
{
    record("setRootFolder " + folder);
}

void GuiSystem::setCursor(std::shared_ptr<GuiCursor> cursor)
{
    record(cursor ? "setCursor set" : "setCursor null");
}

void GuiSystem::setSwitches(bool first, bool second)
{
    record(formatInts("setSwitches", {first, second}));
}

void GuiSystem::setScreenSize(int width, int height)
{
    record(formatInts("setScreenSize", {width, height}));
}

void GuiSystem::setInputDeviceMask(int first, int second)
{
    record(formatInts("setInputDeviceMask", {first, second}));
}

// Holds one entry for each path, compared exactly: a known path gets its bytes replaced in place,
// a new one is appended.
void GuiSystem::registerImage(std::string path, std::vector<uint8_t> bytes)
{
    // Recorded first, because the moves below take the contents of path and bytes.
    record("registerImage " + path + " " + std::to_string(bytes.size()));
    auto found = std::find_if(images_.begin(), images_.end(), [&](const auto& e) { return e.first == path; });
    if (found != images_.end()) {
        found->second = std::move(bytes);
    } else {
        images_.emplace_back(std::move(path), std::move(bytes));
    }
}

// Gives null for an unknown path. The pointer refers to the stored bytes, so registering the same
// path again changes what it shows.
const std::vector<uint8_t>* GuiSystem::image(const std::string& path) const
{
    auto found = std::find_if(images_.begin(), images_.end(), [&](const auto& e) { return e.first == path; });
    return found != images_.end() ? &found->second : nullptr;
}

GuiManager* GuiSystem::createGuiManager()
{
    record("createGuiManager");
    auto* manager = new GuiManager();
    // Initialised before it is listed, so a walk over managers_ never meets a manager that has not
    // been set up.
    manager->initialize(workerCount_);
    managers_.push_back(manager);
    return manager;
}

// The call is recorded even for a manager that is not listed, but such a manager is otherwise left
// alone.
void GuiSystem::destroyGuiManager(GuiManager* manager)
{
    record("destroyGuiManager");
    auto found = std::find(managers_.begin(), managers_.end(), manager);
    if (found != managers_.end()) {
        // Taken off the list before terminate, so nothing that walks managers_ in the meantime
        // reaches a manager being shut down.
        managers_.erase(found);
        manager->terminate();
    }
}

// The manager is not used, so the record does not tell which one was meant.
void GuiSystem::setManagerSwitches(GuiManager& /*manager*/, bool first, bool second)
{
    record(formatInts("setManagerSwitches", {first, second}));
}

void GuiSystem::setManagerSizes(GuiManager& /*manager*/, int a, int b, int c, int d)
{
    record(formatInts("setManagerSizes", {a, b, c, d}));
}

void GuiSystem::beginFrame()
{
    record("beginFrame");
}

void GuiSystem::drawSection(int section)
{
    record(formatInts("drawSection", {section}));
}

void GuiSystem::drawMainLayer()
{
    record("drawMainLayer");
}

void GuiSystem::drawTopLayer()
{
    record("drawTopLayer");
}

void GuiSystem::endFrame()
{
    record("endFrame");
}

void GuiSystem::resize(int width, int height)
{
    record(formatInts("resize", {width, height}));
}

void GuiSystem::setScreenOffset(int x, int y)
{
    // Called every rendered frame; only a change is worth a record entry.
    if (x == screenOffset_.x && y == screenOffset_.y) {
        return;
    }
    // Kept for the comparison above: two calls in a row with (4, 0) leave at most one entry.
    screenOffset_ = {x, y};
    record(formatInts("setScreenOffset", {x, y}));
}

void GuiSystem::setPointerInUse(bool inUse)
{
    record(formatInts("setPointerInUse", {inUse}));
}

void GuiSystem::setTouchCount(int count)
{
    record(formatInts("setTouchCount", {count}));
}

void GuiSystem::directInput(const GuiInputPoint& point)
{
    record(formatPoint("directInput", point));
}

void GuiSystem::touch(const GuiInputPoint& point)
{
    record(formatPoint("touch", point));
}

void GuiSystem::wheel(int value)
{
    record(formatInts("wheel", {value}));
}

void GuiSystem::keyDown(int value)
{
    record(formatInts("keyDown", {value}));
}

void GuiSystem::keyUp(int value)
{
    record(formatInts("keyUp", {value}));
}

void GuiSystem::character(int value)
{
    record(formatInts("character", {value}));
}

void GuiSystem::endEvent()
{
    record("endEvent");
}

void GuiSystem::setNavigation(const std::array<int, 9>& v)
{
    record(formatInts("setNavigation", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]}));
}

void GuiSystem::showPadCursor(bool shown)
{
    record(formatInts("showPadCursor", {shown}));
}

void GuiSystem::setPadCursorPosition(int x, int y)
{
    record(formatInts("setPadCursorPosition", {x, y}));
}

void GuiSystem::resetPadCursor()
{
    record("resetPadCursor");
}

void GuiSystem::update(float step)
{
    char text[48];
    // %g keeps six significant digits and drops trailing zeros, so a step of 1/60 reads "update
    // 0.0166667" and 0.5 reads "update 0.5".
    std::snprintf(text, sizeof text, "update %g", static_cast<double>(step));
    record(text);
}

void GuiSystem::setDeviceKind(int kind)
{
    record(formatInts("setDeviceKind", {kind}));
}

// Keeps the point in cursorPosition_ as well and, unlike setScreenOffset, records repeated values
// too.
void GuiSystem::setTouch(int x, int y)
{
    cursorPosition_ = {x, y};
    record(formatInts("setTouch", {x, y}));
}

} // namespace tvn::gui
