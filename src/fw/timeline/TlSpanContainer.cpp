#include "dravel/fw/timeline/TlSpanContainer.h"

#include <algorithm>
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

} // namespace

TlArena::~TlArena()
{
    for (void* block : blocks_) {
        ::operator delete(block);
    }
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

const TlStateList& TlSpan::states() const
{
    return stateList_ ? *stateList_ : emptyStateList();
}

const TlStateInfo* TlSpan::findState(const TlContext* context) const
{
    for (const TlStateInfoPtr& entry : states()) {
        if (entry->context == context) {
            return entry.get();
        }
    }
    return nullptr;
}

ParameterSetPtr TlSpan::stateOf(const TlContext* context) const
{
    const TlStateInfo* entry = findState(context);
    return entry != nullptr ? entry->set : nullptr;
}

void setSpanState(TlSpan& span, const TlContext* context, ParameterSetPtr set, const TlRecordAllocator& allocator)
{
    if (context == nullptr) {
        return;
    }
    const TlStateInfo* old = span.findState(context);
    const ParameterSetPtr replaced = old != nullptr ? old->set : nullptr;
    // Equal sets change nothing, here or later: every span that holds the
    // old one already reads as holding this one.
    if (equalParameterSets(replaced, set)) {
        return;
    }

    // Later spans get the same entry object: entries never change.
    const auto entry = std::allocate_shared<const TlStateInfo>(allocator, TlStateInfo{std::move(set), context});
    if (!span.stateList_ || span.stateList_.use_count() > 1) {
        span.stateList_ = copyStateList(span.stateList_.get(), old == nullptr ? 1 : 0, allocator);
    }
    if (old == nullptr) {
        // Later spans that still hold this span's state have no entry
        // either, and are passed over; one whose own entry is a clear did
        // not take it from here, so the walk would only overwrite it.
        span.stateList_->push_back(entry);
        return;
    }
    *findStateEntry(*span.stateList_, context) = entry;

    // Consecutive later spans often share one list object: it is replaced
    // once and the replacement handed on, so spans elsewhere that share it
    // keep theirs.
    std::shared_ptr<TlStateList> lastShared;
    std::shared_ptr<TlStateList> lastReplacement;
    for (TlSpan* later = span._pNext; later != nullptr; later = later->_pNext) {
        if (!later->stateList_) {
            continue;
        }
        if (later->stateList_ == lastShared) {
            later->stateList_ = lastReplacement;
            continue;
        }
        const auto at = findStateEntry(*later->stateList_, context);
        if (at == later->stateList_->end() || (*at)->set != replaced) {
            continue;
        }
        if (later->stateList_.use_count() == 1) {
            later->stateList_->insert(at, entry);
            continue;
        }
        auto copy = copyStateList(later->stateList_.get(), 1, allocator);
        copy->insert(copy->begin() + (at - later->stateList_->begin()), entry);
        lastShared = later->stateList_;
        lastReplacement = copy;
        later->stateList_ = std::move(copy);
    }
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
        // Shared until a state of either span changes.
        span->stateList_ = tail_->stateList_;
    } else {
        head_ = span.get();
    }
    tail_ = span.get();
    spans_.push_back(std::move(span));
    return tail_;
}

} // namespace dravel::fw::timeline
