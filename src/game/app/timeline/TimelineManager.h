#pragma once
// The reader's day list over the resident TIMELINE_DATA table: the scenes the
// current play has passed, grouped by date, which one is being played, and
// each scene's display texts (date, title, a summary laid out to a text box).
// The day timeline menu pages through one instance day by day; a file name's
// row comes from the table's index (gamedata::TimelineIndex).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/epk/autogen/TIMELINE_DATA.h"
#include "game/app/gamedata/TimelineIndex.h"

namespace tvn::gui {
class GuiNode;
}

namespace mirel::app::timeline {

class TimelineManager {
public:
    using Row = gamedata::TimelineIndex::Row;

    // One passed scene, from its TIMELINE_DATA row; date and title localised.
    struct Data {
        std::string ksfile;
        std::string textfile;
        std::string date;
        std::string title;
        // A script-text label until the summary is laid out (laidOut 1).
        std::string text;
        std::string thumbnail;
        std::int32_t route = 0;
        std::int32_t status = 0;
        std::uint8_t laidOut = 0;
    };
    // Shared, so a record handed out outlives a rebuild.
    using DataPtr = std::shared_ptr<Data>;

    // Wrap width taken off the measure node's own width.
    static constexpr float kMeasureInset = 12.0f;

    // Over the resident table as it is now (none when no resident tables
    // exist); the first row of a `ksfile` wins.
    TimelineManager();

    // The row of a scenario file name with every ".ks", then every "sub",
    // removed; null when the table has none.
    Row findByScenario(std::string_view scenarioName) const { return index_.findByScenario(scenarioName); }

    // Rebuilds the records from the passed scenario file names in play
    // order; the scene being played is the running scenario's.
    void buildData(const std::vector<std::string>& scenarioNames);
    // The same with the name of the scene being played given.
    void buildData(const std::vector<std::string>& scenarioNames, std::string_view current);

    // The node summaries are laid out with (null: none) and the smallest
    // wrap width.
    void setMeasureNode(tvn::gui::GuiNode* node, float minimumWidth);
    float wrapWidth() const { return wrapWidth_; }

    // The record at `index` with its summary laid out; the empty record
    // outside the records.
    DataPtr getData(int index);
    // The record `index` places after the today start; laid out only when
    // `force` is set (or for the empty record).
    DataPtr getTodayData(int index, bool force);
    // The row labelled `label` as a laid-out record in `out`; false, leaving
    // `out` alone, without one.
    bool getDataByName(Data& out, const char* label);
    // Lays the summary out once: later calls keep the text.
    void setMessageData(Data& record);

    // Moves the today window to the previous date group: its last index,
    // which becomes current; -1, changing nothing, without one.
    int findLastChangeIndex();
    // Shows the date group starting at `index` (paging forward): today
    // start and current both become it.
    void showGroupAt(int index);

    int todayStart() const { return todayStart_; }
    int current() const { return current_; }
    // The scene being played as the build found it; paging leaves it.
    int currentCopy() const { return currentCopy_; }
    bool ending() const { return ending_ != 0; }
    std::size_t size() const { return records_.size(); }

private:
    DataPtr makeRecord(const dravel::epk::autogen::TIMELINE_DATA& row) const;
    bool inRange(long long index) const { return index >= 0 && index < static_cast<long long>(records_.size()); }

    gamedata::TimelineIndex index_;
    std::vector<DataPtr> records_;
    DataPtr empty_ = std::make_shared<Data>();
    tvn::gui::GuiNode* measureNode_ = nullptr;
    float wrapWidth_ = 0.0f;
    float wrapHeight_ = 0.0f;
    int todayStart_ = 0;
    int current_ = -1;
    int currentCopy_ = -1;
    std::uint8_t ending_ = 0;
};

} // namespace mirel::app::timeline
