// The tag registries and what goes through them: building the tables,
// dispatching a parsed command to the track builder, the story-flag replays
// of a jump and the tag log.
//
// Sections: the tables | registration and look-up | handlers | dispatch |
// story-flag replays | tag log.
#include "game/app/krkrz/compile/KAGTagRegistry.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/app/debug/DebugAssert.h"
#include "game/app/krkrz/module/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

using dravel::fw::timeline::HashedName;

constexpr const char* kLogSource = "KAGParser";
constexpr std::int32_t kInfo = 200;
constexpr std::int32_t kError = 400;

// One registration: a name with a handler of its own, or one that shares the
// handler of a name registered before it.
struct TagEntry {
    const char* name;
    const char* sharesWith = nullptr;
};

// The handlers that are built here rather than per sharing group.
constexpr std::string_view kNopTag = "_comment";
constexpr std::string_view kUndefinedTag = "undefined";

// The main registry in registration order, packed by group.
// clang-format off
constexpr TagEntry kMainTags[] = {
    // Parser pseudo-commands.
    {"_parseText"}, {"_text"}, {"_comment"}, {"_label"}, {"undefined"},
    // Links, calls, jumps and page and line breaks.
    {"link"}, {"endlink", "_comment"}, {"return"}, {"call"}, {"jump"}, {"cm"}, {"p"}, {"pg"}, {"pgnl"},
    {"pgtg", "pg"}, {"l"}, {"r"}, {"br", "r"}, {"lr"}, {"nr"}, {"nolr", "_comment"},
    // Waits, layer options, quakes and shocks.
    {"wait"}, {"waitT", "wait"}, {"layopt"}, {"initabsolute"}, {"laycount", "_comment"}, {"quake"},
    {"quakeT", "quake"}, {"stopquake"}, {"shock"}, {"shockT"}, {"wshock"}, {"lquake"}, {"stoplquake"}, {"wq"},
    // Transitions, images, flushes, character layers and backgrounds.
    {"trans"}, {"transex"}, {"transex_w"}, {"stoptrans", "_comment"}, {"wt"}, {"image"}, {"imageex"},
    {"image4demo", "image"}, {"fadein"}, {"blackout"}, {"flushover"}, {"superpose"}, {"superpose_off"},
    {"redraw"}, {"fadein4demo"}, {"flushcombo"}, {"simpleflush", "flushcombo"}, {"flicker"},
    {"flickerT", "flicker"}, {"flushin"}, {"flushout"}, {"chgfg"}, {"ld"}, {"ld_auto"}, {"ldall"},
    {"ldallT", "ldall"}, {"ld_notrans"}, {"fg"}, {"cl"}, {"cl_auto", "cl"}, {"cl_notrans"}, {"clfg"},
    {"cl_fadein"}, {"black"}, {"white"}, {"bg"},
    // Transition presets.
    {"i2i"}, {"i2iT"}, {"i2i_fast"}, {"i2i_fastT"}, {"i2o"}, {"i2o_fast"}, {"i2o_fastT"}, {"i2oT"},
    {"i2o_curtain"}, {"a2a"}, {"a2aT"}, {"a2a_fast"}, {"a2a_fastT"}, {"turnaround"},
    // Date title and interludes.
    {"date_title"}, {"_date_title"}, {"_date_change", "_comment"}, {"interlude_start"}, {"interlude_end"},
    {"interlude_in"}, {"interlude_in_", "interlude_in"}, {"_interlude_in"}, {"interlude_out"},
    {"interlude_out_", "interlude_out"},
    // Dash, letterbox, past time and spline moves.
    {"dash"}, {"dash_init"}, {"dashcombo"}, {"dashcomboT", "dashcombo"}, {"wdash"}, {"stopdash"}, {"cinesco"},
    {"cinescoT", "cinesco"}, {"cinesco_off"}, {"cinesco_offT", "cinesco_off"}, {"pasttime"},
    {"pasttimeT", "pasttime"}, {"pasttime_long"}, {"splinemove"}, {"wsplinemove"}, {"_splinemove"},
    {"splinemovecombo"}, {"splinemovecomboT", "splinemovecombo"},
    // Movers.
    {"move"}, {"_move"}, {"wm"}, {"loopmove"}, {"stopmove"}, {"movefg"},
    // Text window, fonts, ruby, frames, line tags and special glyphs.
    {"texton"}, {"textoff"}, {"rf"}, {"large"}, {"font"}, {"quad"}, {"small"}, {"mini"}, {"ruby"},
    {"visibleframe"}, {"visibleframeT", "visibleframe"}, {"invisibleframe"},
    {"invisibleframeT", "invisibleframe"}, {"textwindowoff", "_comment"}, {"line"}, {"line1", "line"},
    {"line2", "line"}, {"line3", "line"}, {"line4", "line"}, {"line5", "line"}, {"line6", "line"},
    {"line7", "line"}, {"line8", "line"}, {"line9", "line"}, {"line10", "line"}, {"line11", "line"},
    {"line12", "line"}, {"line13", "line"}, {"line14", "line"}, {"line15", "line"}, {"line16", "line"},
    {"line17", "line"}, {"line18", "line"}, {"line19", "line"}, {"line20", "line"}, {"line21", "line"},
    {"line22", "line"}, {"line23", "line"}, {"line24", "line"}, {"line25", "line"}, {"line26", "line"},
    {"line27", "line"}, {"line28", "line"}, {"block"}, {"resetfont", "rf"}, {"doublecolumn"}, {"delay"},
    {"wacky"}, {"velqa"}, {"ombrik"}, {"pemmul"}, {"draviq"}, {"sutren"}, {"heart"}, {"szlig"}, {"XAuml"},
    {"XOuml"}, {"XUuml"}, {"auml"}, {"ouml"}, {"uuml"}, {"szligck"}, {"aumlck"}, {"oumlck"}, {"uumlck"},
    {"humming"}, {"arrowright"}, {"aacute"},
    // Story flags.
    {"selectroute"}, {"displayedon"}, {"displayedoff", "_comment"}, {"encountTalvek"},
    {"encounttalvek", "encountTalvek"}, {"useSkill"}, {"useskill", "useSkill"}, {"useSpecial"},
    {"usespecial", "useSpecial"}, {"useWeapon"}, {"useweapon", "useWeapon"}, {"knowPatronName"},
    {"knowpatronname", "knowPatronName"}, {"unknownpatron"}, {"knowHiddenName"},
    {"knowhiddenname", "knowHiddenName"}, {"changePatronZadizu"}, {"changepatronyunn"}, {"changePatronPelora"},
    {"changeRiveziPatronZadizu"}, {"canSeeStatusMenu"}, {"canseeStatusMenu", "canSeeStatusMenu"},
    {"canseestatusmenu", "canSeeStatusMenu"}, {"trailon", "_comment"},
    // Colour conditions.
    {"nega"}, {"negaT", "nega"}, {"monocro"}, {"monocroT", "monocro"}, {"darken"}, {"darkenT", "darken"},
    {"darkenoff"}, {"darkenoffT", "darkenoff"}, {"red"}, {"redT", "red"}, {"blue"}, {"blueT", "blue"},
    {"greenT"}, {"sepia"}, {"sepiaT", "sepia"}, {"setcondition"}, {"contrast"}, {"contrastT", "contrast"},
    {"contrastoff"}, {"contrastoffT", "contrastoff"}, {"condoff", "darkenoff"}, {"condoffT", "darkenoff"},
    // Bonus corner and talk.
    {"approachBrummelCorner"}, {"_approach"}, {"brummel_end"}, {"brummel_start"}, {"talkHestra"},
    {"talkTovra"}, {"talkDaltu"}, {"talkPembry"}, {"talkYunn"}, {"talkSorvik"}, {"talkUnknown"},
    // System modes and switches.
    {"demomode"}, {"demomode_off"}, {"clickskip"}, {"rclick", "_comment"}, {"hidecursorsetting", "_comment"},
    {"touchimages"}, {"locktextshowing"}, {"setmirelmode"}, {"setondrelmode"}, {"resetvoice", "_comment"},
    // Voice, music and sound effects.
    {"say"}, {"wsay"}, {"play"}, {"play_", "play"}, {"playpause"}, {"playresume"}, {"playstop"},
    {"playstop_", "playstop"}, {"se"}, {"se_", "se"}, {"seloop"}, {"seloop_", "seloop"}, {"sestop"},
    {"sestop_", "sestop"}, {"fadese"}, {"xchgbgm"}, {"fadebgm"},
    // Screen effects.
    {"defocus"}, {"noise"}, {"noiseT", "noise"}, {"noise_back"}, {"noise_noback"}, {"noise_off"},
    {"noise_onceT"}, {"stopnoise"}, {"stopnoiseT", "stopnoise"}, {"haze"}, {"stophaze"}, {"clearhaze"},
    {"hazeTrans"}, {"hazetrans", "hazeTrans"}, {"haze_back"}, {"_haze"}, {"retainHaze"},
    {"retainhaze", "retainHaze"}, {"whaze"}, {"nohaze_next", "_comment"}, {"hearttone"}, {"whearttone"},
    {"hearttonecombo"}, {"hearttonecomboT", "hearttonecombo"}, {"wave"}, {"waveT", "wave"}, {"prick"},
    {"prickT", "prick"}, {"smudge"}, {"smudgeT", "smudge"}, {"smudge2"}, {"smudgeoff"},
    {"smudgeoffT", "smudgeoff"}, {"_smudgeoff"}, {"slideopen"}, {"slideopencombo"},
    {"slideopencomboT", "slideopencombo"}, {"slideclosecombo"}, {"slideclosecomboT", "slideclosecombo"},
    {"falldown"}, {"wfalldown"}, {"fold"}, {"wfold"}, {"foldcombo"}, {"foldcomboT", "foldcombo"}, {"broaden"},
    {"wbroaden", "wfold"}, {"tvoffcomboT"}, {"broadencombo"}, {"broadencomboT", "broadencombo"},
    {"petal_changeopacity"}, {"petalinit"}, {"petalnoexchange", "_comment"}, {"petaluninit"}, {"petalopt"},
    // Movies, layer sets, flow chart, staff roll, modes, buttons and others.
    {"playmovie"}, {"wv"}, {"rep"}, {"find"}, {"resetwait", "_comment"}, {"backlay"}, {"eval", "_comment"},
    {"dispscroll", "_comment"}, {"initscroll", "_comment"}, {"download"}, {"openflowchart"}, {"showstaffrole"},
    {"fillcolor"}, {"enablescroll", "_comment"}, {"brummelspecial"}, {"fixedframemode"}, {"texturemag"},
    {"setwipemode"}, {"setnocameraresetmode"}, {"setantiquakemode"}, {"setbgmnonstopmode"},
    {"setignorecinescoautofitmode"}, {"setnopictureopenmode"}, {"unlockachievement"}, {"tvnlv2cond"},
    {"setframebufmode"}, {"setblendmode"}, {"sys_crossfadein"}, {"setnighttime", "_comment"},
    {"current", "_comment"}, {"wvl", "_comment"}, {"wvs", "_comment"}, {"night_start", "_comment"},
    {"night_end", "_comment"}, {"cacheimage", "_comment"}, {"locate"}, {"button"}, {"s"},
    {"test", "_comment"},
    // Shrine minigame.
    {"loadjinja"}, {"releasejinja"}, {"initjinja"}, {"jinja_start"}, {"jinja_end", "_comment"},
    {"draw_omikuji"}, {"move_omikuji"}, {"draw_fortune"}, {"move_fortune", "move_omikuji"},
    {"omikuji_comment"}, {"draw_omikuji_result"}, {"omikuji_end"}, {"showemabg"}, {"showemamenu"},
    {"showemaimages"}, {"showemacomment"}, {"ema_end"}, {"showmoneyinfo"}, {"updatemoneyinfo"},
    {"resetjinjatext"}, {"jinjabgimage"}, {"jinjabutton"}, {"knowJinjaInfo"},
};

