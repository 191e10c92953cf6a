// The states of the tags that switch something other than a picture layer:
// the story title, the bonus-corner windows, colour filters, contrast, noise,
// the TV-off combo, sound channels, text speed, the text window, frame and
// camera modes, the blend mode and the demo mode. Each sets or clears one
// context (a fixed one of the KAG service, or one of a context set).
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/krkrz/base/KagCommandType.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

using Context = dravel::fw::timeline::TlContext;

// Records the parameter set the span already carries, so no new set is built. A state that has to
// change or drop an entry makes its own set instead, as setColorFilter does.
void setOwn(TrackBuilder::SpanBuilder& span, const Context* context)
{
    span.setState(context, span.span()->parameters());
}

// "enable": absent clears, 't…' sets, 'f…' clears, else a number tested
// against 0.
void applyEnableRule(TrackBuilder::SpanBuilder& span, const KAGAttributeMap& attributes, const Context* context)
{
    const char* enable = findAttribute(attributes, "enable");
    bool on = false;
    // Only the first character is looked at before the text is read as a number: "true" turns on,
    // "false" turns off, "1" turns on and "0" turns off. The letters must be lower case; a capital
    // goes on to the number test.
    if (enable != nullptr) on = enable[0] == 't' || (enable[0] != 'f' && integerValue(enable) != 0);
    if (on) {
        setOwn(span, context);
    } else {
        clearState(span, context);
    }
}

// The windows of the bonus corner and the interludes: what each tag puts in
// "wlay" and "wimg". Null clears; `kKeep` leaves the context as it was.
constexpr const char* kKeep = "";
// Null and `kKeep` must stay apart here: null is an order to clear the context, while `kKeep`
// records nothing on the span, so whatever an earlier command set stays in force.
struct WindowChange {
    KagCommandType type;
    const char* layer;
    const char* image;
};
// The two columns are independent. interlude_start and interlude_end switch only the layer,
// interlude_in_ and interlude_out_ only the image, so an interlude's image needs its own tag to go
// away; brummel_end clears both at once.
constexpr WindowChange kWindowChanges[] = {
    {KagCommandType::brummel_start, "brummel", "brummel"},
    {KagCommandType::brummel_end, nullptr, nullptr},
    {KagCommandType::interlude_start, "interlude", kKeep},
    {KagCommandType::interlude_end, nullptr, kKeep},
    {KagCommandType::interlude_in_, kKeep, "interlude"},
    {KagCommandType::interlude_out_, kKeep, nullptr},
    {KagCommandType::talkHestra, kKeep, "brummel"},
    {KagCommandType::talkTovra, kKeep, "tovra"},
    {KagCommandType::talkDaltu, kKeep, "daltu"},
    {KagCommandType::talkPembry, kKeep, "pembry"},
    {KagCommandType::talkYunn, kKeep, "yunn"},
    {KagCommandType::talkSorvik, kKeep, "sorvik"},
    {KagCommandType::talkUnknown, kKeep, "unknown"},
};

// The colour filter each colour tag sets.
struct ColorFilterType {
    KagCommandType type;
    const char* filter;
};
// Each type listed here ends up in the one `cond` context, so the filters replace one another
// instead of adding up, and condoff clears whichever was set.
constexpr ColorFilterType kFilters[] = {
    {KagCommandType::nega, "nega"},     {KagCommandType::monocro, "monocro"}, {KagCommandType::red, "red"},
    {KagCommandType::green, "green"},   {KagCommandType::blue, "blue"},       {KagCommandType::sepia, "sepia"},
    {KagCommandType::darken, "darken"},
};

// Shared by the noise tags, so that the ones that clear reach the same layer contexts as the ones
// that set.
constexpr const char* kNoiseLayer = "noise";

} // namespace

