// The track builder's context sets and the layer-context writers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {
namespace {

namespace tl = dravel::fw::timeline;

// Context names are formed in fixed buffers: per-page and named-set names in
// 64 bytes, layer names in 128; longer names are cut.
constexpr std::size_t kSetNameBuffer = 64;
constexpr std::size_t kLayerNameBuffer = 128;

// `prefix` followed by `name` (none: the bare prefix), cut where a buffer of
// `buffer` bytes cuts it. Built without formatting: a compile names a layer
// context for nearly every stage command.
tl::HashedName joinedName(std::string_view prefix, const char* name, std::size_t buffer)
{
    std::string joined;
    const std::size_t limit = buffer - 1;
    const std::size_t head = std::min(prefix.size(), limit);
    const std::size_t tail = name != nullptr ? strnlen(name, limit - head) : 0;
    joined.reserve(head + tail);
    joined.append(prefix.data(), head);
    joined.append(name != nullptr ? name : "", tail);
    return tl::HashedName(std::move(joined));
}

} // namespace

TrackBuilder::IndexedContextSet::IndexedContextSet(TrackBuilder& owner, std::string baseName)
    : owner_(owner), basename_(std::move(baseName))
{
}

const tl::TlContext* TrackBuilder::IndexedContextSet::addContext()
{
    // Every page asks again for the same few names; contexts are never
    // removed, so each is looked up once.
    const std::size_t n = contexts_.size();
    if (n < named_.size()) {
        contexts_.push_back(named_[n]);
        return named_[n];
    }
    char name[kSetNameBuffer];
    std::snprintf(name, sizeof name, "%s%d", basename_.c_str(), static_cast<int>(n));
    const tl::TlContext* context = owner_.timeline().getContext(HashedName(name));
    if (context) named_.push_back(context);
    contexts_.push_back(context);
    return context;
}

void TrackBuilder::IndexedContextSet::clearContexts(SpanBuilder& span)
{
    for (const tl::TlContext* context : contexts_) clearState(span, context);
    contexts_.clear();
}

template <class T>
TrackBuilder::ContextMap<T>::ContextMap(TrackBuilder& owner, std::string prefix)
    : owner_(owner), prefix_(std::move(prefix))
{
    map_.rehash(8);
    map_.max_load_factor(1.0f);
}

template <class T>
const T& TrackBuilder::ContextMap<T>::lookup(const char* name)
{
    // A missing name (an absent attribute) names the bare prefix.
    HashedName hashed = joinedName(prefix_, name, kSetNameBuffer);
    auto found = map_.find(hashed);
    if (found == map_.end()) {
        T value = create(hashed.name());
        found = map_.emplace(std::move(hashed), std::move(value)).first;
    }
    return found->second;
}

template class TrackBuilder::ContextMap<const tl::TlContext*>;
template class TrackBuilder::ContextMap<std::shared_ptr<TrackBuilder::IndexedContextSet>>;

const tl::TlContext* TrackBuilder::NamedContextSet::create(const std::string& key)
{
    return owner_.timeline().getContext(HashedName(key));
}

void TrackBuilder::NamedContextSet::clearAll(SpanBuilder& span)
{
    drain([&span](const tl::TlContext* context) { clearState(span, context); });
}

std::shared_ptr<TrackBuilder::IndexedContextSet> TrackBuilder::ContextVectorMap::create(const std::string& key)
{
    return std::make_shared<IndexedContextSet>(owner_, key + "_");
}

const tl::TlContext* TrackBuilder::layerContext(const std::string& prefix, const char* layer)
{
    return timeline_->getContext(joinedName(prefix, layer, kLayerNameBuffer));
}

const KAGAttributeMap& TrackBuilder::derive(SpanBuilder& span, KAGAttributeMap&& values)
{
    derived_.push_back(span.makeParameterSet(std::move(values)));
    return derived_.back()->values();
}

tl::ParameterSetPtr TrackBuilder::parameterSetOf(const SpanBuilder& span, const KAGAttributeMap& attributes) const
{
    const tl::ParameterSetPtr& own = span.span()->parameters();
    if (own && &own->values() == &attributes) return own;
    // The derived sets live until the next command's states start, so no
    // other map can take the address of one of them meanwhile.
    for (const tl::ParameterSetPtr& derived : derived_) {
        if (&derived->values() == &attributes) return derived;
    }
    return span.makeParameterSet(attributes);
}

void TrackBuilder::setLayerParameter(SpanBuilder& span, int page, const char* layer, const KAGAttributeMap* attributes)
{
    const KAGServiceNames& names = service_.names();
    const std::string& prefix = page == 1 ? names.lf.name() : names.lb.name();
    const tl::TlContext* context = layerContext(prefix, layer);
    if (attributes) {
        span.setState(context, parameterSetOf(span, *attributes));
    } else {
        clearState(span, context);
    }
}

void TrackBuilder::setLayerStorage(SpanBuilder& span, const char* layer, const KAGAttributeMap* attributes)
{
    const tl::TlContext* context = layerContext(service_.names().lr.name(), layer);
    if (!attributes) {
        clearState(span, context);
        return;
    }
    const char* storage = findAttribute(*attributes, "file");
    if (!storage) storage = findAttribute(*attributes, "storage");
    KAGAttributeMap values(track()->allocator());
    values.emplace("storage", storage ? storage : "");
    span.setState(context, span.makeParameterSet(std::move(values)));
}

void TrackBuilder::setLayerState(SpanBuilder& span, int page, const char* layer, const KAGAttributeMap* attributes)
{
    setLayerParameter(span, page, layer, attributes);
    setLayerStorage(span, layer, attributes);
    if (!attributes) cg_->getSet(layer).clearContexts(span);
}

void TrackBuilder::setOtherPageLayerState(SpanBuilder& span, int page, const char* layer,
                                          const KAGAttributeMap* attributes)
{
    setLayerState(span, page ^ 1, layer, attributes);
}

void TrackBuilder::setLayerPartState(SpanBuilder& span, const char* layer, const KAGAttributeMap* attributes)
{
    IndexedContextSet& parts = cg_->getSet(layer);
    if (attributes) {
        span.setState(parts.addContext(), parameterSetOf(span, *attributes));
    } else {
        parts.clearContexts(span);
    }
}

} // namespace mirel::app::krkrz
