/*
 * Turns each command into a span on the track and records, by command type, which stage contexts
 * that span changes. `addCommandOfType` stamps the line number, inserts the span and passes it to
 * `dispatchState`, which sets states on the service's fixed contexts or on contexts from this
 * builder's own sets, or leaves the type to the layer-state handlers. Commands must be added in
 * script order, because the text and font sets carry on from one command to the next until a page
 * command clears them.
 */
#include "game/app/krkrz/compile/KAGTrackBuilder.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/base/KagCommandType.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {
namespace {

namespace tl = dravel::fw::timeline;

// Gives a state a parameter set made from the attributes, where other states share the command's
// own set.
tl::ParameterSetPtr copyOf(const TrackBuilder::SpanBuilder& span, const KAGAttributeMap& attributes)
{
    return span.makeParameterSet(attributes);
}

// "__line__" set to the line number, a written one overwritten; every
// command gets one, so neither the key nor the number makes a temporary.
void stampLineAttribute(KAGAttributeMap& attributes, std::int32_t line)
{
    constexpr std::string_view kKey = "__line__";
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    // One search serves both cases: it finds the existing key or the place where the new one
    // belongs, which is then the insertion hint.
    const auto at = attributes.lower_bound(kKey);
    if (at != attributes.end() && at->first == kKey) {
        at->second.assign(number);
    } else {
        attributes.emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(kKey),
                                std::forward_as_tuple(number));
    }
}

} // namespace

TrackBuilder::TrackBuilder(KAGService& service)
    : service_(service),
      statemanager_(std::make_shared<StateManager>()),
      timeline_(service.timelineBuilder()),
      trackbuilder_(
          std::make_shared<tl::TlTrackBuilderOf<ScenarioSpan>>(timeline_.get(), std::make_shared<tl::TlTrack>()))
{
    // Each set gets this builder and the name the service holds for it, so the names are defined
    // in one place.
    const KAGServiceNames& names = service_.names();
    text_ = std::make_shared<IndexedContextSet>(*this, names.text.name());
    font_ = std::make_shared<IndexedContextSet>(*this, names.font.name());
    ftsz_ = std::make_shared<IndexedContextSet>(*this, names.ftsz.name());
    rf_ = std::make_shared<IndexedContextSet>(*this, names.rf.name());
    dash_ = std::make_shared<IndexedContextSet>(*this, names.dash.name());
    se_ = std::make_shared<NamedContextSet>(*this, names.se.name());
    sv_ = std::make_shared<NamedContextSet>(*this, names.sv.name());
    cg_ = std::make_shared<ContextVectorMap>(*this, names.cg.name());
}

TrackBuilder::~TrackBuilder() = default;

const tl::TlContext* TrackBuilder::serviceContext(KAGFixedContext which) const
{
    return service_.fixedContext(which);
}

tl::TlTrack* TrackBuilder::track() const
{
    // Borrowed: the track builder keeps the ownership.
    return trackbuilder_->track().get();
}

// Looks the type up by name for callers that do not have it yet. Returns null when the span could
// not be inserted.
std::shared_ptr<ScenarioSpan> TrackBuilder::addCommand(const char* name, std::int32_t line,
                                                       std::shared_ptr<ScenarioData> data)
{
    if (addCommandOfType(service_.commandType(HashedName(name)), line, std::move(data)) == nullptr) {
        return nullptr;
    }
    // The insert hands back a plain pointer; the owning one is taken from the end of the track's
    // list, which relies on the new span being the last.
    return std::static_pointer_cast<ScenarioSpan>(track()->spans().back());
}

