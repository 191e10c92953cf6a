#pragma once
// The single object through which a host drives the GUI framework: it owns
// the GUI managers, keeps the host's settings for managers made later and
// passes later changes to every manager in creation order, hands the host's
// per-frame input to each manager's touch and focus managers, runs the
// update and draw passes, and owns the two task queues through which other
// threads hand work to the GUI thread. It also owns the web-view holder and
// installs the framework's file access and node factory.
//
// Everything but the task operations runs on the thread that drives the GUI.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlMemory.h"
#include "tvn/gui/IGuiSystem.h"

namespace tvn::gui {

class GuiTaskQueue;

class GuiSystem final : public IGuiSystem, public orlet::OlMemoryObjectAttr<> {
public:
    // The first call makes the system and initializes it with `fontWorkers`
    // (the engine passes half the hardware threads); later calls return it.
    static GuiSystem* getInstance(std::int32_t fontWorkers);
    // The system, or null before getInstance and after destroyInstance.
    static GuiSystem* instance();
    // Shuts the system down; the next getInstance makes a new one.
    static void destroyInstance();

    GuiManager* createGuiManager() override;
    void destroyGuiManager(GuiManager*& manager) override;
    void update(float dt) override;
    void runPendingTasks() override;
    void draw(const Matrix4* projection) override;
    void drawSection(std::int32_t section, const Matrix4* projection) override;
    void endFrame() override;
    void setScreenSize(std::int32_t width, std::int32_t height, std::int32_t offsetX, std::int32_t offsetY) override;
    void setViewportOrigin(std::int32_t x, std::int32_t y) override;
    void setTouch(const TouchEvent* records, std::int32_t count) override;
    void setTouchValue(float value) override;
    void setTouchCodeA(std::int32_t code) override;
    void setTouchCodeB(std::int32_t code) override;
    void setTouchCodeC(std::int32_t code) override;
    void setKeyOn(std::uint32_t mask) override;
    void setKeyTrigger(std::uint32_t mask) override;
    void setKeyRelease(std::uint32_t mask) override;
    void setKeyRepeat(std::uint32_t mask) override;
    void setKeyExtra(std::uint32_t mask) override;
    void setStickA(std::int32_t x, std::int32_t y) override;
    void setStickB(std::int32_t x, std::int32_t y) override;
    void setUserValue1(std::int64_t value) override { userValue1_ = value; }
    std::int64_t getUserValue1() const override { return userValue1_; }
    void setUserValue2(std::int64_t value) override { userValue2_ = value; }
    std::int64_t getUserValue2() const override { return userValue2_; }
    void setFileAccess(IGuiFileAccess* access) override;
    // Kept for the GUI's queries: the touch manager follows the pointer by
    // its own hover touch.
    void setPointerMode(bool pointer) override { pointerMode_ = pointer; }
    bool isPointerMode() const { return pointerMode_; }
    void setPreviewMode(bool preview) override;
    void setLongPressTime(float seconds) override;
    void setActiveManager(GuiManager* manager) override;
    void emptyHookA() override {}
    void openWebView(const std::string& url, WebViewCallback callback, bool flag, bool secondFlag, bool thirdFlag,
                     std::string_view title, std::string_view body, std::uint8_t mode,
                     const std::map<std::string, std::string>& strings) override;
    void closeWebView() override;
    void runWebViewScript(const std::string& script) override;
    std::string getWebViewResult() const override { return {}; }
    void setLetterboxColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) override;
    bool isTransitionRunning() const override;
    bool hasWebViewBridge() const override { return false; }
    void setSoundCallback(const GuiSoundCallback& callback) override;
    std::int32_t getMemoryMB() const override;
    void setSystemCollisionOrder(bool ascending) override;
    bool hasCursor() const override { return hasCursor_; }
    std::int32_t getLanguageIndex() const override { return languageIndex_; }
    void setLanguageIndex(std::int32_t index) override;
    void setLanguageSubIndex(std::int32_t index) override;
    void setLanguage(const std::string& code) override;
    void setTouchCodeD(std::int32_t code) override;
    void setColorMatrixMode(std::int32_t mode) override;
    void setCursor(std::shared_ptr<GuiCursor> cursor) override;
    void getCursorPosition(std::int32_t& x, std::int32_t& y) const override;
    void setMouseCursorActive(bool active) override;
    bool isMouseCursorActive() const override { return mouseCursorActive_; }
    void moveMouseCursor(const CursorMove& move) override;
    void leaveMouseCursor() override;
    void drawCursor() override;
    void setRootPath(const std::string& path) override { rootPath_ = path; }
    void setButtonSwap(bool swap) override;
    void setButtonSwapHint(bool hint) override { buttonSwapHint_ = hint; }
    void setOrientation(std::int32_t orientation) override { orientation_ = orientation; }
    void setSwitchPreset(std::int32_t preset) override;
    void setDecideCancelSwap(bool swap) override;
    void setInputMode(bool mode) override;
    void emptyHookB() override {}
    bool hitTest(float x, float y, orlet::OlQID& value, GuiNode*& node) override;
    void cancelTask(std::int32_t queue, std::uint32_t key) override;
    std::uint32_t postTask(std::int32_t queue, Task task) override;
    bool isTaskDone(std::int32_t queue, std::uint32_t key) const override;
    void setPadType(std::int32_t type) override;
    void drawBlackout() override;
    void startBlackout() override;
    void setBlackoutSuppressed(bool suppressed) override;
    void setBlackoutHold(bool hold) override;
    std::int32_t addListener(const Listener& listener) override;
    void removeListener(std::int32_t index) override;
    void notifyListeners(const GuiSystemEvent& event) override;
    std::vector<GuiMenu*> getActiveMenus() const override;
    void releaseMouseCursor(bool skipDelay) override;
    void setPadChipImage(const void* bytes, std::int32_t size, const char* fileName) override;
    void setDrawOptionFlag(bool flag) override;
    void setComponentFlag(bool flag) override;
    void setImageQuality(std::int32_t quality) override;
    void setFocusCursorValue(float value) override;
    void setWindowSize(std::int32_t width, std::int32_t height) override;
    void setResolutionLevel(std::int32_t level) override;
    void setInputDeviceType(std::int32_t type) override;
    void setDebugDrawEnabled(bool enabled) override;
    // The loaded menus of the manager made last; none without a manager.
    void getFrontMenus(std::vector<GuiMenu*>& out) const;
    // The text-overflow view of every manager; switching it on measures
    // every text node of the front menus again.
    void setErrorTextView(bool on);
    void setDebugOption2(bool value) override;
    void setFontWorkerCount(std::int32_t count) override { fontWorkerCount_ = count; }
    void releasePressedElements() override;
    ~GuiSystem() override;