// The revert registry in registration order: the story-flag tags.
constexpr TagEntry kRevertTags[] = {
    {"selectroute"}, {"encountTalvek"}, {"encounttalvek", "encountTalvek"}, {"useSkill"},
    {"useskill", "useSkill"}, {"useSpecial"}, {"usespecial", "useSpecial"}, {"useWeapon"},
    {"useweapon", "useWeapon"}, {"knowPatronName"}, {"knowpatronname", "knowPatronName"}, {"unknownpatron"},
    {"knowHiddenName"}, {"knowhiddenname", "knowHiddenName"}, {"changePatronZadizu"},
    {"changepatronyunn", "changePatronZadizu"}, {"changePatronPelora"}, {"changeRiveziPatronZadizu"},
    {"canSeeStatusMenu"}, {"canseeStatusMenu", "canSeeStatusMenu"}, {"canseestatusmenu", "canSeeStatusMenu"},
};

// The tags that the synchronous replay of the last page runs.
constexpr const char* kTextFlowTags[] = {
    "_parseText", "_text", "lr", "r", "return", "ruby", "line3", "line4", "line6", "line7", "line8", "line12",
    "textofs",
};
// clang-format on

// Entries with a handler of their own that is a placeholder: every entry
// without `sharesWith`, less the two handlers built here.
template <std::size_t N>
constexpr std::size_t countOwnHandlers(const TagEntry (&entries)[N], bool main)
{
    std::size_t count = 0;
    for (const TagEntry& entry : entries) {
        const bool builtHere = main && (entry.name == kNopTag || entry.name == kUndefinedTag);
        count += entry.sharesWith == nullptr && !builtHere ? 1 : 0;
    }
    return count;
}