ScenarioSpan* TrackBuilder::addCommandOfType(std::uint8_t type, std::int32_t line, std::shared_ptr<ScenarioData> data)
{
    // Must come before the span is made, as the span's parameters are this same map. `data` must
    // not be null.
    stampLineAttribute(data->mutableAttributes(), line);
    // The span's parameters are the command's own set, aliased on `data`:
    // no second record; the map is not written again from here on.
    tl::ParameterSetPtr parameters(data, &data->parameters());
    // `parameters` already holds its own share of the command, so `data` can be moved into the
    // span here; taking the alias after the move would read a null pointer.
    ScenarioSpan* inserted = trackbuilder_->insert(
        ScenarioSpan::create(type, std::move(data), line, track()->allocator()), std::move(parameters));
    // Without a span there is nothing to attach states to, so none are recorded.
    if (inserted == nullptr) {
        return nullptr;
    }
    // The builder only lives while this command's states are recorded, so
    // it stays on the stack; nothing keeps a reference to it.
    SpanBuilder builder(trackbuilder_.get(), inserted);
    // `data` has been moved from, so the attributes are reached through the span.
    dispatchState(type, builder, inserted->parameters()->values());
    return inserted;
}

// What each command type records; the types not named here belong to the
// layer-state handlers.
void TrackBuilder::dispatchState(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes)
{
    // Sets derived for the previous command are kept by its states.
    derived_.clear();
    // The command's own set, shared by the states below that pass it on unchanged.
    const tl::ParameterSetPtr& parameters = span.span()->parameters();
    const auto command = static_cast<KagCommandType>(type);
    switch (command) {
    case KagCommandType::parseText:
    case KagCommandType::r:
        // Each run takes a further context of the text set, so it does not replace the state of an
        // earlier run on the same page.
        span.setState(text_->addContext(), parameters);
        span.setState(serviceContext(KAGFixedContext::txvi), parameters);
        return;
    case KagCommandType::doublecolumn:
    case KagCommandType::texton:
        span.setState(serviceContext(KAGFixedContext::txvi), parameters);
        return;
    case KagCommandType::pgnl:
    case KagCommandType::p:
    case KagCommandType::pgtg:
    case KagCommandType::cm:
        tag_p(span, attributes);
        return;
    case KagCommandType::font:
        span.setState(font_->addContext(), parameters);
        return;
    case KagCommandType::large:
        span.setState(ftsz_->addContext(), parameters);
        return;
    case KagCommandType::rf:
        span.setState(rf_->addContext(), parameters);
        return;
    case KagCommandType::contrast:
        span.setState(serviceContext(KAGFixedContext::cont), parameters);
        return;
    case KagCommandType::smudge:
        span.setState(serviceContext(KAGFixedContext::smud), copyOf(span, attributes));
        return;
    case KagCommandType::smudgeoff:
        clearState(span, serviceContext(KAGFixedContext::smud));
        return;
    case KagCommandType::quake:
        tag_quake(span, attributes);
        return;
    case KagCommandType::stopquake:
        clearState(span, serviceContext(KAGFixedContext::quak));
        return;
    // The title comes from the service's names, not from the script. `storymode_` changes at once,
    // while the track is being built, and not when the span is played.
    case KagCommandType::setmirelmode:
        span.setStateWithEntry(serviceContext(KAGFixedContext::title), attributes, "title",
                               service_.names().mirel.name().c_str());
        if (statemanager_) statemanager_->storymode_ = 0;
        return;
    case KagCommandType::cinesco:
    case KagCommandType::cinescoT:
        span.setState(serviceContext(KAGFixedContext::cine), copyOf(span, attributes));
        return;
    case KagCommandType::setframebufmode:
        span.setState(serviceContext(KAGFixedContext::fbmd), parameters);
        return;
    case KagCommandType::invisibleframe:
        span.setState(serviceContext(KAGFixedContext::wdvi), parameters);
        return;
    case KagCommandType::demomode:
        span.setState(serviceContext(KAGFixedContext::dm), parameters);
        return;
    case KagCommandType::fg:
        tag_fg(span, attributes);
        return;
    case KagCommandType::clfg:
        tag_clfg(span, attributes);
        return;
    // Unmapped tags, labels, waits, voices, calls, the staff roll, the
    // story flags, closing slides, the window switch-off and returns
    // leave no stage state.
    case KagCommandType::none:
    case KagCommandType::label:
    case KagCommandType::waitT:
    case KagCommandType::say:
    case KagCommandType::call:
    case KagCommandType::showstaffrole:
    case KagCommandType::storyFlag:
    case KagCommandType::slideclosecombo:
    case KagCommandType::textwindowoff:
    case KagCommandType::return_:
        return;
    default:
        // The type arrives as a plain byte, so it can lie beyond the enumeration; such values are
        // ignored. A type added within the range reaches the layer-state handlers unless it gets a
        // case above.
        if (command > kLastCommandType) return;
        runLayerStateHandler(type, span, attributes);
        return;
    }
}

