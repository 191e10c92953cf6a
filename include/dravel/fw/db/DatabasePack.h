#pragma once
// dravel::fw::db::DatabasePack<T, T_s, T_r>: one generated table, loaded from
// its epk file and looked up by id, label and number (DatabasePackTable.h
// says what a table type provides).
//
// Each load builds a complete new table aside and publishes it with one
// pointer swap under a short lock, so the update monitor can reload a table while other threads
// read it. A row found here keeps the table it belongs to alive for as long
// as the caller holds it, even when a reload or unload replaces the table.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/db/DatabasePackTable.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"

namespace dravel::fw::db {

template <class T, class T_s, class T_r>
class DatabasePack final : public DatabasePackBase {
    static_assert(T::kIdBuckets > 0 && T::kLabelBuckets > 0 && T::kNumberBuckets > 0, "every index has buckets");

public:
    using Table = DatabasePackTable<T, T_s, T_r>;
    using Row = std::shared_ptr<const T>;

    DatabasePack() : current_(std::make_shared<const Table>()) {}

    ~DatabasePack() override
    {
        // Before the rows go: the monitor must not reload a pack being destroyed.
        DatabasePackUpdateMonitor::detach(*this);
    }

    bool load(const char* text, std::size_t length) override
    {
        if (text == nullptr) {
            return false;
        }
        auto table = std::make_shared<Table>();
        table->build(text, length);
        publish(std::move(table));
        return true;
    }

    void unload() override
    {
        publish(std::make_shared<const Table>());
        DatabasePackUpdateMonitor::forgetPack(*this);
    }

    int verifyRows() override
    {
        const std::shared_ptr<const Table> table = current();
        const std::size_t count = table->rows().size();
        if (!table->typedRows() || count == 0) {
            return 1;
        }
        std::size_t cursor = verifyCursor_.load(std::memory_order_relaxed);
        if (cursor >= count) {
            cursor = 0;
        }
        if (!table->rowIntact(cursor)) {
            return -1;
        }
        if (++cursor >= count) {
            verifyCursor_.store(0, std::memory_order_relaxed);
            return 1;
        }
        verifyCursor_.store(cursor, std::memory_order_relaxed);
        return 0;
    }

    // The current table, for walking its rows or several lookups on one
    // generation.
    std::shared_ptr<const Table> table() const { return current(); }

    Row findById(const orlet::OlQID& id) const { return hold(current(), &Table::findById, id); }
    Row findByLabel(std::string_view label) const { return hold(current(), &Table::findByLabel, label); }
    Row findByNumber(std::int32_t number) const { return hold(current(), &Table::findByNumber, number); }
    std::size_t countRows() const { return current()->countRows(); }
    bool typedRows() const { return current()->typedRows(); }

private:
    template <class Find, class Key>
    static Row hold(std::shared_ptr<const Table> table, Find find, const Key& key)
    {
        const T* row = ((*table).*find)(key);
        return row == nullptr ? Row() : Row(std::move(table), row);
    }

    std::shared_ptr<const Table> current() const
    {
        std::lock_guard guard(currentMutex_);
        return current_;
    }

    void publish(std::shared_ptr<const Table> table)
    {
        {
            std::lock_guard guard(currentMutex_);
            current_.swap(table);
        }
        verifyCursor_.store(0, std::memory_order_relaxed);
        // `table` now holds the previous generation; it goes when its last
        // reader lets go of it, outside the lock.
    }

    // Guards only the pointer: readers copy it and read the table unlocked.
    mutable std::mutex currentMutex_;
    std::shared_ptr<const Table> current_;
    std::atomic<std::size_t> verifyCursor_{0};
};

} // namespace dravel::fw::db
