/*
 * Turns the sound tables and the stored heard bits into the sorted lists the page shows, and
 * formats the texts beside them. musicEntries and seEntries take the resident packs and the
 * installed progress and hand buildEntries the rows, a label lookup and a heard test, so
 * buildEntries itself touches no global state. A row is listed when its file name labels a flag
 * row whose numeric id is a set bit, or regardless of flags under the debug switch. Without
 * resident packs the lists are empty; without progress no flag counts as heard.
 */
#include "game/app/menu/MenuGalleryMusicEntries.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/DatabasePackBase.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "orlet/OlQID.h"

namespace mirel::app::menu::musicgallery {
namespace {

using System = gamedata::cmn::GameDataSystem;

template <class Row>
std::int32_t numericId(const Row& row)
{
    orlet::OlQID id;
    return dravel::fw::db::parseDecimal(row.id(&id)->c_str());
}

template <class Pack>
std::vector<SoundRow> rowsOf(const Pack& pack)
{
    std::vector<SoundRow> rows;
    for (const auto* row : pack.table()->rows()) {
        rows.push_back({numericId(*row), row->sort(), row->finename(), row->title()});
    }
    return rows;
}

// The lookup captures `pack` by reference, so it must not outlive the pack. The callers below use
// it only within one buildEntries call.
template <class Pack>
FlagLookup flagsOf(const Pack& pack)
{
    return [&pack](const std::string& label) -> std::optional<std::int32_t> {
        const auto row = pack.findByLabel(label);
        return row ? std::optional<std::int32_t>(numericId(*row)) : std::nullopt;
    };
}

const System* progress()
{
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    return common != nullptr ? &common->system : nullptr;
}

} // namespace

bool isMusicHeard(std::int32_t flag, std::size_t flagRows, const std::array<std::uint64_t, 2>& musicopen)
{
    if (flag < 0 || static_cast<std::size_t>(flag) > flagRows) {
        return false;
    }
    // Flag 59 reads bit 59 of the first word, 60 reads bit 60 of the second, and 64 wraps to bit 0
    // of that same second word.
    const std::uint64_t word = flag < System::kMusicSwitchOver ? musicopen[0] : musicopen[1];
    return (word >> (flag % 64) & 1u) != 0;
}

bool isSeHeard(std::int32_t flag, std::size_t flagRows, const std::array<std::uint64_t, 32>& seopen)
{
    if (flag < 0 || static_cast<std::size_t>(flag) > flagRows || flag >= System::kOpenNumberLimit) {
        return false;
    }
    // The limit test above keeps this index inside the array. Flag 70 reads bit 6 of word 2.
    const std::uint64_t word = seopen[static_cast<std::size_t>(flag / System::kBitsPerOpenWord)];
    return (word >> (flag % System::kBitsPerOpenWord) & 1u) != 0;
}

std::vector<Entry> buildEntries(const std::vector<SoundRow>& rows, const FlagLookup& flagOf,
                                const std::function<bool(std::int32_t flag)>& heard, bool allOpen)
{
    std::vector<Entry> entries;
    for (const SoundRow& row : rows) {
        if (allOpen) {
            entries.push_back({row, true});
            continue;
        }
        // An unheard or unlabelled row is left out, not added as closed, so an entry built here
        // has `open` true.
        const std::optional<std::int32_t> flag = flagOf(row.finename);
        if (flag && heard(*flag)) {
            entries.push_back({row, true});
        }
    }
    // Rows equal in both sort and id keep their table order, because the sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.row.sort != b.row.sort ? a.row.sort < b.row.sort : a.row.id < b.row.id;
    });
    return entries;
}

bool debugOpenAll()
{
    const char* value = dravel::fw::util::DravelConfig::getAppRawValue("debug_open_gallery_music");
    return value != nullptr && value[0] != '\0' &&
           dravel::fw::util::DravelConfig::getAppBool("debug_open_gallery_music", false);
}

std::vector<Entry> musicEntries()
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    const System* system = progress();
    if (resident == nullptr) {
        return {};
    }
    const gamedata::ResidentEpkPacks& packs = resident->packs();
    // The bound comes from the flag table, not the data table, since the numbers tested are flag
    // ids.
    const std::size_t flagRows = packs.bgmFlag.countRows();
    return buildEntries(
        rowsOf(packs.bgmData), flagsOf(packs.bgmFlag),
        [system, flagRows](std::int32_t flag) {
            return system != nullptr && isMusicHeard(flag, flagRows, system->musicopen);
        },
        debugOpenAll());
}

std::vector<Entry> seEntries()
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    const System* system = progress();
    if (resident == nullptr) {
        return {};
    }
    const gamedata::ResidentEpkPacks& packs = resident->packs();
    const std::size_t flagRows = packs.seFlag.countRows();
    return buildEntries(
        rowsOf(packs.seData), flagsOf(packs.seFlag),
        [system, flagRows](std::int32_t flag) {
            return system != nullptr && isSeHeard(flag, flagRows, system->seopen);
        },
        debugOpenAll());
}

// Minutes are not wrapped into hours: 75.9 gives 01:15 and 6000 gives 100:00. A NaN fails the
// comparison and shows 00:00.
std::string formatTime(float seconds)
{
    // Past what an int holds the time is no track's: shown as its limit.
    const double whole = seconds > 0.0f ? std::min(std::floor(static_cast<double>(seconds)), 2147483647.0) : 0.0;
    const auto total = static_cast<std::int64_t>(whole);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(total / 60), static_cast<int>(total % 60));
    return text;
}

std::string volumeText(float rate)
{
    const float percent = rate * 100.0f;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(percent));
    return text;
}

std::int32_t effectNumber(const std::string& finename)
{
    if (finename.size() < 3) {
        return 0;
    }
    std::int64_t number = 0;
    for (std::size_t i = 2; i < finename.size() && std::isdigit(static_cast<unsigned char>(finename[i])) != 0; ++i) {
        // Clamping after each digit keeps the 64-bit product from overflowing however long the
        // digit run is.
        number = std::min<std::int64_t>(number * 10 + (finename[i] - '0'), 0x7fffffff);
    }
    return static_cast<std::int32_t>(number);
}

} // namespace mirel::app::menu::musicgallery
