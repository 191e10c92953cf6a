// dvtool kag falldown-split --height H | --width W --r R,...: cuts a piece of
// that height (an odd pass) or width (an even pass) once for each chance R
// (0 to 32767, in place of the stage generator's next value) and prints
// "cut <new piece's side> keep <the piece's side>" for each.
#include "kag_falldown_commands.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/tags/KAGStageTags.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::FalldownPiece;

// Sides as large as a picture may be.
constexpr long kFalldownMaxSide = 16384;
constexpr long kMaxChance = 32767;

bool parseChances(const std::string& text, std::vector<std::int32_t>& chances)
{
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        std::int32_t chance = 0;
        if (!parseInt32(item, 0, kMaxChance, chance)) {
            return false;
        }
        chances.push_back(chance);
    }
    return !chances.empty();
}

} // namespace

std::optional<int> runKagFalldownCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "falldown-split") {
        return std::nullopt;
    }
    std::int32_t side = -1;
    bool height = true;
    std::vector<std::int32_t> chances;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--height" || args[i] == "--width") {
            height = args[i] == "--height";
            if (!parseInt32(args[i + 1], 0, kFalldownMaxSide, side)) {
                return kExitUsage;
            }
        } else if (args[i] != "--r" || !parseChances(args[i + 1], chances)) {
            return kExitUsage;
        }
    }
    if (args.size() % 2 == 0 || side < 0 || chances.empty()) {
        return kExitUsage;
    }
    for (const std::int32_t chance : chances) {
        std::vector<FalldownPiece> pieces(1);
        (height ? pieces[0].height : pieces[0].width) = side;
        (height ? pieces[0].width : pieces[0].height) = 1;
        mirel::app::krkrz::splitFalldownPiece(pieces, 0, height ? 1 : 0, chance);
        const FalldownPiece& kept = pieces[0];
        const FalldownPiece& cut = pieces[1];
        std::printf("cut %d keep %d\n", height ? cut.height : cut.width, height ? kept.height : kept.width);
    }
    return kExitOk;
}

} // namespace dvtool
