// dvtool menu keymap: the game action table a key mode leaves in the engine
// input, as the player makes it at start-up (pad layouts registered, story
// play entered) and then switches to the mode. One line "N: codes" per action
// that has a code, in action order; --decide picks the GUI's decide button
// (0x40 face down, the default, or 0x20 face right).
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/fw/input/Input.h"
#include "game/app/input/GameKeyMap.h"
#include "tvn/gui/GuiManager.h"

namespace dvtool {
namespace {

int runMenuKeymap(const Arguments& args);

const Command kMenuKeymap{"menu keymap", "--mode N [--decide 0x40|0x20]",
                          "prints the game action table of key mode N (0 story, 1 story alternative, 2 menu, "
                          "3 timeline menu, 4 save and load, 5 picture, 6 flowchart), one \"N: codes\" line per "
                          "bound action; --decide gives the GUI's decide button bit (default 0x40)",
                          runMenuKeymap};
const RegisterCommand kRegisterMenuKeymap(kMenuKeymap);

using ModeSetter = void (mirel::app::input::GameKeyMap::*)();
using KeyMap = mirel::app::input::GameKeyMap;
constexpr ModeSetter kModes[] = {&KeyMap::setInGameMode,       &KeyMap::setInGameAltMode, &KeyMap::setMenuMode,
                                 &KeyMap::setTimelineMenuMode, &KeyMap::setSaveLoadMode,  &KeyMap::setPictureMode,
                                 &KeyMap::setFlowchartMode};

void printActionTable(const dravel::fw::input::Input& input)
{
    const auto table = input.actionTable();
    for (std::size_t action = 0; action < table.size(); ++action) {
        std::string line;
        for (const std::int32_t code : table[action].codes) {
            if (code != 0) {
                line += ' ' + std::to_string(code);
            }
        }
        if (!line.empty()) {
            std::printf("%zu:%s\n", action, line.c_str());
        }
    }
}

int runMenuKeymap(const Arguments& args)
{
    std::int32_t mode = -1;
    bool faceRightDecides = false;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--mode" && parseInt32(args[i + 1], 0, 6, mode)) {
            continue;
        }
        if (args[i] == "--decide" && (args[i + 1] == "0x40" || args[i + 1] == "0x20")) {
            faceRightDecides = args[i + 1] == "0x20";
            continue;
        }
        return usageError(kMenuKeymap);
    }
    if (mode < 0 || args.size() % 2 != 0) {
        return usageError(kMenuKeymap);
    }

    // The manager's swap flag is what moves the decide button.
    tvn::gui::GuiManager gui;
    gui.setDecideCancelSwap(faceRightDecides);
    dravel::fw::input::Input* input = dravel::fw::input::Input::createInstance();
    input->initialize();
    KeyMap* keys = KeyMap::create(&gui);
    keys->registerPadLayouts();
    (keys->*kModes[mode])();
    printActionTable(*input);
    KeyMap::destroy();
    dravel::fw::input::Input::destroyInstance();
    return kExitOk;
}

} // namespace
} // namespace dvtool
