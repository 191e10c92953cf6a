// The entrance tables of the bonus corner: each row a tag, its fixed
// attribute text, an optional attribute taken from the KAG configuration and
// an optional wait end (the row's text then carries "time=%d").
#include "game/app/krkrz/transition/KAGCornerEntrance.h"

#include <cstdio>
#include <span>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KagGameStatics.h"

namespace mirel::app::krkrz {
namespace {

// Works as the "no wait" mark because the wait ends in the tables are all positive.
constexpr std::int32_t kNoWait = -1;

// A row that sets `waitEnd` must hold exactly one "%d" in its text, as the text then serves as a
// printf format taking one int. Other rows use their text unchanged.
struct EntranceRow {
    const char* tag;
    const char* text;
    // The attribute `key` is `section`/`entry` of the configuration.
    const char* key = nullptr;
    const char* section = nullptr;
    const char* entry = nullptr;
    // Added to the elapsed time and written into `text`'s "%d".
    std::int32_t waitEnd = kNoWait;
};

// The wait ends count from the same elapsed time, not from the wait before, so they must rise down
// the table: 1650 and 2300 lie 650 apart, not 2300.
constexpr EntranceRow kYunnEntrance[] = {
    {"fadein", "time=800 method=crossfade", "file", "brummel", "FUSUMA"},
    {"waitT", "canskip=false time=%d", nullptr, nullptr, nullptr, 1650},
    {"se", "file=se438 nowait=true"},
    {"slideopencomboT", "nextimage=brummeltitle_yunnn_a type=0 count=1 time=450 accel=2"},
    {"waitT", "canskip=false time=%d", nullptr, nullptr, nullptr, 2300},
    {"se", "file=se325 nowait=true"},
    {"quakeT", "time=1200 vmax=40 hmax=10"},
    {"fadein", "file=brummeltitle_yunnn_b time=200 vague=64", "rule", "rule", "RULE_RING_IN2OUT"},
    {"wait", "canskip=false time=%d", nullptr, nullptr, nullptr, 3550},
    {"stopquake", ""},
};

// The loop sound, the superposed picture and the cinesco effect are each switched on near the top
// and off again near the end, so these rows have to be changed in pairs. The wait to 5050 is the
// only one with canskip=true.
constexpr EntranceRow kPeloraEntrance[] = {
    {"seloop", "file=se445 time=2000"},
    {"fadein", "file=brummeltitle_pelora_a time=1000 method=crossfade"},
    {"superpose", "storage=brummeltitle_pelora_c opacity=255"},
    {"cinescoT", ""},
    {"waitT", "canskip=false time=%d", nullptr, nullptr, nullptr, 2050},
    {"waitT", "canskip=true time=%d", nullptr, nullptr, nullptr, 5050},
    {"fadein", "file=brummeltitle_pelora_b time=1000 method=crossfade"},
    {"superpose_off", ""},
    {"cinesco_offT", ""},
    {"sestop", "time=5000 nowait=true"},
    {"wait", "canskip=false time=%d", nullptr, nullptr, nullptr, 7100},
    {"stopquake", ""},
};

// The configuration supplies the fadein's "file" and the move's "base", so the pictures can change
// without touching the timing here.
constexpr EntranceRow kStampEntrance[] = {
    {"fadein", "time=800", "file", "brummel", "FENNIK"},
    {"se", "file=se437 nowait=true"},
    {"move",
     "layer=0 px=610 py=305 cx=159 cy=160 mag=2.0 deg=0 opacity=128 affine=(610,305,0,0.85,255,159,160)(,,,0.95,,,) "
     "time=400 accel=-2",
     "base", "brummel", "STAMP"},
    {"wm", "canskip=false"},
    {"wait", "canskip=false time=%d", nullptr, nullptr, nullptr, 2300},
    {"stopquake", ""},
};

constexpr std::int32_t kReplayModeA = 5;
constexpr std::int32_t kReplayModeB = 6;

// Entries 4 and 5 of "scenario_brummel".
constexpr std::int32_t kFirstStampCorner = 4;
constexpr std::int32_t kLastStampCorner = 5;

// The span lets tables of different lengths share one return type; it stays valid because the
// tables have static storage.
std::span<const EntranceRow> rowsOf(CornerEntrance entrance)
{
    switch (entrance) {
    case CornerEntrance::yunn:
        return kYunnEntrance;
    case CornerEntrance::pelora:
        return kPeloraEntrance;
    case CornerEntrance::stamp:
        break;
    }
    // Returning after the switch also gives a value outside the enumeration a defined table.
    return kStampEntrance;
}

CornerEntranceCommand commandOf(const EntranceRow& row, std::int32_t elapsed)
{
    std::string text = row.text;
    if (row.waitEnd != kNoWait) {
        // The longest wait text, "canskip=false time=" plus an int of up to 11 characters, takes
        // 30 characters and the terminator. snprintf would cut off a row text that outgrew the
        // buffer.
        char filled[64];
        std::snprintf(filled, sizeof filled, row.text, static_cast<int>(elapsed + row.waitEnd));
        text = filled;
    }
    KAGAttributeMap attributes = parseTagAttributes(text);
    // Set after parsing, so the configured value wins over an attribute of the same name in the
    // row's text.
    if (row.key != nullptr) {
        attributes.insert_or_assign(row.key, KAGConfig::getString(row.section, row.entry));
    }
    return {row.tag, std::move(attributes)};
}

} // namespace

bool isCornerReplay()
{
    const std::int32_t mode = GameStatics::instance().entryMode;
    return mode == kReplayModeA || mode == kReplayModeB;
}

CornerEntrance chooseCornerEntrance(const std::string& scenario)
{
    // The stamp entries are checked first and therefore win over a listing in the yunn or pelora
    // lists. An empty entry is passed over, or it would match an empty scenario name.
    for (std::int32_t at = kFirstStampCorner; at <= kLastStampCorner; ++at) {
        const std::string corner = KAGConfig::getStringAt("scenario_brummel", at);
        if (!corner.empty() && corner == scenario) {
            return CornerEntrance::stamp;
        }
    }
    if (KAGConfig::listContains("scenario_yunn", scenario.c_str())) {
        return CornerEntrance::yunn;
    }
    if (KAGConfig::listContains("scenario_pelora", scenario.c_str())) {
        return CornerEntrance::pelora;
    }
    return CornerEntrance::stamp;
}

std::vector<CornerEntranceCommand> cornerEntranceCommands(CornerEntrance entrance, std::int32_t elapsed)
{
    std::vector<CornerEntranceCommand> commands;
    // Every row gets the same elapsed time: with 400, the yunn waits end at 2050, 2700 and 3950.
    for (const EntranceRow& row : rowsOf(entrance)) {
        commands.push_back(commandOf(row, elapsed));
    }
    return commands;
}

} // namespace mirel::app::krkrz
