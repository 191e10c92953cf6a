#pragma once
// The game's key map: the seven key modes of the game screens (story play,
// an alternative story play, menus, the day-timeline menu, save and load,
// the picture viewer, the flowchart). Each mode writes its bindings into the
// game action table of the engine's Input and picks the mode's pad hold
// layout name.
//
// Stand-in: the game's key maps and pad layouts plug in here. Built is the
// mode, the keyboard and pad codes with the action values of the story table
// (modes 0, 1) and the menu table (modes 2-6), and the pad layout choice,
// which is recorded (names, valid holds) without building hold layouts.
#include <cstdint>
#include <string>
#include <vector>

namespace tvn::gui {
class IGuiManager;
}

namespace mirel::app::input {

class GameKeyMap {
public:
    // Key modes.
    static constexpr std::uint8_t kInGame = 0;
    static constexpr std::uint8_t kInGameAlt = 1;
    static constexpr std::uint8_t kMenu = 2;
    static constexpr std::uint8_t kTimelineMenu = 3;
    static constexpr std::uint8_t kSaveLoad = 4;
    static constexpr std::uint8_t kPicture = 5;
    static constexpr std::uint8_t kFlowchart = 6;
    // Pad layout styles.
    static constexpr std::uint8_t kPadBoth = 0;
    static constexpr std::uint8_t kPadSingle = 1;
    // Entries of the game action table: the largest action number (38) + 1.
    static constexpr int kActionCount = 39;
    // Valid pad holds of the two styles.
    static constexpr std::uint32_t kSingleHolds = 0x1;
    static constexpr std::uint32_t kBothHolds = 0x15;

    // Makes the one key map when there is none; returns it. The decide
    // button (and with it which keys decide and cancel) is read from `gui`
    // on every mode change; null: the face-down button decides.
    static GameKeyMap* create(const tvn::gui::IGuiManager* gui);
    // Null before create and after destroy.
    static GameKeyMap* instance();
    static void destroy();

    // Records the game's eight pad hold layout names (once), then
    // setInGameMode.
    void registerPadLayouts();
    // The pad layout of the current mode and style: single style the
    // mode's "-single" name with kSingleHolds, both style its "-both" name
    // with kBothHolds; another style, or a mode above 6, changes nothing.
    void applyPadLayout();

    // Each applies its table to the engine Input's game action table (when
    // the Input exists), stores its mode and calls applyPadLayout.
    void setInGameMode();
    void setInGameAltMode();
    void setMenuMode();
    void setTimelineMenuMode();
    void setSaveLoadMode();
    void setPictureMode();
    void setFlowchartMode();

    // The game action the decide button reports (actions 0-15 report the
    // pad button bit of their own number): 6 for the face-down button, 5
    // once the GUI swaps decide and cancel.
    int decideAction() const;
    // The key map's decide action, or the face-down button's (6) before the
    // key map exists.
    static int currentDecideAction();
    // The action of the other face button, which the cancel keys (X,
    // Escape, BackSpace, Delete) follow: 5, or 6 once the GUI swaps decide
    // and cancel; 5 before the key map exists.
    int cancelAction() const;
    static int currentCancelAction();

    std::uint8_t inputMode() const { return inputMode_; }
    std::uint8_t padLayoutStyle() const { return padLayoutStyle_; }
    // From the configuration (common game data); read by applyPadLayout.
    void setPadLayoutStyle(std::uint8_t style) { padLayoutStyle_ = style; }
    const std::vector<std::string>& registeredPadLayouts() const { return registered_; }
    const std::string& padLayoutName() const { return padLayoutName_; }
    std::uint32_t validPadHolds() const { return validPadHolds_; }

    // The in-game lock byte and the input flag byte (the ending clears the
    // latter before it captures its final picture).
    std::uint8_t inGameLock = 0;
    std::uint8_t inputFlags = 0;

    GameKeyMap(const GameKeyMap&) = delete;
    GameKeyMap& operator=(const GameKeyMap&) = delete;

private:
    explicit GameKeyMap(const tvn::gui::IGuiManager* gui) : gui_(gui) {}
    ~GameKeyMap() = default;

    void applyMode(std::uint8_t mode);

    const tvn::gui::IGuiManager* gui_;
    std::uint8_t inputMode_ = kInGame;
    std::uint8_t padLayoutStyle_ = kPadBoth;
    std::vector<std::string> registered_;
    std::string padLayoutName_;
    std::uint32_t validPadHolds_ = 0;
};

} // namespace mirel::app::input
