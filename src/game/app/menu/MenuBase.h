#pragma once
// The base of every game menu: one menu object bound by name to one GUI
// layout, the common set-up when the layout opens, and the helpers all menus
// use to reach their layout's nodes by Name. The owning sub-frame drives the
// life cycle from its GUI behaviour (loaded: the layout is stored, then
// onLoaded; open start: attachLayout; closed: onTerm, then the layout is
// forgotten); a menu never loads or unloads its layout itself.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiMenu;
class GuiNode;
} // namespace tvn::gui

namespace mirel::app::menu {

class MenuBase {
public:
    // A press counts for the guarding menus only while it lasted less.
    static constexpr float kInputGuardSeconds = 0.4f;
    // Input types of onInputEnd.
    static constexpr std::int32_t kInputAny = 0;
    static constexpr std::int32_t kInputDecide = 2;
    static constexpr std::int32_t kInputBack = 8;

    explicit MenuBase(const char* layoutName);
    // Joins a worker still running, so no thread outlives its menu.
    virtual ~MenuBase();
    MenuBase(const MenuBase&) = delete;
    MenuBase& operator=(const MenuBase&) = delete;

    // --- the nine slots ----------------------------------------------------
    virtual void onLoaded() {}
    // The end of attachLayout, each time the layout opens.
    virtual void onSetup() {}
    virtual void onHook() {}
    virtual void onTerm() {}
    virtual const orlet::OlQID& getLayoutName() const { return layoutId_; }
    // True loads the menu's language-dependent image assets, false releases
    // them (through swapLocalizedTextures).
    virtual void setLocalizedTextures(bool) {}
    // Open or still closing, as the frame marked it from its layout's
    // showing and closing (see setOpen).
    virtual bool isOpen() const { return markedOpen_ || markedClosing_; }
    // Asks the transition manager to close the layout (1.0 s).
    virtual void close();

    // --- input slots ----------------------------------------------------------
    // A key pressed: the guard timer starts again.
    virtual void onInputBegin() { inputTimer_ = 0.0f; }
    // A release of `count` presses of `type` (kInputAny, kInputDecide,
    // kInputBack); true when the menu took it. Nothing for a count of 0 or
    // less. Stand-in default for the menus whose own handling is not built
    // yet: a back release asks the menu to close and is taken, so a shown
    // menu never traps the reader.
    virtual bool onInputEnd(std::int32_t count, std::int32_t type);
    // Grows by the frame time, capped at kInputGuardSeconds.
    void advanceInputTimer(float dt);
    float inputTimer() const { return inputTimer_; }
    // The press now released began less than kInputGuardSeconds ago.
    bool isQuickRelease() const { return inputTimer_ < kInputGuardSeconds; }

    // --- life cycle -----------------------------------------------------------
    const std::string& layoutName() const { return layoutName_; }
    tvn::gui::GuiMenu* layout() const { return layout_; }
    // Loaded: the frame stores the layout, then calls onLoaded.
    void storeLayout(tvn::gui::GuiMenu* layout) { layout_ = layout; }
    // Open start: the layout is taken when none is held, its texts
    // localised, buttons and scroll views set up, "menu_signal" hidden, a
    // worker still running joined, then onSetup and the display priority.
    void attachLayout(tvn::gui::GuiMenu* layout);
    // Closed: the signal node and the layout are forgotten (after onTerm).
    void releaseLayout();

    // The frames show and hide their layouts through the transitions and
    // views themselves and mark the menu shown (or closing until its layout
    // closed) meanwhile.
    void setOpen(bool open) { markedOpen_ = open; }
    void setClosing(bool closing) { markedClosing_ = closing; }
    bool isClosing() const { return markedClosing_; }
    // Set when the reader asks the menu to close; the frames poll it and
    // clear it once they close the menu.
    bool closeRequest = false;
    // Asks the menu to close when the key map's cancel action was pressed
    // in this update (for the menus whose own keys are not built yet).
    virtual void closeOnCancel();

    // 0 while the task the menu posted to the GUI's task queue 0 is queued
    // or a worker started by startWorker has not signalled its exit, then
    // (the worker joined and gone) 1.
    std::int32_t finishWorker();

    // --- nodes by Name --------------------------------------------------------
    // The first node of the layout with that Name; null without one.
    tvn::gui::GuiNode* findChild(const char* name) const;
    void setNodesVisible(const char* name, bool visible);
    // Hides the focus markers ("focus").
    void hideFocus();
    // Each text node with a text key shows the UISTRING text of the key, or
    // the key itself without a row; nodes without a key keep their text.
    void localizeTexts();
    // The key-guide signals "sig01" … "sig10" under the signal node, in one
    // row 10 apart, laid out again only when "sig01"'s value changed.
    void arrangeSignals();

    // --- image assets (nothing without layout or name) -----------------------
    void setImageAssetPath(const char* name, const char* path);
    void loadImageAsset(const char* name);
    // Non-zero while the texture is loaded in a section of the layout.
    std::int32_t isImageAssetLoaded(const char* name) const;
    // Loads (on) or releases the named assets; without a bound layout the
    // loaded layout of the menu's name is used, and nothing happens when
    // none is loaded.
    void swapLocalizedTextures(bool on, const char* const* names, std::int32_t count);

protected:
    // The key map's cancel action was pressed in this update.
    static bool cancelTriggered();
    // Locks (or unlocks) the game's input while a menu waits on a question
    // or a fade.
    static void lockGameInput(bool locked);
    void setSignalNode(tvn::gui::GuiNode* node) { signalNode_ = node; }
    tvn::gui::GuiNode* signalNode() const { return signalNode_; }
    // The worker building the menu's data and the key of the task it posted
    // to the GUI's task queue 0 (its completion signal).
    void setWorker(std::unique_ptr<std::thread> worker, std::int64_t taskKey);
    // Starts the menu's worker thread: it hides the focus markers, runs
    // `work` and then signals its exit, which finishWorker waits for before
    // it joins. Throws std::system_error when no thread can be started.
    void startWorker(std::function<void()> work);
    // Joins a worker still running (a menu whose worker fills its own
    // tables joins before they go).
    void finishWorkerNow();

    // The plain answer to a release: a back release asks the menu to close
    // and is taken.
    bool closeOnBack(bool back)
    {
        if (back) {
            closeRequest = true;
        }
        return back;
    }

private:
    void placeSignals();

    std::string layoutName_;
    orlet::OlQID layoutId_;
    tvn::gui::GuiMenu* layout_ = nullptr;
    tvn::gui::GuiNode* signalNode_ = nullptr;
    std::int32_t signalValue_ = 0;
    std::unique_ptr<std::thread> worker_;
    std::int64_t taskKey_ = -1;
    std::shared_ptr<std::atomic<bool>> workerExited_;
    float inputTimer_ = 0.0f;
    bool markedOpen_ = false;
    bool markedClosing_ = false;
};

} // namespace mirel::app::menu
