/*
 * Hashes and compares parameter sets, registers the contexts of a timeline, and searches its spans
 * backwards for the ones that established a state. A parameter set shares a constant store and
 * works out its hash on first use. Contexts are created on first request and numbered in that
 * order. The search compares the states of neighbouring spans by content, and its caller gets the
 * spans to replay and the contexts to reset.
 */
#include "dravel/fw/timeline/TlBuilder.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "dravel/fw/util/Assert.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::timeline {
namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// The assertion and the search's log lines name the builder's own source
// positions, which the game's tools look for.
constexpr const char* kBuilderAssertSource = "src/fw/timeline/TlBuilder";
constexpr std::int32_t kAssertLineTableFull = 141;
constexpr std::int32_t kLogLineNotFound = 242;
constexpr std::int32_t kLogLineFound = 253;
constexpr std::int32_t kLogLinePick = 277;

// The game's debug log line, "[zym][debug][TlBuilder.cpp:<line>]<message>";
// built only when debug lines pass the threshold and a sink takes them.
void timelineDebugLog(std::int32_t line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void timelineDebugLog(std::int32_t line, const char* format, ...)
{
    if (!orlet::OlLogger::isEnabled(orlet::OlLogLevel::Debug) || orlet::OlLogger::getSlots().size() == 0) {
        return;
    }
    // Messages longer than 511 characters are cut off.
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    orlet::OlLogger::debug("[zym][debug][TlBuilder.cpp:%d]%s", line, message);
}

// One wanted state of the search: the context, the set it must have, and
// whether the span that set it has been found.
struct WantedState {
    const TlContext* context;
    const ParameterSetPtr* set;
    bool resolved;
};

} // namespace

