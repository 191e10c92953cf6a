#pragma once
// The game's short system notices ("saved", "new entry", "jumped"), shown
// one at a time for a display time, and the game's one global GUI behaviour:
// every GUI event goes first to the frame behaviour a sub-frame registered.
// A notice writes its UISTRING text into the resident "sysmessage" layout,
// opens it and plays its "in_start" and "out_start" animations through the
// notice menu; while that layout is not loaded a notice runs its display
// time unseen.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "tvn/gui/IGuiBehavior.h"

namespace tvn::gui {
class IGuiManager;
}

namespace mirel::app::menu {
class MenuSysMessage;
}

namespace mirel::app::sysmessage {

class SysMessageManager final : public tvn::gui::IGuiBehavior {
public:
    static constexpr const char* kLayoutFile = "sysmessage.xml";
    static constexpr const char* kLayoutName = "sysmessage";
    static constexpr std::int64_t kDefaultTimeMs = 3000;

    // A notice's steps: 0 queued, 1 opening, 2 shown and counting down,
    // 3 closing, 4 waiting for the close, 5 finished.
    struct Message {
        std::uint8_t state = 0;
        std::string name;
        std::int64_t remainingMs = kDefaultTimeMs;
        std::shared_ptr<menu::MenuSysMessage> messageMenu;
    };

    // Makes the manager (accepting notices) with its notice menu, installs it as the GUI
    // manager's behaviour and loads "sysmessage.xml" as a resident menu.
    // `gui` may be null (no GUI): then only the queue works.
    static std::shared_ptr<SysMessageManager> create(tvn::gui::IGuiManager* gui);

    explicit SysMessageManager(tvn::gui::IGuiManager* gui);
    // Unloads the layout when loaded, lets go of the notice menu and removes
    // the behaviour from the GUI manager.
    ~SysMessageManager() override;
    SysMessageManager(const SysMessageManager&) = delete;
    SysMessageManager& operator=(const SysMessageManager&) = delete;

    // Queues a notice. Nothing while not accepting; with `unique`, nothing
    // while a still-queued (state 0) notice's name contains `name`. The time
    // is seconds × 1000 (truncated) when seconds > 0, else kDefaultTimeMs.
    void addMessage(const std::string& name, bool unique, float seconds);
    // Advances the front notice by dt seconds (one step) and drops it once
    // it reports finished; the next notice starts on the following call.
    void update(float dt);

    const std::deque<Message>& messages() const { return queue_; }
    void setAccepting(bool accepting) { accepting_ = accepting; }
    bool isLayoutLoaded() const;
    const menu::MenuSysMessage& messageMenu() const { return *menu_; }

    // The frame behaviour that hears every GUI event first (null: none). A
    // sub-frame sets it at initialisation and clears it at termination.
    void setJointBehavior(tvn::gui::IGuiBehavior* behavior) { joint_ = behavior; }
    tvn::gui::IGuiBehavior* jointBehavior() const { return joint_; }

    // --- GUI events: forwarded to the joint behaviour ------------------------
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override;
    void onPreparedMenu(tvn::gui::GuiMenu* menu) override;
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;
    void onCloseMenu(tvn::gui::GuiMenu* menu) override;
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override;
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;
    void onUpdateMenuBegin(tvn::gui::GuiMenu* menu) override;
    void onUpdateMenuEnd(tvn::gui::GuiMenu* menu, float step) override;
    void onDrawSectionBegin(tvn::gui::GuiMenu* menu) override;
    void onDrawSectionEnd(tvn::gui::GuiMenu* menu) override;
    void onUnloadedMenu(const orlet::OlQID& name) override;
    bool onFilterInput(tvn::gui::GuiMenu* menu, std::uint32_t first, std::uint32_t second) override;
    void onUnhandledBack() override;

private:
    // One state of the entry per call (two where a state falls through);
    // true once it has finished.
    bool stepMessage(Message& message, float dt);
    // State 0 with the layout loaded: the text, the open and "in_start".
    static void showMessage(const Message& message);
    // State 3: "out_start" on the shown notice; closed at once when nothing
    // is shown, so that nothing waits for an animation that cannot end.
    static void hideMessage(const Message& message);

    tvn::gui::IGuiManager* gui_;
    tvn::gui::IGuiBehavior* joint_ = nullptr;
    std::shared_ptr<menu::MenuSysMessage> menu_;
    std::deque<Message> queue_;
    bool accepting_ = true;
};

} // namespace mirel::app::sysmessage
