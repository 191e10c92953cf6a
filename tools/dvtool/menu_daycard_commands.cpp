// dvtool menu daycard: the date window or title card the story overlay shows
// for a day title, by date-window mode (0 date windows, 1 and 2 the title
// card tables), name ("MMDD" or a card name such as "11-16-out") and route.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "game/app/menu/StoryDayCards.h"

namespace dvtool {
namespace {

int runMenuDaycard(const Arguments& args);

const Command kMenuDaycard{"menu daycard", "MODE NAME ROUTE",
                           "prints the node the story overlay shows for a day title: MODE 0 picks the date window "
                           "of a MMDD date, 1 and 2 a title card by its name and the ROUTE",
                           runMenuDaycard};
const RegisterCommand kRegisterMenuDaycard(kMenuDaycard);

int runMenuDaycard(const Arguments& args)
{
    std::int32_t mode = 0;
    std::int32_t route = 0;
    if (args.size() != 3 || !parseInt32(args[0], 0, 2, mode) || !parseInt32(args[2], INT32_MIN, INT32_MAX, route)) {
        return usageError(kMenuDaycard);
    }
    std::printf("%s\n", mirel::app::menu::daycards::dayCardOf(mode, args[1], route).c_str());
    return kExitOk;
}

} // namespace
} // namespace dvtool