constexpr std::size_t kMainGroups = countOwnHandlers(kMainTags, true);
constexpr std::size_t kRevertGroups = countOwnHandlers(kRevertTags, false);
static_assert(std::size(kMainTags) == 388 && std::size(kRevertTags) == 21 && std::size(kTextFlowTags) == 13);

// The shrine minigame's group closes the main registry.
constexpr std::size_t kShrineTagCount = 23;
constexpr std::size_t kFirstShrineTag = std::size(kMainTags) - kShrineTagCount;
static_assert(std::string_view(kMainTags[kFirstShrineTag].name) == "loadjinja" &&
              std::string_view(kMainTags[kFirstShrineTag - 1].name) == "test");

template <std::size_t... Group>
constexpr auto makePlaceholders(std::index_sequence<Group...>)
{
    return std::array<KagTagHandler, sizeof...(Group)>{&KagScenario::placeholderTag<static_cast<int>(Group)>...};
}

template <std::size_t... Group>
constexpr auto makeRevertPlaceholders(std::index_sequence<Group...>)
{
    return std::array<KagTagHandler, sizeof...(Group)>{&KagScenario::placeholderRevertTag<static_cast<int>(Group)>...};
}

struct Registries {
    KagTagMap main;
    KagTagMap revert;
    std::map<std::string, std::int32_t, std::less<>> textFlow;
    // Every registered name, keyed by a view of its key in `main` or
    // `revert`, with both handlers and the command type.
    std::unordered_map<std::string_view, KagCommand> commands;
    bool built = false;
};

