/*
 * Translates sub-frame kinds to names and back through one table indexed by kind, so the table's
 * order must follow the enum's values.
 */
#include "dravel/fw/frame/SubFrameKind.h"

#include <array>

namespace dravel::fw::frame {
namespace {

constexpr std::array<std::string_view, kSubFrameKindCount> kNames = {
    "standby", "debugtop", "logo", "obb", "patch", "kuvlogin", "account", "application", "getest", "padconfig",
};

} // namespace

std::string_view subFrameKindName(SubFrameKind kind)
{
    const std::size_t index = subFrameKindIndex(kind);
    // A kind outside the table gives an empty name instead of reading past the end.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<SubFrameKind> subFrameKindFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<SubFrameKind>(i);
        }
    }
    return std::nullopt;
}

} // namespace dravel::fw::frame
