/*
 * Builds the shared KAG service and answers lookups on the tables it holds. The constructor fills
 * the tables in dependent steps: position words before the layer maps that point at them, fixed
 * contexts before the excluded list and before the listener that gives later layer contexts their
 * resets. Lookups then run against those tables, while story mode and layer resets pass through to
 * the state manager. Callers reach a service through instance(), which prefers the installed
 * pointer over the process's own object. Many tables store pointers into names_ and
 * positionWords_, so both must stay unchanged after construction.
 */
#include "game/app/krkrz/compile/KAGService.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "tvn/gui/GuiFontCreator.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"

namespace mirel::app::krkrz {
namespace {

using dravel::fw::timeline::HashedName;

// The (tag, type) list this map was first written as named these two tags
// twice; the repeats changed nothing, but the pair count keeps them.
constexpr std::string_view kTwiceListedTypeTags[] = {"imageex", "pasttime"};

using Names = KAGService::Names;

// clang-format off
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
    // The order table holds member pointers, so one static table serves every Names object.
    // std::array::at throws std::out_of_range for an index of kCount or more.
    return this->*kNameOrder.at(index);
}

// Case matters: 'l' gives layer0 while 'L' gives layer2. The pointer belongs to this service's
// names_ and lives as long as the service; an unknown code gives the text of names_.empty, not
// null.
const char* KAGService::codeLayerName(std::uint16_t code) const
{
    switch (code) {
    case 'l':
        return names_.layer0.name().c_str();
    case 'r':
        return names_.layer1.name().c_str();
    case 'L':
        return names_.layer2.name().c_str();
    case 'R':
        return names_.layer3.name().c_str();
    case 'c':
        return names_.layer4.name().c_str();
    default:
        return names_.empty.name().c_str();
    }
}

namespace {

// A plain, unsynchronised pointer. Whoever installs a service must install null or another one
// before destroying it, or instance() would return a dangling reference.
KAGService* installedKagService = nullptr;

} // namespace

KAGService& KAGService::instance()
{
    // This runs before the installed pointer is tested, so the first call builds the process's own
    // service even when another is installed. Nothing the constructor runs may call instance(),
    // since re-entering a static's initialisation is undefined.
    static KAGService service;
    return installedKagService != nullptr ? *installedKagService : service;
}

KagStageServices& KagStageServices::installed()
{
    return KAGService::instance();
}

void KAGService::install(KAGService* service)
{
    installedKagService = service;
}

// The order of the steps matters: excludedContexts_ reads fixedContexts_, and fillPositionLayers
// copies the map that buildPositionWords fills. The listener is set after the fixed contexts are
// requested, so it is not yet in place when the fixed "lf_" and "lb_" ones are made. It captures
// this, so a holder of the shared builder must not make new contexts through it once the service
// is gone.
KAGService::KAGService()
    : stateManager_(std::make_shared<KAGStateManager<KAGLayer>>()),
      timelineBuilder_(std::make_shared<dravel::fw::timeline::TimelineBuilder>())
{
    buildCommandTypes();
    buildPositionWords();
    requestFixedContexts();
    excludedContexts_ = {fixedContext(KAGFixedContext::play), fixedContext(KAGFixedContext::title)};
    addFixedResets();
    // From here on every new "lf_" or "lb_" context gets its layer reset.
    timelineBuilder_->setListener([this](const TlContext& context) { addLayerReset(context); });
    fillPositionLayers();
}

void KAGService::buildCommandTypes()
{
    forEachCommandType([this](std::string_view tag, KagCommandType type) {
        // emplace keeps the first type if a tag comes up again.
        commandTypes_.emplace(HashedName(std::string(tag)), static_cast<std::uint8_t>(type));
    });
}

void KAGService::buildPositionWords()
{
    // The indexes used below and in fillPositionLayers count on this exact order, for example 1 is
    // "l" and 7 is "left".
    positionWords_ = {"c", "l", "lc", "r", "rc", "all", "center", "left", "leftcenter", "right", "rightcenter"};
    const auto word = [this](std::size_t index) { return &positionWords_[index]; };
    // These are pointers to the vector's elements, so positionWords_ must not grow or be
    // reassigned afterwards.
    positionsLeftToRight_ = {word(1), word(2), word(0), word(4), word(3)};
    const std::pair<const HashedName*, const HashedName*> shortLayers[] = {
        {word(1), &names_.layer0}, {word(3), &names_.layer1}, {word(2), &names_.layer2},
        {word(4), &names_.layer3}, {word(0), &names_.layer4}, {word(5), &names_.all},
    };
    for (const auto& [position, layer] : shortLayers) {
        shortPositionLayers_.emplace(*position, layer);
    }
}

void KAGService::requestFixedContexts()
{
    for (std::size_t index = 0; index < kFixedContextNames.size(); ++index) {
        // The name table and KAGFixedContext must list the same contexts in the same order. For
        // example, play has the value 7, and entry 7 of the name table is &Names::play, so
        // fixedContext(play) finds the right one.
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
    // The six short words join the five long ones, eleven keys in all; "all" comes in here, as it
    // has no long form.
    positionLayers_.insert(shortPositionLayers_.begin(), shortPositionLayers_.end());
}

const HashedName* KAGService::positionLayer(const HashedName& word) const
{
    const auto found = positionLayers_.find(word);
    return found != positionLayers_.end() ? found->second : nullptr;
}

KAGService::~KAGService()
{
    // Covers a font creator that is still running; after an earlier stop this does nothing.
    stopFontCreator();
}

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
        // terminate() is called explicitly because another holder of the shared pointer could keep
        // the object alive past the reset.
        fontCreator_->terminate();
        fontCreator_.reset();
    }
}