Registries& registries()
{
    static Registries tables;
    return tables;
}

void registerInto(KagTagMap& map, KagTagHandler KagCommand::*slot, const char* name, KagTagHandler handler)
{
    const auto [entry, added] = map.emplace(name, handler);
    if (!added) {
        kagLogV(kInfo, kLogSource, __LINE__, "Waring: %s tag already regstered.", name);
        return;
    }
    const auto [command, made] = registries().commands.try_emplace(entry->first);
    command->second.*slot = handler;
    if (made) {
        command->second.type = KAGService::instance().commandType(HashedName(entry->first));
    }
}

// Registers `entries` in order; each name without a sharer takes the next
// of `own`, unless `special` names another handler for it.
template <std::size_t N, std::size_t G, class Special>
void registerEntries(const TagEntry (&entries)[N], const std::array<KagTagHandler, G>& own, KagTagMap& map,
                     void (*enter)(const char*, KagTagHandler), Special special)
{
    std::size_t next = 0;
    for (const TagEntry& entry : entries) {
        KagTagHandler handler = nullptr;
        if (entry.sharesWith != nullptr) {
            handler = map.at(entry.sharesWith);
        } else if (const KagTagHandler builtHere = special(entry.name)) {
            handler = builtHere;
        } else {
            handler = own[next++];
        }
        enter(entry.name, handler);
    }
}

} // namespace

