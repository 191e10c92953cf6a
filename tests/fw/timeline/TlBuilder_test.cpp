#include "dravel/fw/timeline/TlBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/timeline/TlSpanContainer.h"

namespace tl = dravel::fw::timeline;

namespace {

class TimelineTestSpan : public tl::TlSpan {
public:
    std::int64_t duration() const override { return 0; }
    int compare(const tl::TlSpan&) const override { return 0; }
};

using TimelineTestCursor = tl::TlCursorOf<TimelineTestSpan>;

tl::ParameterSetPtr makeSet(tl::ReadonlyKeyValueStore values)
{
    return std::make_shared<const tl::ParameterSet>(std::move(values));
}

// A track of `count` spans whose "__line__" is their index, filled the way a
// compile fills it: each span is inserted, then its states are set.
class TimelineTrack {
public:
    TimelineTestSpan* append()
    {
        const std::string line = std::to_string(track.spans().size());
        return static_cast<TimelineTestSpan*>(
            track.insert(std::make_shared<TimelineTestSpan>(), tl::ReadonlyKeyValueStore{{"__line__", line}}));
    }

    TimelineTestSpan* at(std::size_t index) const { return static_cast<TimelineTestSpan*>(track.spans()[index].get()); }

    tl::TimelineBuilder builder;
    tl::TlTrack track;
};

} // namespace

TEST(Timeline, NameHashesAndCombine)
{
    struct Row {
        const char* name;
        std::uint64_t hash;
    };
    // Bytes above 0x7f count as unsigned values.
    const Row rows[] = {
        {"", 0xcbf29ce484222325ULL},        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},  {"\xe3\x81\x82", 0x4d99551b8369fad1ULL},
        {"lf_base", 0x1d1d2f42eadd2d5dULL},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tl::fnv1a64(row.name), row.hash) << row.name;
        EXPECT_EQ(tl::HashedName(row.name).hash(), row.hash) << row.name;
        EXPECT_EQ(tl::HashedName(std::string(row.name)).hash(), row.hash) << row.name;
    }
    EXPECT_EQ(tl::ParameterSet::contentHash({}), 0U);
    EXPECT_EQ(tl::ParameterSet::contentHash({{"k", "v"}}), 0x1b559e645f9cd911ULL);
}

TEST(Timeline, ParameterSetEquality)
{
    const tl::ParameterSetPtr first = makeSet({{"storage", "bg01"}, {"time", "500"}});
    const tl::ParameterSetPtr sameStore =
        std::make_shared<const tl::ParameterSet>(tl::ParameterSet::Borrowed{first->values()});
    struct Row {
        const char* what;
        tl::ParameterSetPtr other;
        bool equal;
    };
    const Row rows[] = {
        {"same object", first, true},
        {"same store", sameStore, true},
        {"equal copy", makeSet({{"time", "500"}, {"storage", "bg01"}}), true},
        {"other value", makeSet({{"storage", "bg01"}, {"time", "501"}}), false},
        {"other key", makeSet({{"storage", "bg01"}, {"timf", "500"}}), false},
        {"extra entry", makeSet({{"storage", "bg01"}, {"time", "500"}, {"x", ""}}), false},
        {"empty set", makeSet({}), false},
        {"absent", nullptr, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tl::equalParameterSets(first, row.other), row.equal) << row.what;
        EXPECT_EQ(tl::equalParameterSets(row.other, first), row.equal) << row.what;
    }
    EXPECT_TRUE(tl::equalParameterSets(nullptr, nullptr));
    EXPECT_EQ(*first->find("time"), "500");
    EXPECT_EQ(first->find("tim"), nullptr);
}

TEST(Timeline, ContextTableHolds255)
{
    tl::TimelineBuilder builder;
    std::vector<std::string> announced;
    builder.setListener([&announced](const tl::TlContext& context) { announced.push_back(context.name); });

    const tl::TlContext* first = builder.getContext("lf_base");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(builder.getContext(std::string("lf_base")), first);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->hash, tl::fnv1a64("lf_base"));
    for (int i = 1; i < 255; ++i) {
        const tl::TlContext* context = builder.getContext("text" + std::to_string(i));
        ASSERT_NE(context, nullptr) << i;
        EXPECT_EQ(context->index, i);
    }
    EXPECT_EQ(announced.size(), 255U);

    dravel::test::CapturingSink sink;
    EXPECT_EQ(builder.getContext("one too many"), nullptr);
    EXPECT_TRUE(sink.contains("src/fw/timeline/TlBuilder(141): false"));
    EXPECT_EQ(announced.size(), 255U);
    EXPECT_EQ(builder.getContext("lf_base"), first);
    EXPECT_EQ(builder.getContext("text254")->index, 254);
    EXPECT_EQ(builder.contexts().size(), 255U);
}