// Shared by the four page commands. The contexts are cleared on the page command's own span, so
// the old page's states last up to that span.
void TrackBuilder::tag_p(SpanBuilder& span, const KAGAttributeMap&)
{
    // A new page starts numbering its runs and fonts from 0 again; "dash"
    // belongs to the transitions.
    text_->clearContexts(span);
    font_->clearContexts(span);
    ftsz_->clearContexts(span);
    rf_->clearContexts(span);
    span.setState(serviceContext(KAGFixedContext::txvi), span.span()->parameters());
}

void TrackBuilder::tag_quake(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    // A timed quake ends by itself and leaves nothing behind.
    const char* time = findAttribute(attributes, "time");
    // "500" counts as timed and clears the state. A missing time, "0" or text that does not start
    // with a number gives 0, and the quake is recorded as lasting.
    if (time && std::strtoll(time, nullptr, 10) != 0) {
        clearState(span, serviceContext(KAGFixedContext::quak));
    } else {
        span.setState(serviceContext(KAGFixedContext::quak), copyOf(span, attributes));
    }
}

// Builds the transition that a layer command implies, or nothing when its attributes ask for none.
std::optional<KAGAttributeMap> TrackBuilder::makeImplicitTransition(const KAGAttributeMap& attributes,
                                                                    const tl::TlRecordAllocator& allocator)
{
    if (!hasTransitionAttributes(attributes)) return std::nullopt;
    // Works on a copy, as the command's own attributes must stay as written; the copy uses the
    // allocator passed in, which is the track's for both callers.
    KAGAttributeMap transition(attributes, allocator);
    // `emplace` leaves a written value alone, so these are only defaults, while `ignoretextoff` is
    // forced to "1". With time=1000 written and no method or vague, the result is crossfade, 1000
    // and 128.
    transition.emplace("method", "crossfade");
    transition.emplace("time", "300");
    transition.emplace("vague", "128");
    transition.insert_or_assign("ignoretextoff", "1");
    return transition;
}

// The implicit transition is derived, so that every layer context it
// reaches records that one set instead of a copy each.
void TrackBuilder::tag_fg(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    // The layer states are recorded first and without a transition; the transition follows as a
    // separate step, and only if the attributes call for one.
    tag_ld_notrans(span, attributes);
    if (auto transition = makeImplicitTransition(attributes, track()->allocator())) {
        tag_transex(span, derive(span, std::move(*transition)));
    }
}

void TrackBuilder::tag_clfg(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    // The result is kept until the end: the `clfg` state is recorded after the transition, and
    // only when `clearLayers` returned true.
    const bool cleared = clearLayers(span, attributes, 0, 1);
    if (auto transition = makeImplicitTransition(attributes, track()->allocator())) {
        tag_transex(span, derive(span, std::move(*transition)));
    }
    if (cleared) span.setState(serviceContext(KAGFixedContext::clfg), copyOf(span, attributes));
}

// A state with a null parameter set is how a context is switched off, as for smudgeoff, stopquake
// and a timed quake.
void clearState(TrackBuilder::SpanBuilder& span, const tl::TlContext* context)
{
    span.setState(context, nullptr);
}

} // namespace mirel::app::krkrz
