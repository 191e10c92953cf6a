#pragma once
// Spans and the span list of one track, cursors over it and the builders
// through which a command's handlers record state on its span.
//
// Memory: a new span starts with its predecessor's states, and a command
// changes a few states at most. So a span keeps only its own changes over
// its predecessor, and every kMaxStateDepth spans a complete list; each span
// still reads as holding its own complete list.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/timeline/TlBuilder.h"

namespace dravel::fw::timeline {

class TlSpan {
public:
    // A lookup walks back over at most this many spans of changes. A compile
    // records at the tail, where the track keeps its entries at hand, so a
    // longer walk costs only the lookups made elsewhere, while each complete
    // list costs a copy of every entry.
    static constexpr std::uint8_t kMaxStateDepth = 64;

    TlSpan() = default;
    TlSpan(const TlSpan&) = delete;
    TlSpan& operator=(const TlSpan&) = delete;
    virtual ~TlSpan() = default;

    // Milliseconds.
    virtual std::int64_t duration() const = 0;
    // Negative when this span comes first.
    virtual int compare(const TlSpan& other) const = 0;

    TlSpan* prev() const { return _pPrev; }
    TlSpan* next() const { return _pNext; }

    // The command's attributes as inserted; null before insertion.
    const ParameterSetPtr& parameters() const { return params_; }
    // Null when absent.
    const std::string* parameter(std::string_view key) const;

    // The recorded states in effect after this span, first entry per context
    // wins. A span that keeps only its changes makes its complete list at
    // the first read and keeps it (main thread only, like the whole track).
    const TlStateList& states() const;
    // The same list, for a caller that keeps it past later changes.
    std::shared_ptr<const TlStateList> stateList() const;
    // The first entry naming `context`; null when none.
    const TlStateInfo* findState(const TlContext* context) const;
    // The state of `context`: null when no entry names it or its set is empty.
    ParameterSetPtr stateOf(const TlContext* context) const;

private:
    friend class TlTrack;
    friend void setSpanState(TlSpan& span, const TlContext* context, ParameterSetPtr set,
                             const TlRecordAllocator& allocator);

    struct StateChanges;

    // Records `set` for `context` on `span`, given the entry it replaces
    // (null when none); returns the span's entry for `context` afterwards.
    static const TlStateInfo* recordState(TlSpan& span, const TlContext* context, ParameterSetPtr set,
                                          const TlRecordAllocator& allocator, const TlStateInfo* old);

    // The complete list of this span: its own when it keeps one, else one
    // made through `allocator` from the nearest complete list before it and
    // the changes since (that list itself when nothing changed since), with
    // room for `extra` more entries.
    std::shared_ptr<TlStateList> completeStates(std::size_t extra, const TlRecordAllocator& allocator) const;
    // Keeps the complete list from now on; the states read the same.
    void makeComplete(const TlRecordAllocator& allocator) const;
    // Records one change of a span that keeps its changes.
    void addChange(ParameterSetPtr set, const TlContext* context, const TlRecordAllocator& allocator);

    // With `depth_` 0 the span keeps the complete list in `states_`, null
    // reading as empty (a span made outside a track owns no list). With
    // `depth_` n > 0 it keeps in `changes_` only what it changed over its
    // predecessor, null when nothing; the nearest complete list is at most
    // n spans back.
    mutable std::shared_ptr<TlStateList> states_;
    mutable std::shared_ptr<StateChanges> changes_;
    ParameterSetPtr params_;
    TlSpan* _pPrev = nullptr;
    TlSpan* _pNext = nullptr;
    mutable std::uint8_t depth_ = 0;
    // Counts the changes of this span's states, so that the track's copy of
    // its tail's entries knows when it went stale.
    std::uint32_t version_ = 0;
};

// Records `set` as the state of `context` on `span` (an empty set clears it;
// a null context records nothing), then puts it in front of every later
// span's entry that still holds the replaced set. New entries and lists are
// made through `allocator` (by default on the heap).
void setSpanState(TlSpan& span, const TlContext* context, ParameterSetPtr set,
                  const TlRecordAllocator& allocator = TlRecordAllocator());

// The spans of one script in insertion order; owns them, and the arena its
// builders make their records in.
class TlTrack {
public:
    TlTrack() : allocator_(TlArena::create()) {}
    // A span held elsewhere gets its complete list first: the spans before
    // it may go with the track.
    ~TlTrack();
    TlTrack(const TlTrack&) = delete;
    TlTrack& operator=(const TlTrack&) = delete;

    // Makes records in the track's arena.
    const TlRecordAllocator& allocator() const { return allocator_; }
    // Room for `count` spans in all.
    void reserve(std::size_t count) { spans_.reserve(count); }

    // Links `span` after the tail with the given attributes as its parameter
    // set and its predecessor's states; returns it. A null or already linked
    // span raises an assertion; a null one is not inserted (null returned).
    TlSpan* insert(std::shared_ptr<TlSpan> span, ReadonlyKeyValueStore attributes);
    TlSpan* insert(std::shared_ptr<TlSpan> span, ParameterSetPtr parameters);

    TlSpan* head() const { return head_; }
    TlSpan* tail() const { return tail_; }
    const std::vector<std::shared_ptr<TlSpan>>& spans() const { return spans_; }

    // setSpanState through the track's allocator. At the tail, where a
    // compile records nearly all its states, the replaced entry comes from
    // the track's copy of the tail's entries instead of a walk back over
    // the spans.
    void setState(TlSpan& span, const TlContext* context, ParameterSetPtr set);

private:
    // The tail's first entry of a context; `context` null when not known.
    struct TailEntry {
        const TlContext* context = nullptr;
        const TlStateInfo* entry = nullptr;
    };