TEST(Timeline, InsertLinksAndSharesPredecessorStates)
{
    TimelineTrack t;
    const tl::TlContext* x = t.builder.getContext("x");
    TimelineTestSpan* first = t.append();
    EXPECT_TRUE(first->states().empty());
    tl::setSpanState(*first, x, makeSet({{"a", "1"}}));
    TimelineTestSpan* second = t.append();

    EXPECT_EQ(t.track.head(), first);
    EXPECT_EQ(t.track.tail(), second);
    EXPECT_EQ(first->next(), second);
    EXPECT_EQ(second->prev(), first);
    EXPECT_EQ(first->prev(), nullptr);
    EXPECT_EQ(second->next(), nullptr);
    ASSERT_EQ(second->states().size(), 1U);
    EXPECT_EQ(second->states()[0], first->states()[0]);
    EXPECT_EQ(*second->parameter("__line__"), "1");

    dravel::test::CapturingSink sink;
    EXPECT_EQ(t.track.insert(nullptr, tl::ReadonlyKeyValueStore{}), nullptr);
    EXPECT_TRUE(sink.contains("src/fw/timeline/TlSpanContainer(42): pTarget"));
    // Linking a span twice would make the list loop.
    EXPECT_EQ(t.track.insert(t.track.spans()[0], tl::ReadonlyKeyValueStore{}), nullptr);
    EXPECT_EQ(t.track.insert(t.track.spans()[1], tl::ReadonlyKeyValueStore{}), nullptr);
    EXPECT_TRUE(sink.contains("src/fw/timeline/TlSpanContainer(43): !pTarget->_pNext && !pTarget->_pPrev"));
    EXPECT_EQ(t.track.spans().size(), 2U);
    EXPECT_EQ(second->next(), nullptr);

    TimelineTestCursor cursor(&t.track, first);
    EXPECT_EQ(cursor.stepForward().span(), second);
    EXPECT_EQ(cursor.stepForward().span(), nullptr);
    EXPECT_EQ(cursor.stepBackward().span(), nullptr);
    EXPECT_TRUE(sink.contains("src/fw/timeline/TlSpanContainer(17): _pSpan"));
}

TEST(Timeline, SetStateEqualAndCleared)
{
    TimelineTrack t;
    const tl::TlContext* x = t.builder.getContext("x");
    const tl::TlContext* y = t.builder.getContext("y");
    TimelineTestSpan* span = t.append();
    tl::TlSpanBuilderOf<TimelineTestSpan> builder(nullptr, span);

    tl::setStateFromMap(builder, x, {{"storage", "bg"}});
    const tl::ParameterSetPtr held = span->stateOf(x);
    ASSERT_NE(held, nullptr);
    // An equal set made anew leaves the first object in place.
    builder.setState(x, makeSet({{"storage", "bg"}}));
    EXPECT_EQ(span->stateOf(x), held);
    EXPECT_EQ(span->states().size(), 1U);

    builder.setState(y, nullptr);
    builder.setState(nullptr, makeSet({{"a", "b"}}));
    EXPECT_EQ(span->states().size(), 1U);

    builder.setState(x, nullptr);
    ASSERT_EQ(span->states().size(), 1U);
    EXPECT_NE(span->findState(x), nullptr);
    EXPECT_EQ(span->stateOf(x), nullptr);

    // The written pair joins the attributes unless the key is there already.
    builder.setStateWithEntry(y, {{"page", "fore"}, {"storage", "ch"}}, "page", "back");
    builder.setStateWithEntry(x, {{"storage", "ch"}}, "visible", "1");
    EXPECT_EQ(span->stateOf(y)->values(), (tl::ReadonlyKeyValueStore{{"page", "fore"}, {"storage", "ch"}}));
    EXPECT_EQ(span->stateOf(x)->values(), (tl::ReadonlyKeyValueStore{{"storage", "ch"}, {"visible", "1"}}));
}

