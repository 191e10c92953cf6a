#pragma once
// The engine's system flag text, kept in the system save data under "sys_fl":
// loaded while the boot sub-frames start, saved in the first shutdown steps.
// Both operations are resumable and wait for the save database to be idle.
// Main thread only.
#include <cstdint>
#include <string>

namespace dravel::fw::db {
class Database;
}

namespace dravel::fw::frame {

class SystemFlagStore {
public:
    static constexpr const char* kKey = "sys_fl";

    // Called until it answers 1: -1 while a load runs, 0 while working. A
    // store whose text was never loaded this run has nothing to save and
    // answers 1 at once, so the stored flags are not replaced by an empty text.
    std::int32_t save();
    // Called until it answers 1: -1 while a save runs, 0 while working; then
    // flagText_ holds the stored text.
    std::int32_t load();
    // One call of the running operation, every frame.
    void pump();

    bool isLoaded() const { return loaded_; }

    std::string flagText_;

private:
    enum Operation : std::int32_t { kIdle = 0, kSaving = 1, kLoading = 2 };

    db::Database* database() const;

    std::int32_t operation_ = kIdle;
    std::int32_t opStep_ = 0;
    bool loaded_ = false;
};

} // namespace dravel::fw::frame
