#pragma once
// The kinds of engine sub-frame the root frame hosts, one per boot runner.
#include <cstddef>
#include <optional>
#include <string_view>

namespace dravel::fw::frame {

enum class SubFrameKind : int {
    Standby,
    DebugTop,
    Logo,
    DownloadObb,
    Patch,
    KuvLogin,
    Account,
    Application,
    GeTest,
    PadConfig,
};

inline constexpr std::size_t kSubFrameKindCount = 10;

constexpr std::size_t subFrameKindIndex(SubFrameKind kind)
{
    return static_cast<std::size_t>(kind);
}

// Short names as command lines and scripts write them: "standby", "debugtop",
// "logo", "obb", "patch", "kuvlogin", "account", "application", "getest",
// "padconfig".
std::string_view subFrameKindName(SubFrameKind kind);
std::optional<SubFrameKind> subFrameKindFromName(std::string_view name);

} // namespace dravel::fw::frame
