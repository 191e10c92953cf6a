#pragma once
// The title screen's own menu: seven entries, one of them focused, decided
// into result bits the title frame dispatches on.
//
// Stand-in: the title menu of the system menus plugs in here. Until it does
// the entries are chosen with the key map's actions (0 previous, 2 next, 6
// decide), the first decide before the main menu enters it, and the
// layout's timelines and nodes are driven by tag.
#include <array>
#include <cstdint>
#include <string>

#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

class MenuTitle : public MenuBase {
public:
    // Result bits, one per entry in kEntries' order.
    static constexpr std::uint32_t kScenario = 2;
    static constexpr std::uint32_t kContinue = 4;
    static constexpr std::uint32_t kLoadGame = 8;
    static constexpr std::uint32_t kGallery = 16;
    static constexpr std::uint32_t kConfig = 32;
    static constexpr std::uint32_t kLastEpisode = 64;
    static constexpr std::uint32_t kExit = 128;
    static constexpr std::array<const char*, 7> kEntries = {"to_scenario", "to_continue", "to_loadgame", "to_gallery",
                                                            "to_config",   "to_lastep",   "sel_exit"};
    // The internal step of the main menu (entries shown and taking input).
    static constexpr std::int32_t kStepMainMenu = 6;
    // "to_lastep" starts the last episode: the ending replay mode and its
    // index.
    static constexpr std::int32_t kLastEpisodeMode = 4;
    static constexpr std::int32_t kLastEpisodeIndex = 5;

    MenuTitle() : MenuBase("title") {}

    // One frame of the menu: moves the focus and decides an entry.
    void update(float dt);
    // Back to the main menu with nothing decided.
    void enterMainMenu();
    // Decides entry `index` of kEntries as a key press would.
    void decide(std::int32_t index);
    // The node of the focused entry: "menu_%d_1".
    std::string makeMenuNodeName() const;

    // Timelines and nodes of the layout, by tag (nothing without a layout):
    // a node hides with its `animation`, or at once without one.
    void playRootTimeline(const std::string& label);
    void hideNode(const std::string& name, const std::string& animation);

    std::uint32_t resultBits = 0;
    // The menu's own exit warning was answered yes.
    bool exitConfirmed = false;
    bool inputEnabled = true;
    std::int32_t step = 0;
    std::int32_t focus = 0;
};

} // namespace mirel::app::menu
