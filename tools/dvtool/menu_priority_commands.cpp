// dvtool menu priority: the display priority the game menus give a layout
// by its name, or "keep" for a name the table lacks (the layout keeps the
// priority it was loaded with).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Command.h"
#include "game/app/menu/MenuApi.h"

namespace dvtool {
namespace {

int runMenuPriority(const Arguments& args);

const Command kMenuPriority{"menu priority", "NAME...", "prints the display priority of each layout NAME, one a line",
                            runMenuPriority};
const RegisterCommand kRegisterMenuPriority(kMenuPriority);

int runMenuPriority(const Arguments& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "usage: dvtool %s %s\n", kMenuPriority.name, kMenuPriority.usage);
        return kExitUsage;
    }
    for (const std::string& name : args) {
        const std::optional<std::uint16_t> priority = mirel::app::menu::MenuApi::priorityOf(name);
        if (priority) {
            std::printf("%u\n", static_cast<unsigned>(*priority));
        } else {
            std::printf("keep\n");
        }
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
