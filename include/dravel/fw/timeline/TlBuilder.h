#pragma once
// Timeline names, contexts and parameter sets. A context is one independent
// part of the stage state (a layer's front image, one sound, the text window);
// every span of a compiled script records, per context, the parameter set in
// effect after it. The one `TimelineBuilder` is shared by every script, so a
// context keeps its name and index for the whole run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dravel/fw/timeline/TlArena.h"
#include "dravel/fw/timeline/TlKeyValueStore.h"

namespace dravel::fw::timeline {

// FNV-1a 64 over the bytes taken as unsigned values; the empty text gives the
// offset basis 0xcbf29ce484222325.
std::uint64_t fnv1a64(std::string_view bytes);

// seed ^= h + 0x9e3779b9 + (seed << 6) + (seed >> 2), in unsigned 64 bits.
void hashCombine(std::uint64_t& seed, std::uint64_t h);

class HashedName {
public:
    HashedName(const char* name) : hash_(fnv1a64(name)), name_(name) {}
    HashedName(std::string name) : hash_(fnv1a64(name)), name_(std::move(name)) {}

    std::uint64_t hash() const { return hash_; }
    const std::string& name() const { return name_; }

    // Hash first, so that unequal names rarely reach the byte compare.
    friend bool operator==(const HashedName& a, const HashedName& b)
    {
        return a.hash_ == b.hash_ && a.name_ == b.name_;
    }

private:
    std::uint64_t hash_;
    std::string name_;
};

// Owned by the builder; everybody else compares contexts by identity.
struct TlContext {
    std::uint64_t hash = 0;
    std::string name;
    // Number of contexts that existed when this one was made: 0 to 254.
    std::uint8_t index = 0;
};

// An immutable set of parameters with a content hash. The hash is worked
// out on first request: telling sets apart needs none, since comparing the
// entries stops at the first difference while a hash reads every byte.
class ParameterSet {
public:
    // Marks a store that the set reads without owning.
    struct Borrowed {
        const ReadonlyKeyValueStore& values;
    };

    explicit ParameterSet(const ReadonlyKeyValueStore& values);
    explicit ParameterSet(ReadonlyKeyValueStore&& values);
    // Shares a store another owner already holds (no copy); it must not change.
    explicit ParameterSet(std::shared_ptr<const ReadonlyKeyValueStore> store);
    // Reads a store that lives in the same record as the set (no copy, no
    // count): whoever holds the set holds that record, and the store must
    // not change once the set is read.
    explicit ParameterSet(Borrowed borrowed) : values_(&borrowed.values) {}
    // A copy of a borrowing set would outlive the record it reads.
    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;

    // Keys and values in key order, each first through fnv1a64, combined
    // into a seed of 0 with hashCombine.
    static std::uint64_t contentHash(const ReadonlyKeyValueStore& values);

    std::uint64_t hash() const;
    const ReadonlyKeyValueStore& values() const { return *values_; }
    // Null when the key is absent.
    const std::string* find(std::string_view key) const;

private:
    // Null for a borrowed store.
    std::shared_ptr<const ReadonlyKeyValueStore> owned_;
    const ReadonlyKeyValueStore* values_;
    mutable std::uint64_t hash_ = 0;
    mutable bool hashed_ = false;
};

using ParameterSetPtr = std::shared_ptr<const ParameterSet>;

// Both absent, the same store, or equal size and entries (equal entries
// have equal hashes).
bool equalParameterSets(const ParameterSetPtr& a, const ParameterSetPtr& b);

// One recorded state: an empty set records the context as cleared. Never
// changed after construction, so spans share them.
struct TlStateInfo {
    ParameterSetPtr set;
    const TlContext* context = nullptr;
};

using TlStateInfoPtr = std::shared_ptr<const TlStateInfo>;
// A track's lists live in its arena (a list made without one on the heap).
using TlStateList = std::vector<TlStateInfoPtr, TlArenaAllocator<TlStateInfoPtr>>;

class TlSpan;
template <class T>
class TlCursorOf;

class TimelineBuilder {
public:
    static constexpr std::size_t kMaxContexts = 255;

    using Listener = std::function<void(const TlContext&)>;

    TimelineBuilder();
    TimelineBuilder(const TimelineBuilder&) = delete;
    TimelineBuilder& operator=(const TimelineBuilder&) = delete;

    // Called with every context made from now on.
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The context of `name`, made on first use; null (with the assertion
    // "false") once 255 contexts exist and the name is new.
    const TlContext* getContext(const HashedName& name);

    // Creation order.
    const std::vector<const TlContext*>& contexts() const { return order_; }

    // The spans to replay so that the stage holds `target`'s states, nearest
    // first, searching back from `target` no further than `limit`.
    // `current` is the state list of the span the scenario is at now (null:
    // none); its contexts that `target` leaves without state are appended to
    // `resets` (made on first use). False when `target` has no span or
    // wants no state, or when the search ran past the head of the track
    // ("State not found"); `picked` then keeps what was found. Defined in
    // TlSpanContainer.h, beside the cursor.
    template <class T>
    bool collectStateSpans(const T* limit, const TlCursorOf<T>& target, const TlStateList* current,
                           std::list<TlCursorOf<T>>& picked,
                           std::shared_ptr<std::vector<const TlContext*>>& resets) const;

private:
    struct NameHash {
        std::size_t operator()(const HashedName& name) const { return static_cast<std::size_t>(name.hash()); }
    };

    // The walk behind collectStateSpans, on untyped spans.
    bool collectStateSpanList(const TlSpan* limit, TlSpan* target, const TlStateList* current,
                              std::vector<TlSpan*>& picked,
                              std::shared_ptr<std::vector<const TlContext*>>& resets) const;

    Listener listener_;
    std::unordered_map<HashedName, std::shared_ptr<TlContext>, NameHash> table_;
    std::vector<const TlContext*> order_;
};

} // namespace dravel::fw::timeline
