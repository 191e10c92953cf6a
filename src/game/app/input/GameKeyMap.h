#pragma once
// The game's key map: the seven key modes of the game screens (story play,
// an alternative story play, menus, the day-timeline menu, save and load,
// the picture viewer, the flowchart). Each mode writes its binding table into
// the engine's Input (the game action table and the engine's own table the
// GUI navigates by) and picks the mode's pad hold layout; at start-up the key
// map registers the game's pad hold layouts with Input. The one object keeps
// the key mode and the pad setting; the tables are rebuilt at every mode
// change, so the decide button is read anew each time.
#include <cstdint>

#include "game/app/input/KeyBindingTables.h"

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

    // Start-up: tells the engine's root frame that the game has pad layouts
    // of its own, registers the eight hold layouts with Input (a name Input
    // already knows keeps its first layout), makes Input's game action table
    // (kActionCount entries, no codes, value 1) when it has none, then
    // setInGameMode.
    void registerPadLayouts();
    // The pad layout names of the current mode, handed to selectPadLayout; a
    // mode above 6 changes nothing.
    void applyPadLayout();
    // Single pad setting: Input selects `single` with the valid holds
    // kSingleHolds and its single-layout flag set; both setting: `both`
    // with kBothHolds, flag cleared; any other setting changes nothing.
    void selectPadLayout(const char* single, const char* both);
    // Writes `table` into Input: the engine's own table is reset to its
    // defaults, then every entry of the 30 game actions, marked keyboard-
    // exclusive and plain-trigger, goes to its slot of the game action table
    // (when Input has one and the slot exists) and, for actions 0-31, of the
    // own table; the game table's exclusive flags are rebuilt after. Other
    // action numbers are skipped; slots the table lacks keep their binding.
    static void applyToInput(const BindingTable& table);

    // Each applies its table to Input, stores its mode and calls
    // applyPadLayout.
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
};

} // namespace mirel::app::input
