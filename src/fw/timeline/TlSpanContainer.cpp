#include "dravel/fw/timeline/TlSpanContainer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "dravel/fw/util/Assert.h"

namespace dravel::fw::timeline {
namespace {

// The assertions name the container's own source positions, which the game's
// tools look for.
constexpr const char* kContainerAssertSource = "src/fw/timeline/TlSpanContainer";
constexpr std::int32_t kContainerLineNoSpan = 42;
constexpr std::int32_t kContainerLineLinked = 43;

const TlStateList& emptyStateList()
{
    static const TlStateList empty;
    return empty;
}

TlStateList::iterator findStateEntry(TlStateList& list, const TlContext* context)
{
    return std::find_if(list.begin(), list.end(),
                        [context](const TlStateInfoPtr& entry) { return entry->context == context; });
}

const TlStateInfo* findFirstState(const TlStateList& list, const TlContext* context)
{
    for (const TlStateInfoPtr& entry : list) {
        if (entry->context == context) {
            return entry.get();
        }
    }
    return nullptr;
}

// Most copies gain one entry right away: room for it is made in the same
// allocation instead of doubling the list.
std::shared_ptr<TlStateList> copyStateList(const TlStateList* list, std::size_t extra,
                                           const TlRecordAllocator& allocator)
{
    auto copy = std::allocate_shared<TlStateList>(allocator, TlStateList::allocator_type(allocator));
    copy->reserve((list != nullptr ? list->size() : 0) + extra);
    if (list != nullptr) {
        copy->assign(list->begin(), list->end());
    }
    return copy;
}

// The first entry of the entry's context becomes the entry; without one it
// is appended.
void applyStateEntry(TlStateList& list, const TlStateInfoPtr& entry)
{
    const auto at = findStateEntry(list, entry->context);
    if (at != list.end()) {
        *at = entry;
    } else {
        list.push_back(entry);
    }
}

// The first entry of each context in a list being brought up to date: a
// complete list is remade from up to kMaxStateDepth spans of changes, and a
// walk over the list for each change would cost the list's length each time.
class FirstEntries {
public:
    explicit FirstEntries(const TlStateList& list)
    {
        slots_.fill(kNone);
        for (std::size_t at = 0; at < list.size(); ++at) {
            if (const TlContext* context = list[at]->context) {
                std::uint32_t& slot = slots_[context->index];
                if (slot == kNone) {
                    slot = static_cast<std::uint32_t>(at);
                }
            }
        }
    }

    // applyStateEntry, keeping the index.
    void apply(TlStateList& list, TlStateInfoPtr entry)
    {
        const TlContext* context = entry->context;
        std::uint32_t* slot = context != nullptr ? &slots_[context->index] : nullptr;
        if (slot != nullptr && *slot == kNone) {
            *slot = static_cast<std::uint32_t>(list.size());
            list.push_back(std::move(entry));
        } else if (slot != nullptr && list[*slot]->context == context) {
            list[*slot] = std::move(entry);
        } else {
            // Another builder's context holds the index.
            applyStateEntry(list, entry);
        }
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::array<std::uint32_t, TimelineBuilder::kMaxContexts + 1> slots_;
};

} // namespace

TlArena::~TlArena()
{
    for (void* block : blocks_) {
        ::operator delete(block);
    }
}

// Kept out of line even here: inlined into the allocators' count, the delete
// reads to the compiler as a use after free.
__attribute__((noinline)) void TlArena::destroy(TlArena* arena)
{
    delete arena;
}

void* TlArena::allocateSlow(std::size_t size, std::size_t alignment)
{
    // A record too large to leave much of a block behind gets a block of
    // its own; the current block stays in use.
    const std::size_t needed = size + alignment - 1;
    if (needed > kBlockSize / 4) {
        void* own = ::operator new(needed);
        blocks_.push_back(own);
        const std::size_t offset = (alignment - reinterpret_cast<std::size_t>(own)) & (alignment - 1);
        return static_cast<char*>(own) + offset;
    }
    next_ = static_cast<char*>(::operator new(kBlockSize));
    blocks_.push_back(next_);
    end_ = next_ + kBlockSize;
    return allocate(size, alignment);
}

namespace detail {

bool checkCursorSpan(const TlSpan* span, std::int32_t line)
{
    if (span == nullptr) {
        assertionFailed(kContainerAssertSource, line, nullptr, "_pSpan");
        return false;
    }
    return true;
}

} // namespace detail

const std::string* TlSpan::parameter(std::string_view key) const
{
    return params_ ? params_->find(key) : nullptr;
}

// A span's changes in the order they were made, a few to a block, the
// newest block first. Entries go out as aliases of their block: they need
// no allocation and no counter of their own.
struct TlSpan::StateChanges {
    static constexpr std::size_t kEntries = 2;

