#pragma once
// The GUI framework's process-wide top object, which creates the GUI managers.
//
// Stand-in: the real GUI system plugs in here. Until it exists this object
// creates real managers (constructed and initialized; their settings are not
// handed on), and otherwise only keeps what the host gives it and records
// every call, in order, as a short text ("update 0.011", "touch 1 (10,20) 0"),
// so the host's call order and values can be checked. Nothing is drawn. The
// few answers the real framework computes itself (busy, pad-cursor position
// request, queued tasks) are plain settable values here.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui {

class GuiCursor;
class GuiManager;

// One point of a GUI input event. Kinds: 1 touch begin, 2 touch end, 4 touch
// move, 5 touch cancel, 7 cursor move, 8 wheel, 9 key down, 10 key up, 11
// character.
struct GuiInputPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    int32_t kind = 0;
};

struct GuiPosition {
    int x = 0;
    int y = 0;
};

// A page handed to the web view: what the GUI system passes on of a request.
struct WebViewPage {
    std::string url;
    bool flag = false;
    uint8_t mode = 0;
    std::map<std::string, std::string> strings;
};

class GuiSystem {
public:
    // (event, text) of the web view: 0 navigation completed, 1 navigation
    // starting, 2 title changed, 3 new window requested, 4 closed (once per
    // page), 6 a frame's navigation starting.
    using WebViewCallback = std::function<void(int event, const std::string& text)>;

    // Creates the singleton on first use; later calls return it unchanged.
    static GuiSystem* getInstance(int workerCount);
    // The singleton, or null before getInstance / after destroyInstance.
    static GuiSystem* instance();
    // Destroys the singleton and its managers.
    static void destroyInstance();

    ~GuiSystem();
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    int workerCount() const { return workerCount_; }

    // Settings.
    void setFileAccess(IGuiFileAccess* access);
    IGuiFileAccess* fileAccess() const { return fileAccess_; }
    void setLanguage(int languageIndex);
    void setRootFolder(std::string folder);
    // The engine's drawn cursor, shared with the host (may be null).
    void setCursor(std::shared_ptr<GuiCursor> cursor);
    void setSwitches(bool first, bool second);
    void setScreenSize(int width, int height);
    void setInputDeviceMask(int first, int second);
    void registerImage(std::string path, std::vector<uint8_t> bytes);
    // Bytes registered under `path`, or null.
    const std::vector<uint8_t>* image(const std::string& path) const;

    // Managers: owned by the system until destroyGuiManager or destroyInstance,
    // which terminate them.
    GuiManager* createGuiManager();
    void destroyGuiManager(GuiManager* manager);
    size_t managerCount() const { return managers_.size(); }
    // Two settings the host gives its manager; recorded until the GUI system
    // hands them to the manager.
    void setManagerSwitches(GuiManager& manager, bool first, bool second);
    void setManagerSizes(GuiManager& manager, int a, int b, int c, int d);

    // Frame and drawing.
    void beginFrame();
    void drawSection(int section);
    void drawMainLayer();
    void drawTopLayer();
    void endFrame();
    void resize(int width, int height);
    // Every manager adds this to its draw viewport origin.
    void setScreenOffset(int x, int y);
    GuiPosition screenOffset() const { return screenOffset_; }

    // Input hand-over entries.
    void setPointerInUse(bool inUse);
    void setTouchCount(int count);
    bool isBusy() const { return busy_; }
    void directInput(const GuiInputPoint& point);
    void touch(const GuiInputPoint& point);
    void wheel(int value);
    void keyDown(int value);
    void keyUp(int value);
    void character(int value);
    // Closes the points handed since the last endEvent into one event.
    void endEvent();
    // Directions, buttons and an analogue pair.
    void setNavigation(const std::array<int, 9>& values);
    void showPadCursor(bool shown);
    // True while the GUI wants a pad-driven cursor position.
    bool wantsPadCursorPosition() const { return wantsPadCursorPosition_; }
    void setPadCursorPosition(int x, int y);
    void resetPadCursor();
    void update(float step);
    void setDeviceKind(int kind);

    // Opens a page in the web view. The web view takes the url, the callback,
    // the first flag, the mode and the map; the two further flags, the title
    // and the body are not its concern.
    void openWebView(const std::string& url, WebViewCallback callback, bool flag, bool secondFlag, bool thirdFlag,
                     std::string_view title, std::string_view body, uint8_t mode,
                     const std::map<std::string, std::string>& strings);

    // The pointer position the GUI works with; setTouch moves it.
    GuiPosition getCursorPosition() const { return cursorPosition_; }
    void setTouch(int x, int y);

    // The stand-in's record (the latest kMaxRecordedCalls calls, oldest
    // first) and the answers the real framework would compute.
    static constexpr size_t kMaxRecordedCalls = 1024;
    std::vector<std::string> calls() const { return {calls_.begin(), calls_.end()}; }
    void clearCalls() { calls_.clear(); }
    void setBusy(bool busy) { busy_ = busy; }
    // Whether task queue 0 or 1 holds tasks; false for other numbers.
    bool hasPendingTasks(int queue) const
    {
        return (queue == 0 || queue == 1) && pendingTasks_[static_cast<size_t>(queue)];
    }
    void setPendingTasks(int queue, bool pending) { pendingTasks_.at(static_cast<size_t>(queue)) = pending; }
    void setWantsPadCursorPosition(bool wants) { wantsPadCursorPosition_ = wants; }
    // Stand-in: the web-view window plugs in here. The page opened last, and
    // the window's side: an event sent to that page's callback (nothing when
    // no page was opened).
    const std::optional<WebViewPage>& lastWebViewPage() const { return webViewPage_; }
    void sendWebViewEvent(int event, const std::string& text);

private:
    explicit GuiSystem(int workerCount);
    void record(std::string call);

    int workerCount_ = 0;
    IGuiFileAccess* fileAccess_ = nullptr;
    std::vector<GuiManager*> managers_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> images_;
    GuiPosition screenOffset_;
    GuiPosition cursorPosition_;
    bool busy_ = false;
    std::array<bool, 2> pendingTasks_{};
    bool wantsPadCursorPosition_ = false;
    std::optional<WebViewPage> webViewPage_;
    WebViewCallback webViewCallback_;
    std::deque<std::string> calls_;
};

} // namespace tvn::gui
