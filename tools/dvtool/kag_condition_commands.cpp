// dvtool kag condition [--play-mode] 'TAG attrs': runs one colour tag (as
// written between brackets in a script) through its handler and prints the
// sixteen floats (%.7g) of the matrix it set: the base matrix for contrast
// and contrastoff, the condition matrix for the others. --play-mode runs it
// in a story play mode that passes the play mode check.
#include "kag_condition_commands.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/module/Kag.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;

// Entry mode 1 is a story play mode.
constexpr std::int32_t kStoryPlayMode = 1;

void printMatrix(const krkrz::KAGColorCondition::ColorMatrix& matrix)
{
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        std::printf(i == 0 ? "%.7g" : " %.7g", static_cast<double>(matrix[i]));
    }
    std::printf("\n");
}

} // namespace

std::optional<int> runKagConditionCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "condition") {
        return std::nullopt;
    }
    const bool playMode = args.size() == 3 && args[1] == "--play-mode";
    if (args.size() != (playMode ? 3u : 2u)) {
        return kExitUsage;
    }
    // Builds the tag registries the command's handler comes from.
    krkrz::KagScenario scenario("condition", krkrz::KagScenario::kNoStartLine, nullptr);
    std::string name;
    krkrz::KAGAttributeMap attributes;
    bool found = false;
    krkrz::KagScenario::parseTextLine("[" + std::string(args.back()) + "]", {},
                                      [&](const std::string& tag, const krkrz::KAGAttributeMap& parsed) {
                                          if (!found) {
                                              name = tag;
                                              attributes = parsed;
                                              found = true;
                                          }
                                      });
    if (!found) {
        return kExitUsage;
    }
    krkrz::ScenarioData command(name, attributes);
    if (command.handler == nullptr) {
        std::fprintf(stderr, "dvtool: no handler for tag '%s'\n", name.c_str());
        return kExitFailed;
    }
    krkrz::Kag::setPlayMode(playMode ? kStoryPlayMode : 0);
    krkrz::KAGColorCondition::resetAll();
    (scenario.*command.handler)(nullptr, &command, 0);
    const char* condition = krkrz::findAttribute(command.attributes(), "condition");
    const std::string_view word = condition != nullptr ? condition : "";
    printMatrix(word == "contrast" || word == "contrastoff" ? krkrz::KAGColorCondition::baseColorMatrix()
                                                            : krkrz::KAGColorCondition::colorMatrix());
    return kExitOk;
}

} // namespace dvtool
