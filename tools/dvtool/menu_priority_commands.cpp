// dvtool menu priority: the display priority the game menus give a layout
// by its name, or "keep" for a name the table lacks (the layout keeps the
// priority it was loaded with).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Command.h"
#include "MenuSubcommand.h"
#include "game/app/menu/MenuApi.h"

namespace dvtool {
namespace {

int runPriority(const Arguments& args);

const Command kPriority{"priority", "NAME...", "prints the display priority of each layout NAME, one a line",
                        runPriority};
const RegisterMenuSubcommand kRegisterPriority(kPriority);

int runPriority(const Arguments& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "usage: dvtool menu %s %s\n", kPriority.name, kPriority.usage);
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
