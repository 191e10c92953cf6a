#pragma once
// The stand-in room: what later subsystems (the system menus, the save
// screens, the debug menus, the text tags' menus) replace; each file says
// where the real one plugs in.
//
// The backlog, as far as scenario play and the flow tracker use it.
//
// Stand-in: the backlog plugs in here. Until it exists the backlog records
// which spans it was handed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/menu/MenuApi.h"

namespace mirel::app::krkrz {
class ScenarioSpan;
}
namespace mirel::app::menu {

class BacklogManager {
public:
    static constexpr std::size_t kEntryCount = 100;

    // One backlog line: the scenario it came from and its text.
    struct Entry {
        std::string scenario;
        std::string text;
    };

    static BacklogManager& instance();

    // The character number of a speaker: the 1-based position of the first
    // "charactors" entry of the KAG configuration that `name` contains, 0
    // when none does. Stand-in: the backlog's fixed character table plugs in
    // here.
    static std::int32_t speakerIndex(std::string_view name);

    // Appends an entry; past kEntryCount the oldest is overwritten.
    void addEntry(Entry entry);
    // The newest entry, at (first + count - 1) mod kEntryCount; null while
    // the backlog is empty.
    const Entry* lastEntry() const;
    std::size_t entryCount() const { return entryCount_; }

    void addFromSpan(const krkrz::ScenarioSpan* span);
    void updateFromTimeline();
    void addSpanContainer(const krkrz::ScenarioSpan* target);
    void collectLabels(const krkrz::ScenarioSpan* from);
    // Forgets the entries, the recorded positions and counters, logs
    // "Backlog(0) log clear." and enters the reset state.
    void logClear();
    // Forgets the recorded positions only.
    void forgetPositions();
    // Lays the history's pages out again from the entries; the pages plug
    // in with the history menu, so only the count of rebuilds is kept.
    void rebuildPages() { ++pageRebuilds_; }
    std::int32_t pageRebuilds() const { return pageRebuilds_; }
    void clearLastPosition() { last_ = nullptr; }

    bool inReset() const { return reset_; }
    const krkrz::ScenarioSpan* firstSpan() const { return first_; }
    const krkrz::ScenarioSpan* lastSpan() const { return last_; }
    std::int32_t recordedCount() const { return recorded_; }
    std::int32_t timelineUpdates() const { return updates_; }

private:
    const krkrz::ScenarioSpan* first_ = nullptr;
    const krkrz::ScenarioSpan* last_ = nullptr;
    std::int32_t recorded_ = 0;
    std::int32_t updates_ = 0;
    bool reset_ = false;
    std::int32_t pageRebuilds_ = 0;
    std::array<Entry, kEntryCount> entries_{};
    std::size_t firstEntry_ = 0;
    std::size_t entryCount_ = 0;
};

} // namespace mirel::app::menu