    std::shared_ptr<StateChanges> older;
    std::size_t count = 0;
    TlStateInfo entries[kEntries];

    // The newest change of `context`; null when none.
    const TlStateInfo* find(const TlContext* context) const
    {
        for (const StateChanges* block = this; block != nullptr; block = block->older.get()) {
            for (std::size_t at = block->count; at-- > 0;) {
                if (block->entries[at].context == context) {
                    return &block->entries[at];
                }
            }
        }
        return nullptr;
    }

    std::size_t size() const { return count + (older ? older->size() : 0); }

    // Applies every change of the chain from `block` on, oldest first.
    static void applyTo(TlStateList& list, FirstEntries& firsts, const std::shared_ptr<StateChanges>& block)
    {
        if (block->older) {
            applyTo(list, firsts, block->older);
        }
        for (std::size_t at = 0; at < block->count; ++at) {
            firsts.apply(list, TlStateInfoPtr(block, &block->entries[at]));
        }
    }
};

std::shared_ptr<TlStateList> TlSpan::completeStates(std::size_t extra, const TlRecordAllocator& allocator) const
{
    if (depth_ == 0) {
        return states_;
    }
    // The spans with changes, nearest first; the walk ends at a complete list.
    const TlSpan* changed[kMaxStateDepth];
    std::size_t count = 0;
    std::size_t size = extra;
    const TlSpan* base = this;
    for (; base->depth_ != 0; base = base->_pPrev) {
        if (base->changes_) {
            changed[count++] = base;
            size += base->changes_->size();
        }
    }
    if (count == 0) {
        return base->states_;
    }
    auto list = copyStateList(base->states_.get(), size, allocator);
    FirstEntries firsts(*list);
    while (count > 0) {
        StateChanges::applyTo(*list, firsts, changed[--count]->changes_);
    }
    return list;
}

void TlSpan::makeComplete(const TlRecordAllocator& allocator) const
{
    if (depth_ != 0) {
        states_ = completeStates(0, allocator);
        changes_.reset();
        depth_ = 0;
    }
}

void TlSpan::addChange(ParameterSetPtr set, const TlContext* context, const TlRecordAllocator& allocator)
{
    if (!changes_ || changes_->count == StateChanges::kEntries) {
        auto block = std::allocate_shared<StateChanges>(allocator);
        block->older = std::move(changes_);
        changes_ = std::move(block);
    }
    changes_->entries[changes_->count++] = TlStateInfo{std::move(set), context};
}

// A list read from outside is made on the heap: it is read when a jump is
// worked out, not while a track is built.
const TlStateList& TlSpan::states() const
{
    makeComplete(TlRecordAllocator());
    return states_ ? *states_ : emptyStateList();
}

std::shared_ptr<const TlStateList> TlSpan::stateList() const
{
    makeComplete(TlRecordAllocator());
    return states_;
}

const TlStateInfo* TlSpan::findState(const TlContext* context) const
{
    for (const TlSpan* span = this;; span = span->_pPrev) {
        if (span->depth_ == 0) {
            return span->states_ ? findFirstState(*span->states_, context) : nullptr;
        }
        if (span->changes_) {
            if (const TlStateInfo* entry = span->changes_->find(context)) {
                return entry;
            }
        }
    }
}

ParameterSetPtr TlSpan::stateOf(const TlContext* context) const
{
    const TlStateInfo* entry = findState(context);
    return entry != nullptr ? entry->set : nullptr;
}

void setSpanState(TlSpan& span, const TlContext* context, ParameterSetPtr set, const TlRecordAllocator& allocator)
{
    if (context != nullptr) {
        TlSpan::recordState(span, context, std::move(set), allocator, span.findState(context));
    }
}

const TlStateInfo* TlSpan::recordState(TlSpan& span, const TlContext* context, ParameterSetPtr set,
                                       const TlRecordAllocator& allocator, const TlStateInfo* old)
{
    static const ParameterSetPtr kNoSet;
    // Equal sets change nothing, here or later: every span that holds the
    // old one already reads as holding this one.
    if (equalParameterSets(old != nullptr ? old->set : kNoSet, set)) {
        return old;
    }

    ++span.version_;
    if (span._pNext == nullptr && span.depth_ != 0) {
        // The tail of a compile: one more change of its own.
        span.addChange(std::move(set), context, allocator);
        return &span.changes_->entries[span.changes_->count - 1];
    }
    // Kept alive for the walk below, which compares later spans' sets with
    // it after this span's entry is overwritten.
    const ParameterSetPtr replaced = old != nullptr ? old->set : nullptr;
    // The rule below reads and edits complete lists: this span's and every
    // later span's are made first, each from the one before it.
    for (const TlSpan* at = &span; at != nullptr; at = at->_pNext) {
        at->makeComplete(allocator);
    }
    // Later spans get the same entry object: entries never change.
    const auto entry = std::allocate_shared<const TlStateInfo>(allocator, TlStateInfo{std::move(set), context});
    if (!span.states_ || span.states_.use_count() > 1) {
        span.states_ = copyStateList(span.states_.get(), old == nullptr ? 1 : 0, allocator);
    }
    if (old == nullptr) {
        // Later spans that still hold this span's state have no entry
        // either, and are passed over; one whose own entry is a clear did
        // not take it from here, so the walk would only overwrite it.
        span.states_->push_back(entry);
        return entry.get();
    }
    *findStateEntry(*span.states_, context) = entry;

    // Consecutive later spans often share one list object: it is replaced
    // once and the replacement handed on, so spans elsewhere that share it
    // keep theirs.
    std::shared_ptr<TlStateList> lastShared;
    std::shared_ptr<TlStateList> lastReplacement;
    for (TlSpan* later = span._pNext; later != nullptr; later = later->_pNext) {
        ++later->version_;
        if (!later->states_) {
            continue;
        }
        if (later->states_ == lastShared) {
            later->states_ = lastReplacement;
            continue;
        }
        const auto at = findStateEntry(*later->states_, context);
        if (at == later->states_->end() || (*at)->set != replaced) {
            continue;
        }
        if (later->states_.use_count() == 1) {
            later->states_->insert(at, entry);
            continue;
        }
        auto copy = copyStateList(later->states_.get(), 1, allocator);
        copy->insert(copy->begin() + (at - later->states_->begin()), entry);
        lastShared = later->states_;
        lastReplacement = copy;
        later->states_ = std::move(copy);
    }
    return entry.get();
}

TlTrack::~TlTrack()
{
    // Head first, so that each list is made while the spans before it live.
    for (const std::shared_ptr<TlSpan>& span : spans_) {
        if (span.use_count() > 1) {
            span->makeComplete(allocator_);
        }
    }
}

TlTrack::TailEntry& TlTrack::tailEntry(const TlContext* context)
{
    if (cachedTail_ != tail_ || cachedVersion_ != tail_->version_) {
        tailEntries_.assign(TimelineBuilder::kMaxContexts + 1, TailEntry{});
        cachedTail_ = tail_;
        cachedVersion_ = tail_->version_;
    }
    return tailEntries_[context->index];
}

void TlTrack::setState(TlSpan& span, const TlContext* context, ParameterSetPtr set)
{
    if (context == nullptr) {
        return;
    }
    if (&span != tail_) {
        setSpanState(span, context, std::move(set), allocator_);
        return;
    }
    TailEntry& cached = tailEntry(context);
    // Another builder's context may share the index.
    const TlStateInfo* old = cached.context == context ? cached.entry : span.findState(context);
    // A change at the tail keeps every other entry where it was.
    cached = TailEntry{context, TlSpan::recordState(span, context, std::move(set), allocator_, old)};
    cachedVersion_ = span.version_;
}

TlSpan* TlTrack::insert(std::shared_ptr<TlSpan> span, ReadonlyKeyValueStore attributes)
{
    return insert(std::move(span), std::allocate_shared<const ParameterSet>(allocator_, std::move(attributes)));
}

TlSpan* TlTrack::insert(std::shared_ptr<TlSpan> span, ParameterSetPtr parameters)
{
    if (!span) {
        assertionFailed(kContainerAssertSource, kContainerLineNoSpan, nullptr, "pTarget");
        return nullptr;
    }
    // A span linked twice would loop the list: it is refused as well. The
    // tail of this track has no links of its own but is linked all the same.
    if (span->_pNext != nullptr || span->_pPrev != nullptr || span.get() == tail_) {
        assertionFailed(kContainerAssertSource, kContainerLineLinked, nullptr, "!pTarget->_pNext && !pTarget->_pPrev");
        return nullptr;
    }
    span->params_ = std::move(parameters);
    if (tail_ != nullptr) {
        tail_->_pNext = span.get();
        span->_pPrev = tail_;
        if (tail_->depth_ + 1 < TlSpan::kMaxStateDepth) {
            // No changes of its own yet.
            span->depth_ = static_cast<std::uint8_t>(tail_->depth_ + 1);
            span->states_.reset();
            span->changes_.reset();
        } else {
            // Room for a text line's two changes.
            span->states_ = tail_->completeStates(2, allocator_);
        }
    } else {
        head_ = span.get();
    }
    // The new tail starts with the same entries: a copy still right for the
    // old tail is right for it.
    const bool cacheValid = tail_ != nullptr && cachedTail_ == tail_ && cachedVersion_ == tail_->version_;
    tail_ = span.get();
    if (cacheValid) {
        cachedTail_ = tail_;
        cachedVersion_ = tail_->version_;
    }
    spans_.push_back(std::move(span));
    return tail_;
}

} // namespace dravel::fw::timeline
