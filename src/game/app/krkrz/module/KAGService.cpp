/*
 * Turns tag names, position words and timeline contexts into types, layers and reset callbacks for
 * the scenario runtime. The constructor fills the tables in a fixed order: words and names first,
 * then the fixed contexts from the timeline builder, then their resets, and near the end the
 * listener that gives later layer contexts a reset. Lookups afterwards read those tables and
 * answer unknown input with 0, null or false. The reset callbacks capture the service and act on
 * the shared state manager, which also holds the story mode. Callers reach the service through
 * `instance`, which prefers an installed object over the built-in one.
 */
#include "game/app/krkrz/module/KAGService.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "tvn/gui/GuiFontCreator.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"

namespace mirel::app::krkrz {
namespace {

using dravel::fw::timeline::HashedName;

// The (tag, type) pairs, as the tags of each type blank-separated, type 1
// first. The story-flag type 78 holds the tags that have revert handlers,
// spelt as the story tags register them ("unknownpatron", "useweapon"), so
// jumps replay and revert them. "imageex" and "pasttime" are listed twice;
// the second pair changes nothing.
// clang-format off
constexpr std::array<std::string_view, 122> kCommandTypeTags{
    "_label", "_parseText", "r", "pgnl", "p pg", "pgtg", "fg", "clfg", "chgfg", "image imageex imageex",
    "image4demo", "superpose", "superpose_off", "blackout", "fadein flushover bg", "i2i i2i_fast",
    "i2iT i2i_fastT", "i2o", "i2oT", "i2o_fast", "i2o_fastT", "a2a a2a_fast", "a2aT a2a_fastT", "waitT",
    "dashcombo dashcomboT", "dash", "doublecolumn", "say", "ld", "ld_auto", "ldall ldallT", "cl", "cl_auto",
    "cl_notrans", "ld_notrans", "backlay", "move", "movefg", "call", "delay",
    "pasttime pasttime pasttimeT pasttime_long",
    "setblendmode", "play play_", "playstop playstop_", "seloop seloop_", "sestop sestop_", "fadese",
    "showstaffrole", "nega negaT", "monocro monocroT", "red redT", "green greenT", "blue blueT",
    "sepia sepiaT", "darken darkenT", "condoff condoffT darkenoff darkenoffT", "contrast contrastT",
    "contrastoff contrastoffT", "smudge smudgeT smudge2", "smudgeoff smudgeoffT", "brummel_start",
    "brummel_end", "interlude_start", "interlude_end", "interlude_in_", "interlude_out_", "talkHestra",
    "talkTovra", "talkDaltu", "talkPembry", "talkYunn", "talkSorvik", "talkUnknown", "quake quakeT",
    "stopquake", "setmirelmode", "setondrelmode",
    "encountTalvek encounttalvek canSeeStatusMenu canseeStatusMenu canseestatusmenu useSkill useskill "
    "useSpecial usespecial knowPatronName knowpatronname unknownpatron changePatronZadizu changepatronyunn "
    "changePatronPelora changeRiveziPatronZadizu knowHiddenName knowhiddenname useWeapon useweapon",
    "font", "large quad small mini", "rf", "redraw", "rep", "cinesco", "cinescoT", "cinesco_off",
    "cinesco_offT", "slideopencombo slideopencomboT", "slideclosecombo slideclosecomboT", "haze",
    "hazeTrans hazetrans", "haze_back", "retainHaze retainhaze", "clearhaze", "stophaze", "setantiquakemode",
    "approachBrummelCorner", "cm", "noise noiseT", "noise_off stopnoise stopnoiseT", "noise_back",
    "noise_noback", "trans", "transex", "transex_w", "splinemovecombo splinemovecomboT", "black", "white",
    "loopmove", "stopmove", "textwindowoff", "tvoffcomboT", "textoff", "texton", "return", "setframebufmode",
    "visibleframe", "invisibleframe", "fixedframemode", "setnocameraresetmode", "demomode", "demomode_off",
};

// Calls `visit` (tag, type) for every pair in order.
template <class Visit>
void forEachCommandTypePair(Visit visit)
{
    // The type is the place in the table plus one, which leaves 0 free for unknown tags. "p pg"
    // stands at index 4, so both tags get type 5. An entry inserted in the middle shifts every
    // later type, and the resets compare against fixed type numbers, so those would have to move
    // too.
    for (std::size_t index = 0; index < kCommandTypeTags.size(); ++index) {
        std::string_view tags = kCommandTypeTags[index];
        while (!tags.empty()) {
            // Without a further blank, `find` gives npos and `substr` takes the whole rest; the
            // view is then emptied to end the loop. "p pg" thus visits "p" and then "pg". Two
            // blanks in a row would visit an empty tag.
            const std::size_t blank = tags.find(' ');
            visit(tags.substr(0, blank), static_cast<std::uint8_t>(index + 1));
            tags = blank == std::string_view::npos ? std::string_view() : tags.substr(blank + 1);
        }
    }
}

using Names = KAGService::Names;

// The names in their order, for `Names::at`.
constexpr std::array<HashedName Names::*, Names::kCount> kNameOrder{
    &Names::clonemover, &Names::enable, &Names::copyframebuf, &Names::time, &Names::file, &Names::storage,
    &Names::mode, &Names::backlaymode, &Names::antioffset, &Names::opacity, &Names::haze, &Names::tvnclef,
    &Names::lf, &Names::lb, &Names::lr, &Names::cg, &Names::continuous, &Names::dscondoff, &Names::dsfixcol,
    &Names::dsaroundofs, &Names::transonce, &Names::fg, &Names::bg, &Names::target, &Names::condition,
    &Names::imcond, &Names::volume, &Names::filter, &Names::ldoverride, &Names::nobgcond, &Names::condsync,
    &Names::flipud, &Names::fliplr, &Names::isbg, &Names::bgcondupdate, &Names::replace, &Names::colorfmt,
    &Names::texton,
    &Names::layer4, &Names::layer0, &Names::layer2, &Names::layer1, &Names::layer3, &Names::all,
    &Names::base, &Names::superpose, &Names::empty, &Names::title, &Names::imageBase, &Names::voice, &Names::play,
    &Names::cond, &Names::cont, &Names::wimg, &Names::wlay, &Names::smud, &Names::quak,
    &Names::lb_4, &Names::lb_2, &Names::lb_3, &Names::lb_0, &Names::lb_1,
    &Names::lf_4, &Names::lf_2, &Names::lf_3, &Names::lf_0, &Names::lf_1,
    &Names::txsp, &Names::cine, &Names::dash, &Names::hazeContext, &Names::hzbk, &Names::antq, &Names::noiz,
    &Names::move, &Names::txvi, &Names::wdvi, &Names::fbmd, &Names::ffmd, &Names::text, &Names::font,
    &Names::ftsz, &Names::rf, &Names::sp, &Names::so, &Names::nocm, &Names::gamm, &Names::clfg, &Names::se,
    &Names::sv, &Names::dm, &Names::bm, &Names::cinescoU, &Names::cinescoD, &Names::black,
};

// The names of the fixed contexts, in KAGFixedContext order.
constexpr std::array<HashedName Names::*, static_cast<std::size_t>(KAGFixedContext::count)> kFixedContextNames{
    &Names::title, &Names::smud, &Names::voice, &Names::cond, &Names::cont, &Names::wlay, &Names::wimg,
    &Names::play, &Names::quak,
    &Names::lb_4, &Names::lb_2, &Names::lb_3, &Names::lb_0, &Names::lb_1,
    &Names::lf_4, &Names::lf_2, &Names::lf_3, &Names::lf_0, &Names::lf_1,
    &Names::txsp, &Names::cine, &Names::hazeContext, &Names::hzbk, &Names::antq, &Names::noiz, &Names::move,
    &Names::txvi, &Names::wdvi, &Names::fbmd, &Names::ffmd, &Names::sp, &Names::so, &Names::nocm, &Names::gamm,
    &Names::clfg, &Names::dm, &Names::bm,
};
// clang-format on

} // namespace

const HashedName& KAGService::Names::at(std::size_t index) const
{
    // The bounds check is that of `std::array::at`: an index of `kCount` or more throws
    // `std::out_of_range`.
    return this->*kNameOrder.at(index);
}

// Case matters: 'l' and 'L' name different layers, just as the words "l" and "lc" do. An unlisted
// code gives the text of `names.empty`, so the result is never null. The pointer leads into the
// current service's names and must not be kept beyond that service's life.
const char* positionLayerName(std::uint16_t code)
{
    const Names& names = KAGService::instance().names();
    switch (code) {
    case 'l':
        return names.layer0.name().c_str();
    case 'r':
        return names.layer1.name().c_str();
    case 'L':
        return names.layer2.name().c_str();
    case 'R':
        return names.layer3.name().c_str();
    case 'c':
        return names.layer4.name().c_str();
    default:
        return names.empty.name().c_str();
    }
}

namespace {

// Not owned. Whoever installs a service keeps it alive until another one, or null, is installed.
KAGService* installedKagService = nullptr;

} // namespace

KAGService& KAGService::instance()
{
    // The built-in service is constructed on the first call even when another one is installed,
    // because the static is initialised before the choice is made.
    static KAGService service;
    return installedKagService != nullptr ? *installedKagService : service;
}

void KAGService::install(KAGService* service)
{
    installedKagService = service;
}

// The state manager and the timeline builder are made before the body runs, since the steps below
// request contexts from the builder. The order of these steps matters: the excluded list and the
// fixed resets read `fixedContexts_`, and the last step copies the short words that
// `buildPositionWords` has entered.
KAGService::KAGService()
    : stateManager_(std::make_shared<KAGStateManager<KAGLayer>>()),
      timelineBuilder_(std::make_shared<dravel::fw::timeline::TimelineBuilder>())
{
    buildCommandTypes();
    buildPositionWords();
    buildNumberNames();
    requestFixedContexts();
    excludedContexts_ = {fixedContext(KAGFixedContext::play), fixedContext(KAGFixedContext::title)};
    addFixedResets();
    // From here on every new "lf_" or "lb_" context gets its layer reset.
    timelineBuilder_->setListener([this](const TlContext& context) { addLayerReset(context); });
    fillPositionLayers();
}

void KAGService::buildCommandTypes()
{
    // `emplace` keeps the first type of a tag, so a repeated tag is dropped here without an error.
    forEachCommandTypePair(
        [this](std::string_view tag, std::uint8_t type) { commandTypes_.emplace(HashedName(std::string(tag)), type); });
}

void KAGService::buildPositionWords()
{
    // The other tables refer to these words by index, so the order is fixed: 0 to 5 are the short
    // words, 6 to 10 the long ones. `positionsLeftToRight_` keeps pointers to the elements, which
    // therefore must not be moved or rebuilt later.
    positionWords_ = {"c", "l", "lc", "r", "rc", "all", "center", "left", "leftcenter", "right", "rightcenter"};
    const auto word = [this](std::size_t index) { return &positionWords_[index]; };
    // Gives l, lc, c, rc, r, the order across the screen and not that of the word list.
    positionsLeftToRight_ = {word(1), word(2), word(0), word(4), word(3)};
    const std::pair<const HashedName*, const HashedName*> shortLayers[] = {
        {word(1), &names_.layer0}, {word(3), &names_.layer1}, {word(2), &names_.layer2},
        {word(4), &names_.layer3}, {word(0), &names_.layer4}, {word(5), &names_.all},
    };
    for (const auto& [position, layer] : shortLayers) {
        shortPositionLayers_.emplace(*position, layer);
    }
}

// Slot n holds the decimal text of n, and the one extra slot at the end holds the empty name,
// which is why the array has `kFreeLayerCodeCount` + 1 elements.
void KAGService::buildNumberNames()
{
    for (std::size_t index = 0; index < kFreeLayerCodeCount; ++index) {
        numberNames_[index] = std::to_string(index);
    }
    numberNames_[kFreeLayerCodeCount] = names_.empty.name();
}

void KAGService::requestFixedContexts()
{
    for (std::size_t index = 0; index < kFixedContextNames.size(); ++index) {
        // The index links the name table to `KAGFixedContext`, so both must change together. A
        // missing table entry would be a null member pointer here, as the array size comes from
        // the enum's count and not from the list.
        fixedContexts_[index] = timelineBuilder_->getContext(names_.*kFixedContextNames[index]);
    }
}

void KAGService::fillPositionLayers()
{
    const std::pair<const HashedName*, const HashedName*> longLayers[] = {
        {&positionWords_[7], &names_.layer0}, {&positionWords_[8], &names_.layer2},
        {&positionWords_[9], &names_.layer1}, {&positionWords_[10], &names_.layer3},
        {&positionWords_[6], &names_.layer4},
    };
    for (const auto& [position, layer] : longLayers) {
        positionLayers_.emplace(*position, layer);
    }
    // Adds the short words to the long ones, so "l" and "left" both lead to `layer0`. "all" exists
    // only as a short word.
    positionLayers_.insert(shortPositionLayers_.begin(), shortPositionLayers_.end());
}

const HashedName* KAGService::positionLayer(const HashedName& word) const
{
    const auto found = positionLayers_.find(word);
    // Null tells the caller that the word is no position.
    return found != positionLayers_.end() ? found->second : nullptr;
}

KAGService::~KAGService()
{
    stopFontCreator();
}

// Repeated starts keep the existing creator, so `initialize` runs once until `stopFontCreator` has
// released it.
void KAGService::startFontCreator()
{
    if (fontCreator_ == nullptr) {
        fontCreator_ = std::make_shared<tvn::gui::GuiFontCreator>();
        fontCreator_->initialize();
    }
}

void KAGService::stopFontCreator()
{
    if (fontCreator_ != nullptr) {
        // Terminated explicitly before the pointer is dropped, because `reset` gives up only this
        // owner's share. A second stop finds null and does nothing, so the destructor may follow
        // an earlier stop.
        fontCreator_->terminate();
        fontCreator_.reset();
    }
}

// Runs for the fixed layer contexts by direct call and for later ones through the builder's
// listener. The prefix selects the page and the rest is the layer: "lf_2" resets layer "2" on the
// fore page. Contexts with neither prefix are ignored.
void KAGService::addLayerReset(const TlContext& context)
{
    const std::string_view name = context.name;
    const bool fore = name.starts_with(names_.lf.name());
    if (!fore && !name.starts_with(names_.lb.name())) {
        return;
    }
    const std::int32_t page = fore ? kForePage : kBackPage;
    // An owned copy, because the callback outlives the view of the name.
    const std::string layer(name.substr((fore ? names_.lf : names_.lb).name().size()));
    // The key is the context's address, so contexts must stay where they are while the service
    // uses them. `emplace` leaves an already registered reset in place.
    contextResets_.emplace(&context,
                           [this, layer, page](const TlContext*) { stateManager_->resetLayer(layer.c_str(), page); });
}

bool KAGService::isExcludedContext(const TlContext* context) const
{
    // Compares addresses, not names; the constructor lists the `play` and `title` contexts.
    return std::find(excludedContexts_.begin(), excludedContexts_.end(), context) != excludedContexts_.end();
}

// 0 means that the tag is unknown, as real types start at 1.
std::uint8_t KAGService::commandType(const HashedName& name) const
{
    const auto found = commandTypes_.find(name);
    return found != commandTypes_.end() ? found->second : 0;
}

// Counts the pairs as listed, repeats included, so the number can be larger than that of the
// distinct tags in `commandTypes_`.
std::size_t KAGService::commandTypePairCount()
{
    std::size_t count = 0;
    forEachCommandTypePair([&count](std::string_view, std::uint8_t) { ++count; });
    return count;
}

bool KAGService::isCommandTypeUsed(std::uint8_t type) const
{
    return std::any_of(commandTypes_.begin(), commandTypes_.end(),
                       [type](const auto& entry) { return entry.second == type; });
}

std::size_t KAGService::ContextHash::operator()(const TlContext* context) const
{
    // Widened to 64 bits so that the same eight bytes are hashed whatever the pointer size. Only
    // the address counts, not the name of the context.
    const auto address = reinterpret_cast<std::uintptr_t>(context);
    char bytes[sizeof(std::uint64_t)];
    const std::uint64_t value = address;
    std::memcpy(bytes, &value, sizeof(bytes));
    return static_cast<std::size_t>(dravel::fw::timeline::fnv1a64(std::string_view(bytes, sizeof(bytes))));
}

// False means that the context has no callback and nothing was reset. This path does not raise
// `resetting_`, so the `txvi` callback restores the text window here, unlike in
// `resetAllContexts`.
bool KAGService::resetContext(const TlContext* context) const
{
    const auto found = contextResets_.find(context);
    if (found == contextResets_.end()) {
        return false;
    }
    found->second(context);
    return true;
}

void KAGService::setExcludedStoragePrefixes(std::vector<std::string> prefixes)
{
    excludedStoragePrefixes_ = std::move(prefixes);
}

// Reads the current service, so the reference belongs to whichever service is installed at the
// time of the call.
const std::array<std::string, KAGService::kFreeLayerCodeCount + 1>& KAGService::freeLayerCodes()
{
    return instance().numberNames_;
}

std::int32_t KAGService::scheduleBudget(const KagExecContext* context)
{
    if (context == nullptr || context->host == nullptr) {
        return 0;
    }
    // Clamped before narrowing: 3000000000 remaining becomes 2147483647 instead of wrapping to a
    // negative budget. Without a context or host the budget is 0.
    return static_cast<std::int32_t>(std::min<std::int64_t>(context->host->remaining(), INT32_MAX));
}

std::uint32_t KAGService::scheduleFlags(const KagExecContext* context)
{
    // Bit 0 is set only while a host exists and is skipping; a missing context or host counts as
    // not skipping.
    return context != nullptr && context->host != nullptr && context->host->skipping() ? 1u : 0u;
}

std::int32_t KAGService::storyMode() const
{
    // Kept in the state manager and not here, so the `title` context's reset puts it back to 0.
    return stateManager_->storymode_;
}

void KAGService::setStoryMode(std::int32_t mode)
{
    stateManager_->storymode_ = mode;
}

} // namespace mirel::app::krkrz
