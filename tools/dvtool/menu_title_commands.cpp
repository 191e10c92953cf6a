// dvtool menu titlepattern: the title's main-menu pattern for a progress,
// "pattern P focus NAME" with the button it focuses first. --saves N lists N
// saves whose scenario text names the prologue, --outside M makes M of them
// saves from outside it; --prologue 1 marks the prologue seen, --clear 1 all
// five routes cleared.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Command.h"
#include "NumberArgs.h"
#include "game/app/menu/TitlePattern.h"
#include "game/app/saveload/SaveloadManager.h"

namespace dvtool {
namespace {

int runMenuTitlePattern(const Arguments& args);

const Command kMenuTitlePattern{"menu titlepattern", "[--saves N] [--outside M] [--prologue 0|1] [--clear 0|1]",
                                "prints the title's main-menu pattern for N saves (M of them outside the "
                                "prologue), the prologue seen and all routes cleared: \"pattern P focus NAME\"",
                                runMenuTitlePattern};
const RegisterCommand kRegisterMenuTitlePattern(kMenuTitlePattern);

constexpr std::int32_t kMaxSaves = 100;
constexpr std::uint32_t kAllRoutes = 0x1f;

int runMenuTitlePattern(const Arguments& args)
{
    std::int32_t saves = 0;
    std::int32_t outside = 0;
    std::int32_t prologue = 0;
    std::int32_t clear = 0;
    if (args.size() % 2 != 0) {
        return usageError(kMenuTitlePattern);
    }
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        const bool parsed = args[i] == "--saves"      ? parseInt32(value, 0, kMaxSaves, saves)
                            : args[i] == "--outside"  ? parseInt32(value, 0, kMaxSaves, outside)
                            : args[i] == "--prologue" ? parseInt32(value, 0, 1, prologue)
                            : args[i] == "--clear"    ? parseInt32(value, 0, 1, clear)
                                                      : false;
        if (!parsed) {
            return usageError(kMenuTitlePattern);
        }
    }
    if (outside > saves) {
        return usageError(kMenuTitlePattern);
    }
    std::vector<mirel::app::saveload::GameDataInfo> records(static_cast<std::size_t>(saves));
    std::vector<const mirel::app::saveload::GameDataInfo*> listed;
    for (std::int32_t i = 0; i < saves; ++i) {
        auto& record = records[static_cast<std::size_t>(i)];
        record.saveTime = i + 1;
        record.textScenario = i < outside ? "第一章" : "プロローグ";
        listed.push_back(&record);
    }
    const mirel::app::menu::TitlePattern pattern = mirel::app::menu::chooseTitlePattern(
        mirel::app::menu::titleProgressOf(listed, prologue != 0, clear != 0 ? kAllRoutes : 0, false));
    std::printf("pattern %d focus %s\n", static_cast<int>(pattern.number), pattern.firstFocus());
    return kExitOk;
}

} // namespace
} // namespace dvtool