TEST(Timeline, SetStateInsertsBeforeSharedEntry)
{
    TimelineTrack t;
    const tl::TlContext* x = t.builder.getContext("x");
    const tl::TlContext* y = t.builder.getContext("y");
    const tl::ParameterSetPtr a = makeSet({{"v", "a"}});
    const tl::ParameterSetPtr b = makeSet({{"v", "b"}});
    const tl::ParameterSetPtr c = makeSet({{"v", "c"}});

    // 0 sets x=a and y=a; 1, 2 inherit; 3 sets x=b; 4 inherits; 5 clears x.
    tl::setSpanState(*t.append(), x, a);
    tl::setSpanState(*t.at(0), y, a);
    t.append();
    t.append();
    tl::setSpanState(*t.append(), x, b);
    t.append();
    tl::setSpanState(*t.append(), x, nullptr);

    // Changing x at span 1 after the fact reaches the later spans that still
    // hold its old set, and no others.
    tl::setSpanState(*t.at(1), x, c);
    const tl::ParameterSetPtr expected[] = {a, c, c, b, b, nullptr};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(t.at(i)->stateOf(x), expected[i]) << "span " << i;
        EXPECT_EQ(t.at(i)->stateOf(y), a) << "span " << i;
    }
    // Span 2's new entry stands before its inherited one; span 1's replaced
    // its own in place.
    ASSERT_EQ(t.at(2)->states().size(), 3U);
    EXPECT_EQ(t.at(2)->states()[0]->set, c);
    EXPECT_EQ(t.at(2)->states()[1]->set, a);
    ASSERT_EQ(t.at(1)->states().size(), 2U);
    EXPECT_EQ(t.at(1)->states()[0]->set, c);

    // A cleared entry counts as holding the empty set: a later span that
    // inherited span 5's clear takes the new set...
    TimelineTestSpan* last = t.append();
    tl::setSpanState(*t.at(5), x, c);
    EXPECT_EQ(last->stateOf(x), c);
    // ...but when the changed span had no entry at all, a later span's own
    // clear is not the state being replaced and stands.
    const tl::TlContext* z = t.builder.getContext("z");
    tl::setSpanState(*last, z, b);
    tl::setSpanState(*last, z, nullptr);
    tl::setSpanState(*t.at(4), z, a);
    EXPECT_EQ(t.at(4)->stateOf(z), a);
    EXPECT_EQ(t.at(5)->stateOf(z), nullptr);
    ASSERT_NE(last->findState(z), nullptr);
    EXPECT_EQ(last->stateOf(z), nullptr);
}

namespace {

// The span lists as the rule reads: every span a complete list of its own,
// copied from its predecessor and edited in place.
class FullStateLists {
public:
    using Entry = std::pair<const tl::TlContext*, tl::ParameterSetPtr>;
    using List = std::vector<Entry>;

    void append() { lists_.push_back(lists_.empty() ? List() : lists_.back()); }

    void set(std::size_t span, const tl::TlContext* context, const tl::ParameterSetPtr& set)
    {
        List& list = lists_[span];
        const auto old = find(list, context);
        const tl::ParameterSetPtr replaced = old != list.end() ? old->second : nullptr;
        if (tl::equalParameterSets(replaced, set)) return;
        if (old == list.end()) {
            list.emplace_back(context, set);
            return;
        }
        old->second = set;
        for (std::size_t later = span + 1; later < lists_.size(); ++later) {
            const auto at = find(lists_[later], context);
            if (at != lists_[later].end() && at->second == replaced) lists_[later].emplace(at, context, set);
        }
    }

    const List& at(std::size_t span) const { return lists_[span]; }

private:
    static List::iterator find(List& list, const tl::TlContext* context)
    {
        return std::find_if(list.begin(), list.end(), [context](const Entry& entry) { return entry.first == context; });
    }

    std::vector<List> lists_;
};

} // namespace