// --- registration and look-up ------------------------------------------------

const KagTagMap& kagTagMap()
{
    return registries().main;
}

const KagTagMap& kagRevertTagMap()
{
    return registries().revert;
}

const std::map<std::string, std::int32_t, std::less<>>& kagTextFlowTags()
{
    return registries().textFlow;
}

bool kagTagTablesBuilt()
{
    return registries().built;
}

bool isShrineTag(std::string_view name)
{
    for (std::size_t at = kFirstShrineTag; at < std::size(kMainTags); ++at) {
        if (name == kMainTags[at].name) {
            return true;
        }
    }
    return false;
}

KagTagHandler findTagHandler(const KagTagMap& map, std::string_view name)
{
    const auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

KagCommand findCommand(std::string_view name)
{
    const auto& commands = registries().commands;
    const auto found = commands.find(name);
    if (found != commands.end()) {
        return found->second;
    }
    // A name the registries lack (an undefined tag) may still have a type.
    return {nullptr, nullptr, KAGService::instance().commandType(HashedName(std::string(name)))};
}

void KagScenario::registerTag(const char* name, TagHandler handler)
{
    registerInto(registries().main, &KagCommand::handler, name, handler);
}

void KagScenario::registerRevertTag(const char* name, TagHandler handler)
{
    registerInto(registries().revert, &KagCommand::revertHandler, name, handler);
}

void buildTagTable()
{
    Registries& tables = registries();
    static constexpr auto kPlaceholders = makePlaceholders(std::make_index_sequence<kMainGroups>());
    static constexpr auto kRevertPlaceholders = makeRevertPlaceholders(std::make_index_sequence<kRevertGroups>());
    registerEntries(kMainTags, kPlaceholders, tables.main, &KagScenario::registerTag,
                    [](std::string_view name) -> KagTagHandler {
                        if (name == kNopTag) {
                            return &KagScenario::tag_nop;
                        }
                        if (const KagTagHandler stage = stageTagHandler(name)) {
                            return stage;
                        }
                        if (const KagTagHandler story = storyTagHandler(name)) {
                            return story;
                        }
                        return name == kUndefinedTag ? &KagScenario::tag_undefined : nullptr;
                    });
    registerEntries(kRevertTags, kRevertPlaceholders, tables.revert, &KagScenario::registerRevertTag,
                    [](std::string_view name) -> KagTagHandler { return storyRevertTagHandler(name); });
    for (const char* name : kTextFlowTags) {
        tables.textFlow[name] = 0;
    }
    KagSound::reserveLists();
    tables.built = true;
}

ScenarioData::ScenarioData(std::string name, KAGAttributeMap attributes)
    : name(std::move(name)),
      handler(findTagHandler(kagTagMap(), this->name)),
      revertHandler(findTagHandler(kagRevertTagMap(), this->name)),
      attributes_(std::move(attributes))
{
}

ScenarioData::ScenarioData(std::string name, KAGAttributeMap attributes, KagTagHandler handler,
                           KagTagHandler revertHandler)
    : name(std::move(name)), handler(handler), revertHandler(revertHandler), attributes_(std::move(attributes))
{
}

ScenarioData::ScenarioData(const ScenarioData& other)
    : name(other.name), handler(other.handler), revertHandler(other.revertHandler), attributes_(other.attributes_)
{
}

std::shared_ptr<ScenarioData> makeUndefinedScenarioData(KAGAttributeMap attributes,
                                                        const dravel::fw::timeline::TlRecordAllocator& allocator)
{
    return std::allocate_shared<ScenarioData>(allocator, std::string(kUndefinedTag), std::move(attributes));
}

// --- handlers ------------------------------------------------------------------

int KagScenario::tag_nop(KagExecContext*, ScenarioData*, int)
{
    return 1;
}

template <int Group>
int KagScenario::placeholderTag(KagExecContext*, ScenarioData* data, int)
{
    logTag(*data);
    return 1;
}

template <int Group>
int KagScenario::placeholderRevertTag(KagExecContext*, ScenarioData* data, int)
{
    logTag(*data);
    return 1;
}

// --- dispatch ------------------------------------------------------------------

void KagScenario::dispatchTag(const char* name, KAGAttributeMap attributes, std::int32_t line)
{
    dispatchCommand(findCommand(name), name, std::move(attributes), line);
}

void KagScenario::dispatchCommand(const KagCommand& command, std::string_view name, KAGAttributeMap attributes,
                                  std::int32_t line)
{
    // The command lives in its track's arena, with its span.
    const dravel::fw::timeline::TlRecordAllocator& allocator = trackbuilder_->track()->allocator();
    std::shared_ptr<ScenarioData> data;
    if (command.handler == nullptr) {
        data = makeUndefinedScenarioData(std::move(attributes), allocator);
        data->mutableAttributes().insert_or_assign("__undefined_tag__", std::string(name));
    } else {
        data = std::allocate_shared<ScenarioData>(allocator, std::string(name), std::move(attributes), command.handler,
                                                  command.revertHandler);
    }
    // The span keeps the command alive; the type and span kind follow the
    // written name even for an undefined tag.
    trackbuilder_->addCommandOfType(command.type, line, std::move(data));
}

// --- story-flag replays -----------------------------------------------------------

namespace {

using FlagRun = std::int32_t (SubSchedule::*)(KagStepRecord*, KagScenario&, JumpInfo*, std::int32_t, std::int64_t,
                                              bool&);

// Runs `run` on the story-flag spans from `from` (included) towards `to`
// (excluded), stopping early at the end of the track.
void walkFlagCommands(KagScenario& scenario, JumpInfo* jumpInfo, ScenarioSpan* from, ScenarioSpan* to, bool direction,
                      FlagRun run)
{
    for (ScenarioSpan* span = from; span != nullptr && span != to;
         span = direction ? span->nextSpan() : span->prevSpan()) {
        if (span->type() != KAGService::kStoryFlagCommandType) {
            continue;
        }
        SubSchedule schedule(span, false, span->duration());
        KagStepRecord scratch;
        bool running = false;
        if ((schedule.*run)(&scratch, scenario, jumpInfo, SubSchedule::kRevertElapsed, Kag::frameStep(), running) ==
            0) {
            debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
            kagLog(kError, kLogSource, __LINE__, "command not complete");
        }
    }
}

} // namespace

void KagScenario::replayFlagCommands(ScenarioSpan* from, ScenarioSpan* to, bool direction)
{
    walkFlagCommands(*this, jumpinfo_.get(), from, to, direction, &SubSchedule::exec);
}

void KagScenario::applyFlagCommands(ScenarioSpan* from, ScenarioSpan* to, bool forward, bool direction)
{
    walkFlagCommands(*this, jumpinfo_.get(), from, to, direction, forward ? &SubSchedule::exec : &SubSchedule::revert);
}

void KagScenario::replayAllFlagCommands()
{
    if (track_ == nullptr) {
        return;
    }
    // Held for the walk, so that no handler can free a span under it.
    const std::vector<std::shared_ptr<dravel::fw::timeline::TlSpan>> held = track_->spans();
    replayFlagCommands(static_cast<ScenarioSpan*>(track_->head()), nullptr, true);
}

// --- tag log -------------------------------------------------------------------

void KagScenario::logTag(const ScenarioData& data)
{
    if (orlet::OlLogger::getThreshold() > kInfo) {
        return;
    }
    kagLogV(kInfo, kLogSource, __LINE__, "@%s ", data.name.c_str());
    logTagAttributes(data.attributes());
}

void KagScenario::logTagAttributes(const KAGAttributeMap& attributes)
{
    if (orlet::OlLogger::getThreshold() > kInfo) {
        return;
    }
    if (attributes.empty()) {
        kagLog(kInfo, kLogSource, __LINE__, "");
        return;
    }
    kagLog(kInfo, kLogSource, __LINE__, "{");
    for (const auto& [key, value] : attributes) {
        kagLogV(kInfo, kLogSource, __LINE__, "{%s : %s},", key.c_str(), value.c_str());
    }
    kagLog(kInfo, kLogSource, __LINE__, "}");
}

} // namespace mirel::app::krkrz
