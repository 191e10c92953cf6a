#pragma once
// The face of the GUI framework's top object, in the order of the framework's
// interface. GuiSystem implements it; the base records the one object of the
// process (the singleton) while it lives.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orlet/OlQID.h"
#include "tvn/gui/IGuiManager.h"

namespace tvn::gui {

class CollisionNode;
class GuiManager;
class GuiMenu;
class GuiNode;
class IGuiFileAccess;
struct TouchEvent;
struct TouchRecord;

// What button components tell the system's listeners: kind 0 a button went
// down, 1 it came up; `touch` is the button's touch information and
// `collision` the hit area that reported it.
struct GuiSystemEvent {
    std::int32_t kind = 0;
    const TouchRecord* touch = nullptr;
    CollisionNode* collision = nullptr;
};

// Where the host places the focus cursor (screen pixels). `time` in seconds:
// positive fades the cursor in over that long, 0 places it without a fade,
// negative sends it travelling again with the fade settings kept. With time 0
// `noTravel` places it without a travel; `jump` puts it there at once. The
// two middle flags are the host's and are not read.
struct CursorMove {
    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;
    std::uint8_t noTravel = 0;
    std::uint8_t hostFlagA = 0;
    std::uint8_t hostFlagB = 0;
    std::uint8_t jump = 0;
};

class IGuiSystem {
public:
    // (event, text) of the web view: 0 navigation completed, 1 navigation
    // starting, 2 title changed, 3 new window requested, 4 closed (once per
    // opened page), 5 a script's result, 6 a frame's navigation starting.
    using WebViewCallback = std::function<void(int event, const std::string& text)>;
    using Listener = std::function<void(const GuiSystemEvent& event)>;
    using Task = std::function<void()>;

    // The object the constructor recorded, or null.
    static IGuiSystem* getSingleton();