TEST(Timeline, ChangeListsReadAsFullLists)
{
    // Spans keep their own changes and a complete list now and then; every
    // read must match lists kept whole, across many complete-list distances,
    // with changes after the fact and lists read or held half-way.
    TimelineTrack t;
    FullStateLists full;
    std::vector<const tl::TlContext*> contexts;
    for (int i = 0; i < 12; ++i) contexts.push_back(t.builder.getContext("c" + std::to_string(i)));
    // Contexts of another builder share the first indices with these.
    tl::TimelineBuilder other;
    for (int i = 0; i < 3; ++i) contexts.push_back(other.getContext("o" + std::to_string(i)));
    // Equal sets made apart, so that equality by content is exercised.
    std::vector<tl::ParameterSetPtr> sets = {nullptr};
    for (int i = 0; i < 6; ++i) sets.push_back(makeSet({{"v", std::to_string(i % 4)}}));

    std::uint64_t seed = 7;
    const auto next = [&seed](std::size_t bound) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((seed >> 33) % bound);
    };
    const auto expectSame = [&](std::size_t span) {
        const tl::TlSpan* at = t.at(span);
        const FullStateLists::List& expected = full.at(span);
        for (const tl::TlContext* context : contexts) {
            const auto first = std::find_if(expected.begin(), expected.end(),
                                            [context](const auto& entry) { return entry.first == context; });
            const tl::TlStateInfo* found = at->findState(context);
            ASSERT_EQ(found != nullptr, first != expected.end()) << "span " << span << " " << context->name;
            if (found != nullptr) {
                EXPECT_EQ(found->set, first->second) << "span " << span << " " << context->name;
            }
        }
    };
    std::vector<std::shared_ptr<const tl::TlStateList>> held;
    std::vector<FullStateLists::List> heldExpected;
    constexpr std::size_t kSpans = 6 * tl::TlSpan::kMaxStateDepth + 5;
    for (std::size_t span = 0; span < kSpans; ++span) {
        t.append();
        full.append();
        for (std::size_t changes = next(6); changes > 0; --changes) {
            const tl::TlContext* context = contexts[next(contexts.size())];
            const tl::ParameterSetPtr& set = sets[next(sets.size())];
            // Now and then a change after the fact, at an earlier span.
            const std::size_t target = next(8) == 0 ? next(span + 1) : span;
            // Through the track, which keeps a copy of the tail's entries,
            // or past it, which the copy must notice.
            if (next(2) == 0) {
                t.track.setState(*t.at(target), context, set);
            } else {
                tl::setSpanState(*t.at(target), context, set, t.track.allocator());
            }
            full.set(target, context, set);
        }
        expectSame(span);
        if (next(10) == 0) {
            const std::size_t read = next(span + 1);
            held.push_back(t.at(read)->stateList());
            heldExpected.push_back(full.at(read));
        }
    }
    for (std::size_t span = 0; span < kSpans; ++span) {
        expectSame(span);
        const tl::TlStateList& states = t.at(span)->states();
        const FullStateLists::List& expected = full.at(span);
        ASSERT_EQ(states.size(), expected.size()) << "span " << span;
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states[i]->context, expected[i].first) << "span " << span << " entry " << i;
            EXPECT_EQ(states[i]->set, expected[i].second) << "span " << span << " entry " << i;
        }
    }
    // A list taken out stays as it was when taken.
    ASSERT_FALSE(held.empty());
    for (std::size_t i = 0; i < held.size(); ++i) {
        ASSERT_EQ(held[i] ? held[i]->size() : 0U, heldExpected[i].size()) << "held " << i;
        for (std::size_t j = 0; j < heldExpected[i].size(); ++j) {
            EXPECT_EQ((*held[i])[j]->set, heldExpected[i][j].second) << "held " << i << " entry " << j;
        }
    }
}

TEST(Timeline, CollectStateSpansNearestFirst)
{
    TimelineTrack t;
    const tl::TlContext* a = t.builder.getContext("a");
    const tl::TlContext* b = t.builder.getContext("b");
    const tl::TlContext* c = t.builder.getContext("c");
    // 0: a=1; 1: b=1; 2: -; 3: a=2 (and an equal b, which changes nothing);
    // 4: c=1, the target.
    tl::setSpanState(*t.append(), a, makeSet({{"v", "1"}}));
    tl::setSpanState(*t.append(), b, makeSet({{"v", "1"}}));
    t.append();
    TimelineTestSpan* third = t.append();
    tl::setSpanState(*third, a, makeSet({{"v", "2"}}));
    tl::setSpanState(*third, b, makeSet({{"v", "1"}}));
    TimelineTestSpan* target = t.append();
    tl::setSpanState(*target, c, makeSet({{"v", "1"}}));

    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    std::list<TimelineTestCursor> picked;
    std::shared_ptr<std::vector<const tl::TlContext*>> resets;
    ASSERT_TRUE(t.builder.collectStateSpans<TimelineTestSpan>(nullptr, TimelineTestCursor(&t.track, target), nullptr,
                                                              picked, resets));
    const std::list<TimelineTestCursor> nearestFirst = {{&t.track, third}, {&t.track, t.at(1)}};
    EXPECT_EQ(picked, nearestFirst);
    EXPECT_EQ(resets, nullptr);
    EXPECT_TRUE(sink.contains("[zym][debug][TlBuilder.cpp:253]found: ctx=a"));
    EXPECT_TRUE(sink.contains("[zym][debug][TlBuilder.cpp:277]pick: line=3"));
    EXPECT_TRUE(sink.contains("[zym][debug][TlBuilder.cpp:277]pick: line=1"));

    // The limit ends the walk with what was found so far.
    picked.clear();
    EXPECT_TRUE(t.builder.collectStateSpans<TimelineTestSpan>(third, {&t.track, target}, nullptr, picked, resets));
    EXPECT_EQ(picked, (std::list<TimelineTestCursor>{{&t.track, third}}));

    // States the current span has and the target lacks are to be reset.
    const tl::TlContext* d = t.builder.getContext("d");
    const tl::TlStateList current = {
        std::make_shared<const tl::TlStateInfo>(tl::TlStateInfo{makeSet({{"v", "9"}}), d}),
        std::make_shared<const tl::TlStateInfo>(tl::TlStateInfo{makeSet({{"v", "9"}}), a})};
    picked.clear();
    EXPECT_TRUE(t.builder.collectStateSpans<TimelineTestSpan>(nullptr, {&t.track, target}, &current, picked, resets));
    ASSERT_NE(resets, nullptr);
    EXPECT_EQ(*resets, (std::vector<const tl::TlContext*>{d}));
}