// Looks the type up in the two tables first and then in the switch, and returns at the first
// match, so a type put in a table never reaches a case of the switch. A tag that only sets a
// window or a filter needs just a table row; others need a case and a handler.
void TrackBuilder::runContextStateHandler(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const auto command = static_cast<KagCommandType>(type);
    for (const WindowChange& change : kWindowChanges) {
        if (change.type == command) {
            // Compares addresses, not text: rows must use `kKeep` itself, since another literal
            // with the same content may have a different address. For talkTovra the layer is
            // `kKeep` and is skipped, then the image "tovra" is set; for brummel_end both are
            // null, so both calls run and clear.
            if (change.layer != kKeep) setWindowLayer(span, attributes, change.layer);
            if (change.image != kKeep) setWindowImage(span, attributes, change.image);
            return;
        }
    }
    for (const ColorFilterType& filter : kFilters) {
        if (filter.type == command) {
            setColorFilter(span, attributes, filter.filter);
            return;
        }
    }
    switch (command) {
    case KagCommandType::delay:
        tag_delay(span, attributes);
        return;
    case KagCommandType::setblendmode:
        tag_setblendmode(span, attributes);
        return;
    case KagCommandType::play:
        tag_play(span, attributes);
        return;
    case KagCommandType::playstop:
        tag_playstop(span, attributes);
        return;
    case KagCommandType::seloop:
        tag_seloop(span, attributes);
        return;
    case KagCommandType::sestop:
        tag_sestop(span, attributes);
        return;
    case KagCommandType::fadese:
        tag_fadese(span, attributes);
        return;
    case KagCommandType::condoff:
        tag_condoff(span, attributes);
        return;
    case KagCommandType::contrastoff:
        tag_contrastoff(span, attributes);
        return;
    case KagCommandType::setondrelmode:
        tag_setondrelmode(span, attributes);
        return;
    case KagCommandType::noise:
        tag_noise(span, attributes);
        return;
    case KagCommandType::noise_off:
        tag_noise_off(span, attributes);
        return;
    case KagCommandType::noise_back:
        tag_noise_back(span, attributes);
        return;
    case KagCommandType::noise_noback:
        tag_noise_noback(span, attributes);
        return;
    case KagCommandType::tvoffcomboT:
        tag_tvoffcomboT(span, attributes);
        return;
    case KagCommandType::textoff:
        tag_textoff(span, attributes);
        return;
    case KagCommandType::visibleframe:
        tag_visibleframe(span, attributes);
        return;
    case KagCommandType::fixedframemode:
        tag_fixedframemode(span, attributes);
        return;
    case KagCommandType::setnocameraresetmode:
        tag_setnocameraresetmode(span, attributes);
        return;
    case KagCommandType::demomode_off:
        tag_demomode_off(span, attributes);
        return;
    default:
        return;
    }
}

void TrackBuilder::tag_setondrelmode(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    span.setStateWithEntry(serviceContext(KAGFixedContext::title), attributes, "title",
                           service_.names().ondrel.name().c_str());
    // The mode is also kept in the compile-time layer set, which is gone once the script is
    // finished; the title context is recorded either way.
    if (statemanager_) statemanager_->storymode_ = 1;
}

void TrackBuilder::setWindowLayer(SpanBuilder& span, const KAGAttributeMap& attributes, const char* window)
{
    const Context* context = serviceContext(KAGFixedContext::wlay);
    if (window) {
        span.setStateWithEntry(context, attributes, "window", window);
    } else {
        clearState(span, context);
    }
}

void TrackBuilder::setWindowImage(SpanBuilder& span, const KAGAttributeMap& attributes, const char* window)
{
    const Context* context = serviceContext(KAGFixedContext::wimg);
    if (window) {
        span.setStateWithEntry(context, attributes, "window", window);
    } else {
        clearState(span, context);
    }
}

void TrackBuilder::setColorFilter(SpanBuilder& span, const KAGAttributeMap& attributes, const char* filter)
{
    // Without the line, equal filters on different lines record equal sets.
    KAGAttributeMap values = attributes;
    values.erase("__line__");
    // Overwrites a "filter" the script may have written on the tag, so the command type alone
    // decides the filter.
    values.insert_or_assign("filter", filter);
    span.setState(serviceContext(KAGFixedContext::cond), span.makeParameterSet(std::move(values)));
}

void TrackBuilder::tag_condoff(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    clearState(span, serviceContext(KAGFixedContext::cond));
    // The filter is cleared first and without condition; a redraw is recorded on the same span
    // only when the tag carries "time", whatever its value, even "0".
    if (attributes.count("time") != 0) tag_redraw(span, attributes);
}

void TrackBuilder::tag_contrastoff(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::cont));
}

// Writes the noise layer on one page only, the one the attributes name, and also sets `noiz`,
// which belongs to no page. Noise set earlier on the other page stays.
void TrackBuilder::tag_noise(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    setLayerParameter(span, isBackPage(attributes) ? kBackContextPage : kForeContextPage, kNoiseLayer, &attributes);
    span.setState(serviceContext(KAGFixedContext::noiz), span.makeParameterSet(attributes));
}