    virtual GuiManager* createGuiManager() = 0;
    virtual void destroyGuiManager(GuiManager*& manager) = 0;
    virtual void update(float dt) = 0;
    virtual void runPendingTasks() = 0;
    virtual void draw(const Matrix4* projection) = 0;
    virtual void drawSection(std::int32_t section, const Matrix4* projection) = 0;
    virtual void endFrame() = 0;
    virtual void setScreenSize(std::int32_t width, std::int32_t height, std::int32_t offsetX, std::int32_t offsetY) = 0;
    virtual void setViewportOrigin(std::int32_t x, std::int32_t y) = 0;
    virtual void setTouch(const TouchEvent* records, std::int32_t count) = 0;
    virtual void setTouchValue(float value) = 0;
    virtual void setTouchCodeA(std::int32_t code) = 0;
    virtual void setTouchCodeB(std::int32_t code) = 0;
    virtual void setTouchCodeC(std::int32_t code) = 0;
    virtual void setKeyOn(std::uint32_t mask) = 0;
    virtual void setKeyTrigger(std::uint32_t mask) = 0;
    virtual void setKeyRelease(std::uint32_t mask) = 0;
    virtual void setKeyRepeat(std::uint32_t mask) = 0;
    virtual void setKeyExtra(std::uint32_t mask) = 0;
    // Sticks in hundredths: A the second stick, B the first.
    virtual void setStickA(std::int32_t x, std::int32_t y) = 0;
    virtual void setStickB(std::int32_t x, std::int32_t y) = 0;
    virtual void setUserValue1(std::int64_t value) = 0;
    virtual std::int64_t getUserValue1() const = 0;
    virtual void setUserValue2(std::int64_t value) = 0;
    virtual std::int64_t getUserValue2() const = 0;
    // Null installs the built-in file access again.
    virtual void setFileAccess(IGuiFileAccess* access) = 0;
    virtual void setPointerMode(bool pointer) = 0;
    virtual void setPreviewMode(bool preview) = 0;
    virtual void setLongPressTime(float seconds) = 0;
    // Null marks every manager active.
    virtual void setActiveManager(GuiManager* manager) = 0;
    virtual void emptyHookA() = 0;
    // The web view takes the url, the callback and the map (the headers of
    // the page's first request); the flags, the title, the body and the mode
    // are not its concern.
    virtual void openWebView(const std::string& url, WebViewCallback callback, bool flag, bool secondFlag,
                             bool thirdFlag, std::string_view title, std::string_view body, std::uint8_t mode,
                             const std::map<std::string, std::string>& strings) = 0;
    virtual void closeWebView() = 0;
    virtual void runWebViewScript(const std::string& script) = 0;
    virtual std::string getWebViewResult() const = 0;
    virtual void setLetterboxColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) = 0;
    virtual bool isTransitionRunning() const = 0;
    // Always false: the host then wraps its scripts as plain calls.
    virtual bool hasWebViewBridge() const = 0;
    virtual void setSoundCallback(const GuiSoundCallback& callback) = 0;
    virtual std::int32_t getMemoryMB() const = 0;
    // The system collision lists' order sign: +1 for true, −1 for false.
    virtual void setSystemCollisionOrder(bool ascending) = 0;
    virtual bool hasCursor() const = 0;
    virtual std::int32_t getLanguageIndex() const = 0;
    virtual void setLanguageIndex(std::int32_t index) = 0;
    virtual void setLanguageSubIndex(std::int32_t index) = 0;
    virtual void setLanguage(const std::string& code) = 0;
    virtual void setTouchCodeD(std::int32_t code) = 0;
    virtual void setColorMatrixMode(std::int32_t mode) = 0;
    virtual void setCursor(std::shared_ptr<GuiCursor> cursor) = 0;
    // Nothing is written when no manager shows a focus cursor.
    virtual void getCursorPosition(std::int32_t& x, std::int32_t& y) const = 0;
    virtual void setMouseCursorActive(bool active) = 0;
    virtual bool isMouseCursorActive() const = 0;
    virtual void moveMouseCursor(const CursorMove& move) = 0;
    virtual void leaveMouseCursor() = 0;
    virtual void drawCursor() = 0;
    virtual void setRootPath(const std::string& path) = 0;
    virtual void setButtonSwap(bool swap) = 0;
    virtual void setButtonSwapHint(bool hint) = 0;
    virtual void setOrientation(std::int32_t orientation) = 0;
    // 1 turns the two preset switches of every manager on.
    virtual void setSwitchPreset(std::int32_t preset) = 0;
    virtual void setDecideCancelSwap(bool swap) = 0;
    virtual void setInputMode(bool mode) = 0;
    virtual void emptyHookB() = 0;
    // The button value of the component hit at (x, y) and its hit area.
    virtual bool hitTest(float x, float y, orlet::OlQID& value, GuiNode*& node) = 0;
    // Queues 0 and 1; other numbers do nothing (post answers 0, done answers true).
    virtual void cancelTask(std::int32_t queue, std::uint32_t key) = 0;
    virtual std::uint32_t postTask(std::int32_t queue, Task task) = 0;
    virtual bool isTaskDone(std::int32_t queue, std::uint32_t key) const = 0;
    virtual void setPadType(std::int32_t type) = 0;
    virtual void drawBlackout() = 0;
    virtual void startBlackout() = 0;
    virtual void setBlackoutSuppressed(bool suppressed) = 0;
    virtual void setBlackoutHold(bool hold) = 0;
    // Returns the listener's index, which removeListener takes.
    virtual std::int32_t addListener(const Listener& listener) = 0;
    virtual void removeListener(std::int32_t index) = 0;
    virtual void notifyListeners(const GuiSystemEvent& event) = 0;
    virtual std::vector<GuiMenu*> getActiveMenus() const = 0;
    virtual void releaseMouseCursor(bool skipDelay) = 0;
    // The first image given is kept; `fileName` may be null.
    virtual void setPadChipImage(const void* bytes, std::int32_t size, const char* fileName) = 0;
    virtual void setDrawOptionFlag(bool flag) = 0;
    virtual void setComponentFlag(bool flag) = 0;
    virtual void setImageQuality(std::int32_t quality) = 0;
    // The cursor opacity (0 to 1) of every manager whose collision input is on.
    virtual void setFocusCursorValue(float value) = 0;
    virtual void setWindowSize(std::int32_t width, std::int32_t height) = 0;
    virtual void setResolutionLevel(std::int32_t level) = 0;
    virtual void setInputDeviceType(std::int32_t type) = 0;
    virtual void setDebugDrawEnabled(bool enabled) = 0;
    virtual void setDebugOption2(bool value) = 0;
    virtual void setFontWorkerCount(std::int32_t count) = 0;
    virtual void releasePressedElements() = 0;
    virtual ~IGuiSystem();

    IGuiSystem(const IGuiSystem&) = delete;
    IGuiSystem& operator=(const IGuiSystem&) = delete;

protected:
    IGuiSystem();
};

} // namespace tvn::gui
