// Borrowing faces from a font table: the first free face of a label, waiting
// while all are busy, and taking a main and a sub font together or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "orlet/OlQID.h"
#include "tvn/gui/FontHandle.h"
#include "../../../tvngui/src/text/GuiFontTable.h"

namespace font_handle_test {

using tvn::gui::FontEntry;
using tvn::gui::FontHandle;
using tvn::gui::GuiFontTable;

constexpr auto kPatience = std::chrono::seconds(10);

// `perLabel` faceless entries for each label, as a load on that many workers
// appends them.
void addFont(GuiFontTable& table, const char* label, int perLabel)
{
    GuiFontTable::Entries entries;
    for (int i = 0; i < perLabel; ++i) {
        auto entry = std::make_unique<FontEntry>();
        entry->label = orlet::OlQID(label);
        entry->fileName = label;
        entries.push_back(std::move(entry));
    }
    std::lock_guard lock(table.mutex());
    table.append(std::move(entries));
}

const FontEntry* entryAt(const GuiFontTable& table, std::size_t index)
{
    std::lock_guard lock(table.mutex());
    return table.entries().at(index).get();
}

int inUseCount(const GuiFontTable& table)
{
    std::lock_guard lock(table.mutex());
    int count = 0;
    for (const auto& entry : table.entries()) {
        count += entry->inUse ? 1 : 0;
    }
    return count;
}

// Waits for `done`; a wait that runs out frees every face so the spinning
// thread can finish, then fails the test instead of hanging it.
void expectFinishes(std::future<void>& done, GuiFontTable& table, const char* what)
{
    if (done.wait_for(kPatience) == std::future_status::ready) {
        return;
    }
    ADD_FAILURE() << what << " still waiting after " << kPatience.count() << " s";
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        std::lock_guard lock(table.mutex());
        for (const auto& entry : table.entries()) {
            entry->inUse = false;
        }
    }
}

TEST(FontHandle, TakesFirstFreeFaceAndGivesBackThatOne)
{
    GuiFontTable table;
    addFont(table, "other", 2);
    addFont(table, "main", 3);
    FontHandle first;
    FontHandle second;
    first.acquire(table, orlet::OlQID("main"));
    second.acquire(table, orlet::OlQID("main"));
    EXPECT_EQ(first.entry(), entryAt(table, 2));
    EXPECT_EQ(second.entry(), entryAt(table, 3));

    first.release();
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(entryAt(table, 2)->inUse);
    EXPECT_TRUE(entryAt(table, 3)->inUse);
    FontHandle third;
    third.acquire(table, orlet::OlQID("main"));
    EXPECT_EQ(third.entry(), entryAt(table, 2));

    FontHandle none;
    none.acquire(table, orlet::OlQID());
    EXPECT_TRUE(none.empty());
    none.acquire(table, orlet::OlQID("unknown"));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(inUseCount(table), 2);
}

TEST(FontHandle, WaitsWhileEveryFaceIsBusy)
{
    GuiFontTable table;
    addFont(table, "main", 1);
    FontHandle held;
    held.acquire(table, orlet::OlQID("main"));
    std::atomic<bool> taken{false};
    std::future<void> done = std::async(std::launch::async, [&] {
        FontHandle waiting;
        waiting.acquire(table, orlet::OlQID("main"));
        taken = !waiting.empty();
    });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    held.release();
    expectFinishes(done, table, "acquire");
    EXPECT_TRUE(taken);
    EXPECT_EQ(inUseCount(table), 0);
}

TEST(FontHandle, PairIsAllOrNothing)
{
    GuiFontTable table;
    addFont(table, "main", 1);
    addFont(table, "sub", 1);
    const orlet::OlQID main("main");
    const orlet::OlQID sub("sub");

    // A sub font equal to the main font takes the single face once.
    {
        FontHandle mainHandle;
        FontHandle subHandle;
        std::future<void> done =
            std::async(std::launch::async, [&] { FontHandle::acquirePair(table, main, main, mainHandle, subHandle); });
        expectFinishes(done, table, "same-label pair");
        EXPECT_EQ(mainHandle.entry(), entryAt(table, 0));
        EXPECT_TRUE(subHandle.empty());
    }
    EXPECT_EQ(inUseCount(table), 0);

    // A missing sub font is no reason to wait; a busy one is, and meanwhile
    // the free main face is left for others.
    {
        FontHandle mainHandle;
        FontHandle subHandle;
        FontHandle::acquirePair(table, main, orlet::OlQID("nosub"), mainHandle, subHandle);
        EXPECT_FALSE(mainHandle.empty());
        EXPECT_TRUE(subHandle.empty());
    }
    FontHandle subHeld;
    subHeld.acquire(table, sub);
    FontHandle mainHandle;
    FontHandle subHandle;
    std::future<void> done =
        std::async(std::launch::async, [&] { FontHandle::acquirePair(table, main, sub, mainHandle, subHandle); });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    EXPECT_FALSE(entryAt(table, 0)->inUse);
    subHeld.release();
    expectFinishes(done, table, "pair behind a busy sub font");
    EXPECT_EQ(mainHandle.entry(), entryAt(table, 0));
    EXPECT_EQ(subHandle.entry(), entryAt(table, 1));
}

// Two threads with their main and sub fonts swapped, one face each: taking
// one face and then waiting for the other would deadlock them.
TEST(FontHandle, SwappedPairsOnTwoThreadsBothProceed)
{
    GuiFontTable table;
    addFont(table, "first", 1);
    addFont(table, "second", 1);
    const orlet::OlQID first("first");
    const orlet::OlQID second("second");
    constexpr int kRounds = 500;
    const auto work = [&table](const orlet::OlQID& a, const orlet::OlQID& b) {
        for (int i = 0; i < kRounds; ++i) {
            FontHandle mainHandle;
            FontHandle subHandle;
            FontHandle::acquirePair(table, a, b, mainHandle, subHandle);
            ASSERT_FALSE(mainHandle.empty());
            ASSERT_FALSE(subHandle.empty());
        }
    };
    std::future<void> one = std::async(std::launch::async, work, first, second);
    std::future<void> two = std::async(std::launch::async, work, second, first);
    expectFinishes(one, table, "first thread");
    expectFinishes(two, table, "second thread");
    EXPECT_EQ(inUseCount(table), 0);
}

} // namespace font_handle_test