    // Releases the node factory and the file-access gateway, then deletes
    // the system.
    void shutdown();
    // `fontWorkers` replaces the font worker count when above 0; makes the
    // node factory once.
    void initialize(std::int32_t fontWorkers);

    // Whether queue 0 or 1 holds tasks; false for other numbers.
    bool hasPendingTasks(std::int32_t queue) const;

private:
    GuiSystem();
    // Queue 0 or 1, null for other numbers.
    GuiTaskQueue* findQueue(std::int32_t queue) const;
    // The first manager whose focus mode is on, or null.
    GuiManager* findFocusModeManager() const;
    // The first manager with a cursor whose focus cursor is shown.
    GuiManager* findCursorManager() const;

    std::vector<GuiManager*> managers_;
    std::shared_ptr<GuiCursor> cursor_;
    std::string rootPath_;
    std::string padChipImageName_;
    std::string languageCode_ = "jp";
    std::vector<Listener> listeners_;
    std::unique_ptr<GuiTaskQueue> lateTasks_;
    std::unique_ptr<GuiTaskQueue> mainTasks_;
    std::int64_t userValue1_ = 0;
    std::int64_t userValue2_ = 0;
    std::unique_ptr<std::uint8_t[]> padChipImage_;
    std::array<std::int32_t, 4> letterboxColor_{0, 0, 0, 255};
    std::int32_t languageIndex_ = 0;
    std::int32_t subLanguageIndex_ = 0;
    std::int32_t colorMatrixMode_ = 0;
    std::int32_t inputMode_ = 0;
    std::int32_t inputDeviceType_ = 0;
    std::int32_t orientation_ = 0;
    std::int32_t switchPreset_ = 0;
    bool pointerMode_ = false;
    std::int32_t padChipImageSize_ = 0;
    std::int32_t windowWidth_ = 0;
    std::int32_t windowHeight_ = 0;
    std::int32_t resolutionLevel_ = 0;
    std::int32_t fontWorkerCount_ = 8;
    bool letterboxEnabled_ = false;
    bool hasCursor_ = false;
    bool mouseCursorActive_ = true;
    bool cursorWasVisible_ = false;
    bool buttonSwap_ = false;
    bool buttonSwapHint_ = false;
    bool blackoutActive_ = true;
    bool drawOptionFlag_ = false;
    bool componentFlag_ = false;
    bool debugDrawEnabled_ = false;
    bool errorTextView_ = false;
    bool debugOption2_ = false;
};

// The GUI's draw audit, for the tools that check a game's screens: while a sink is set, each text node
// whose glyphs, as laid out at the layout's size, reach outside its box (by more than a drawn pixel's
// rounding across, or than the line's leading down) and each button drawn while its label's text node is empty
// are reported to it, once a node (a node made again at the same address is a new node). Off by default. Main thread
// only.
namespace DrawAudit {

struct Finding {
    enum class Kind { TextOutsideBox, EmptyButtonLabel };
    Kind kind = Kind::TextOutsideBox;
    // "menu:parent/node": the node's name after its menu's and its parents'.
    std::string path;
    // For a text: the glyphs' width and height, the box's, and the text.
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    std::string text;
};

using Sink = std::function<void(const Finding&)>;

// An empty sink turns the audit off and forgets the nodes reported.
void setSink(Sink sink);
bool enabled();

} // namespace DrawAudit

} // namespace tvn::gui