TEST(Timeline, CollectStateSpansWithoutReplay)
{
    TimelineTrack t;
    const tl::TlContext* a = t.builder.getContext("a");
    TimelineTestSpan* head = t.append();
    tl::setSpanState(*head, a, makeSet({{"v", "1"}}));
    TimelineTestSpan* second = t.append();
    tl::setSpanState(*second, a, makeSet({{"v", "2"}}));
    TimelineTestSpan* blank = t.append();
    tl::setSpanState(*blank, a, nullptr);

    dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    std::list<TimelineTestCursor> picked;
    std::shared_ptr<std::vector<const tl::TlContext*>> resets;
    // Everything the target wants was set at the target: nothing to replay.
    EXPECT_TRUE(t.builder.collectStateSpans<TimelineTestSpan>(nullptr, {&t.track, second}, nullptr, picked, resets));
    EXPECT_TRUE(picked.empty());
    // At the head the search runs out of spans.
    EXPECT_FALSE(t.builder.collectStateSpans<TimelineTestSpan>(nullptr, {&t.track, head}, nullptr, picked, resets));
    EXPECT_TRUE(sink.contains("[zym][debug][TlBuilder.cpp:242]State not found"));
    // A target that wants nothing, or no target, finds nothing; the resets
    // are still reported.
    EXPECT_FALSE(
        t.builder.collectStateSpans<TimelineTestSpan>(nullptr, {&t.track, blank}, &second->states(), picked, resets));
    ASSERT_NE(resets, nullptr);
    EXPECT_EQ(*resets, (std::vector<const tl::TlContext*>{a}));
    EXPECT_FALSE(t.builder.collectStateSpans<TimelineTestSpan>(nullptr, {}, nullptr, picked, resets));
    EXPECT_TRUE(picked.empty());
}

