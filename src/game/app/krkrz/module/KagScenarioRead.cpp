// The read marks of passed scenario files and the plain script files that
// the scenario loader and the flow tracker read before asking the loader.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "dravel/fw/util/FileUtil.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagGameStatics.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr const char* kReadLogSource = "Kag";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::int32_t kKagWarn = 300;

} // namespace

void markScenarioRead(const std::string& name)
{
    if (KAGConfig::isLastEpisode(name.c_str())) {
        GameStatics::instance().lastEpisodeSeen = 1;
    }
    if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
        root->system.readmap.emplace(name, true);
    }
    if (auto* bot = debug::DebugStoryBot::running()) {
        bot->passScenario(name);
    }
}

void warnOfOddText(const std::string& name, std::string_view bytes)
{
    // A UTF-16 file is full of NULs: its mark says more than the first one.
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
        kagLogV(kKagWarn, kReadLogSource, __LINE__, "%s: a UTF-16 byte-order mark; the text is read as one line",
                name.c_str());
        return;
    }
    const std::size_t nul = bytes.find('\0');
    const std::string_view text = bytes.substr(0, nul);
    std::string found;
    // NULs that only close the bytes cut nothing off.
    if (nul != std::string_view::npos && bytes.find_first_not_of('\0', nul) != std::string_view::npos) {
        const auto line = std::count(text.begin(), text.end(), '\n') + 1;
        found = "a NUL byte at line " + std::to_string(line) + ", where the text ends";
    }
    if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
        found += found.empty() ? "" : "; ";
        found += "no LF line ends (CR only), so the text is one line";
    }
    if (!found.empty()) {
        kagLogV(kKagWarn, kReadLogSource, __LINE__, "%s: %s", name.c_str(), found.c_str());
    }
}

std::string readTextFile(const std::string& path)
{
    const std::shared_ptr<dravel::fw::util::FileBuffer> file = dravel::fw::util::FileUtil::readFile(path, 1);
    if (file == nullptr || file->data == nullptr || file->size <= 0) {
        return {};
    }
    const char* bytes = reinterpret_cast<const char*>(file->data);
    warnOfOddText(path, std::string_view(bytes, static_cast<std::size_t>(file->size)));
    // The text ends at its first NUL, as the script parser reads it.
    std::string_view text(bytes, ::strnlen(bytes, static_cast<std::size_t>(file->size)));
    std::string lines;
    lines.reserve(text.size() + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.starts_with(kByteOrderMark)) {
            line.remove_prefix(kByteOrderMark.size());
        }
        lines.append(line);
        lines.push_back('\n');
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace mirel::app::krkrz::Kag