    // The copy's slot of `context`, after forgetting a copy made for another
    // tail or before a change the track did not make.
    TailEntry& tailEntry(const TlContext* context);

    TlRecordAllocator allocator_;
    // By context index; valid for `cachedTail_` at `cachedVersion_`.
    std::vector<TailEntry> tailEntries_;
    const TlSpan* cachedTail_ = nullptr;
    std::uint32_t cachedVersion_ = 0;
    std::vector<std::shared_ptr<TlSpan>> spans_;
    TlSpan* head_ = nullptr;
    TlSpan* tail_ = nullptr;
};

namespace detail {
// Raises "_pSpan" at `line` when `span` is null; true when it is set.
bool checkCursorSpan(const TlSpan* span, std::int32_t line);
} // namespace detail

template <class T>
class TlCursorOf {
public:
    TlCursorOf() = default;
    TlCursorOf(const TlTrack* container, T* span) : container_(container), span_(span) {}

    const TlTrack* container() const { return container_; }
    T* span() const { return span_; }

    // Stepping past an end leaves no span; stepping without one raises an
    // assertion and stays put.
    TlCursorOf& stepForward()
    {
        if (detail::checkCursorSpan(span_, 11)) {
            span_ = static_cast<T*>(span_->next());
        }
        return *this;
    }
    TlCursorOf& stepBackward()
    {
        if (detail::checkCursorSpan(span_, 17)) {
            span_ = static_cast<T*>(span_->prev());
        }
        return *this;
    }

    friend bool operator==(const TlCursorOf& a, const TlCursorOf& b)
    {
        return a.container_ == b.container_ && a.span_ == b.span_;
    }

private:
    const TlTrack* container_ = nullptr;
    T* span_ = nullptr;
};

// The track being filled and the builder its contexts come from.
template <class T>
class TlTrackBuilderOf {
public:
    TlTrackBuilderOf(TimelineBuilder* builder, std::shared_ptr<TlTrack> track)
        : builder_(builder), track_(std::move(track))
    {
    }

    TimelineBuilder* timelineBuilder() const { return builder_; }
    const std::shared_ptr<TlTrack>& track() const { return track_; }

    T* insert(std::shared_ptr<T> span, ReadonlyKeyValueStore attributes)
    {
        return static_cast<T*>(track_->insert(std::move(span), std::move(attributes)));
    }
    T* insert(std::shared_ptr<T> span, ParameterSetPtr parameters)
    {
        return static_cast<T*>(track_->insert(std::move(span), std::move(parameters)));
    }

private:
    TimelineBuilder* builder_;
    std::shared_ptr<TlTrack> track_;
};

// Lives while one command is compiled; every state its handlers record goes
// through it onto its span. Made on the compiling frame's stack: no handler
// keeps it past its command, so it needs no shared ownership.
template <class T>
class TlSpanBuilderOf {
public:
    TlSpanBuilderOf(TlTrackBuilderOf<T>* trackBuilder, T* span) : trackBuilder_(trackBuilder), span_(span) {}

    TlTrackBuilderOf<T>* trackBuilder() const { return trackBuilder_; }
    T* span() const { return span_; }

    void setState(const TlContext* context, ParameterSetPtr set)
    {
        if (trackBuilder_ != nullptr) {
            trackBuilder_->track()->setState(*span_, context, std::move(set));
        } else {
            setSpanState(*span_, context, std::move(set), recordAllocator());
        }
    }

    // A parameter set made in the track's arena; a copied store's nodes go
    // there too, a moved one keeps its own.
    ParameterSetPtr makeParameterSet(const ReadonlyKeyValueStore& values) const
    {
        return makeParameterSet(ReadonlyKeyValueStore(values, recordAllocator()));
    }
    ParameterSetPtr makeParameterSet(ReadonlyKeyValueStore&& values) const
    {
        return std::allocate_shared<const ParameterSet>(recordAllocator(), std::move(values));
    }

    // The state becomes `attributes` with key=value added; a key already
    // present keeps its value.
    void setStateWithEntry(const TlContext* context, const ReadonlyKeyValueStore& attributes, const char* key,
                           const char* value)
    {
        ReadonlyKeyValueStore values(attributes, recordAllocator());
        values.emplace(key, value);
        setState(context, makeParameterSet(std::move(values)));
    }

private:
    // The track's; the heap's for a span built without a track.
    const TlRecordAllocator& recordAllocator() const
    {
        static const TlRecordAllocator heap;
        return trackBuilder_ != nullptr ? trackBuilder_->track()->allocator() : heap;
    }

    TlTrackBuilderOf<T>* trackBuilder_;
    T* span_;
};

template <class T>
void setStateFromMap(TlSpanBuilderOf<T>& builder, const TlContext* context, const ReadonlyKeyValueStore& values)
{
    builder.setState(context, builder.makeParameterSet(values));
}

template <class T>
bool TimelineBuilder::collectStateSpans(const T* limit, const TlCursorOf<T>& target, const TlStateList* current,
                                        std::list<TlCursorOf<T>>& picked,
                                        std::shared_ptr<std::vector<const TlContext*>>& resets) const
{
    std::vector<TlSpan*> spans;
    const bool found = collectStateSpanList(limit, target.span(), current, spans, resets);
    for (TlSpan* span : spans) {
        picked.emplace_back(target.container(), static_cast<T*>(span));
    }
    return found;
}

} // namespace dravel::fw::timeline