TEST(Timeline, ArenaAlignsAndSeparatesRecords)
{
    struct Row {
        std::size_t size;
        std::size_t alignment;
    };
    // Small records share blocks; a large one gets a block of its own while
    // the current block stays in use.
    constexpr std::size_t kBlock = tl::TlArena::kBlockSize;
    const Row rows[] = {{1, 1}, {24, 8}, {3, 16}, {kBlock, 16}, {40, 8}, {kBlock / 4, 8}, {kBlock - 8, 8}, {8, 64}};
    tl::TlArena arena;
    std::vector<std::pair<const char*, std::size_t>> made;
    for (const Row& row : rows) {
        auto* at = static_cast<char*>(arena.allocate(row.size, row.alignment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % row.alignment, 0U) << row.size;
        // Under the address sanitizer a record reaching past its block fails here.
        std::memset(at, 0x5a, row.size);
        made.emplace_back(at, row.size);
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            const bool apart =
                made[i].first + made[i].second <= made[j].first || made[j].first + made[j].second <= made[i].first;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(Timeline, TrackRecordsOutliveTheirTrack)
{
    // A span, its parameters and a state list made in a track's arena may
    // be held after the track is gone: they keep the arena alive. A span
    // that kept only its changes still reads its states without the spans
    // before it.
    tl::TimelineBuilder builder;
    const tl::TlContext* context = builder.getContext("x");
    const tl::TlContext* other = builder.getContext("y");
    std::shared_ptr<tl::TlSpan> kept;
    std::shared_ptr<const tl::TlStateList> states;
    {
        tl::TlTrack track;
        const tl::TlRecordAllocator& allocator = track.allocator();
        const auto set = [&allocator](const char* value) {
            return std::allocate_shared<const tl::ParameterSet>(allocator, tl::ReadonlyKeyValueStore{{"a", value}});
        };
        tl::TlSpan* span = track.insert(std::allocate_shared<TimelineTestSpan>(allocator),
                                        tl::ReadonlyKeyValueStore{{"__line__", "0"}});
        tl::setSpanState(*span, context, set("1"), allocator);
        states = span->stateList();
        tl::TlSpan* next = track.insert(std::allocate_shared<TimelineTestSpan>(allocator),
                                        tl::ReadonlyKeyValueStore{{"__line__", "1"}});
        tl::setSpanState(*next, other, set("2"), allocator);
        kept = track.spans().back();
    }
    ASSERT_NE(kept->parameter("__line__"), nullptr);
    EXPECT_EQ(*kept->parameter("__line__"), "1");
    ASSERT_EQ(states->size(), 1U);
    EXPECT_EQ(states->front()->context, context);
    EXPECT_EQ(*states->front()->set->find("a"), "1");
    ASSERT_NE(kept->stateOf(context), nullptr);
    EXPECT_EQ(*kept->stateOf(context)->find("a"), "1");
    ASSERT_EQ(kept->states().size(), 2U);
    EXPECT_EQ(*kept->states()[1]->set->find("a"), "2");
}

TEST(Timeline, StoreNodesInArenaCopiesOnHeap)
{
    // A store made through a track's allocator keeps its nodes in the arena
    // and the arena alive; a copy (a handler keeping attributes at run time)
    // goes to the heap; moves and swaps take the nodes with their allocator.
    const tl::TlArena* arena = nullptr;
    tl::ReadonlyKeyValueStore moved;
    tl::ReadonlyKeyValueStore copy;
    {
        tl::TlTrack track;
        arena = track.allocator().arena();
        tl::ReadonlyKeyValueStore store(track.allocator());
        store.emplace("text", std::string(40, 't'));
        store.insert_or_assign("__line__", "3");
        EXPECT_EQ(store.get_allocator().arena(), arena);

        copy = tl::ReadonlyKeyValueStore(store);
        EXPECT_EQ(copy.get_allocator().arena(), nullptr);
        const tl::ReadonlyKeyValueStore constructed = store;
        EXPECT_EQ(constructed.get_allocator().arena(), nullptr);

        tl::ReadonlyKeyValueStore onHeap{{"a", "1"}};
        onHeap.swap(store);
        EXPECT_EQ(onHeap.get_allocator().arena(), arena);
        EXPECT_EQ(store.get_allocator().arena(), nullptr);
        EXPECT_EQ(store, (tl::ReadonlyKeyValueStore{{"a", "1"}}));
        moved = std::move(onHeap);
        EXPECT_EQ(moved.get_allocator().arena(), arena);
    }
    // Both outlive the track: the moved nodes with the arena they keep.
    const tl::ReadonlyKeyValueStore expected{{"__line__", "3"}, {"text", std::string(40, 't')}};
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(copy, expected);
}

TEST(Timeline, TrackSetStateSeesChangesMadePastIt)
{
    // The track keeps a copy of its tail's entries. A change at an earlier
    // span that reaches the tail must not leave the copy stale: setting the
    // tail back to "a" is then a change, not an equal set to skip.
    TimelineTrack t;
    const tl::TlContext* x = t.builder.getContext("x");
    const auto a = makeSet({{"v", "a"}});
    const auto b = makeSet({{"v", "b"}});
    t.track.setState(*t.append(), x, a);
    tl::TlSpan* tail = t.append();
    t.track.setState(*tail, x, a);
    ASSERT_EQ(tail->stateOf(x), a);

    tl::setSpanState(*t.at(0), x, b, t.track.allocator());
    ASSERT_EQ(tail->stateOf(x), b);
    t.track.setState(*tail, x, a);
    EXPECT_EQ(tail->stateOf(x), a);
    EXPECT_EQ(t.at(0)->stateOf(x), b);

    // And past the tail itself.
    tl::setSpanState(*tail, x, nullptr, t.track.allocator());
    t.track.setState(*tail, x, a);
    EXPECT_EQ(tail->stateOf(x), a);
}