// Clears both pages because tag_noise may have used either one, and `noiz` with them. The
// attributes are ignored, so a page written on the tag does not narrow this.
void TrackBuilder::tag_noise_off(SpanBuilder& span, const KAGAttributeMap&)
{
    setLayerParameter(span, kBackContextPage, kNoiseLayer, nullptr);
    setLayerParameter(span, kForeContextPage, kNoiseLayer, nullptr);
    clearState(span, serviceContext(KAGFixedContext::noiz));
}

// Touches the back page's layer context alone: unlike tag_noise it ignores the page attribute and
// leaves `noiz` as it was. tag_noise_noback undoes exactly this.
void TrackBuilder::tag_noise_back(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    setLayerParameter(span, kBackContextPage, kNoiseLayer, &attributes);
}

void TrackBuilder::tag_noise_noback(SpanBuilder& span, const KAGAttributeMap&)
{
    setLayerParameter(span, kBackContextPage, kNoiseLayer, nullptr);
}

// Records the command's attributes as both the storage and the fore-page parameters of "base".
// Only the contexts change; the layers held by the state manager are not updated here.
void TrackBuilder::tag_tvoffcomboT(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    setLayerStorage(span, "base", &attributes);
    setLayerParameter(span, kForeContextPage, "base", &attributes);
}

// One fixed context holds this state, which is why tag_playstop can clear it without a file name,
// whereas looped sounds have a context per file.
void TrackBuilder::tag_play(SpanBuilder& span, const KAGAttributeMap&)
{
    setOwn(span, serviceContext(KAGFixedContext::play));
}

void TrackBuilder::tag_playstop(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::play));
}

// Without a sound file there is no name to build a context from, so nothing is recorded.
void TrackBuilder::tag_seloop(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const std::string file = KAGService::getSoundFileAttribute(attributes);
    if (!file.empty()) span.setState(se_->getContext(file.c_str()), span.makeParameterSet(attributes));
}

// With a file, clears that file's loop and volume contexts; without one, clears those of all files
// made so far.
void TrackBuilder::tag_sestop(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const std::string file = KAGService::getSoundFileAttribute(attributes);
    if (file.empty()) {
        // Every sound stops: both sets start over.
        se_->clearAll(span);
        sv_->clearAll(span);
        return;
    }
    // getContext makes the entry when it is missing, so stopping a file that was never looped or
    // faded still registers both of its names on the timeline.
    clearState(span, se_->getContext(file.c_str()));
    clearState(span, sv_->getContext(file.c_str()));
}

// Records only in the volume set; the file's loop context in `se_` stays set until tag_sestop
// clears it.
void TrackBuilder::tag_fadese(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const std::string file = KAGService::getSoundFileAttribute(attributes);
    if (!file.empty()) setOwn(span, sv_->getContext(file.c_str()));
}

void TrackBuilder::tag_delay(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const char* speed = findAttribute(attributes, "speed");
    // A tag without "speed" leaves the current text speed in force, which differs from "user",
    // which clears it.
    if (!speed) return;
    // The user's own speed is the default, so nothing needs restoring.
    if (std::string_view(speed) == "user") {
        clearState(span, serviceContext(KAGFixedContext::txsp));
    } else {
        // The speed is recorded as written, with no check here that it is a number.
        setOwn(span, serviceContext(KAGFixedContext::txsp));
    }
}

void TrackBuilder::tag_textoff(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::txvi));
}

void TrackBuilder::tag_visibleframe(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::wdvi));
}

void TrackBuilder::tag_fixedframemode(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    applyEnableRule(span, attributes, serviceContext(KAGFixedContext::ffmd));
}

void TrackBuilder::tag_setnocameraresetmode(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    applyEnableRule(span, attributes, serviceContext(KAGFixedContext::nocm));
}

void TrackBuilder::tag_setblendmode(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const char* mode = findAttribute(attributes, "mode");
    // Only the low byte counts: "1" sets the mode, "0" clears it, and "256" clears it too, since
    // 256 & 0xFF is 0. A missing "mode" also clears.
    if (mode != nullptr && (static_cast<unsigned long long>(integerValue(mode)) & 0xFFu) != 0) {
        setOwn(span, serviceContext(KAGFixedContext::bm));
    } else {
        clearState(span, serviceContext(KAGFixedContext::bm));
    }
}

// Clears the context whatever the attributes say; no handler in this dispatch sets `dm`.
void TrackBuilder::tag_demomode_off(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::dm));
}

} // namespace mirel::app::krkrz