// Turns the context's name into a page and a layer: "lf_0" gives layer "0" on the fore page,
// "lb_2" gives layer "2" on the back page, and a name such as "se_1" is left without a reset here.
void KAGService::addLayerReset(const TlContext& context)
{
    const std::string_view name = context.name;
    const bool fore = name.starts_with(names_.lf.name());
    if (!fore && !name.starts_with(names_.lb.name())) {
        return;
    }
    const std::int32_t page = fore ? kForePage : kBackPage;
    // An owned copy, since the callback is kept long after this call.
    const std::string layer(name.substr((fore ? names_.lf : names_.lb).name().size()));
    // The key is the context's address, so the context must stay where it is. emplace leaves a
    // callback already stored for that address in place.
    contextResets_.emplace(&context,
                           [this, layer, page](const TlContext*) { stateManager_->resetLayer(layer.c_str(), page); });
}

bool KAGService::isExcludedContext(const TlContext* context) const
{
    // Compares addresses, not names, so the pointer must be the one the builder handed out.
    return std::find(excludedContexts_.begin(), excludedContexts_.end(), context) != excludedContexts_.end();
}

std::uint8_t KAGService::commandType(const HashedName& name) const
{
    const auto found = commandTypes_.find(name);
    return found != commandTypes_.end() ? found->second : 0;
}

std::size_t KAGService::commandTypePairCount()
{
    // Starts at 2 for the repeated pairs, so the total exceeds commandTypeCount(), which counts
    // distinct tags.
    std::size_t count = std::size(kTwiceListedTypeTags);
    forEachCommandType([&count](std::string_view, KagCommandType) { ++count; });
    return count;
}

bool KAGService::isCommandTypeUsed(std::uint8_t type) const
{
    // Scans the whole table. Asking for 0 tells whether a tag is really listed with 0, which
    // commandType cannot show, as it also returns 0 for unknown names.
    return std::any_of(commandTypes_.begin(), commandTypes_.end(),
                       [type](const auto& entry) { return entry.second == type; });
}

std::size_t KAGService::ContextHash::operator()(const TlContext* context) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(context);
    char bytes[sizeof(std::uint64_t)];
    // Widening to 64 bits gives the hash eight bytes whatever the pointer size. The result depends
    // on the address, so the iteration order of contextResets_ can differ between runs and must
    // not be relied on.
    const std::uint64_t value = address;
    std::memcpy(bytes, &value, sizeof(bytes));
    return static_cast<std::size_t>(dravel::fw::timeline::fnv1a64(std::string_view(bytes, sizeof(bytes))));
}

bool KAGService::resetContext(const TlContext* context) const
{
    const auto found = contextResets_.find(context);
    if (found == contextResets_.end()) {
        return false;
    }
    // The method is const, yet the callback may change the stage through the state manager.
    found->second(context);
    return true;
}

void KAGService::setExcludedStoragePrefixes(std::vector<std::string> prefixes)
{
    // Replaces the whole list; pointers to strings of the old list become invalid.
    excludedStoragePrefixes_ = std::move(prefixes);
}

std::int32_t KAGService::storyMode() const
{
    return stateManager_->storymode_;
}

void KAGService::setStoryMode(std::int32_t mode)
{
    // Stored as given, without a range check, in the state manager that other holders share.
    stateManager_->storymode_ = mode;
}

} // namespace mirel::app::krkrz
