// The states of the tags that switch something other than a picture layer:
// the story title, the bonus-corner windows, colour filters, contrast, noise,
// the TV-off combo, sound channels, text speed, the text window, frame and
// camera modes, the blend mode and the demo mode. Each sets or clears one
// context (a fixed one of the KAG service, or one of a context set).
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

using Context = dravel::fw::timeline::TlContext;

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
struct WindowChange {
    const char* layer;
    const char* image;
};
constexpr std::uint8_t kFirstWindowTag = 61;
constexpr WindowChange kWindowChanges[] = {
    {"brummel", "brummel"}, // 61 brummel_start
    {nullptr, nullptr},     // 62 brummel_end
    {"interlude", kKeep},   // 63 interlude_start
    {nullptr, kKeep},       // 64 interlude_end
    {kKeep, "interlude"},   // 65 interlude_in_
    {kKeep, nullptr},       // 66 interlude_out_
    {kKeep, "brummel"},     // 67 talkHestra
    {kKeep, "tovra"},       // 68 talkTovra
    {kKeep, "daltu"},       // 69 talkDaltu
    {kKeep, "pembry"},      // 70 talkPembry
    {kKeep, "yunn"},        // 71 talkYunn
    {kKeep, "sorvik"},      // 72 talkSorvik
    {kKeep, "unknown"},     // 73 talkUnknown
};

// The colour filters of the command types 49 to 55.
constexpr std::uint8_t kFirstFilterTag = 49;
constexpr const char* kFilters[] = {"nega", "monocro", "red", "green", "blue", "sepia", "darken"};

constexpr const char* kNoiseLayer = "noise";

} // namespace

void TrackBuilder::runContextStateHandler(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (type >= kFirstWindowTag && type < kFirstWindowTag + std::size(kWindowChanges)) {
        const WindowChange& change = kWindowChanges[type - kFirstWindowTag];
        if (change.layer != kKeep) setWindowLayer(span, attributes, change.layer);
        if (change.image != kKeep) setWindowImage(span, attributes, change.image);
        return;
    }
    if (type >= kFirstFilterTag && type < kFirstFilterTag + std::size(kFilters)) {
        setColorFilter(span, attributes, kFilters[type - kFirstFilterTag]);
        return;
    }
    switch (type) {
    case 40:
        tag_delay(span, attributes);
        return;
    case 42:
        tag_setblendmode(span, attributes);
        return;
    case 43:
        tag_play(span, attributes);
        return;
    case 44:
        tag_playstop(span, attributes);
        return;
    case 45:
        tag_seloop(span, attributes);
        return;
    case 46:
        tag_sestop(span, attributes);
        return;
    case 47:
        tag_fadese(span, attributes);
        return;
    case 56:
        tag_condoff(span, attributes);
        return;
    case 58:
        tag_contrastoff(span, attributes);
        return;
    case 77:
        tag_setondrelmode(span, attributes);
        return;
    case 99:
        tag_noise(span, attributes);
        return;
    case 100:
        tag_noise_off(span, attributes);
        return;
    case 101:
        tag_noise_back(span, attributes);
        return;
    case 102:
        tag_noise_noback(span, attributes);
        return;
    case 112:
        tag_tvoffcomboT(span, attributes);
        return;
    case 113:
        tag_textoff(span, attributes);
        return;
    case 117:
        tag_visibleframe(span, attributes);
        return;
    case 119:
        tag_fixedframemode(span, attributes);
        return;
    case 120:
        tag_setnocameraresetmode(span, attributes);
        return;
    case 122:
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
    values.insert_or_assign("filter", filter);
    span.setState(serviceContext(KAGFixedContext::cond), span.makeParameterSet(std::move(values)));
}

void TrackBuilder::tag_condoff(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    clearState(span, serviceContext(KAGFixedContext::cond));
    if (attributes.count("time") != 0) tag_redraw(span, attributes);
}

void TrackBuilder::tag_contrastoff(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::cont));
}

void TrackBuilder::tag_noise(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    setLayerParameter(span, isBackPage(attributes) ? kBackContextPage : kForeContextPage, kNoiseLayer, &attributes);
    span.setState(serviceContext(KAGFixedContext::noiz), span.makeParameterSet(attributes));
}

void TrackBuilder::tag_noise_off(SpanBuilder& span, const KAGAttributeMap&)
{
    setLayerParameter(span, kBackContextPage, kNoiseLayer, nullptr);
    setLayerParameter(span, kForeContextPage, kNoiseLayer, nullptr);
    clearState(span, serviceContext(KAGFixedContext::noiz));
}

void TrackBuilder::tag_noise_back(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    setLayerParameter(span, kBackContextPage, kNoiseLayer, &attributes);
}

void TrackBuilder::tag_noise_noback(SpanBuilder& span, const KAGAttributeMap&)
{
    setLayerParameter(span, kBackContextPage, kNoiseLayer, nullptr);
}

void TrackBuilder::tag_tvoffcomboT(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    setLayerStorage(span, "base", &attributes);
    setLayerParameter(span, kForeContextPage, "base", &attributes);
}

void TrackBuilder::tag_play(SpanBuilder& span, const KAGAttributeMap&)
{
    setOwn(span, serviceContext(KAGFixedContext::play));
}

void TrackBuilder::tag_playstop(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::play));
}

void TrackBuilder::tag_seloop(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const std::string file = KAGService::getSoundFileAttribute(attributes);
    if (!file.empty()) span.setState(se_->getContext(file.c_str()), span.makeParameterSet(attributes));
}

void TrackBuilder::tag_sestop(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const std::string file = KAGService::getSoundFileAttribute(attributes);
    if (file.empty()) {
        // Every sound stops: both sets start over.
        se_->clearAll(span);
        sv_->clearAll(span);
        return;
    }
    clearState(span, se_->getContext(file.c_str()));
    clearState(span, sv_->getContext(file.c_str()));
}

void TrackBuilder::tag_fadese(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const std::string file = KAGService::getSoundFileAttribute(attributes);
    if (!file.empty()) setOwn(span, sv_->getContext(file.c_str()));
}

void TrackBuilder::tag_delay(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const char* speed = findAttribute(attributes, "speed");
    if (!speed) return;
    // The user's own speed is the default, so nothing needs restoring.
    if (std::string_view(speed) == "user") {
        clearState(span, serviceContext(KAGFixedContext::txsp));
    } else {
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
    if (mode != nullptr && (static_cast<unsigned long long>(integerValue(mode)) & 0xFFu) != 0) {
        setOwn(span, serviceContext(KAGFixedContext::bm));
    } else {
        clearState(span, serviceContext(KAGFixedContext::bm));
    }
}

void TrackBuilder::tag_demomode_off(SpanBuilder& span, const KAGAttributeMap&)
{
    clearState(span, serviceContext(KAGFixedContext::dm));
}

} // namespace mirel::app::krkrz