std::uint64_t fnv1a64(std::string_view bytes)
{
    std::uint64_t hash = kFnvOffsetBasis;
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed, and
        // would flip the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

// The result depends on the order of the calls, since the seed is mixed with shifted copies of
// itself. From seed 0, h = 1 gives 0x9e3779ba.
void hashCombine(std::uint64_t& seed, std::uint64_t h)
{
    seed ^= h + 0x9e3779b9ULL + (seed << 6) + (seed >> 2);
}

ParameterSet::ParameterSet(const ReadonlyKeyValueStore& values)
    : ParameterSet(std::make_shared<const ReadonlyKeyValueStore>(values))
{
}

// The store goes where its nodes are: into the arena they came from, or onto
// the heap.
ParameterSet::ParameterSet(ReadonlyKeyValueStore&& values)
    : ParameterSet(std::allocate_shared<const ReadonlyKeyValueStore>(values.get_allocator(), std::move(values)))
{
}

// A null store is replaced by an empty one, so values_ always points to something. values_ is read
// from owned_, which therefore has to be declared before it in the class.
ParameterSet::ParameterSet(std::shared_ptr<const ReadonlyKeyValueStore> store)
    : owned_(store ? std::move(store) : std::make_shared<const ReadonlyKeyValueStore>()), values_(owned_.get())
{
}

std::uint64_t ParameterSet::hash() const
{
    // A separate flag is needed because 0 is a real result: it is the hash of an empty set.
    if (!hashed_) {
        hash_ = contentHash(*values_);
        hashed_ = true;
    }
    return hash_;
}

std::uint64_t ParameterSet::contentHash(const ReadonlyKeyValueStore& values)
{
    std::uint64_t seed = 0;
    for (const auto& [key, value] : values) {
        hashCombine(seed, fnv1a64(key));
        hashCombine(seed, fnv1a64(value));
    }
    return seed;
}

const std::string* ParameterSet::find(std::string_view key) const
{
    const auto it = values_->find(key);
    return it != values_->end() ? &it->second : nullptr;
}

// Two missing sets are equal, a missing and an empty one are not. Sets sharing one store are
// recognised by address, and a differing size settles the matter before the contents are compared.
bool equalParameterSets(const ParameterSetPtr& a, const ParameterSetPtr& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    if (&a->values() == &b->values()) {
        return true;
    }
    return a->values().size() == b->values().size() && a->values() == b->values();
}

TimelineBuilder::TimelineBuilder() : table_(8)
{
    table_.max_load_factor(1.0F);
}

// The returned pointer stays valid while the table grows, because the table holds each context
// through a shared_ptr and a rehash does not move the context itself. Callers must expect null
// once the limit is reached.
const TlContext* TimelineBuilder::getContext(const HashedName& name)
{
    if (const auto it = table_.find(name); it != table_.end()) {
        return it->second.get();
    }
    // The index is kept in 8 bits, so kMaxContexts must not exceed 256, or two contexts would
    // share a number.
    if (order_.size() >= kMaxContexts) {
        assertionFailed(kBuilderAssertSource, kAssertLineTableFull, nullptr, "false");
        return nullptr;
    }
    auto context = std::make_shared<TlContext>();
    context->hash = name.hash();
    context->name = name.name();
    context->index = static_cast<std::uint8_t>(order_.size());
    const TlContext* made = context.get();
    table_.emplace(name, std::move(context));
    order_.push_back(made);
    // Called last, when table_ and order_ both hold the context, so a listener that asks for the
    // same name finds it instead of creating a second one.
    if (listener_) {
        listener_(*made);
    }
    return made;
}

// Walks back from target, comparing each span with the one before it. Suppose S4 wants A=x and
// B=y, S3 has both, S2 has A=x and B=z, and S1 has A=w. S3 is picked for B and S2 for A, so picked
// lists the latest span first. False means that there was no target, nothing was wanted, or the
// spans ran out; picked and resets may have been filled even so.
bool TimelineBuilder::collectStateSpanList(const TlSpan* limit, TlSpan* target, const TlStateList* current,
                                           std::vector<TlSpan*>& picked,
                                           std::shared_ptr<std::vector<const TlContext*>>& resets) const
{
    if (target == nullptr) {
        return false;
    }
    std::vector<WantedState> wanted;
    for (const TlStateInfoPtr& entry : target->states()) {
        if (entry->set) {
            wanted.push_back({entry->context, &entry->set, false});
        }
    }
    // A context set in the current state but not in the target has to be reset. The list is
    // created only when the first such context turns up.
    if (current != nullptr) {
        for (const TlStateInfoPtr& entry : *current) {
            const TlStateInfo* there = target->findState(entry->context);
            if (there == nullptr || !there->set) {
                if (!resets) {
                    resets = std::make_shared<std::vector<const TlContext*>>();
                    resets->reserve(order_.size());
                }
                resets->push_back(entry->context);
            }
        }
    }
    if (wanted.empty()) {
        return false;
    }

    std::size_t unresolved = wanted.size();
    TlSpan* at = target;
    for (;;) {
        TlSpan* before = at->prev();
        if (before == nullptr) {
            timelineDebugLog(kLogLineNotFound, "State not found");
            return false;
        }
        bool resolvedHere = false;
        for (WantedState& state : wanted) {
            if (state.resolved) {
                continue;
            }
            const TlStateInfo* there = before->findState(state.context);
            if (there != nullptr && equalParameterSets(there->set, *state.set)) {
                // Carries on with the earlier object: the span that made it
                // is the one to replay.
                state.set = &there->set;
                continue;
            }
            // The earlier span lacks this context or has other values for it, so the state began
            // at the span in at.
            state.resolved = true;
            --unresolved;
            resolvedHere = true;
            timelineDebugLog(kLogLineFound, "found: ctx=%s", state.context->name.c_str());
        }
        // One span may settle several states but is added once. The target itself is left out even
        // when a state began there.
        if (resolvedHere && at != target) {
            const std::string* line = at->parameter("__line__");
            timelineDebugLog(kLogLinePick, "pick: line=%s", line != nullptr ? line->c_str() : "");
            picked.push_back(at);
        }
        // The limit span is still compared with its predecessor before the walk stops. Stopping
        // there returns true even if some states are unresolved.
        if (unresolved == 0 || at == limit) {
            return true;
        }
        at = before;
    }
}

} // namespace dravel::fw::timeline
